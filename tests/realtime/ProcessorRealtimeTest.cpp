#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <thread>

#include "editor/ScopeAnalysis.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/StoreEdit.h"

// This binary carries the RealtimeSanitizer runtime: inside a marked section,
// any allocation, free, lock or blocking call stops the process with a report,
// so a test that finishes proves the section clean.
extern "C" void __rtsan_realtime_enter();
extern "C" void __rtsan_realtime_exit();

namespace
{
class MovingPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};

NoteData sketchNote (int i)
{
    NoteData note;
    note.noteNumber = 40 + (i * 7) % 40;
    note.startBeat = (i % 64) * 0.25;
    note.lengthBeats = 1.0 + (i % 3);
    note.pitchPoints = { PitchPoint { 0.0, -2.0 }, PitchPoint { 0.4, 3.0, -0.1, 0.5, 0.1, -0.5 }, PitchPoint { 1.0, 0.0 } };
    note.pressurePoints = { PitchPoint { 0.0, 0.3 }, PitchPoint { 1.0, 0.9 } };
    note.panPoints = { PitchPoint { 0.0, 0.1 }, PitchPoint { 1.0, 0.9 } };
    if (i % 5 == 0)
    {
        note.hasChop = true;
        note.chop.CSlice = { 0.0, 0.3, 0.6, 1.0 };
    }
    return note;
}
} // namespace

// A minute of audio through the built-in synthesizer while the message thread
// edits the sketch, previews notes and flips the switches the editor owns.
TEST (ProcessorRealtime, AMinuteOfTheSketchWithEditsTakesNoLockAndAllocatesNothing)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int numBlocks = (int) (60.0 * rate) / blockSize;

    NoctavelleAudioProcessor processor;
    processor.prepareToPlay (rate, blockSize);
    for (int i = 0; i < 120; ++i)
        storeEdit (processor.noteStore).addNote (sketchNote (i));
    processor.transport.metronomeEnabled = true;
    processor.rings.scope.enabled = true;
    processor.recordArmed = true;
    processor.transport.loopRegionActive = true;
    processor.transport.loopRegionStart = 2.0;
    processor.transport.loopRegionEnd = 14.0;
    MovingPlayHead head;
    processor.setPlayHead (&head);
    processor.togglePlayback (0.0);

    // The two threads keep pace: one message-thread change per 40 blocks.
    constexpr int blocksPerStep = 40;
    std::atomic<int> blocksDone { 0 };
    std::atomic<int> stepsDone { 0 };
    std::thread audioThread ([&] {
        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (1 << 16);

        for (int b = 0; b < numBlocks; ++b)
        {
            while (stepsDone.load() < b / blocksPerStep)
                std::this_thread::yield();

            // The host's half: its transport and the MIDI input.
            head.info.setPpqPosition (b * blockSize / rate * 2.0);
            head.info.setIsPlaying (b >= numBlocks / 2 && b < numBlocks * 3 / 4);
            midi.clear();
            if (b % 7 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (2 + b % 14, 50 + b % 20, (juce::uint8) 100), 10);
            if (b % 7 == 3)
                midi.addEvent (juce::MidiMessage::noteOff (2 + (b - 3) % 14, 50 + (b - 3) % 20), 20);
            if (b % 7 == 5) // a controller announcing its zone and a range, then bending
            {
                const int member = 2 + b % 15;
                const int rpns[][3] = { { 1, 6, 15 }, { member, 0, 24 } };
                for (const auto& rpn : rpns)
                {
                    midi.addEvent (juce::MidiMessage::controllerEvent (rpn[0], 101, 0), 5);
                    midi.addEvent (juce::MidiMessage::controllerEvent (rpn[0], 100, rpn[1]), 5);
                    midi.addEvent (juce::MidiMessage::controllerEvent (rpn[0], 6, rpn[2]), 5);
                }
                midi.addEvent (juce::MidiMessage::pitchWheel (member, 9000), 30);
            }

            // The first block sets up the renderer's view of the sketch.
            if (b > 0)
                __rtsan_realtime_enter();
            processor.processBlock (audio, midi);
            if (b > 0)
                __rtsan_realtime_exit();
            blocksDone.store (b + 1);
        }
    });

    int step = 0;
    std::vector<NoteData> recorded;
    while (blocksDone.load() < numBlocks)
    {
        if (blocksDone.load() < step * blocksPerStep)
        {
            std::this_thread::yield();
            continue;
        }

        switch (step % 10)
        {
            case 0: storeEdit (processor.noteStore).addNote (sketchNote (step)); break;
            case 1: processor.pushPreviewMidi (juce::MidiMessage::noteOn (16, 70, (juce::uint8) 100)); break;
            case 2: processor.pushPreviewMidi (juce::MidiMessage::pitchWheel (16, 9000)); break;
            case 3: processor.pushPreviewMidi (juce::MidiMessage::noteOff (16, 70, (juce::uint8) 0)); break;
            case 4: processor.output.midiOutputMode = (step / 10) % 2; break;
            case 5: processor.output.midiOutputEnabled = ! processor.output.midiOutputEnabled.load(); break;
            case 6: processor.output.outputEnabled = (step % 20) != 6; break;
            case 7: processor.transport.panicRequested = true; break;
            case 8: processor.togglePlayback (1.0); break;
            default: storeEdit (processor.noteStore).setPitchPoints (step % 100 + 1, { PitchPoint { 0.0, 1.0 }, PitchPoint { 1.0, -1.0 } }); break;
        }
        processor.rings.recordedNotes.popAll (recorded);
        ++step;
        stepsDone.store (step);
    }
    audioThread.join();

    EXPECT_GE (step, numBlocks / blocksPerStep);
}

// Playback restarted under thousands of sounding notes, in both output
// modes: the chase at each start takes no lock and allocates nothing.
TEST (ProcessorRealtime, ChasingThousandsOfSoundingNotesTakesNoLockAndAllocatesNothing)
{
    constexpr int blockSize = 256;
    NoctavelleAudioProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);
    for (int i = 0; i < 4000; ++i)
    {
        NoteData note;
        note.noteNumber = 24 + i % 80;
        note.startBeat = (i % 400) * 0.01;
        note.lengthBeats = 8.0;
        storeEdit (processor.noteStore).addNote (note);
    }

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1 << 16);
    auto block = [&] (bool inSection) {
        midi.clear();
        if (inSection)
            __rtsan_realtime_enter();
        processor.processBlock (audio, midi);
        if (inSection)
            __rtsan_realtime_exit();
    };

    // The first block sets up the renderer's view of the sketch.
    processor.togglePlayback (4.0);
    block (false);
    for (int round = 0; round < 6; ++round)
    {
        processor.togglePlayback (0.0); // stop
        block (true);
        processor.output.midiOutputMode = round % 2;
        processor.togglePlayback (4.0 + round * 0.5);
        block (true);
        block (true);
    }
    EXPECT_GT (processor.renderer.activeVoiceCount.load(), 0);
}

// Thousands of notes starting in the same block, reached by playing into
// them (no chase), in both output modes: the block takes no lock and
// allocates nothing, and every note sent is released again.
TEST (ProcessorRealtime, ThousandsOfNotesStartingInOneBlockAllocateNothingAndAllEnd)
{
    constexpr int blockSize = 256;
    for (const int mode : { 0, 1 })
    {
        NoctavelleAudioProcessor processor;
        processor.prepareToPlay (48000.0, blockSize);
        processor.output.midiOutputEnabled = true;
        processor.output.midiOutputMode = mode;
        for (int i = 0; i < 3000; ++i)
        {
            NoteData note;
            note.noteNumber = 24 + i % 80;
            note.startBeat = 1.0;
            note.lengthBeats = 0.5;
            storeEdit (processor.noteStore).addNote (note);
        }

        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (1 << 16);
        std::array<int, 16 * 128> sounding {};
        int largestBlock = 0;
        auto block = [&] (bool inSection) {
            midi.clear();
            if (inSection)
                __rtsan_realtime_enter();
            processor.processBlock (audio, midi);
            if (inSection)
                __rtsan_realtime_exit();
            largestBlock = std::max (largestBlock, midi.getNumEvents());
            for (const auto m : midi)
            {
                const auto message = m.getMessage();
                auto& count = sounding[(size_t) ((message.getChannel() - 1) * 128 + message.getNoteNumber())];
                if (message.isNoteOn())
                    ++count;
                else if (message.isNoteOff())
                    --count;
            }
        };

        // The first block sets up the renderer's view of the sketch; the
        // rest plays past the notes' start and end.
        processor.togglePlayback (0.0);
        block (false);
        for (int b = 0; b < 400; ++b)
            block (true);

        EXPECT_GT (largestBlock, 14) << "mode " << mode;
        EXPECT_EQ (processor.renderer.activeVoiceCount.load(), 0) << "mode " << mode;
        for (size_t key = 0; key < sounding.size(); ++key)
            ASSERT_EQ (sounding[key], 0) << "mode " << mode << ", channel " << key / 128 + 1 << ", pitch " << key % 128;
    }
}

// The runtime is really there: an allocation inside the section is caught.
TEST (ProcessorRealtime, TheSanitizerCatchesAnAllocationInTheSection)
{
    // The runtime leaves through exit(): a forked child would run the exit
    // handlers of objects whose threads it does not have, so the child starts
    // afresh instead.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_DEATH (
        {
            __rtsan_realtime_enter();
            auto* leak = new std::vector<int> (100);
            __rtsan_realtime_exit();
            delete leak;
        },
        "Real-time violation");
}

// The oscilloscope open and closed again and again while it reads the ring
// the audio thread fills, at the smallest common block size: the capture
// takes no lock and allocates nothing, and the scope never makes it wait.
TEST (ProcessorRealtime, CapturingForTheScopeWhileItReadsTakesNoLockAndAllocatesNothing)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 64;
    constexpr int numBlocks = (int) (10.0 * rate) / blockSize;

    NoctavelleAudioProcessor processor;
    processor.prepareToPlay (rate, blockSize);
    processor.output.mpePitchBendRange = 24;
    for (int i = 0; i < 40; ++i)
        storeEdit (processor.noteStore).addNote (sketchNote (i));
    processor.togglePlayback (0.0);

    std::atomic<bool> finished { false };
    std::thread audioThread ([&] {
        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (1 << 16);
        for (int b = 0; b < numBlocks; ++b)
        {
            midi.clear();
            if (b > 0)
                __rtsan_realtime_enter();
            processor.processBlock (audio, midi);
            if (b > 0)
                __rtsan_realtime_exit();
        }
        finished.store (true);
    });

    // The message thread's side: the scope's copy and pitch detection, with
    // the window opened and closed in between.
    auto snapshot = std::make_unique<ScopeSnapshot>();
    ScopePitchDetector detector;
    int frames = 0;
    while (! finished.load())
    {
        processor.rings.scope.enabled.store (frames % 20 < 15);
        snapshot->copyFrom (processor.rings.scope);
        detector.detect (*snapshot, rate);
        ++frames;
    }
    audioThread.join();

    EXPECT_GT (frames, 10);
    EXPECT_GT (processor.rings.scope.getFrequency(), 0.0f) << "it followed the notes it saw";
}
