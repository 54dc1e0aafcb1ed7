#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/InstanceRegistry.h"
#include "engine/NoteData.h"

class ScopeFeed;

// What the roll asks of the processor it edits, beyond the note store and
// the transport and output groups it is bound to directly: previews, play
// and panic requests, the recording switches and the built-in synth's keys,
// and its place among the other instances. The processor implements it; the
// roll and its input reach the processor only through it.
class RollProcessor
{
public:
    virtual ~RollProcessor() = default;

    // Message thread, the ring's one writer; false when the ring was full.
    virtual bool pushPreviewMidi (const juce::MidiMessage& message) = 0;
    // Message thread: a note played on the computer keyboard while recording,
    // for the editor's timer to add to the sketch; false when it was dropped.
    virtual bool pushRecordedNote (const NoteData& note) = 0;
    virtual void togglePlayback (double beat) = 0;
    // Stops every sounding note on the next block.
    virtual void requestPanic() = 0;
    virtual bool isRecordArmed() const = 0;
    virtual bool isMpeRecording() const = 0;
    // The built-in synth is the sound source, and which of its keys sound.
    virtual bool isBuiltInActive() const = 0;
    virtual bool isBuiltInKeyHeld (int key) const = 0;
    // The roll's notes as the other instances see them, and how many there are.
    virtual void publishNotes (const std::vector<NoteData>& notes) = 0;
    virtual int countOtherInstances() const = 0;
    // The oscilloscope's feed of output samples, and the rate they run at.
    virtual ScopeFeed& getScopeFeed() = 0;
    virtual double getScopeSampleRate() const = 0;
    // Copies taken under the registry's lock: the other instances (and this
    // one, flagged), and the notes of every other one not in `excludedIds`.
    virtual std::vector<LinkedInstanceInfo> listLinkedInstances() const = 0;
    virtual std::vector<LinkedNote> collectLinkedNotes (const std::set<std::uint64_t>& excludedIds) const = 0;
    // The other instances' notes as one shared list that never changes, and
    // the version of what this instance sees of them (see InstanceRegistry).
    virtual std::uint64_t linkedVersion() const = 0;
    virtual LinkedNotesSnapshot snapshotLinkedNotes() const = 0;
};
