#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/MidiEventList.h"
#include "engine/NoteData.h"
#include "engine/NoteIndex.h"
#include "engine/NoteSnapshot.h"
#include "engine/NoteSpan.h"
#include "engine/OutputMode.h"
#include "engine/StartedNoteSet.h"

// One member channel's voice in MPE mode.
struct MpeVoiceSlot
{
    bool active = false;
    int noteId = -1;
    int pitch = 0;          // note number sent with the note-on; the note-off repeats it
    double startBeat = 0.0; // the earliest-started voice is the one stolen
    int lastBend = 8192;
    int lastPressure = 0;
    int lastCC74 = 0;
    int lastCC10 = 0;
    int noteOnSample = -1;  // note-on position in the current block; -1: an earlier block
    int velocity = 64;      // of the note-on, so that a late listener hears the same start
};

// One note held on channel 1 in pitch-wheel mode.
struct WheelNoteSlot
{
    bool active = false;
    int noteId = -1;
    int pitch = 0;
    double startBeat = 0.0;
    int noteOnSample = -1;
    int velocity = 64;
};

// Turns the note list into the MIDI of one audio block: MPE on a lower zone
// (one member channel 2..15 per sounding note, each with its own bend,
// pressure, CC74 and CC10), or plain MIDI on channel 1 whose wheel and
// controllers follow one lead note. Between blocks it keeps what it needs to
// start every note once, to send only changed values, to release notes that
// end, vanish or are stolen, and to restart cleanly after a jump.
//
// Real-time: render() and resetAll() take no lock and neither allocate nor
// free, provided the notes fit the reserved note capacity and the output
// buffer has room reserved. A larger list still plays the same, found by
// linear search. reset() may be called from any thread.
class MidiOutputRenderer
{
public:
    static constexpr int numMemberChannels = 14;
    static constexpr int numWheelSlots = 16;
    static constexpr int defaultNoteCapacity = 16384;

    explicit MidiOutputRenderer (int noteCapacity = defaultNoteCapacity);

    // Semitones, clamped to 1..96.
    void setMpeBendRange (int semitones) noexcept;
    void setMonoBendRange (int semitones) noexcept;
    double getMpeBendRange() const noexcept { return mpeBendRange; }
    double getMonoBendRange() const noexcept { return monoBendRange; }

    // Room for note lists of up to maxNotes notes (and as many started
    // notes between two seeks). Allocates: call it where that is allowed.
    void reserveNoteCapacity (int maxNotes);
    int getNoteCapacity() const noexcept { return noteIndex.getCapacity(); }

    // Frees the member channels silently and forgets the configuration,
    // the last block and the started notes; keeps `playing`, so a prepare
    // during playback is not by itself a seek. Not concurrent with render.
    void prepare (double newSampleRate);
    double getSampleRate() const noexcept { return sampleRate; }

    // Appends the MIDI of the block from blockStartBeat to blockEndBeat
    // (numSamples samples) to `out`. `notes` has chopped notes already
    // expanded. `notesVersion` names the list: the caller changes it
    // whenever the list may differ from the one of the previous call, and
    // the renderer re-indexes the list only then. A caller that keeps its
    // chop expansion between blocks passes that cached list and changes the
    // version when it expands a new snapshot; an owner whose list never
    // changes (an offline render) passes any constant.
    void render (juce::MidiBuffer& out, const std::vector<NoteData>& notes, std::uint64_t notesVersion,
                 double blockStartBeat, double blockEndBeat, int numSamples, bool isPlaying);

    // The same from a store's snapshot, which brings its played list and
    // its index along: nothing is indexed here, whatever the sketch's size.
    // The snapshot must stay alive until the next render.
    void render (juce::MidiBuffer& out, const NoteSnapshot& snapshot,
                 double blockStartBeat, double blockEndBeat, int numSamples, bool isPlaying);

    // Releases every voice of the current mode into `out` now and makes the
    // next playing block send the configuration again. For the thread that
    // renders.
    void resetAll (juce::MidiBuffer& out);

    // Writes what an instrument that joins now needs to sound like the
    // others that heard the whole run: the configuration the output sent
    // and, for each sounding voice, its current controllers and its note-on,
    // all at sample 0. False (nothing written) while no configuration has
    // gone out, or a reset is pending: the next playing block then sends
    // everything to every listener anyway. For the thread that renders.
    bool writeSoundingState (juce::MidiBuffer& out);

    // Asks for a reset after a change of output mode or bend range: the
    // next playing block sends the configuration of the current mode and
    // restarts the notes under the play position. Notes that nothing else
    // would release (held on channel 1, or on member channels when no MPE
    // block follows) get their note-offs. Safe from any thread: the next
    // render or resetAll applies it before anything else.
    void reset() noexcept;

    // Whether the last render sent the configuration (the start of a run or
    // the first block after a reset). For the thread that renders.
    bool announcedConfiguration() const noexcept { return configurationAnnounced; }

    // Written by the owner before each render, on the rendering thread.
    int outputMode = mpeOutput;

    // Sounding voices of the current mode; read by the editor.
    std::atomic<int> activeVoiceCount { 0 };
    // Voices taken from a sounding note for a new one, counted since
    // construction; the editor warns when it grows.
    std::atomic<std::uint32_t> stolenVoiceCount { 0 };

private:
    struct ExpressionValues
    {
        int bend;
        int pressure;
        int cc74;
        int cc10;
    };

    std::array<MpeVoiceSlot, numMemberChannels> voices {};
    std::array<WheelNoteSlot, numWheelSlots> wheelSlots {};
    int nextVoiceIndex = 0;
    double sampleRate = 44100.0;
    bool playing = false;
    bool configSent = false;
    bool configurationAnnounced = false;
    double lastBlockEnd = -1.0;
    StartedNoteSet startedNotes;
    double mpeBendRange = 48.0;
    double monoBendRange = 12.0;
    int lastWheelBend = 8192;
    int lastWheelPressure = 0;
    int lastWheelCC74 = 64;
    int lastWheelCC10 = 64;

    std::atomic<bool> resetRequested { false };

    // The list of the current call and the index to search it with (its
    // own or a snapshot's); the note pointers of the slots are valid only
    // inside one render.
    NoteSpan notes;
    const NoteIndex* index = &noteIndex;
    NoteIndex noteIndex;
    bool noteIndexValid = false;
    std::uint64_t indexedVersion = 0;
    std::array<const NoteData*, numMemberChannels> voiceNotes {};
    std::array<const NoteData*, numWheelSlots> wheelNotes {};

    MidiEventList events;

    void useNotes (const std::vector<NoteData>& list, std::uint64_t version) noexcept;
    void renderBlock (juce::MidiBuffer& out, double blockStartBeat, double blockEndBeat, int numSamples, bool isPlaying);
    const NoteData* findNote (int id) const noexcept;
    void markStarted (int id, double blockStartBeat) noexcept;
    void passOver (int id, double blockStartBeat) noexcept;
    void applyPendingReset (bool blockPlays);
    void releaseAllByMode();
    bool detectSeek (double blockStartBeat, double blockEndBeat) noexcept;
    static int noteOnOffset (double startBeat, double blockStartBeat, double blockEndBeat, int numSamples) noexcept;
    static ExpressionValues valuesAt (const NoteData& note, double beat, double bendRange) noexcept;

    // MPE mode
    void renderMpeMode (double blockStartBeat, double blockEndBeat, int numSamples);
    void sendMpeConfiguration();
    void chaseNotesAt (double beat);
    void releaseEndedVoices (double blockStartBeat);
    void startMpeNotes (double blockStartBeat, double blockEndBeat, int numSamples);
    void sendMpeSubSteps (double blockStartBeat, double blockEndBeat, int numSamples);
    void resetMemberChannels();
    int allocateMemberChannel (int sampleOffset);
    int takeMemberChannel() noexcept;
    int nextFreeMemberChannel() noexcept;
    int stealMemberChannel() noexcept;
    void freeVoice (int slot) noexcept;
    void sendVoiceValues (int sample, int slot, const ExpressionValues& v);
    void updateMpeVoiceCount() noexcept;

    // Pitch-wheel mode
    void renderWheelMode (double blockStartBeat, double blockEndBeat, int numSamples);
    void chaseWheelNotesAt (double beat);
    void releaseEndedWheelNotes (double blockStartBeat);
    void startWheelNotes (double blockStartBeat, double blockEndBeat, int numSamples);
    void sendWheelSubSteps (double blockStartBeat, double blockEndBeat, int numSamples);
    void resetWheelChannel();
    int pickLeadSlot() const noexcept;
    int allocateWheelSlot (int sampleOffset);
    int pickWheelSlot() noexcept;
    void releaseHeldWheelNotes();
    void updateWheelVoiceCount() noexcept;

    // Messages
    void sendPitchBend (int sample, int channel, int value);
    void sendPressure (int sample, int channel, int value);
    void sendController (int sample, int channel, int controller, int value);
    void sendNoteOn (int sample, int channel, int pitch, int velocity);
    void sendNoteOff (int sample, int channel, int pitch, int velocity);
    void sendRpn (int channel, int parameter, int value);
    void sendChangedValues (int sample, int channel, const ExpressionValues& values,
                            int& lastBend, int& lastPressure, int& lastCC74, int& lastCC10);
};
