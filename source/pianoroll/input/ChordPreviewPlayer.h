#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "pianoroll/model/ChordPreviewSettings.h"
#include "pianoroll/model/RollChordPreview.h"

class RollProcessor;

// The chord under a pitch row: its notes in interval order and a separate
// bass (-1 none) an octave below the raised chord.
struct PointerChord
{
    int root = 0;
    std::vector<int> notes;
    int bass = -1;
};

// Sounds and silences the Stamp tool's chord preview through the processor's
// preview ring. Every note-on is preceded by a centred bend on its channel
// and every note-off followed by one, so that a channel another preview bent
// starts clean. Without a processor nothing is sent, but the bookkeeping
// still runs.
class ChordPreviewPlayer
{
public:
    ChordPreviewPlayer (RollProcessor* processor, RollChordPreview& preview);

    // The chord on `row`: the row snapped notes, with a bass when the chord
    // has more than one interval and Bass is on. `snap` is the roll's snap to
    // the locked scale.
    static PointerChord chordAt (int row, const ChordPreviewSettings& settings, const std::function<int (int)>& snap);
    // The arpeggio cycle of a chord: the bass first when it joins the
    // arpeggio, Down reversed, Up-Down back without repeating the ends.
    static std::vector<int> arpCycle (const PointerChord& chord, const ChordPreviewSettings& settings);

    void sound (int note, int channel);
    void release (int note, int channel);
    // Releases every sounding entry of the lists and empties them.
    void releaseAll();
    // The same, but the listed (note, channel) pairs get no note-off here:
    // their owner ends them.
    void releaseAllBut (const std::vector<std::pair<int, int>>& kept);
    // The whole release: the lists, the arpeggio note and the scheduled note
    // when `withArpeggio`, the bass, then all-notes-off and a centred bend on
    // every member channel so that nothing a dropped message missed is left.
    // While the sketch plays, its notes sound on those channels too: then
    // the arpeggio's notes are released one by one and nothing else is cut.
    void releaseChord (bool withArpeggio, bool sketchPlaying);

    // Sounds `chord` as the held preview: arpeggiated from its first note on
    // channel 15 (the bass, when outside the arpeggio, on 14), else as a block
    // on 15 downwards with the bass one channel below the next free one.
    // Returns the timer interval the preview needs.
    int startHeld (const PointerChord& chord, const ChordPreviewSettings& settings, double nowMs);
    void soundBlock (const PointerChord& chord);
    // A chord moved while it sounds (pointer or wheel): channels count up
    // from 2, away from the held preview's, the bass on the next one.
    void soundRevoiced (const PointerChord& chord);

    void sendNoteOff (int note, int channel);
    void sendBendCentre (int channel);

private:
    void send (const juce::MidiMessage& message);

    RollProcessor* processor;
    RollChordPreview& preview;
};
