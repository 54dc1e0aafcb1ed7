#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/BlockMidiRoom.h"
#include "engine/OutputMode.h"
#include "hosting/SubBlockInstrument.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/RecordingPluginInstance.h"
#include "support/StoreEdit.h"

// See ProcessorRealtimeTest.cpp: inside a marked section, any allocation,
// free, lock or blocking call stops the process.
extern "C" void __rtsan_realtime_enter();
extern "C" void __rtsan_realtime_exit();

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
// A three-byte message in a MidiBuffer: its position, its size and its bytes.
constexpr int eventBytes = 9;

// Appends three-byte messages (status, data1 from the index, 64) until
// `into` holds `bytes`, to within one message: spread evenly over the block,
// or all at `atSample`.
void fillBlock (juce::MidiBuffer& into, int bytes, std::function<juce::uint8 (int)> status, int atSample = -1)
{
    const int count = std::max (0, bytes - into.data.size()) / eventBytes;
    for (int i = 0; i < count; ++i)
    {
        const juce::uint8 message[3] { status (i), (juce::uint8) (i % 128), 64 };
        const int position = atSample >= 0 ? atSample : (int) ((juce::int64) i * blockSize / count);
        SubBlockSplitter::appendInOrder (into, message, 3, position);
    }
}

// A keyboard's polyphonic pressure on the zone's member channels: what a
// host hands over in its busiest block, and nothing the sketch reacts to.
juce::uint8 keyPressure (int i)
{
    return (juce::uint8) (0xa0 | (1 + i % 14));
}

// The real processor with fourteen long notes (a voice on every member
// channel when they play) and the MIDI output on, at 48 kHz in blocks of
// 512 samples.
struct Sketch
{
    static constexpr int firstPitch = 50;
    static constexpr int numNotes = 14;

    Sketch (bool hosted, bool playing)
    {
        processor.prepareToPlay (rate, blockSize);
        processor.output.midiOutputEnabled = true;
        for (int i = 0; i < numNotes; ++i)
        {
            NoteData note;
            note.noteNumber = firstPitch + 2 * i;
            note.startBeat = 0.0;
            note.lengthBeats = 8.0;
            storeEdit (processor.noteStore).addNote (note);
        }
        if (hosted)
            place();
        // As hosts reserve theirs: the processor swaps it with its own.
        midi.ensureSize (blockMidiRoom::blockBytes);
        if (playing)
            processor.togglePlayback (0.0);
    }

    // Through the path an asynchronous creation ends in.
    void place()
    {
        auto instance = std::make_unique<RecordingPluginInstance>();
        recorder = instance.get();
        const auto description = instance->describe();
        processor.pluginHost.onPluginInstantiated (std::move (instance), {}, description, {});
    }

    // One block whose input from the host holds `hostBytes`; returns the
    // size of the MIDI the host receives.
    int block (int hostBytes, bool checked)
    {
        midi.clear();
        fillBlock (midi, hostBytes, keyPressure);
        if (checked)
            __rtsan_realtime_enter();
        processor.processBlock (audio, midi);
        if (checked)
            __rtsan_realtime_exit();
        return midi.data.size();
    }

    NoctavelleAudioProcessor processor;
    RecordingPluginInstance* recorder = nullptr;
    juce::AudioBuffer<float> audio { 2, blockSize };
    juce::MidiBuffer midi;
};

using Heard = std::vector<RecordingPluginInstance::Event>;

bool heardController (const Heard& heard, int channel, int number, int value)
{
    return std::any_of (heard.begin(), heard.end(), [&] (const auto& e) {
        return e.message.isControllerOfType (number) && e.message.getChannel() == channel
               && e.message.getControllerValue() == value;
    });
}

// What the message thread does between two blocks, and what the hosted
// instrument must hear of it in the next one.
struct Change
{
    const char* name;
    bool hostedFromTheStart;
    bool playing;
    std::function<void (Sketch&)> apply;
    std::function<bool (const Heard&)> heard;
};

const std::vector<Change>& changes()
{
    static const std::vector<Change> all {
        // The processor writes the sounding notes as a lead-in, which takes
        // the place of the zone the placement queued.
        { "a synth placed while notes sound", false, true, [] (Sketch& s) { s.place(); },
          [] (const Heard& heard) {
              std::vector<int> pitches;
              for (const auto& e : heard)
                  if (e.message.isNoteOn())
                      pitches.push_back (e.message.getNoteNumber());
              std::sort (pitches.begin(), pitches.end());
              std::vector<int> sounding;
              for (int i = 0; i < Sketch::numNotes; ++i)
                  sounding.push_back (Sketch::firstPitch + 2 * i);
              return pitches == sounding;
          } },
        // As the routing dialog switches it: the renderer announces the new
        // configuration, and the queued zone is taken into the lead-in to go
        // before it.
        { "the output mode switched while notes sound", true, true,
          [] (Sketch& s) {
              s.processor.output.midiOutputMode = pitchWheelOutput;
              s.processor.pluginHost.queueMpeConfiguration (0);
              s.processor.renderer.reset();
          },
          [] (const Heard& heard) { return heardController (heard, 1, 6, 0); } },
        // Nothing sounds, so there is no lead-in: the host adds the zone
        // the placement queued to the block itself.
        { "a synth placed while the sketch is stopped", false, false, [] (Sketch& s) { s.place(); },
          [] (const Heard& heard) { return heardController (heard, 1, 6, 15); } },
    };
    return all;
}
} // namespace

// A synth is placed or the output mode switches, and the host hands over
// the busiest block: its input fills the processor's MIDI room to the last
// message, and what the hosted instrument must hear first (the sounding
// notes, the queued zone) goes with it. Preparing the lead-in, draining the
// queue and assembling the instrument's block take no lock and allocate
// nothing, in the first block after the change and the ones after it. The
// framework's graph that then runs the instrument is not ours: the host
// steps over it, and the next test proves the node it runs.
TEST (HostedRealtime, WhatLeadsTheBusiestBlockInTakesNoLockAndAllocatesNothing)
{
    constexpr int changeBlock = 4;
    constexpr int numBlocks = 8;
    for (const auto& change : changes())
    {
        SCOPED_TRACE (change.name);

        // What the sketch sends in each block, so that the host's input can
        // fill the rest: a run without input from the host.
        std::vector<int> sketchBytes;
        {
            Sketch dry (change.hostedFromTheStart, change.playing);
            for (int b = 0; b < numBlocks; ++b)
            {
                if (b == changeBlock)
                    change.apply (dry);
                sketchBytes.push_back (dry.block (0, false));
            }
        }

        Sketch sketch (change.hostedFromTheStart, change.playing);
        size_t heardBefore = 0;
        for (int b = 0; b < numBlocks; ++b)
        {
            if (b == changeBlock)
            {
                heardBefore = sketch.recorder != nullptr ? sketch.recorder->events.size() : 0;
                change.apply (sketch);
            }
            const bool busiest = b >= changeBlock;
            // The first block sets up the renderer's view of the sketch.
            const int sent = sketch.block (busiest ? blockMidiRoom::blockBytes - sketchBytes[(size_t) b] : 0, b > 0);
            if (busiest)
            {
                EXPECT_GT (sent, blockMidiRoom::blockBytes - eventBytes) << "block " << b << " is full";
            }
        }

        ASSERT_NE (sketch.recorder, nullptr);
        const auto& events = sketch.recorder->events;
        ASSERT_LT (heardBefore, events.size());
        EXPECT_TRUE (change.heard (Heard (events.begin() + (std::ptrdiff_t) heardBefore, events.end())));
    }
}

// The hosted instrument's node, as the host hands it the busiest block it
// can assemble (the block, a lead-in and the queue: its whole room) and the
// graph runs it. In front, each member channel's configuration sequence
// and a note, as a lead-in brings them; then either a message at one sample
// that the node keeps together in one sub-block, or a pitch bend on some
// channel at every sample, more than fit one per sub-block, so that the
// rest is carried into the next blocks. Cutting it up and carrying take no
// lock and allocate nothing.
TEST (HostedRealtime, SplittingTheBusiestHostedBlockTakesNoLockAndAllocatesNothing)
{
    struct Shape
    {
        const char* name;
        std::function<juce::uint8 (int)> status;
        int atSample;
        bool carries;
    };
    const Shape shapes[] {
        { "key pressure at one sample", keyPressure, blockSize / 2, false },
        { "two bends on a channel at every sample", [] (int i) { return (juce::uint8) (0xe0 | (1 + i % 7)); }, -1, true },
    };

    for (const auto& shape : shapes)
    {
        SCOPED_TRACE (shape.name);
        auto instance = std::make_unique<RecordingPluginInstance>();
        auto* recorder = instance.get();
        SubBlockInstrument node (std::move (instance));
        node.prepareToPlay (rate, blockSize);

        juce::MidiBuffer busiest;
        busiest.ensureSize (blockMidiRoom::hostedBlockBytes);
        for (int channel = 2; channel <= 15; ++channel)
        {
            const auto status = (juce::uint8) (0xb0 | (channel - 1));
            for (const auto& [number, value] : { std::pair { 101, 0 }, { 100, 0 }, { 6, 48 }, { 38, 0 } })
            {
                const juce::uint8 message[3] { status, (juce::uint8) number, (juce::uint8) value };
                SubBlockSplitter::appendInOrder (busiest, message, 3, 0);
            }
            const juce::uint8 noteOn[3] { (juce::uint8) (0x90 | (channel - 1)), (juce::uint8) (40 + channel), 100 };
            SubBlockSplitter::appendInOrder (busiest, noteOn, 3, 0);
        }
        juce::MidiBuffer rest;
        fillBlock (rest, blockMidiRoom::hostedBlockBytes - busiest.data.size(), shape.status, shape.atSample);
        for (const auto m : rest)
            SubBlockSplitter::appendInOrder (busiest, m.data, m.numBytes, m.samplePosition);
        ASSERT_GT (busiest.data.size(), blockMidiRoom::hostedBlockBytes - eventBytes);

        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer none, graphMidi;
        const auto run = [&] (const juce::MidiBuffer& midi) {
            node.setBlockMidi (&midi);
            __rtsan_realtime_enter();
            node.processBlock (audio, graphMidi);
            __rtsan_realtime_exit();
            node.setBlockMidi (nullptr);
        };

        run (busiest);
        EXPECT_GE (recorder->blockIndex, 14 * 4) << "a sub-block for each part of each sequence";
        EXPECT_FALSE (recorder->events.empty());

        // The recorder keeps only its first few thousand messages: it starts
        // over to hear what was carried.
        recorder->events.clear();
        for (int b = 0; b < 3; ++b)
            run (none);
        EXPECT_EQ (! recorder->events.empty(), shape.carries);
    }
}
