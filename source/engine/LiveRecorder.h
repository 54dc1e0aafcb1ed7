#pragma once

#include <array>
#include <atomic>

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/MpeChannelRecorder.h"
#include "engine/NoteData.h"
#include "engine/RecordedNoteFifo.h"

// What the recorder needs to know about one block, read once by the
// processor from its own state so that the recorder itself stays headless.
struct RecordBlockContext
{
    double position = 0.0;          // block start in the sketch's time line, beats
    double blockBeats = 0.0;        // block length in beats
    int numSamples = 0;             // block length in samples
    bool transportPlaying = false;  // the sketch advances in this block
    bool armed = false;             // the record button is armed
    bool mpe = false;               // MPE capture is on
    int bendRange = 48;             // semitones of a full bend on the controller
    bool loopRegionActive = false;
    double loopRegionStart = 0.0;
    double loopRegionEnd = 0.0;
    double sketchLengthBeats = 16.0;
};

// A note being recorded without MPE capture, one per note number.
struct PlainRecordSlot
{
    bool active = false;
    int noteNumber = 0;
    int velocity = 100;
    double startBeat = 0.0;
};

// A note held on the input while recording has not begun yet, so that it can
// start the moment recording does.
struct InputNoteState
{
    bool held = false;
    int velocity = 100;
    int channel = 0;
};

// Turns the MIDI arriving while the record button is armed into finished
// notes: plain notes, or with MPE capture, notes whose bend, pressure, CC74
// and CC10 become the pitch curve and the pressure, slide and pan lanes.
// Finished notes go to the audio-thread side of the RecordedNoteFifo.
//
// recordBlock runs on the audio thread and allocates nothing: every list and
// the note it finishes into are sized at construction. The free clock is the
// one piece of state the editor touches as well, hence the atomics.
class LiveRecorder
{
public:
    static constexpr int numMpeRecorders = 14; // member channels 2..15
    static constexpr int numNotes = 128;

    explicit LiveRecorder (RecordedNoteFifo& finishedNotes);

    // Audio thread, once per block, with the incoming MIDI of the block.
    void recordBlock (const RecordBlockContext& block, const juce::MidiBuffer& incoming);

    // Message thread: the record button was disarmed or MPE capture switched
    // off, so the next stopped recording starts a fresh time line.
    void stopFreeClock() noexcept;

    const MpeChannelRecorder& mpeRecorder (int index) const { return mpeRecorders[static_cast<size_t> (index)]; }
    const PlainRecordSlot& plainSlot (int noteNumber) const { return plainRecordSlots[static_cast<size_t> (noteNumber)]; }
    const InputNoteState& heldInputNote (int noteNumber) const { return heldInputNotes[static_cast<size_t> (noteNumber)]; }

    // A free-running clock that stands in for the stopped transport while
    // MPE capture records; it starts with the first note.
    std::atomic<bool> freeClockRunning { false };
    std::atomic<double> freeClockBeat { 0.0 };

private:
    struct BlockTiming
    {
        double start = 0.0;  // recording position of the block's first sample
        double beats = 0.0;
        int samples = 0;

        double beatAt (int samplePosition) const noexcept;
    };

    void resetRecording (bool clearHeldNotes) noexcept;
    void trackHeldNotes (const juce::MidiBuffer& incoming) noexcept;
    void startHeldNotes (double beat, bool mpe);
    void wrapLoop (const RecordBlockContext& block, double position);
    void handleEvents (const RecordBlockContext& block, BlockTiming& timing, const juce::MidiBuffer& incoming);
    void handleMemberChannel (const juce::MidiMessage& message, int channel, double beat, int bendRange);
    void handleMasterChannel (const juce::MidiMessage& message, double beat, int bendRange, const RecordBlockContext& block, BlockTiming& timing);
    void handlePlain (const juce::MidiMessage& message, double beat, const RecordBlockContext& block, BlockTiming& timing);
    bool startFreeClockIfNeeded (const RecordBlockContext& block, BlockTiming& timing) noexcept;

    MpeChannelRecorder* firstInactiveRecorder() noexcept;
    MpeChannelRecorder* recorderHolding (int channel, int noteNumber) noexcept;
    void finishRecorder (MpeChannelRecorder& recorder, double endBeat, int releaseVelocity);
    void pushPlainNote (const PlainRecordSlot& slot, double endBeat);

    RecordedNoteFifo& destination;
    std::array<MpeChannelRecorder, numMpeRecorders> mpeRecorders;
    std::array<PlainRecordSlot, numNotes> plainRecordSlots;
    std::array<InputNoteState, numNotes> heldInputNotes;
    bool recordingWasActive = false;
    double lastRecordBlockStart = -1.0;

    // The note being finished; its curves have the ring slots' capacity.
    NoteData finished;

    LiveRecorder (const LiveRecorder&) = delete;
    LiveRecorder& operator= (const LiveRecorder&) = delete;
};
