/*
 * Drives the real processor block by block and checks what each block leaves behind: the MIDI that
 * goes to the host, the audio it writes, the transport atomics, the recorded notes and the heap
 * allocation count. ScriptedPlayHead stands in for the host transport and only moves when a test
 * calls set(). The ProcessorBlock fixture fills the MIDI buffer with input rows, calls
 * processBlock and turns the buffer back into Ev rows. Order matters inside each test. Flags,
 * parameters and head positions are set before the run() that should see them, and later
 * expectations depend on the state that earlier blocks left.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "plugin/NoctavelleAudioProcessor.h"
#include "engine/RendererTestSupport.h"
#include "support/AllocationCounter.h"
#include "support/RecordingPluginInstance.h"
#include "support/StoreEdit.h"

namespace
{
// A host transport the test moves by hand.
class ScriptedPlayHead : public juce::AudioPlayHead
{
public:
    // Returns whatever set() last stored, so the processor sees the same position on every block
    // until the test moves it.
    juce::Optional<PositionInfo> getPosition() const override { return info; }

    // The tests move ppq by 0.25 per block at the default 120 BPM, which matches blockSamples: 120
    // BPM is 2 beats per second, or 24000 samples per beat at 48 kHz, so 6000 samples are 0.25
    // beat.
    void set (double ppq, bool playing, double bpm = 120.0)
    {
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        info.setBpm (bpm);
    }

    PositionInfo info;
};

// The rate every fixture test runs at, unless it prepares the processor again.
constexpr double rate = 48000.0;
constexpr int blockSamples = 6000; // a quarter beat at 120 BPM

// The real processor rendering real blocks: each run() is one block of the
// audio thread, and returns the host's MIDI output as (sample, bytes) rows.
class ProcessorBlock : public testing::Test
{
protected:
    // The play head is attached and parked stopped at beat 0 before any block runs. Tests that
    // need the own transport therefore start it with togglePlayback, and tests that need host time
    // set the head first.
    ProcessorBlock()
    {
        processor.prepareToPlay (rate, blockSamples);
        processor.setPlayHead (&head);
        head.set (0.0, false);
        midi.ensureSize (1 << 16); // as hosts reserve theirs
        audio.setSize (2, blockSamples);
        // The built-in synth gets seed 1 before the first block, so its output is the same on
        // every run of a test.
        processor.builtInSynth.setFixedRandomSeed (1);
    }

    ~ProcessorBlock() override { processor.releaseResources(); }

    // audio keeps the processed block after the call, so peak() and direct sample reads inspect
    // this block's output. The MIDI returned is the processor's output, not the input rows.
    std::vector<Ev> run (std::vector<Ev> input = {}, int numSamples = blockSamples)
    {
        // The arguments are keepExistingContent false, clearExtraSpace false and avoidReallocating
        // true. A block shorter than the buffer reuses its memory and does not allocate again.
        audio.setSize (2, numSamples, false, false, true);
        audio.clear();
        midi.clear();
        for (const auto& e : input)
        {
            // Ev holds ints, so each byte is narrowed to uint8 here. Each row keeps its own
            // length, which lets malformed two-byte messages reach the processor as they are.
            std::vector<juce::uint8> bytes (e.bytes.begin(), e.bytes.end());
            midi.addEvent (bytes.data(), (int) bytes.size(), e.sample);
        }
        processor.processBlock (audio, midi);
        return eventsOf (midi);
    }

    // The note's id.
    int addNote (double start, double length, int noteNumber = 60)
    {
        // The note is written through storeEdit into the processor's note store. It defaults to
        // pitch 60, which is the pitch most expectations below look for.
        return storeEdit (processor.noteStore).addNote (makeNote (0, start, length, noteNumber));
    }

    // Each message is queued for the next processBlock. The assertion stops the test if the
    // preview queue refuses one.
    void preview (std::vector<juce::MidiMessage> messages)
    {
        for (const auto& m : messages)
            ASSERT_TRUE (processor.pushPreviewMidi (m));
    }

    // Hands a recorder to the plug-in host as a finished instantiation. Ownership moves into the
    // host, and the raw pointer stays usable for as long as that plug-in stays loaded. The
    // callback and the isPluginLoaded check both fail the test if the load did not take.
    RecordingPluginInstance* hostRecorder()
    {
        auto instance = std::make_unique<RecordingPluginInstance>();
        auto* raw = instance.get();
        const auto description = instance->describe();
        processor.pluginHost.onPluginInstantiated (std::move (instance), {}, description, [] (bool ok, const juce::String&) {
            EXPECT_TRUE (ok);
        });
        EXPECT_TRUE (processor.pluginHost.isPluginLoaded());
        return raw;
    }

    // The largest absolute sample over all channels of the last block; 0.0f means exact silence.
    float peak() const { return audio.getMagnitude (0, audio.getNumSamples()); }

    static bool contains (const std::vector<Ev>& events, const Ev& wanted)
    {
        return std::find (events.begin(), events.end(), wanted) != events.end();
    }

    // Keeps only note-off (0x8n) and note-on (0x9n) rows, judged by the status byte's high nibble.
    // Tests use it to ignore bends, pressure and controllers that surround a release.
    static std::vector<Ev> channelVoice (const std::vector<Ev>& events)
    {
        std::vector<Ev> notes;
        for (const auto& e : events)
            if ((e.bytes[0] & 0xF0) == 0x80 || (e.bytes[0] & 0xF0) == 0x90)
                notes.push_back (e);
        return notes;
    }

    // The four release messages of one member channel (the renderer's reset).
    static std::vector<Ev> memberRelease (int channel, int note)
    {
        // The expected order is fixed: bend centred at 8192, pressure 0, CC74 0, CC10 0, then the
        // note-off. EXPECT_EQ compares whole vectors, so a reordering fails.
        return { bendEv (0, channel, 8192), pressureEv (0, channel, 0), ccEv (0, channel, 74, 0),
                 ccEv (0, channel, 10, 0), offEv (0, channel, note, 0) };
    }

    NoctavelleAudioProcessor processor;
    ScriptedPlayHead head;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
};

// Thirty-two rows at sample 0: CC120 and then CC123 for each channel from 1 to 16. Panic sends
// these after the voice releases.
std::vector<Ev> allOffOnEveryChannel()
{
    std::vector<Ev> rows;
    for (int channel = 1; channel <= 16; ++channel)
    {
        rows.push_back (ccEv (0, channel, 120, 0));
        rows.push_back (ccEv (0, channel, 123, 0));
    }
    return rows;
}
} // namespace

//==== Requests ================================================================
TEST_F (ProcessorBlock, PanicReleasesVoicesAndPreviewsThenSilencesEveryChannelAndDropsHostInput)
{
    addNote (0.0, 4.0);
    head.set (0.0, true);
    // The sketch note at beat 0 leaves on channel 2 at sample 1 of the first playing block.
    EXPECT_TRUE (contains (run(), onEv (1, 2, 60, 100)));

    // With no plug-in hosted, a preview on channel 16 leaves on channel 16 unchanged.
    preview ({ juce::MidiMessage::noteOn (16, 64, (juce::uint8) 100) });
    head.set (0.25, true);
    EXPECT_TRUE (contains (run(), onEv (0, 16, 64, 100)));

    // The request is raised before the block, and that same block must serve it. The host note-on
    // at sample 10 is the input that panic has to swallow.
    processor.transport.panicRequested = true;
    const auto out = run ({ onEv (10, 1, 72, 90) });

    auto expected = memberRelease (2, 60);
    expected.push_back (offEv (0, 16, 64, 0));
    // The preview pitch is released on channel 2 as well as on channel 16.
    expected.push_back (offEv (0, 2, 64, 0));
    // Exact equality: the member release comes first, then the preview releases, then the 32
    // all-off rows, and host note 72 appears nowhere.
    EXPECT_EQ (out, concat (expected, allOffOnEveryChannel()));
    // The block that served the request clears it, so panic is sent only once.
    EXPECT_FALSE (processor.transport.panicRequested.load());
    EXPECT_TRUE (processor.heldPreviewNotes.none());
}

TEST_F (ProcessorBlock, StopReleasesVoicesAndPreviewsThenPassesHostInputThrough)
{
    addNote (0.0, 4.0);
    // Starts the own transport at beat 0. The play head stays stopped, so the host does not drive
    // this test.
    processor.togglePlayback (0.0);
    EXPECT_TRUE (contains (run(), onEv (1, 2, 60, 100)));
    preview ({ juce::MidiMessage::noteOn (16, 67, (juce::uint8) 100) });
    run();

    // The second toggle on a playing transport stops it.
    processor.togglePlayback (0.0); // stops
    const auto out = run ({ onEv (10, 1, 72, 90) });

    auto expected = memberRelease (2, 60);
    expected.push_back (offEv (0, 16, 67, 0));
    expected.push_back (offEv (0, 2, 67, 0));
    // Unlike panic, stop lets the host note through, at its own sample 10 and after every release.
    expected.push_back (onEv (10, 1, 72, 90));
    EXPECT_EQ (out, expected);

    // Stopped: nothing more, and the next start sends the configuration again.
    EXPECT_TRUE (run().empty());
}

TEST_F (ProcessorBlock, SwitchingTheOutputOffReleasesOnceThenStaysSilentAndResumesWhenOn)
{
    addNote (0.0, 8.0);
    head.set (0.0, true);
    run();
    head.set (0.25, true);
    run ({ onEv (5, 1, 50, 80) }); // an input note passed through to the output

    // The first block after the switch releases both the sketch note and the note passed through
    // from the host input, and it writes no audio.
    processor.output.outputEnabled = false;
    head.set (0.5, true);
    auto expected = memberRelease (2, 60);
    expected.push_back (offEv (0, 1, 50, 0));
    EXPECT_EQ (run(), expected);
    EXPECT_EQ (peak(), 0.0f);

    // While the output is off, this preview and the host note in the same block produce nothing,
    // neither MIDI nor sound.
    preview ({ juce::MidiMessage::noteOn (16, 64, (juce::uint8) 100) });
    head.set (0.75, true);
    EXPECT_TRUE (run ({ onEv (0, 1, 51, 80) }).empty());
    EXPECT_EQ (peak(), 0.0f);

    processor.output.outputEnabled = true;
    // The sketch note spans beats 0 to 8, so at beat 1 it is still under the play position and
    // starts again once the output is back.
    head.set (1.0, true);
    const auto back = run();
    EXPECT_TRUE (contains (back, onEv (1, 2, 60, 100))) << "the note under the play position comes back";
    for (const auto& e : back)
        EXPECT_NE (e.bytes[0], 0x9F) << "the preview dropped while off never plays";
}

TEST_F (ProcessorBlock, MidiOutputOffKeepsTheSynthSoundingAndReleasesExternalNotesOnce)
{
    addNote (0.0, 8.0);
    processor.togglePlayback (0.0);
    EXPECT_TRUE (contains (run(), onEv (1, 2, 60, 100)));
    EXPECT_GT (peak(), 0.001f) << "the built-in synthesizer sounds the sketch";

    processor.output.midiOutputEnabled = false;
    // Turning the MIDI output off sends a single note-off for the sounding note, while the synth
    // keeps making sound.
    EXPECT_EQ (run(), std::vector<Ev> { offEv (0, 2, 60, 0) });
    EXPECT_GT (peak(), 0.001f);

    EXPECT_TRUE (run().empty());
    EXPECT_GT (peak(), 0.001f) << "the synth still plays the rendered note";
}

TEST_F (ProcessorBlock, PlayTriggerParameterStartsOnRisingAndStopsOnFallingCrossing)
{
    addNote (0.0, 8.0);
    *processor.playTriggerParam = 0.7f;
    const auto started = run();
    EXPECT_TRUE (processor.transport.playing.load());
    EXPECT_TRUE (contains (started, onEv (1, 2, 60, 100)));

    *processor.playTriggerParam = 0.9f; // no crossing
    run();
    EXPECT_TRUE (processor.transport.playing.load());
    // Two blocks of 0.25 beat each put the own position at 0.5, so the 0.9 block kept playing
    // without restarting.
    EXPECT_DOUBLE_EQ (processor.transport.playPosition.load(), 0.5);

    *processor.playTriggerParam = 0.2f;
    const auto falling = run();
    EXPECT_FALSE (processor.transport.playing.load());
    EXPECT_TRUE (processor.transport.stopRequested.load());
    // The note-off may come in the falling block or in the one after. Concatenating both and
    // keeping only note rows checks that exactly one release is sent in total.
    EXPECT_EQ (channelVoice (concat (falling, run())), std::vector<Ev> { offEv (0, 2, 60, 0) }) << "released once";
    EXPECT_FALSE (processor.transport.stopRequested.load());
}

//==== Time ====================================================================
TEST_F (ProcessorBlock, HostPositionFollowsTheStartBarAndLoopCount)
{
    struct Row { double startBar, loopCount, length, ppq, pos; };
    // Each row's expected position follows from the start bar and the loop. Start bar 3 puts beat
    // 0 at ppq 8, so ppq 8 gives 0. With loop count 2 and length 16 the span is 32 beats, so ppq
    // 35 gives 3; start bar 2 moves 39 back by 4 beats to 35, which also gives 3. Loop count 1, or
    // length 0, leaves 35 unwrapped.
    for (const auto& row : { Row { 1, 1, 16, 5, 5 }, Row { 3, 1, 16, 8, 0 }, Row { 1, 2, 16, 35, 3 },
                             Row { 2, 2, 16, 39, 3 }, Row { 1, 1, 16, 35, 35 }, Row { 1, 2, 0, 35, 35 } })
    {
        // Each row uses a fresh processor so no transport state or notes carry over. The shared
        // head and buffers are simply reused.
        NoctavelleAudioProcessor p;
        p.prepareToPlay (rate, blockSamples);
        p.setPlayHead (&head);
        p.transport.loopStartBar = row.startBar;
        p.transport.loopCount = row.loopCount;
        p.transport.sketchLengthBeats = row.length;
        // At 90 BPM a 6000-sample block covers 0.125 s, which is 0.1875 beat. A note at pos sounds
        // in this block, but the one at pos + 0.2 lies just past its end.
        storeEdit (p.noteStore).addNote (makeNote (0, row.pos, 0.1, 70)); // only sounds when the block starts on it
        storeEdit (p.noteStore).addNote (makeNote (0, row.pos + 0.2, 0.1, 71));

        head.set (row.ppq, true, 90.0);
        midi.clear();
        p.processBlock (audio, midi);
        const auto notes = channelVoice (eventsOf (midi));
        EXPECT_EQ (notes, std::vector<Ev> { onEv (1, 2, 70, 100) }) << "ppq " << row.ppq << " start bar " << row.startBar;
        EXPECT_DOUBLE_EQ (p.transport.hostPpq.load(), row.ppq);
        EXPECT_DOUBLE_EQ (p.transport.hostBpm.load(), 90.0);
        EXPECT_TRUE (p.transport.hostPlaying.load());
    }
}

TEST_F (ProcessorBlock, BeatsBeforeTheStartBarPlayNothingUntilTheHostReachesIt)
{
    // Bar 3 begins at host quarter 8, so every block from ppq 4 up to 7.75 lies before the sketch.
    processor.transport.loopStartBar = 3;
    addNote (0.0, 1.0);
    for (double ppq = 4.0; ppq < 8.0; ppq += 0.25)
    {
        head.set (ppq, true);
        EXPECT_TRUE (channelVoice (run()).empty()) << ppq;
    }
    head.set (8.0, true);
    EXPECT_EQ (channelVoice (run()), std::vector<Ev> { onEv (0, 2, 60, 100) });
}

TEST_F (ProcessorBlock, OwnTransportWrapsAtTheLoopRegionOrTheSketchLength)
{
    struct Row { bool region; double start, end, length, from, next; };
    // Each expected value is from + 0.25 wrapped into the loop region, or into [0, length) when no
    // valid region is set. 8.25 wraps into 4 to 8 as 4.25, and 16.5 wraps as 0.5. The region 8 to
    // 8 is empty, so the sketch length is used. With length 0 and no region, 40.25 stays where it
    // is.
    for (const auto& row : { Row { true, 4, 8, 16, 8.0, 4.25 }, Row { true, 4, 8, 16, 7.5, 7.75 },
                             Row { false, 4, 8, 16, 16.25, 0.5 }, Row { true, 8, 8, 16, 16.25, 0.5 },
                             Row { false, 0, 0, 0, 40.0, 40.25 } })
    {
        processor.transport.loopRegionActive = row.region;
        processor.transport.loopRegionStart = row.start;
        processor.transport.loopRegionEnd = row.end;
        processor.transport.sketchLengthBeats = row.length;
        processor.togglePlayback (row.from);
        run();
        EXPECT_DOUBLE_EQ (processor.transport.playPosition.load(), row.next) << "from " << row.from;
        // Stopping and running a block between rows lets the next row start from rest.
        processor.stopPlayback();
        run();
    }
}

TEST_F (ProcessorBlock, OwnTransportRendersFromItsPositionAndAPlayingHostTakesOver)
{
    addNote (2.0, 1.0);
    processor.togglePlayback (2.0);
    EXPECT_TRUE (contains (run(), onEv (1, 2, 60, 100)));

    // When the host starts playing during own playback, the own transport stops and raises a stop
    // request. That request releases the sketch note exactly once over the next two blocks.
    head.set (0.0, true);
    const auto takeover = run();
    EXPECT_FALSE (processor.transport.playing.load());
    EXPECT_TRUE (processor.transport.stopRequested.load());
    EXPECT_EQ (channelVoice (concat (takeover, run())), std::vector<Ev> { offEv (0, 2, 60, 0) });
}

TEST_F (ProcessorBlock, TriggerNotesCountAndStartAndStopPlayback)
{
    struct Row { int triggerNote; int played; };
    // The first row triggers with its own trigger note. A trigger note of -1 lets pitch 65 trigger
    // as well.
    for (const auto& row : { Row { 60, 60 }, Row { -1, 65 } })
    {
        NoctavelleAudioProcessor p;
        p.prepareToPlay (rate, blockSamples);
        p.transport.playbackMode = triggerPlayback;
        p.transport.triggerNote = row.triggerNote;
        storeEdit (p.noteStore).addNote (makeNote (0, 0.0, 16.0, 48));

        auto block = [&] (std::vector<Ev> input) {
            midi.clear();
            for (const auto& e : input)
                midi.addEvent (juce::MidiMessage (e.bytes[0], e.bytes[1], e.bytes[2]), e.sample);
            p.processBlock (audio, midi);
            return eventsOf (midi);
        };

        // Two trigger note-ons raise the count to 2. The CC7 row is there to check that other host
        // MIDI is swallowed in trigger mode.
        const auto first = block ({ onEv (0, 1, row.played, 100), onEv (20, 1, row.played, 90), ccEv (30, 1, 7, 90) });
        EXPECT_EQ (p.transport.triggerCount.load(), 2);
        EXPECT_TRUE (p.transport.playing.load() && p.transport.triggerHeld.load());
        for (const auto& e : first)
            EXPECT_NE (e.bytes[1], row.played) << "trigger notes are consumed";
        EXPECT_FALSE (contains (first, ccEv (30, 1, 7, 90))) << "host MIDI does not reach the output in trigger mode";

        // One of the two held triggers is released, and one still holds playback.
        block ({ offEv (0, 1, row.played, 0) });
        EXPECT_EQ (p.transport.triggerCount.load(), 1);
        EXPECT_TRUE (p.transport.playing.load());

        const auto last = block ({ onEv (0, 1, row.played, 0) }); // a note-on with velocity 0 releases too
        EXPECT_EQ (p.transport.triggerCount.load(), 0);
        EXPECT_FALSE (p.transport.playing.load() || p.transport.triggerHeld.load());
        // The last release stops playback, and the sketch note 48 on channel 2 is released once
        // over this block and the next.
        EXPECT_EQ (channelVoice (concat (last, block ({}))), std::vector<Ev> { offEv (0, 2, 48, 0) });
    }
}

TEST_F (ProcessorBlock, TriggerPlaybackStopsHalfABeatAfterTheLastNoteUnlessTheHostPlays)
{
    processor.transport.playbackMode = triggerPlayback;
    addNote (0.0, 1.0);
    // A single trigger note starts playback. The note is never released, so only the end of the
    // sketch can stop it.
    run ({ onEv (0, 1, 60, 100) });

    // The host playing holds the own position where it is.
    head.set (0.0, true);
    run();
    run();
    // The trigger block advanced the own position to 0.25. The two host-playing blocks after it
    // left it there.
    EXPECT_DOUBLE_EQ (processor.transport.playPosition.load(), 0.25);
    EXPECT_TRUE (processor.transport.playing.load());

    head.set (0.0, false);
    int blocks = 0;
    while (processor.transport.playing.load() && blocks < 20)
    {
        run();
        ++blocks;
    }
    EXPECT_FALSE (processor.transport.playing.load());
    // Once the host stops, each block adds 0.25 beat. The note ends at beat 1, so the block from
    // 1.5 to 1.75 is the first that ends past 1.5, and it stops playback.
    EXPECT_DOUBLE_EQ (processor.transport.playPosition.load(), 1.75) << "stopped by the first block ending past 1.5";
    EXPECT_FALSE (processor.transport.triggerHeld.load());
}

TEST_F (ProcessorBlock, ArmedRecordingTakesTheHostInputAtTheSketchPosition)
{
    processor.recordArmed = true;
    processor.transport.loopStartBar = 2;
    head.set (6.0, true); // beat 2 of the sketch
    // Start bar 2 puts sketch beat 0 at ppq 4. Sample 3000 is 0.125 beat at 120 BPM, so the note
    // starts at 2.125.
    run ({ onEv (3000, 1, 62, 90) });
    head.set (6.25, true);
    // The note-off at the start of the next block falls at beat 2.25, which gives a length of
    // 0.125.
    run ({ offEv (0, 1, 62, 0) });

    std::vector<NoteData> recorded;
    ASSERT_EQ (processor.rings.recordedNotes.popAll (recorded), 1);
    EXPECT_EQ (recorded[0].noteNumber, 62);
    EXPECT_EQ (recorded[0].velocity, 90);
    EXPECT_NEAR (recorded[0].startBeat, 2.125, 1e-9);
    EXPECT_NEAR (recorded[0].lengthBeats, 0.125, 1e-9);
}

TEST_F (ProcessorBlock, MalformedHostMidiIsMaskedOrDroppedAndRecordsInRange)
{
    // Data bytes of 0x80 and more once threw from a note table on the audio
    // thread (ending the host's process) and recorded notes above 127.
    for (const bool mpe : { false, true })
    {
        processor.recordArmed = true;
        processor.mpeRecordEnabled = mpe;
        head.set (0.0, true);
        // Mixes note-ons, a controller, a bend and pressure whose data bytes are 0x80 or more,
        // plus two-byte rows that are too short for their status.
        auto out = run ({ { 0, { 0x90, 0xc8, 0xe4 } }, { 10, { 0x92, 0xff, 0x85 } }, { 20, { 0xb2, 0xca, 0xff } },
                          { 30, { 0xe2, 0xff, 0xff } }, { 40, { 0xd2, 0x9c } }, { 50, { 0x90, 0x40 } } });
        head.set (0.25, true);
        // These note-offs close the two recorded notes, again with out-of-range data bytes.
        const auto more = run ({ { 0, { 0x80, 0xc8, 0x80 } }, { 0, { 0x82, 0xff, 0 } } });
        out.insert (out.end(), more.begin(), more.end());

        for (const auto& e : out)
        {
            // System messages (0xF0 and up) have no fixed length from their first byte, so only
            // channel messages get the length check.
            if (e.bytes[0] < 0xf0)
            {
                EXPECT_EQ ((int) e.bytes.size(), juce::MidiMessage::getMessageLengthFromFirstByte ((juce::uint8) e.bytes[0])) << e;
            }
            for (size_t i = 1; i < e.bytes.size(); ++i)
            {
                EXPECT_LT (e.bytes[i], 0x80) << e;
            }
        }

        std::vector<NoteData> recorded;
        processor.rings.recordedNotes.popAll (recorded);
        ASSERT_EQ (recorded.size(), 2u) << "mpe " << mpe;
        for (const auto& note : recorded)
            EXPECT_TRUE (note.noteNumber == 0xc8 - 0x80 || note.noteNumber == 127) << note.noteNumber;
    }
}

TEST_F (ProcessorBlock, HostPositionsBeyondReachOrNotANumberAreClamped)
{
    // 2^31 beats or NaN once reached conversions to int.
    addNote (0.0, 1.0);
    // The metronome is switched on so that its beat tracking also sees these positions.
    processor.transport.metronomeEnabled = true;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double ppq : { 2147483648.0, -2147483648.0, 1e300, nan, inf, -inf })
    {
        for (const double bpm : { 120.0, nan, inf, -5.0, 1e300 })
        {
            head.set (ppq, true, bpm);
            run();
            EXPECT_TRUE (std::isfinite (processor.transport.hostPpq.load())) << ppq << " " << bpm;
            // Whatever the host reports, hostPpq stays finite and within ±1e7 beats, and hostBpm
            // stays finite and not negative.
            EXPECT_LE (std::abs (processor.transport.hostPpq.load()), 1.0e7) << ppq;
            EXPECT_TRUE (std::isfinite (processor.transport.hostBpm.load())) << bpm;
            EXPECT_GE (processor.transport.hostBpm.load(), 0.0) << bpm;
        }
    }
}

//==== Previews ================================================================
TEST_F (ProcessorBlock, PreviewsStayOnChannel16WithoutAPlugIn)
{
    preview ({ juce::MidiMessage::pitchWheel (16, 10240), juce::MidiMessage::noteOn (16, 64, (juce::uint8) 100) });
    // With no plug-in hosted, the bend and the note pass through unchanged, and heldPreviewNotes
    // marks pitch 64.
    EXPECT_EQ (run(), (std::vector<Ev> { bendEv (0, 16, 10240), onEv (0, 16, 64, 100) }));
    EXPECT_TRUE (processor.heldPreviewNotes.test (64));

    // CC123, all notes off, clears every held preview note.
    preview ({ juce::MidiMessage::controllerEvent (16, 123, 0) });
    run();
    EXPECT_TRUE (processor.heldPreviewNotes.none());
}

TEST_F (ProcessorBlock, PreviewsMoveToTheFirstMemberChannelOfAHostedPlugInInMpeMode)
{
    auto* plugin = hostRecorder();
    // Member channels bend over ±24 semitones, while the editor's previews assume ±48.
    processor.output.mpePitchBendRange = 24;
    addNote (0.0, 0.25);
    processor.togglePlayback (0.0);
    run();
    processor.stopPlayback();
    run();

    // +12 semitones as the editor sends it (range 48) is half the member range.
    preview ({ juce::MidiMessage::noteOn (16, 64, (juce::uint8) 100), juce::MidiMessage::pitchWheel (16, 10240),
               juce::MidiMessage::noteOff (16, 64, (juce::uint8) 0) });
    // 10240 is 8192 + 2048, a quarter of full scale. Under range 48 that is +12 semitones, half of
    // the member range 24, so it leaves as 8192 + 4096 = 12288. The note's opening pressure, CC74
    // and CC10 values come before it.
    const std::vector<Ev> expected { pressureEv (0, 2, 127), ccEv (0, 2, 74, 63), ccEv (0, 2, 10, 63),
                                     bendEv (0, 2, 8192), onEv (0, 2, 64, 100), bendEv (0, 2, 12288),
                                     offEv (0, 2, 64, 0) };
    // The recorder counts samples across all its calls. Subtracting this block's start turns its
    // absolute positions into positions within the block.
    const auto blockStart = plugin->samplesDone;
    EXPECT_EQ (run(), expected);
    EXPECT_TRUE (processor.heldPreviewNotes.none());

    // The plug-in hears the same, in order; the bend that follows the note-on
    // on its channel a sample later, so that it cannot come before it.
    std::vector<Ev> heard;
    for (const auto& e : plugin->events)
        if (e.sample >= blockStart)
            heard.push_back ({ (int) (e.sample - blockStart),
                               std::vector<int> (e.message.getRawData(), e.message.getRawData() + e.message.getRawDataSize()) });
    auto delayed = expected;
    // Entries 5 and 6 are the bend and the note-off that follow the note-on.
    delayed[5].sample = delayed[6].sample = 1;
    EXPECT_EQ (heard, delayed) << "the plug-in hears what leaves on the MIDI output";
}

//==== A hosted instrument hears the sketch in sub-blocks ========================
namespace
{
// Keeps the recorder's absolute sample, so callers compare it against samplesDone values.
Ev heardEv (const RecordingPluginInstance::Event& e)
{
    const auto* d = e.message.getRawData();
    return { (int) e.sample, std::vector<int> (d, d + e.message.getRawDataSize()) };
}

std::vector<Ev> heardOnChannel (const RecordingPluginInstance& p, int channel)
{
    std::vector<Ev> found;
    for (const auto& e : p.events)
        if (e.message.getChannel() == channel)
            found.push_back (heardEv (e));
    return found;
}

// True when a recorded processing call began exactly at that sample. This shows that the block was
// split into a sub-block there.
bool startsACall (const RecordingPluginInstance& p, juce::int64 sample)
{
    return std::any_of (p.calls.begin(), p.calls.end(), [sample] (const auto& c) { return c.firstSample == sample; });
}
} // namespace

TEST_F (ProcessorBlock, HostedInstrumentHearsTheWholeZoneInOrderBeforeTheFirstNote)
{
    auto* plugin = hostRecorder();
    processor.output.mpePitchBendRange = 24;
    addNote (0.0, 1.0);
    processor.togglePlayback (0.0);
    run();

    // The host's announcement queued at the load, then the renderer's zone,
    // all before the first note: a zone message after the members' ranges
    // would reset them. Every part of a sequence in a call of its own, the
    // zone's channel before its members.
    std::vector<Ev> zone;
    int firstNoteOn = -1;
    for (const auto& e : plugin->events)
    {
        // Controllers 6, 38 and 100 and up are the data and select parts of RPN and NRPN
        // sequences, the parts that make up a zone announcement.
        if (e.message.isController() && (e.message.getControllerNumber() == 6 || e.message.getControllerNumber() == 38
                                         || e.message.getControllerNumber() >= 100))
        {
            EXPECT_TRUE (startsACall (*plugin, e.sample)) << e.sample;
            EXPECT_TRUE (firstNoteOn < 0 || zone.size() >= 60) << "the renderer's zone after the first note";
            zone.push_back ({ 0, heardEv (e).bytes });
        }
        if (e.message.isNoteOn() && firstNoteOn < 0)
            firstNoteOn = (int) e.sample;
    }
    auto expected = mpeConfiguration (24);
    expected.pop_back(); // the master channel's bend centre is no part of a sequence
    // RPN 0/6 with data 15 on channel 1, followed by the RPN null (127/127). In standard MIDI this
    // is the MPE configuration message for a lower zone with 15 member channels.
    const std::vector<Ev> queued { ccEv (0, 1, 101, 0), ccEv (0, 1, 100, 6), ccEv (0, 1, 6, 15), ccEv (0, 1, 101, 127),
                                   ccEv (0, 1, 100, 127) };
    EXPECT_EQ (zone, concat (queued, expected));
    // Sample 0 is taken by the zone messages, so the first note-on must come strictly later.
    EXPECT_GT (firstNoteOn, 0);
}

// A synth placed while three notes sound gets them, once, in the block after
// it was placed, and nothing of it is allocated there; the MIDI output,
// which had them already, gets no second note-on.
TEST_F (ProcessorBlock, ASynthPlacedWhileNotesSoundGetsThemOnceWithoutAllocating)
{
    for (int pitch : { 60, 64, 67 })
        addNote (0.0, 8.0, pitch);
    processor.togglePlayback (0.0);
    int outputNoteOns = 0;
    // Counts note-ons over every block in the test, both before and after the plug-in is placed.
    const auto countNoteOns = [&] (const std::vector<Ev>& out) {
        for (const auto& e : out)
            outputNoteOns += (e.bytes[0] & 0xf0) == 0x90 ? 1 : 0;
    };
    for (int i = 0; i < 4; ++i)
        countNoteOns (run());
    ASSERT_EQ (outputNoteOns, 3);

    auto* plugin = hostRecorder();
    long allocations = 0;
    for (int i = 0; i < 4; ++i)
    {
        ScopedAllocationCount count;
        // processBlock is called directly so that only its allocations fall inside the counted
        // scope. The count is read before eventsOf, whose vectors would add to it.
        processor.processBlock (audio, midi);
        allocations += count.count();
        countNoteOns (eventsOf (midi));
        // Clearing here stops this block's output from being fed back as the next block's input.
        midi.clear();
    }
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (outputNoteOns, 3);

    std::vector<int> heardPitches;
    for (const auto& e : plugin->events)
        if (e.message.isNoteOn())
            heardPitches.push_back (e.message.getNoteNumber());
    // Sorted because only which pitches the plug-in heard is checked, not the order.
    std::sort (heardPitches.begin(), heardPitches.end());
    EXPECT_EQ (heardPitches, (std::vector<int> { 60, 64, 67 }));
}

TEST_F (ProcessorBlock, HostedInstrumentHearsARisingBendAtEverySubStepAndANotesOpeningInOrder)
{
    auto* plugin = hostRecorder();
    NoteData glide = makeNote (0, 0.0, 1.0, 60);
    // The glide bends from 0 to +12 semitones across its one beat, so its bend keeps rising
    // through the second block.
    glide.pitchPoints = { { 0.0, 0.0 }, { 1.0, 12.0 } };
    storeEdit (processor.noteStore).addNote (glide);
    NoteData late = makeNote (0, 0.3, 0.5, 67); // starts 1200 samples into the second block
    setFlatPitch (late, 0.5);
    storeEdit (processor.noteStore).addNote (late);
    processor.togglePlayback (0.0);
    run();
    // The absolute sample at which the second block begins, 6000 after one full block.
    const auto second = plugin->samplesDone;
    run();

    // The glide's channel: a new bend at each of the renderer's 16 sub-steps,
    // each at its own sample, where a call starts.
    std::vector<int> bends;
    for (const auto& e : heardOnChannel (*plugin, 2))
    {
        if (e.sample < second || (e.bytes[0] & 0xf0) != 0xe0)
            continue;
        // 6000 / 16 gives 375 samples per sub-step, so every bend sits on a multiple of 375 from
        // the block start.
        EXPECT_EQ ((e.sample - second) % (blockSamples / 16), 0) << e.sample;
        EXPECT_TRUE (startsACall (*plugin, e.sample)) << e.sample;
        // Rebuilds the 14-bit bend value from the LSB and MSB data bytes.
        bends.push_back (e.bytes[1] | (e.bytes[2] << 7));
    }
    ASSERT_EQ (bends.size(), 16u);
    // greater_equal finds the first pair that does not strictly rise. Reaching end therefore means
    // all 16 values are distinct and increasing.
    EXPECT_EQ (std::adjacent_find (bends.begin(), bends.end(), std::greater_equal<int>()), bends.end()) << "16 rising, distinct values";

    // The late note's opening: bend, pressure, CC74, CC10 and the note-on, in
    // that order, at its start.
    std::vector<Ev> opening;
    for (const auto& e : heardOnChannel (*plugin, 3))
        if (e.sample >= second)
            opening.push_back (e);
    ASSERT_EQ (opening.size(), 5u);
    const int start = opening[4].sample;
    // The late note starts at beat 0.3, which is 0.05 beat into a block beginning at 0.25: 0.05 ×
    // 24000 = 1200 samples. The tolerance of one sample allows for rounding.
    EXPECT_NEAR (start, second + 1200, 1);
    // Status low nibble 2 is channel 3: here a bend, then pressure 0xD2 and controllers 0xB2.
    EXPECT_EQ (opening[0].bytes[0], 0xe2);
    EXPECT_EQ (opening[1].bytes[0], 0xd2);
    EXPECT_EQ (opening[2].bytes, (std::vector<int> { 0xb2, 74, opening[2].bytes[2] }));
    EXPECT_EQ (opening[3].bytes, (std::vector<int> { 0xb2, 10, opening[3].bytes[2] }));
    EXPECT_EQ (opening[4].bytes, (std::vector<int> { 0x92, 67, 100 }));
    for (const auto& e : opening)
        EXPECT_EQ (e.sample, start);
    EXPECT_TRUE (startsACall (*plugin, start));
}

TEST_F (ProcessorBlock, PreviewsMoveToChannelOneWithoutBendsInPitchWheelMode)
{
    hostRecorder();
    processor.output.midiOutputMode = pitchWheelOutput;
    preview ({ juce::MidiMessage::pitchWheel (16, 9000), juce::MidiMessage::noteOn (16, 64, (juce::uint8) 100) });
    // In pitch-wheel mode with a plug-in hosted, the preview moves to channel 1 and its bend is
    // dropped.
    EXPECT_EQ (run(), std::vector<Ev> { onEv (0, 1, 64, 100) });
    EXPECT_TRUE (processor.heldPreviewNotes.test (64));

    // CC120 releases the held preview and produces no output row.
    preview ({ juce::MidiMessage::controllerEvent (16, 120, 0) });
    EXPECT_TRUE (run().empty());
    EXPECT_TRUE (processor.heldPreviewNotes.none());
}

//==== Sound ===================================================================
TEST_F (ProcessorBlock, MetronomeClicksOnWholeBeatsWithTheDownbeatEveryFourAndNotBeforeTheStart)
{
    ASSERT_GT (processor.downbeatClick.getNumSamples(), 0);
    ASSERT_GT (processor.beatClick.getNumSamples(), 0);
    processor.output.builtInActive = false;
    processor.transport.metronomeEnabled = true;
    processor.transport.loopStartBar = 2; // host quarter 4 is beat 0

    // Compares channel 1 with the click scaled by 1.5, over the click's length or the whole block,
    // whichever is shorter.
    const auto startsWith = [&] (const juce::AudioBuffer<float>& click) {
        for (int i = 0; i < std::min (click.getNumSamples(), blockSamples); ++i)
            if (std::abs (audio.getSample (1, i) - 1.5f * click.getSample (0, i)) > 1e-6f)
                return false;
        return true;
    };

    std::vector<int> downbeats, beats;
    for (int quarter = 0; quarter < 4 * 14; ++quarter) // host beats 0 .. 13.75 in quarter-beat blocks
    {
        const double ppq = quarter * 0.25;
        head.set (ppq, true);
        run();
        // Beat position within the sketch, since start bar 2 puts beat 0 at host quarter 4.
        const double pos = ppq - 4.0;
        if (pos < 0.0)
        {
            EXPECT_EQ (peak(), 0.0f) << "beat " << pos << " lies before the start bar";
            continue;
        }
        // Clicks are checked only on blocks that begin on a whole beat. The quarter-beat blocks in
        // between are skipped.
        if (pos != std::floor (pos))
            continue;
        if (peak() > 0.0f && startsWith (processor.downbeatClick))
            downbeats.push_back ((int) pos);
        else if (peak() > 0.0f && startsWith (processor.beatClick))
            beats.push_back ((int) pos);
    }
    // Host quarters up to 13.75 cover sketch beats 0 to 9. Beats 0, 4 and 8 take the downbeat
    // click, and every other whole beat takes the normal one.
    EXPECT_EQ (downbeats, (std::vector<int> { 0, 4, 8 }));
    EXPECT_EQ (beats, (std::vector<int> { 1, 2, 3, 5, 6, 7, 9 }));

    head.set (0.0, false);
    run();
    // A stopped host resets the beat tracker to -1.
    EXPECT_EQ (processor.lastMetronomeBeat, -1);
}

TEST_F (ProcessorBlock, CountInClicksSoundOnceEachWhileStoppedAndWithoutTheMetronome)
{
    processor.output.builtInActive = false;
    processor.transport.metronomeEnabled = false;
    head.set (0.0, false);

    const auto sounds = [&] (const juce::AudioBuffer<float>& click)
    {
        return peak() > 0.0f && std::abs (audio.getSample (1, 0) - 1.5f * click.getSample (0, 0)) < 1e-6f
            && std::abs (audio.getSample (1, 10) - 1.5f * click.getSample (0, 10)) < 1e-6f;
    };

    // A count-in request sounds the click even though the metronome is off and the transport is
    // stopped, and the block clears the request.
    processor.transport.downbeatClickRequested = true;
    run();
    EXPECT_TRUE (sounds (processor.downbeatClick));
    EXPECT_FALSE (processor.transport.downbeatClickRequested.load());

    // With the click position set to -1, the next block writes nothing, so each requested click
    // plays only once.
    processor.downbeatClickPos = -1;
    run();
    EXPECT_EQ (peak(), 0.0f);

    processor.transport.beatClickRequested = true;
    run();
    EXPECT_TRUE (sounds (processor.beatClick));
}

TEST_F (ProcessorBlock, BuiltInSynthSoundsTheSketchNoteFromItsStart)
{
    addNote (0.5, 1.0);
    processor.togglePlayback (0.0);
    // The note starts at beat 0.5, so the blocks covering 0 to 0.25 and 0.25 to 0.5 stay silent.
    // The third block starts on the note, at sample 0.
    run();
    EXPECT_EQ (peak(), 0.0f);
    run();
    EXPECT_EQ (peak(), 0.0f);
    EXPECT_TRUE (contains (run(), onEv (0, 2, 60, 100)));
    EXPECT_GT (peak(), 0.01f);
}

TEST_F (ProcessorBlock, MuteClearsTheAudioButNotTheMidi)
{
    addNote (0.0, 4.0);
    // Muted output still sends the note to MIDI but leaves every audio sample at zero.
    processor.output.muted = true;
    processor.togglePlayback (0.0);
    EXPECT_TRUE (contains (run(), onEv (1, 2, 60, 100)));
    EXPECT_EQ (peak(), 0.0f);
}

TEST_F (ProcessorBlock, ScopeTakesChannelZeroAndReadsPitchWithTheMemberBendRange)
{
    NoteData note = makeNote (0, 0.0, 4.0, 60);
    // Reaches +12 early in the block, so the sub-steps bend after the note-on.
    note.pitchPoints = { PitchPoint { 0.0, 0.0 }, PitchPoint { 0.01, 12.0 }, PitchPoint { 1.0, 12.0 } };
    storeEdit (processor.noteStore).addNote (note);
    processor.output.mpePitchBendRange = 24;
    processor.rings.scope.enabled = true;
    processor.togglePlayback (0.0);
    run();

    const auto& scope = processor.rings.scope;
    EXPECT_EQ (scope.getFollowedNote(), 60);
    EXPECT_EQ (scope.getFollowedChannel(), 2);
    // The pitch is read through the member range 24, so +12 semitones on pitch 60 gives 72. 440 ×
    // 2^((72 − 69) / 12) is about 523.25 Hz.
    EXPECT_NEAR (scope.getFrequency(), 440.0f * std::pow (2.0f, 3.0f / 12.0f), 0.01f);
    // After one block the scope has written exactly 6000 samples, copied from audio channel 0.
    EXPECT_EQ (scope.getWriteIndex(), blockSamples);
    for (int i = 0; i < blockSamples; i += 97)
        EXPECT_EQ (scope.getSample (i), audio.getSample (0, i));

    // The newest samples, oldest first, as the oscilloscope copies them.
    std::vector<float> latest (4);
    scope.copyLatest (latest.data(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (latest[(size_t) i], audio.getSample (0, blockSamples - 4 + i));
}

TEST_F (ProcessorBlock, SamplerOrNothingWhenChosenAndHostedPlugInSoundsInstead)
{
    addNote (0.0, 4.0);
    processor.togglePlayback (0.0);
    // With the built-in synth off and no plug-in hosted, the block stays silent.
    processor.output.builtInActive = false;
    audio.clear();
    run();
    EXPECT_EQ (peak(), 0.0f);

    hostRecorder();
    run();
    // 0.25 is the recorder's own output level, which shows the plug-in's audio reaches the buffer.
    EXPECT_FLOAT_EQ (audio.getSample (0, 10), 0.25f) << "the hosted plug-in's output";

    processor.output.internalAudioEnabled = false;
    run();
    EXPECT_EQ (peak(), 0.0f);
}

//==== Real time ===============================================================
TEST_F (ProcessorBlock, NoHeapAllocationAfterTheFirstBlock)
{
    // 200 notes a quarter beat apart, each with a pitch curve and a pressure ramp, and every fifth
    // one chopped. Rendering therefore always has several notes overlapping.
    for (int i = 0; i < 200; ++i)
    {
        NoteData note = makeNote (0, i * 0.25, 0.75, 40 + i % 40);
        note.pitchPoints = { PitchPoint { 0.0, 0.0 }, PitchPoint { 0.5, 2.0 }, PitchPoint { 1.0, -1.0 } };
        note.pressurePoints = { PitchPoint { 0.0, 0.2 }, PitchPoint { 1.0, 0.9 } };
        if (i % 5 == 0)
        {
            note.hasChop = true;
            note.chop.CSlice = { 0.0, 0.25, 0.5, 1.0 };
        }
        storeEdit (processor.noteStore).addNote (note);
    }
    processor.transport.metronomeEnabled = true;
    processor.rings.scope.enabled = true;
    processor.recordArmed = true;
    processor.transport.loopRegionActive = true;
    processor.transport.loopRegionStart = 2.0;
    processor.transport.loopRegionEnd = 10.0;
    processor.togglePlayback (0.0);
    // The first block runs outside the count, so any setup it does is not counted.
    run();

    long allocations = 0;
    for (int i = 0; i < 120; ++i)
    {
        // Previews, a mode switch, stop and restart, panic and a store edit are all made before
        // the counted scope opens. Only processBlock's own handling of them is measured.
        if (i % 10 == 0)
            preview ({ juce::MidiMessage::noteOn (16, 70, (juce::uint8) 100), juce::MidiMessage::pitchWheel (16, 9000) });
        if (i == 40)
            processor.output.midiOutputMode = pitchWheelOutput;
        if (i == 70)
            processor.stopPlayback();
        if (i == 72)
            processor.togglePlayback (3.0);
        if (i == 90)
            processor.transport.panicRequested = true;
        if (i == 100)
            storeEdit (processor.noteStore).addNote (makeNote (0, 1.0, 1.0, 90));

        midi.clear();
        // Host input changes pitch every block: a note-on at sample 100 and a note-off for another
        // pitch at sample 200.
        midi.addEvent (juce::MidiMessage::noteOn (1, 50 + i % 10, (juce::uint8) 100), 100);
        midi.addEvent (juce::MidiMessage::noteOff (1, 50 + (i + 9) % 10), 200);
        ScopedAllocationCount count;
        processor.processBlock (audio, midi);
        allocations += count.count();
    }
    EXPECT_EQ (allocations, 0);
}

//==== What plug-in validators check =============================================
namespace
{
void addCurvedSketch (NoteStore& store)
{
    // Forty overlapping notes half a beat apart and 1.5 beats long, with pitches 48 + (5i mod 36)
    // in the range 48 to 83. Each has a curved pitch point in the middle and a rising pressure
    // ramp. Three tests below share this sketch.
    for (int i = 0; i < 40; ++i)
    {
        NoteData note = makeNote (0, i * 0.5, 1.5, 48 + (i * 5) % 36);
        note.pitchPoints = { PitchPoint { 0.0, -3.0 }, PitchPoint { 0.5, 5.0, -0.1, 1.0, 0.1, -1.0 }, PitchPoint { 1.0, 0.0 } };
        note.pressurePoints = { PitchPoint { 0.0, 0.1 }, PitchPoint { 1.0, 1.0 } };
        storeEdit (store).addNote (note);
    }
}

// NaN, infinity and denormals all fail; exact zeros pass.
int countBadSamples (const juce::AudioBuffer<float>& audio)
{
    int bad = 0;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const float x = audio.getSample (c, i);
            if (! std::isfinite (x) || (x != 0.0f && std::fpclassify (x) == FP_SUBNORMAL))
                ++bad;
        }
    return bad;
}
} // namespace

TEST_F (ProcessorBlock, EveryRateAndBlockSizePlaysCleanlyWithoutAllocating)
{
    addCurvedSketch (processor.noteStore);
    processor.transport.metronomeEnabled = true;

    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
        for (const int size : { 64, 128, 256, 480, 512, 1024 })
        {
            // Three rates times six sizes give 18 configurations, each prepared twice on the same
            // processor.
            processor.prepareToPlay (sampleRate, size);
            processor.prepareToPlay (sampleRate, size); // hosts do prepare twice
            processor.togglePlayback (0.0);
            // The first block after preparing is played outside the count.
            run ({}, size);

            long allocations = 0;
            int bad = 0;
            float loudest = 0.0f;
            // Half a second of blocks. At 48 kHz and 480 samples that is 24000 / 480 = 50 blocks;
            // at 44.1 kHz and 64 samples it is 344.
            const int blocks = (int) (sampleRate * 0.5) / size;
            for (int b = 0; b < blocks; ++b)
            {
                audio.setSize (2, size, false, false, true);
                midi.clear();
                ScopedAllocationCount count;
                processor.processBlock (audio, midi);
                allocations += count.count();
                bad += countBadSamples (audio);
                loudest = std::max (loudest, peak());
            }
            EXPECT_EQ (allocations, 0) << sampleRate << " Hz, " << size;
            EXPECT_EQ (bad, 0) << sampleRate << " Hz, " << size;
            // The loudest sample above 0.01 shows the sketch actually sounded in each
            // configuration.
            EXPECT_GT (loudest, 0.01f) << sampleRate << " Hz, " << size;
            // Stopping and running one more block releases the notes before the next configuration
            // starts.
            processor.stopPlayback();
            run ({}, size);
        }
}

TEST_F (ProcessorBlock, AHostedInstrumentInSubBlocksAllocatesNothing)
{
    addCurvedSketch (processor.noteStore);
    hostRecorder();
    for (const int size : { 64, 512 })
    {
        processor.prepareToPlay (rate, size);
        processor.togglePlayback (0.0);
        run ({}, size);

        long allocations = 0;
        for (int b = 0; b < 200; ++b)
        {
            audio.setSize (2, size, false, false, true);
            midi.clear();
            // Halfway through, the mode changes to pitch-wheel output inside the loop, so the
            // first counted block after it handles the switch.
            if (b == 100)
                processor.output.midiOutputMode = pitchWheelOutput;
            ScopedAllocationCount count;
            processor.processBlock (audio, midi);
            allocations += count.count();
        }
        EXPECT_EQ (allocations, 0) << size;
        processor.stopPlayback();
        // The mode goes back to MPE output so the next size starts like the first.
        processor.output.midiOutputMode = mpeOutput;
        run ({}, size);
    }
}

TEST_F (ProcessorBlock, ABlockLargerThanPreparedStillPlaysInTime)
{
    addNote (0.5, 4.0);
    processor.prepareToPlay (rate, 256);
    processor.togglePlayback (0.0);

    // 24000 samples are a whole beat: the note starts half-way through.
    const auto out = run ({}, 24000);
    EXPECT_TRUE (contains (out, onEv (12000, 2, 60, 100)));
    EXPECT_EQ (countBadSamples (audio), 0);
    // The second half of channel 0, from sample 12000 on, must carry sound.
    EXPECT_GT (audio.getMagnitude (0, 12000, 12000), 0.001f);
    EXPECT_DOUBLE_EQ (processor.transport.playPosition.load(), 1.0);
}

TEST (ProcessorBlockConcurrency, ParametersMovedFromAnotherThreadWhileBlocksRun)
{
    NoctavelleAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    processor.mapBuiltInSynthParameters();
    addCurvedSketch (processor.noteStore);
    processor.togglePlayback (0.0);

    std::atomic<bool> done { false };
    // Sets randomly chosen parameters to random values with seed 7, nonstop, until done is set.
    std::thread automation ([&] {
        juce::Random random (7);
        const auto& parameters = processor.getParameters();
        while (! done.load())
            parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());
    });

    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (1 << 16);
    int bad = 0;
    // 400 blocks of 256 samples run on the test thread while the automation thread writes
    // parameters. Each block is checked for NaN, infinity and denormals.
    for (int b = 0; b < 400; ++b)
    {
        midi.clear();
        processor.processBlock (audio, midi);
        bad += countBadSamples (audio);
    }
    done = true;
    // The thread is joined before the expectation, so it no longer touches the processor while the
    // processor is destroyed.
    automation.join();
    EXPECT_EQ (bad, 0);
}
