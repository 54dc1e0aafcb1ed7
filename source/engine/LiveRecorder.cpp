#include "engine/LiveRecorder.h"

#include <algorithm>

namespace
{

constexpr int firstMemberChannel = 2;
constexpr int lastMemberChannel = 15;
constexpr int masterChannel = 1;
constexpr int defaultReleaseVelocity = 64;

// A jump back by more than this between two blocks is the transport looping
// (or being moved back), not jitter of the host's position.
constexpr double loopJumpThreshold = 0.5;

// Notes and expression come as channel messages of at most three bytes.
// Longer ones (SysEx) carry nothing to record, and turning them into a
// MidiMessage would allocate on the audio thread.
bool isChannelMessage (const juce::MidiMessageMetadata& metadata) noexcept
{
    return metadata.numBytes > 0 && metadata.numBytes <= 3;
}

// Feeds an incoming expression message to the recorder: a bend (in
// semitones) to the pitch curve, channel pressure and controllers 74 and 10
// (0..1) to their lanes. False for any other message.
bool recordExpression (MpeChannelRecorder& recorder, const juce::MidiMessage& message, int bendRange,
                       double beat) noexcept
{
    if (message.isPitchWheel())
    {
        recorder.appendPitch (beat, (message.getPitchWheelValue() - 8192) * (1.0 / 8192.0) * bendRange);
        return true;
    }

    if (message.isChannelPressure())
    {
        recorder.append (Lane::pressure, beat, message.getChannelPressureValue() / 127.0);
        return true;
    }

    if (message.isControllerOfType (74) || message.isControllerOfType (10))
    {
        const auto lane = message.getControllerNumber() == 74 ? Lane::slide : Lane::pan;
        recorder.append (lane, beat, message.getControllerValue() / 127.0);
        return true;
    }

    return false;
}

void clearCurves (NoteData& note) noexcept
{
    note.pitchPoints.clear();
    note.pressurePoints.clear();
    note.slidePoints.clear();
    note.panPoints.clear();
}
} // namespace

double LiveRecorder::BlockTiming::beatAt (int samplePosition) const noexcept
{
    if (samples <= 0)
        return start;

    return start + beats * (static_cast<double> (samplePosition) / samples);
}

LiveRecorder::LiveRecorder (RecordedNoteFifo& finishedNotes) : destination (finishedNotes)
{
    for (auto* curve : { &finished.pitchPoints, &finished.pressurePoints, &finished.slidePoints, &finished.panPoints })
        curve->reserve (RecordedNoteFifo::maxCurvePoints);
}

void LiveRecorder::recordBlock (const RecordBlockContext& block, const juce::MidiBuffer& incoming)
{
    if (! block.armed)
    {
        resetRecording (true);
        return;
    }

    bool active = block.transportPlaying;
    BlockTiming timing { block.position, block.blockBeats, block.numSamples };

    // With MPE capture and the transport stopped, the free clock keeps time.
    if (block.mpe && ! block.transportPlaying && freeClockRunning.load())
    {
        timing.start = freeClockBeat.load();
        freeClockBeat.store (timing.start + block.blockBeats);
        active = true;
    }

    if (! active)
    {
        // Armed but stopped: remember what is held so it can start with the
        // transport. MPE capture records anyway, on the free clock its first
        // note starts.
        trackHeldNotes (incoming);
        recordingWasActive = false;

        if (! block.mpe)
        {
            resetRecording (false);
            return;
        }
    }
    else if (! recordingWasActive)
    {
        startHeldNotes (timing.start, block.mpe);
        recordingWasActive = true;
    }

    wrapLoop (block, timing.start);
    lastRecordBlockStart = timing.start;
    handleEvents (block, timing, incoming);
}

void LiveRecorder::stopFreeClock() noexcept
{
    freeClockRunning.store (false);
    freeClockBeat.store (0.0);
}

void LiveRecorder::resetRecording (bool clearHeldNotes) noexcept
{
    lastRecordBlockStart = -1.0;

    for (auto& slot : plainRecordSlots)
        slot.active = false;

    for (auto& recorder : mpeRecorders)
        recorder.reset();

    freeClockRunning.store (false);
    recordingWasActive = false;

    if (clearHeldNotes)
        for (auto& held : heldInputNotes)
            held.held = false;
}

void LiveRecorder::trackHeldNotes (const juce::MidiBuffer& incoming) noexcept
{
    for (const auto metadata : incoming)
    {
        if (! isChannelMessage (metadata))
            continue;

        const auto message = metadata.getMessage();
        auto& held = heldInputNotes[static_cast<size_t> (message.getNoteNumber() & 127)];

        if (message.isNoteOn())
            held = { true, message.getVelocity(), message.getChannel() };
        else if (message.isNoteOff())
            held.held = false;
    }
}

// Recording has just begun: notes already held start now. A note that the
// stopped MPE capture already picked up keeps its recording, and a note held
// on the master channel records the way its note-off will find it.
void LiveRecorder::startHeldNotes (double beat, bool mpe)
{
    for (int note = 0; note < numNotes; ++note)
    {
        auto& held = heldInputNotes[static_cast<size_t> (note)];

        if (! held.held)
            continue;

        held.held = false;

        if (mpe && held.channel >= firstMemberChannel && held.channel <= lastMemberChannel)
        {
            auto& recorder = mpeRecorders[static_cast<size_t> (held.channel - firstMemberChannel)];

            if (! recorder.active)
                recorder.start (held.channel, note, held.velocity, beat);
        }
        else if (mpe && held.channel == masterChannel)
        {
            if (recorderHolding (masterChannel, note) == nullptr)
                if (auto* recorder = firstInactiveRecorder())
                    recorder->start (masterChannel, note, held.velocity, beat);
        }
        else
        {
            auto& slot = plainRecordSlots[static_cast<size_t> (note)];

            if (! slot.active)
                slot = { true, note, held.velocity, beat };
        }
    }
}

// The position jumped back: every open note ends at the loop end and goes on
// as a new note from the new position.
void LiveRecorder::wrapLoop (const RecordBlockContext& block, double position)
{
    if (lastRecordBlockStart < 0.0 || position >= lastRecordBlockStart - loopJumpThreshold)
        return;

    double loopEnd = lastRecordBlockStart + block.blockBeats;

    if (block.loopRegionActive && block.loopRegionEnd > block.loopRegionStart)
        loopEnd = block.loopRegionEnd;
    else if (block.sketchLengthBeats > 0.0)
        loopEnd = block.sketchLengthBeats;

    for (auto& recorder : mpeRecorders)
    {
        if (! recorder.active)
            continue;

        finishRecorder (recorder, loopEnd, defaultReleaseVelocity);
        recorder.continueAt (position);
    }

    for (auto& slot : plainRecordSlots)
    {
        if (! slot.active)
            continue;

        pushPlainNote (slot, loopEnd);
        slot.startBeat = position;
    }
}

void LiveRecorder::handleEvents (const RecordBlockContext& block, BlockTiming& timing, const juce::MidiBuffer& incoming)
{
    for (const auto metadata : incoming)
    {
        if (! isChannelMessage (metadata))
            continue;

        const auto message = metadata.getMessage();
        const double beat = timing.beatAt (metadata.samplePosition);
        const int channel = message.getChannel();

        if (block.mpe && channel >= firstMemberChannel && channel <= lastMemberChannel)
        {
            if (message.isNoteOn() && startFreeClockIfNeeded (block, timing))
                handleMemberChannel (message, channel, 0.0, block.bendRange);
            else
                handleMemberChannel (message, channel, beat, block.bendRange);
        }
        else if (block.mpe && channel == masterChannel)
        {
            handleMasterChannel (message, beat, block.bendRange, block, timing);
        }
        else
        {
            handlePlain (message, beat, block, timing);
        }
    }
}

void LiveRecorder::handleMemberChannel (const juce::MidiMessage& message, int channel, double beat, int bendRange)
{
    auto& recorder = mpeRecorders[static_cast<size_t> (channel - firstMemberChannel)];

    if (message.isNoteOn())
    {
        recorder.start (channel, message.getNoteNumber(), message.getVelocity(), beat);
        return;
    }

    if (message.isNoteOff())
    {
        if (recorder.active && recorder.noteNumber == message.getNoteNumber())
        {
            finishRecorder (recorder, beat, message.getVelocity());
            recorder.reset();
        }

        return;
    }

    if (recorder.active)
        recordExpression (recorder, message, bendRange, beat);
}

// The zone's master channel: its expression applies to every sounding note;
// its notes borrow the first free recorder.
void LiveRecorder::handleMasterChannel (const juce::MidiMessage& message, double beat, int bendRange,
                                        const RecordBlockContext& block, BlockTiming& timing)
{
    if (message.isNoteOn())
    {
        if (auto* recorder = firstInactiveRecorder())
        {
            const double start = startFreeClockIfNeeded (block, timing) ? 0.0 : beat;
            recorder->start (masterChannel, message.getNoteNumber(), message.getVelocity(), start);
        }

        return;
    }

    if (message.isNoteOff())
    {
        if (auto* recorder = recorderHolding (masterChannel, message.getNoteNumber()))
        {
            finishRecorder (*recorder, beat, message.getVelocity());
            recorder->reset();
        }

        return;
    }

    for (auto& recorder : mpeRecorders)
        if (recorder.active && ! recordExpression (recorder, message, bendRange, beat))
            return;
}

void LiveRecorder::handlePlain (const juce::MidiMessage& message, double beat,
                                const RecordBlockContext& block, BlockTiming& timing)
{
    if (message.isNoteOn())
    {
        const double start = startFreeClockIfNeeded (block, timing) ? 0.0 : beat;
        // The processor masks incoming data bytes; the mask here keeps the
        // table safe for any other caller.
        const int note = message.getNoteNumber() & 127;
        plainRecordSlots[static_cast<size_t> (note)] = { true, note, message.getVelocity(), start };
        return;
    }

    if (message.isNoteOff())
    {
        auto& slot = plainRecordSlots[static_cast<size_t> (message.getNoteNumber() & 127)];

        if (slot.active)
        {
            pushPlainNote (slot, beat);
            slot.active = false;
        }
    }
}

// Recording with the transport stopped starts a fresh time line at beat 0 with
// its first note. The rest of the block is timed on that line too, and the
// next block must not mistake the new line for a jump back.
bool LiveRecorder::startFreeClockIfNeeded (const RecordBlockContext& block, BlockTiming& timing) noexcept
{
    if (block.transportPlaying || freeClockRunning.load())
        return false;

    freeClockRunning.store (true);
    freeClockBeat.store (block.blockBeats);
    timing.start = 0.0;
    lastRecordBlockStart = 0.0;
    return true;
}

MpeChannelRecorder* LiveRecorder::firstInactiveRecorder() noexcept
{
    for (auto& recorder : mpeRecorders)
        if (! recorder.active)
            return &recorder;

    return nullptr;
}

MpeChannelRecorder* LiveRecorder::recorderHolding (int channel, int noteNumber) noexcept
{
    for (auto& recorder : mpeRecorders)
        if (recorder.active && recorder.channel == channel && recorder.noteNumber == noteNumber)
            return &recorder;

    return nullptr;
}

void LiveRecorder::finishRecorder (MpeChannelRecorder& recorder, double endBeat, int releaseVelocity)
{
    recorder.finish (endBeat, releaseVelocity, finished);
    destination.pushFromAudioThread (finished);
}

void LiveRecorder::pushPlainNote (const PlainRecordSlot& slot, double endBeat)
{
    finished.noteNumber = slot.noteNumber;
    finished.startBeat = slot.startBeat;
    finished.lengthBeats = std::max (endBeat - slot.startBeat, MpeChannelRecorder::minimumLength);
    finished.velocity = slot.velocity;
    finished.releaseVelocity = defaultReleaseVelocity;
    clearCurves (finished);
    destination.pushFromAudioThread (finished);
}
