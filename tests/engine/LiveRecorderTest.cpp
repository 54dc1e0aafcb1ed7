/*
 * Drives LiveRecorder one block at a time with MIDI buffers and reads the finished NoteData it
 * pushes into a RecordedNoteFifo. The LiveRecording fixture fills a RecordBlockContext, makes one
 * recordBlock call per run, and moves the position on only while the transport plays, so each test
 * reads as a sequence of blocks. The cases cover bend scaling, per-note and master-channel
 * expression, recorder borrowing, the minimum note length, curve thinning, loop wraps, the free
 * clock used while the transport is stopped, disarming, and recording with no heap allocation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/LiveRecorder.h"
#include "support/AllocationCounter.h"

namespace
{
// A MIDI message and the sample offset within the block where it is added.
struct Event
{
    int sample;
    juce::MidiMessage message;
};

juce::MidiMessage on (int channel, int note, int velocity = 100)
{
    // Channels are 1-based, as juce::MidiMessage takes them; the velocity is narrowed to the
    // single byte MIDI carries.
    return juce::MidiMessage::noteOn (channel, note, static_cast<juce::uint8> (velocity));
}

juce::MidiMessage off (int channel, int note, int velocity = 64)
{
    return juce::MidiMessage::noteOff (channel, note, static_cast<juce::uint8> (velocity));
}

// Pitch-wheel values run from 0 to 16383 with 8192 at centre, so 8192 + n bends up by n steps.
juce::MidiMessage bend (int channel, int value) { return juce::MidiMessage::pitchWheel (channel, value); }
juce::MidiMessage pressure (int channel, int value) { return juce::MidiMessage::channelPressureChange (channel, value); }
// The recorder reads controller 74 as slide and controller 10 as pan, as the tests below show.
juce::MidiMessage slide (int channel, int value) { return juce::MidiMessage::controllerEvent (channel, 74, value); }
juce::MidiMessage pan (int channel, int value) { return juce::MidiMessage::controllerEvent (channel, 10, value); }

// Blocks of 100 samples, a tenth of a beat each, so sample s of a block sits
// s / 1000 beat after the block's start.
class LiveRecording : public ::testing::Test
{
protected:
    // Bend range 48 and sketch length 16 hold unless a test sets other values.
    void SetUp() override
    {
        block.numSamples = 100;
        block.blockBeats = 0.1;
        block.transportPlaying = true;
        block.armed = true;
        block.mpe = true;
        block.bendRange = 48;
        block.sketchLengthBeats = 16.0;
    }

    // One block with these events; a playing transport then moves on.
    void run (std::initializer_list<Event> events = {})
    {
        juce::MidiBuffer midi;

        for (const auto& e : events)
            midi.addEvent (e.message, e.sample);

        // Exactly one recordBlock call per run, so one run is one block of 0.1 beat.
        recorder.recordBlock (block, midi);

        // A stopped transport keeps the same position for the next block; the free-clock tests
        // depend on this.
        if (block.transportPlaying)
            block.position += block.blockBeats;
    }

    void runEmptyBlocks (int count)
    {
        for (int i = 0; i < count; ++i)
            run();
    }

    std::vector<NoteData> finishedNotes()
    {
        std::vector<NoteData> notes;
        // Drains everything finished so far, so each call sees only the notes completed since the
        // previous call.
        fifo.popAll (notes);
        return notes;
    }

    NoteData onlyNote()
    {
        auto notes = finishedNotes();
        EXPECT_EQ (notes.size(), 1u);
        // Returns a default note when none came out, so the caller's checks never read an empty
        // vector; the count check has already failed by then.
        return notes.empty() ? NoteData() : notes.front();
    }

    RecordedNoteFifo fifo;
    LiveRecorder recorder { fifo };
    RecordBlockContext block;
};
} // namespace

TEST_F (LiveRecording, BendsAreScaledByTheRecordRange)
{
    struct Case { int range; int bendValue; double semitones; };
    // Semitones = value / 8192 × range − range. So 12288 at range 24 gives 1.5 × 24 − 24 = 12,
    // 4096 at range 2 gives −1, and 0 at range 48 gives the full −48.
    const Case cases[] = {
        { 48, 16383, 16383.0 / 8192.0 * 48.0 - 48.0 },
        { 48, 0, -48.0 },
        { 24, 12288, 12.0 },
        { 2, 4096, -1.0 },
    };

    for (const auto& c : cases)
    {
        block.bendRange = c.range;
        // The bend comes halfway through the first block; with nine empty blocks, the note-off
        // lands exactly one beat after the note-on.
        run ({ { 0, on (3, 60) }, { 50, bend (3, c.bendValue) } });
        runEmptyBlocks (9);
        run ({ { 0, off (3, 60) } });

        const auto note = onlyNote();
        ASSERT_GE (note.pitchPoints.size(), 2u) << c.range;
        // The pitch curve opens at 0 at the note's start, before the bend arrives.
        EXPECT_EQ (note.pitchPoints[0].v, 0.0);
        EXPECT_NEAR (note.pitchPoints.back().v, c.semitones, 1e-9) << c.range << " " << c.bendValue;
    }
}

TEST_F (LiveRecording, AMemberNoteKeepsItsTimingVelocitiesAndCurves)
{
    // The note starts at 2.0 + 20 / 1000 = 2.02; the note-off at sample 40 of the third block is
    // 2.24, so the length is 0.22.
    block.position = 2.0;
    run ({ { 20, on (5, 64, 90) }, { 60, bend (5, 8192 + 2048) }, { 80, pressure (5, 127) } });
    run ({ { 10, slide (5, 127) }, { 30, pan (5, 0) } });
    run ({ { 40, off (5, 64, 33) } });

    const auto note = onlyNote();
    EXPECT_EQ (note.noteNumber, 64);
    EXPECT_EQ (note.velocity, 90);
    EXPECT_EQ (note.releaseVelocity, 33);
    EXPECT_NEAR (note.startBeat, 2.02, 1e-12);
    EXPECT_NEAR (note.lengthBeats, 0.22, 1e-12);

    ASSERT_EQ (note.pitchPoints.size(), 2u);
    // A bend of 8192 + 2048 is a quarter of the range: 0.25 × 48 = 12, arriving 0.06 − 0.02 = 0.04
    // beat into a 0.22-beat note.
    EXPECT_NEAR (note.pitchPoints[1].t, 0.04 / 0.22, 1e-9);
    EXPECT_NEAR (note.pitchPoints[1].v, 12.0, 1e-9);
    ASSERT_EQ (note.pressurePoints.size(), 2u);
    EXPECT_EQ (note.pressurePoints[1].v, 1.0);
    ASSERT_EQ (note.slidePoints.size(), 2u);
    // The slide curve opens at 0.5 before controller 74 sets it to 1.0.
    EXPECT_EQ (note.slidePoints[0].v, 0.5);
    EXPECT_EQ (note.slidePoints[1].v, 1.0);
    ASSERT_EQ (note.panPoints.size(), 2u);
    EXPECT_EQ (note.panPoints[1].v, 0.0);
    // Recorded points are plain values with no curve handles.
    EXPECT_FALSE (note.pitchPoints[1].hasHandles());
}

TEST_F (LiveRecording, MasterChannelExpressionReachesEveryActiveNote)
{
    run ({ { 0, on (2, 60) }, { 0, on (3, 64) }, { 0, on (4, 67) } });
    run ({ { 10, off (4, 67) } });
    // Pressure and slide on channel 1 are written into every note still held, 60 and 64, but not
    // into 67, which was already released.
    run ({ { 50, pressure (1, 100) }, { 60, slide (1, 20) } });
    run ({ { 0, off (2, 60) }, { 0, off (3, 64) } });

    auto notes = finishedNotes();
    ASSERT_EQ (notes.size(), 3u);

    // The note released before the master pressure has none.
    EXPECT_EQ (notes[0].noteNumber, 67);
    EXPECT_TRUE (notes[0].pressurePoints.empty());

    for (size_t i = 1; i < notes.size(); ++i)
    {
        ASSERT_EQ (notes[i].pressurePoints.size(), 2u) << notes[i].noteNumber;
        // Controller and pressure values are scaled to 0..1 by dividing by 127.
        EXPECT_NEAR (notes[i].pressurePoints[1].v, 100.0 / 127.0, 1e-12);
        ASSERT_EQ (notes[i].slidePoints.size(), 2u);
        EXPECT_NEAR (notes[i].slidePoints[1].v, 20.0 / 127.0, 1e-12);
    }
}

TEST_F (LiveRecording, MasterChannelNotesBorrowFreeRecordersUntilAllFourteenAreBusy)
{
    // Channels 2 to 14 take thirteen recorders, one each.
    for (int channel = 2; channel <= 14; ++channel)
        run ({ { 0, on (channel, 40 + channel) } });

    run ({ { 0, on (1, 72, 80) } });  // takes the last free recorder
    run ({ { 0, on (1, 74, 80) } });  // none left: not recorded
    // A master bend reaches the borrowed recorder: 4096 / 8192 × 48 = 24 semitones.
    run ({ { 0, bend (1, 8192 + 4096) } });
    // Note 74 was never recorded, so its note-off produces nothing; 72 closes with release
    // velocity 5.
    run ({ { 0, off (1, 74) }, { 10, off (1, 72, 5) } });

    const auto notes = finishedNotes();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].noteNumber, 72);
    EXPECT_EQ (notes[0].releaseVelocity, 5);
    ASSERT_FALSE (notes[0].pitchPoints.empty());
    EXPECT_NEAR (notes[0].pitchPoints.back().v, 24.0, 1e-9);
}

// 30 ms at 120 BPM is 0.06 beat; the shortest stored note is a sixteenth.
TEST_F (LiveRecording, StaccatoNotesGetTheMinimumLength)
{
    for (const bool mpe : { true, false })
    {
        block.mpe = mpe;
        block.position = 1.0;
        // Off at sample 60 is 0.06 beat in, under the floor, so the note is stretched to 0.0625 in
        // both MPE and non-MPE mode.
        run ({ { 0, on (2, 60) }, { 60, off (2, 60) } });

        const auto note = onlyNote();
        EXPECT_EQ (note.lengthBeats, 0.0625) << mpe;
        EXPECT_EQ (note.startBeat, 1.0);
    }
}

TEST_F (LiveRecording, CurvesAreKeptOnlyWhenTheyCarrySomething)
{
    struct Case { const char* what; juce::MidiMessage message; bool pitch, pressure, slide, pan; };
    // Each case sends one message to a held note and checks which curves survive. A bend of 8
    // steps at range 48 is 8 / 8192 × 48 ≈ 0.047 semitone, and 18 steps is about 0.105. Pressure
    // 1/127 is dropped while 2/127 is kept; slide 64/127 ≈ 0.504 still counts as centre.
    const Case cases[] = {
        { "bend under 0.05 st", bend (2, 8192 + 8), false, false, false, false },        // 0.047
        { "bend of 0.1 st", bend (2, 8192 + 18), true, false, false, false },
        { "pressure 1/127", pressure (2, 1), false, false, false, false },
        { "pressure 2/127", pressure (2, 2), false, true, false, false },
        { "slide at centre", slide (2, 64), false, false, false, false },                // 0.504
        { "slide off centre", slide (2, 66), false, false, true, false },
        { "pan off centre", pan (2, 60), false, false, false, true },
    };

    for (const auto& c : cases)
    {
        // Each case closes its note in the next block, so onlyNote sees just that one note.
        run ({ { 0, on (2, 60) }, { 50, c.message } });
        run ({ { 0, off (2, 60) } });

        const auto note = onlyNote();
        EXPECT_EQ (! note.pitchPoints.empty(), c.pitch) << c.what;
        EXPECT_EQ (! note.pressurePoints.empty(), c.pressure) << c.what;
        EXPECT_EQ (! note.slidePoints.empty(), c.slide) << c.what;
        EXPECT_EQ (! note.panPoints.empty(), c.pan) << c.what;
    }
}

// A bend every 5 samples over two beats is thinned to points at least 0.02 of
// the note apart, plus the very last one.
TEST_F (LiveRecording, DenseCurvesAreThinnedButKeepTheirLastPoint)
{
    // Twenty blocks of 0.1 beat make the two-beat note, whose note-on is in the first block.
    for (int b = 0; b < 20; ++b)
    {
        juce::MidiBuffer midi;

        if (b == 0)
            midi.addEvent (on (2, 60), 0);

        // Twenty bends per block, 400 raw points in all, each at least 20 steps above centre.
        for (int s = 0; s < 100; s += 5)
            midi.addEvent (bend (2, 8192 + 20 + (b * 100 + s) % 997), s);

        if (b == 19)
            midi.addEvent (bend (2, 8192 + 1000), 97);

        recorder.recordBlock (block, midi);
        block.position += block.blockBeats;
    }

    run ({ { 0, off (2, 60) } });

    const auto note = onlyNote();
    ASSERT_NEAR (note.lengthBeats, 2.0, 1e-9);
    const auto& points = note.pitchPoints;
    // Two beats with a point at most every 0.02 of the note, which is 0.04 beat, gives about 50
    // points; the upper bound leaves room for the kept last point.
    ASSERT_GE (points.size(), 50u);
    ASSERT_LE (points.size(), 53u);

    EXPECT_EQ (points.front().t, 0.0);
    for (size_t i = 1; i + 1 < points.size(); ++i)
        EXPECT_GE (points[i].t - points[i - 1].t, 0.02 - 1e-9) << i;

    // The last raw point, 0.003 beat after the one before it, still counts.
    EXPECT_NEAR (points.back().t, 1.997 / 2.0, 1e-9);
    // 1000 steps over 8192 at range 48 is about 5.86 semitones.
    EXPECT_NEAR (points.back().v, 1000.0 / 8192.0 * 48.0, 1e-9);
}

TEST_F (LiveRecording, LoopWrapSplitsAHeldNoteAtTheLoopEnd)
{
    block.loopRegionActive = true;
    block.loopRegionStart = 0.0;
    block.loopRegionEnd = 4.0;
    block.position = 3.0;

    // Channel 6 carries a note with bend, pressure, slide and pan; channel 16 carries a note with
    // no expression.
    run ({ { 0, on (6, 50, 110) }, { 0, on (16, 70, 90) },
           { 10, bend (6, 8192 + 512) }, { 20, pressure (6, 80) }, { 30, slide (6, 100) }, { 40, pan (6, 10) } });
    runEmptyBlocks (9);

    block.position = 0.0;   // the transport looped back
    run();
    // The wrap closes both held notes at the loop end, 4.0, and opens their continuations at the
    // loop start.
    EXPECT_EQ (finishedNotes().size(), 2u);

    // The notes end half a block after one whole block at 0.0: 0.1 + 0.05 = 0.15.
    run ({ { 50, off (6, 50, 20) }, { 50, off (16, 70) } });

    const auto continued = finishedNotes();
    ASSERT_EQ (continued.size(), 2u);

    const auto& mpeNote = continued[0];
    EXPECT_EQ (mpeNote.noteNumber, 50);
    EXPECT_EQ (mpeNote.velocity, 110);
    EXPECT_EQ (mpeNote.startBeat, 0.0);
    EXPECT_NEAR (mpeNote.lengthBeats, 0.15, 1e-12);
    EXPECT_EQ (mpeNote.releaseVelocity, 20);
    ASSERT_FALSE (mpeNote.pitchPoints.empty());
    EXPECT_EQ (mpeNote.pitchPoints.front().t, 0.0);
    // The continuation starts from the expression held at the wrap: a bend of 512 / 8192 × 48 = 3
    // semitones, with pressure, slide and pan at their last values.
    EXPECT_NEAR (mpeNote.pitchPoints.front().v, 3.0, 1e-9);
    EXPECT_NEAR (mpeNote.pressurePoints.front().v, 80.0 / 127.0, 1e-12);
    EXPECT_NEAR (mpeNote.slidePoints.front().v, 100.0 / 127.0, 1e-12);
    EXPECT_NEAR (mpeNote.panPoints.front().v, 10.0 / 127.0, 1e-12);

    const auto& plainNote = continued[1];
    EXPECT_EQ (plainNote.noteNumber, 70);
    EXPECT_EQ (plainNote.startBeat, 0.0);
    EXPECT_NEAR (plainNote.lengthBeats, 0.15, 1e-12);
}

TEST_F (LiveRecording, TheFirstHalfOfAWrappedNoteEndsAtTheLoopEnd)
{
    struct Case { bool region; double regionStart, regionEnd, sketchLength, loopEnd; };
    // The note runs from 3.0 to 3.8 before the jump back to 1.0. Its first half ends at the active
    // non-empty loop region's end, otherwise at the sketch length, otherwise at 3.8, where the
    // last block ended.
    const Case cases[] = {
        { true, 0.0, 4.0, 16.0, 4.0 },      // the roll's loop region
        { false, 0.0, 4.0, 8.0, 8.0 },      // no region: the sketch length
        { true, 4.0, 4.0, 8.0, 8.0 },       // an empty region does not count
        { false, 0.0, 0.0, 0.0, 3.8 },      // neither: the last block's end
    };

    for (const auto& c : cases)
    {
        block.loopRegionActive = c.region;
        block.loopRegionStart = c.regionStart;
        block.loopRegionEnd = c.regionEnd;
        block.sketchLengthBeats = c.sketchLength;

        block.position = 3.0;
        run ({ { 0, on (2, 60) }, { 0, bend (2, 9000) } });
        runEmptyBlocks (7);
        block.position = 1.0;
        run();

        const auto first = onlyNote();
        EXPECT_EQ (first.startBeat, 3.0);
        EXPECT_NEAR (first.startBeat + first.lengthBeats, c.loopEnd, 1e-9) << c.loopEnd;
        // A note cut by a wrap gets 64 as its release velocity.
        EXPECT_EQ (first.releaseVelocity, 64);

        block.armed = false;    // disarming discards the continued note
        run();
        block.armed = true;
        EXPECT_TRUE (finishedNotes().empty());
    }
}

TEST_F (LiveRecording, SmallBackwardJitterIsNotALoop)
{
    block.position = 5.0;
    run ({ { 0, on (2, 60) } });
    // This block starts 0.4 beat behind where it should (5.1); the note must carry on without
    // being split.
    block.position = 4.7;
    run();
    run ({ { 0, off (2, 60) } });

    const auto note = onlyNote();
    EXPECT_EQ (note.startBeat, 5.0);
    // It ends at 4.8, before its 5.0 start, so the note gets the minimum length instead of a
    // negative one.
    EXPECT_EQ (note.lengthBeats, 0.0625);
}

// With MPE capture and the transport stopped, the first note starts a clock of
// its own at beat 0 that advances one block per block.
TEST_F (LiveRecording, CaptureWithTheTransportStoppedRunsOnAFreeClock)
{
    block.transportPlaying = false;

    for (const double stoppedAt : { 0.0, 40.0 })
    {
        block.position = stoppedAt;
        // Resets the free clock so each pass starts again from beat 0.
        recorder.stopFreeClock();

        run ({ { 30, on (2, 60) }, { 70, bend (2, 8192 + 1024) } });
        // After one block the free clock reads 0.1, whatever stopped position the host reports.
        EXPECT_TRUE (recorder.freeClockRunning.load());
        EXPECT_NEAR (recorder.freeClockBeat.load(), 0.1, 1e-12);

        runEmptyBlocks (4);
        EXPECT_NEAR (recorder.freeClockBeat.load(), 0.5, 1e-12);

        run ({ { 0, on (3, 62) }, { 50, off (2, 60) } });
        run ({ { 20, off (3, 62) } });

        const auto notes = finishedNotes();
        ASSERT_EQ (notes.size(), 2u) << "stopped at " << stoppedAt;
        EXPECT_EQ (notes[0].startBeat, 0.0);
        EXPECT_NEAR (notes[0].lengthBeats, 0.55, 1e-12);
        ASSERT_EQ (notes[0].pitchPoints.size(), 2u);
        EXPECT_NEAR (notes[0].pitchPoints[1].t, 0.07 / 0.55, 1e-9);
        // Note 62 starts at 0.5 after five blocks and ends at sample 20 of the next block, so 0.62
        // − 0.5 = 0.12.
        EXPECT_NEAR (notes[1].startBeat, 0.5, 1e-12);
        EXPECT_NEAR (notes[1].lengthBeats, 0.12, 1e-12);
    }
}

TEST_F (LiveRecording, WithoutMpeHeldNotesStartWithTheTransport)
{
    block.mpe = false;
    block.transportPlaying = false;
    block.position = 4.0;

    // Without MPE and with the transport stopped, nothing is recorded yet: 60 stays held, while 62
    // is pressed and released inside the block.
    run ({ { 10, on (1, 60, 77) }, { 20, on (1, 62) }, { 30, off (1, 62) } });
    runEmptyBlocks (3);
    EXPECT_TRUE (finishedNotes().empty());
    EXPECT_FALSE (recorder.freeClockRunning.load());

    block.transportPlaying = true;
    // Ten blocks from 4.0, then the note-off at 5.0: the held note starts at the first playing
    // block and lasts 1.0.
    runEmptyBlocks (10);
    run ({ { 0, off (1, 60) } });

    const auto note = onlyNote();
    EXPECT_EQ (note.noteNumber, 60);
    EXPECT_EQ (note.velocity, 77);
    EXPECT_EQ (note.startBeat, 4.0);
    EXPECT_NEAR (note.lengthBeats, 1.0, 1e-12);
    // A note recorded without MPE carries no pitch or pressure curve.
    EXPECT_TRUE (note.pitchPoints.empty() && note.pressurePoints.empty());
}

TEST_F (LiveRecording, DisarmingDiscardsOpenNotesAndHeldInput)
{
    run ({ { 0, on (2, 60) }, { 0, on (16, 61) }, { 0, on (1, 62) } });
    block.armed = false;
    // While disarmed, a note-on is not kept as held input either, as heldInputNote(63) shows
    // below.
    run ({ { 0, on (1, 63) } });
    block.armed = true;
    // After re-arming, these note-offs find no open recordings to close.
    run ({ { 0, off (2, 60) }, { 0, off (16, 61) }, { 0, off (1, 62) } });

    EXPECT_TRUE (finishedNotes().empty());
    EXPECT_FALSE (recorder.heldInputNote (63).held);
}

TEST_F (LiveRecording, ANoteOffForAnotherNoteLeavesTheRecordingOpen)
{
    // A wrong note on the right channel and the right note on a wrong channel: neither closes the
    // recording on channel 2.
    run ({ { 0, on (2, 60) }, { 10, off (2, 61) }, { 20, off (3, 60) } });
    EXPECT_TRUE (finishedNotes().empty());
    EXPECT_TRUE (recorder.mpeRecorder (0).active);

    run ({ { 0, off (2, 60) } });
    EXPECT_EQ (onlyNote().noteNumber, 60);
}

// A master-channel note held while capture ran on the free clock must still be
// one note when the transport starts: closed by its own note-off, never left
// open to be cut at the next jump.
TEST_F (LiveRecording, AHeldMasterChannelNoteStaysOneNoteWhenTheTransportStarts)
{
    block.transportPlaying = false;
    run ({ { 0, on (1, 60) } });
    runEmptyBlocks (5);
    // Off at sample 50 of the seventh block: 0.6 + 0.05 = 0.65 on the free clock.
    run ({ { 50, off (1, 60) } });

    const auto note = onlyNote();
    EXPECT_EQ (note.startBeat, 0.0);
    EXPECT_NEAR (note.lengthBeats, 0.65, 1e-12);

    // The transport starts behind the free clock: nothing else was open.
    block.transportPlaying = true;
    block.position = 0.0;
    // No note was left open, so the transport starting at 0 closes nothing.
    run();
    EXPECT_TRUE (finishedNotes().empty());
}

// Transport stopped at beat 40 (a host parked mid-song): the free clock's
// first block must not look like a jump back from 40 that cuts the new note.
TEST_F (LiveRecording, AFreeClockStartedAwayFromZeroIsNotALoop)
{
    block.transportPlaying = false;
    block.position = 40.0;
    run ({ { 0, on (2, 60) } });
    runEmptyBlocks (10);
    run ({ { 0, off (2, 60) } });

    const auto note = onlyNote();
    EXPECT_EQ (note.startBeat, 0.0);
    // The note-off at the start of the twelfth block gives 11 × 0.1 = 1.1 on a clock that began at
    // 0, not at 40.
    EXPECT_NEAR (note.lengthBeats, 1.1, 1e-12);
}

// Everything the audio thread does while recording, long notes included,
// runs without touching the heap.
TEST_F (LiveRecording, RecordingAllocatesNothingOnTheAudioThread)
{
    std::vector<juce::MidiBuffer> blocks (400);

    // Channels 2 to 15 each hold a note, and one more sits on channel 16: fifteen in all.
    for (int channel = 2; channel <= 15; ++channel)
        blocks[0].addEvent (on (channel, 30 + channel), 0);

    blocks[0].addEvent (on (16, 90), 0);

    // Every later block carries ten bend and ten pressure messages on each of channels 1 to 15, so
    // curves keep growing over the long notes.
    for (size_t b = 1; b < blocks.size(); ++b)
        for (int s = 0; s < 100; s += 10)
            for (int channel = 1; channel <= 15; ++channel)
            {
                blocks[b].addEvent (bend (channel, 8192 + static_cast<int> (b * 7 + static_cast<size_t> (s)) % 4000), s);
                blocks[b].addEvent (pressure (channel, static_cast<int> (b + static_cast<size_t> (channel)) % 128), s);
            }

    blocks[200].addEvent (on (2, 40), 50);   // replaces the recording on channel 2
    blocks.back().addEvent (off (16, 90), 99);
    blocks.back().addEvent (off (2, 40), 99);

    for (int channel = 2; channel <= 15; ++channel)
        blocks.back().addEvent (off (channel, 30 + channel), 99);

    // Blocks 0 to 299 reach beat 30, the loop end, before block 300 jumps back to 1.0.
    block.loopRegionActive = true;
    block.loopRegionEnd = 30.0;

    {
        // Counts heap allocations only inside this scope, so the buffers prepared above are not
        // counted.
        ScopedAllocationCount allocations;

        for (size_t b = 0; b < blocks.size(); ++b)
        {
            if (b == 300)
                block.position = 1.0;   // a loop wrap with everything held

            recorder.recordBlock (block, blocks[b]);
            block.position += block.blockBeats;
        }

        EXPECT_EQ (allocations.count(), 0);
    }

    const auto notes = finishedNotes();
    EXPECT_EQ (notes.size(), 2u * 15u);   // 15 notes cut by the wrap, 15 closed after it

    for (const auto& n : notes)
    {
        // A curve never grows past the fifo's fixed point capacity, however many bends arrive.
        EXPECT_LE (n.pitchPoints.size(), static_cast<size_t> (RecordedNoteFifo::maxCurvePoints));
        if (n.noteNumber != 90)
        {
            // Every note except the one on channel 16 keeps at least 40 pitch points after
            // thinning.
            EXPECT_GE (n.pitchPoints.size(), 40u);
        }
    }
}
