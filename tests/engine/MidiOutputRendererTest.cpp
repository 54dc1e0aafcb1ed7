/*
 * Checks the renderer's MPE output as exact event lists from RendererRig blocks, where a one-beat
 * block is 512 samples unless a count is given. Helpers build the expected event groups for a
 * voice's start and for its two kinds of release. Parameterised cases cover bend range, bend
 * scaling, stealing and sub-step spacing. Later tests run through seeks, stops, edits, ghosted
 * notes and resets, often rendering a block from -1 to 0 first so the configuration is out of the
 * way.
 */
#include <gtest/gtest.h>

#include "engine/RendererTestSupport.h"

// MPE mode, byte by byte: sample position, status, data bytes.

namespace
{
// Part of one note's start: bend, pressure, CC74, CC10, then the note-on.
std::vector<Ev> opening (int sample, int channel, int bend, int pitch, int velocity = 100,
                         int pressure = 127, int slide = 63, int pan = 63, int noteOnSample = -1)
{
    // Channels are 1-based, so channel 2 is status low nibble 1. noteOnSample lets a chased voice
    // send its controllers at 0 and its note-on at 1, as the seek and stop tests expect; the
    // defaults match what makeNote's plain notes send.
    return { bendEv (sample, channel, bend), pressureEv (sample, channel, pressure),
             ccEv (sample, channel, 74, slide), ccEv (sample, channel, 10, pan),
             onEv (noteOnSample < 0 ? sample : noteOnSample, channel, pitch, velocity) };
}

// What a seek, a stop or resetAll sends for one sounding voice.
std::vector<Ev> fullRelease (int channel, int pitch)
{
    // Unlike endRelease it also zeroes CC74 and CC10, and it always uses velocity 0 at sample 0.
    return { bendEv (0, channel, 8192), pressureEv (0, channel, 0), ccEv (0, channel, 74, 0),
             ccEv (0, channel, 10, 0), offEv (0, channel, pitch, 0) };
}

// What a note's end or a steal sends.
std::vector<Ev> endRelease (int sample, int channel, int pitch, int velocity)
{
    return { bendEv (sample, channel, 8192), pressureEv (sample, channel, 0), offEv (sample, channel, pitch, velocity) };
}

struct BendRangeCase
{
    int requested;
    int sent;
};

void PrintTo (const BendRangeCase& c, std::ostream* os) { *os << c.requested; }

class MpeConfigurationCases : public testing::TestWithParam<BendRangeCase> {};
} // namespace

TEST_P (MpeConfigurationCases, FirstPlayingBlockSendsTheZoneAndBendRanges)
{
    RendererRig rig;
    // The cases show the range is clamped before sending: 0 goes out as 1 and 200 as 96.
    rig.renderer.setMpeBendRange (GetParam().requested);

    EXPECT_EQ (rig.block (0.0, 1.0), mpeConfiguration (GetParam().sent));
    // The configuration goes out once; the next block, still with no notes, is empty.
    EXPECT_TRUE (rig.block (1.0, 2.0).empty());
}

INSTANTIATE_TEST_SUITE_P (MidiOutputRenderer, MpeConfigurationCases,
                          testing::Values (BendRangeCase { 48, 48 }, BendRangeCase { 24, 24 },
                                           BendRangeCase { 0, 1 }, BendRangeCase { 200, 96 }));

TEST (MidiOutputRenderer, OneNoteOpensWithBendPressureSlidePanThenNoteOn)
{
    RendererRig rig;
    rig.notes = { makeNote (1, 37.0 / 512.0, 1.0) };

    // A start of 37/512 beat falls on sample 37; 0xE1 0x00 0x40 is bend LSB 0, MSB 64, 64 × 128 =
    // 8192 centre, on channel 2, followed by pressure 127, CC74 and CC10 at 63, and note 60 at
    // velocity 100.
    const std::vector<Ev> expected {
        { 37, { 0xE1, 0x00, 0x40 } },
        { 37, { 0xD1, 0x7F } },
        { 37, { 0xB1, 0x4A, 0x3F } },
        { 37, { 0xB1, 0x0A, 0x3F } },
        { 37, { 0x91, 0x3C, 0x64 } },
    };
    EXPECT_EQ (rig.block (0.0, 1.0), concat (mpeConfiguration (48), expected));
    EXPECT_EQ (rig.renderer.activeVoiceCount.load(), 1);

    EXPECT_TRUE (rig.block (1.0, 1.5).empty());
    // Ends at 1.072: released at sample 0 of the first block starting after.
    EXPECT_EQ (rig.block (1.5, 2.0), (std::vector<Ev> { { 0, { 0xE1, 0x00, 0x40 } }, { 0, { 0xD1, 0x00 } }, { 0, { 0x81, 0x3C, 0x40 } } }));
    EXPECT_EQ (rig.renderer.activeVoiceCount.load(), 0);
}

namespace
{
struct BendCase
{
    double offset;
    int range;
    int bend;
};

void PrintTo (const BendCase& c, std::ostream* os) { *os << c.offset << " of " << c.range; }

class BendScalingCases : public testing::TestWithParam<BendCase> {};
} // namespace

TEST_P (BendScalingCases, BendIsScaledTruncatedAndClamped)
{
    RendererRig rig;
    rig.renderer.setMpeBendRange (GetParam().range);
    rig.notes = { makeNote (1, 0.0, 1.0) };
    setFlatPitch (rig.notes[0], GetParam().offset);
    // Consumes the configuration so the bend is the first event of the next block.
    rig.block (-1.0, 0.0);

    const auto ev = rig.block (0.0, 1.0);
    ASSERT_FALSE (ev.empty());
    EXPECT_EQ (ev.front(), bendEv (0, 2, GetParam().bend));
}

// Bend is 8192 plus offset / range × 8192 truncated toward zero, then clamped to 0..16383: 24 of
// 48 gives 12288, 0.01 gives 8193 and -0.01 gives 8191, 1 of 12 gives 8192 + 682 = 8874, and 96 of
// 200 hits the top because the range is clamped to 96.
INSTANTIATE_TEST_SUITE_P (MidiOutputRenderer, BendScalingCases,
                          testing::Values (BendCase { 48.0, 48, 16383 }, BendCase { -48.0, 48, 0 },
                                           BendCase { 0.0, 48, 8192 }, BendCase { 24.0, 48, 12288 },
                                           BendCase { 60.0, 48, 16383 }, BendCase { -60.0, 48, 0 },
                                           BendCase { 0.01, 48, 8193 }, BendCase { -0.01, 48, 8191 },
                                           BendCase { 1.0, 12, 8874 }, BendCase { 96.0, 200, 16383 }));

TEST (MidiOutputRenderer, LaneValuesAreTruncatedToSevenBits)
{
    RendererRig rig;
    // Velocity 200 goes out as 127, pressure 0.5 as 63 (63.5 truncated), slide 1.0 as 127 and pan
    // 0.0 as 0.
    auto n = makeNote (1, 0.0, 1.0, 62, 200);
    n.pressurePoints = { { 0.0, 0.5 }, { 1.0, 0.5 } };
    n.slidePoints = { { 0.0, 1.0 }, { 1.0, 1.0 } };
    n.panPoints = { { 0.0, 0.0 }, { 1.0, 0.0 } };
    rig.notes = { n };
    rig.block (-1.0, 0.0);

    EXPECT_EQ (rig.block (0.0, 1.0), opening (0, 2, 8192, 62, 127, 63, 127, 0));
}

TEST (MidiOutputRenderer, NotesOnOneSampleRotateOverChannelsInListOrder)
{
    RendererRig rig;
    rig.notes = { makeNote (5, 0.5, 0.25, 60), makeNote (3, 0.5, 0.25, 64), makeNote (9, 0.5, 0.25, 67),
                  makeNote (11, 1.5, 0.25, 72) };
    rig.block (-1.0, 0.0);

    // The three notes at beat 0.5 land on sample 256 and take channels 2, 3 and 4 in list order,
    // not in id order.
    auto expected = opening (256, 2, 8192, 60);
    expected = concat (expected, opening (256, 3, 8192, 64));
    expected = concat (expected, opening (256, 4, 8192, 67));
    EXPECT_EQ (rig.block (0.0, 1.0), expected);
    EXPECT_EQ (rig.renderer.activeVoiceCount.load(), 3);

    // The three free their channels; the next note still takes channel 5.
    expected = concat (endRelease (0, 2, 60, 64), endRelease (0, 3, 64, 64));
    // Their ends at 0.75 go out at sample 0 of this block with release velocity 64.
    expected = concat (expected, endRelease (0, 4, 67, 64));
    expected = concat (expected, opening (256, 5, 8192, 72));
    EXPECT_EQ (rig.block (1.0, 2.0), expected);
}

namespace
{
struct StealCase
{
    const char* name;
    std::vector<double> starts; // of the 14 sounding notes, in list order
    int stolenChannel;
};

void PrintTo (const StealCase& c, std::ostream* os) { *os << c.name; }

class StealCases : public testing::TestWithParam<StealCase> {};
} // namespace

TEST_P (StealCases, FifteenthNoteStealsTheEarliestStart)
{
    RendererRig rig;
    for (int i = 0; i < 14; ++i)
        rig.notes.push_back (makeNote (i + 1, GetParam().starts[static_cast<size_t> (i)], 10.0, 40 + i));
    rig.notes.push_back (makeNote (99, 1.5, 1.0, 90));
    rig.block (-1.0, 0.0);
    rig.block (0.0, 1.0);
    EXPECT_EQ (rig.renderer.activeVoiceCount.load(), 14);
    EXPECT_EQ (rig.renderer.stolenVoiceCount.load(), 0u);

    const int ch = GetParam().stolenChannel;
    // The stolen voice is released with velocity 0 and the new note opens on the same channel,
    // both at sample 256.
    EXPECT_EQ (rig.block (1.0, 2.0), concat (endRelease (256, ch, 40 + ch - 2, 0), opening (256, ch, 8192, 90)));
    EXPECT_EQ (rig.renderer.activeVoiceCount.load(), 14);
    EXPECT_EQ (rig.renderer.stolenVoiceCount.load(), 1u) << "the editor's overload notice counts on this";
}

// EarliestInSlot3 puts the 0.1 start at list index 3, channel 5; with all starts equal, the lowest
// index, channel 2, is taken.
INSTANTIATE_TEST_SUITE_P (MidiOutputRenderer, StealCases,
                          testing::Values (
                              StealCase { "EarliestInSlot3",
                                          { 0.5, 0.5, 0.5, 0.1, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5 }, 5 },
                              StealCase { "TieGoesToLowestSlot",
                                          { 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5 }, 2 }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (MidiOutputRenderer, StolenNoteIsNotRestarted)
{
    RendererRig rig;
    for (int i = 0; i < 15; ++i)
        rig.notes.push_back (makeNote (i + 1, 0.91 + i * 0.005, 10.0, 40 + i));
    rig.block (-1.0, 0.0);
    rig.block (0.0, 1.0);

    // Back by 0.1 beat, no seek: the window holds the stolen note's start
    // again, but it started once already.
    EXPECT_TRUE (rig.block (0.9, 1.2).empty());
    EXPECT_EQ (rig.renderer.activeVoiceCount.load(), 14);
}

TEST (MidiOutputRenderer, JumpBackReleasesAllThenChasesAtTheNewPosition)
{
    RendererRig rig;
    auto a = makeNote (1, 0.0, 4.0, 60);
    // Point times are fractions of the 4-beat length: 0.05 falls on beat 0.2, where the pitch
    // reaches 0.2 semitone, and 0.2 / 48 × 8192 = 34.1 gives the bend 8192 + 34 below.
    a.pitchPoints = { { 0.0, 0.0 }, { 0.05, 0.2 }, { 1.0, 0.2 } };
    rig.notes = { a, makeNote (2, 1.0, 1.0, 64) };

    rig.block (0.0, 0.5);
    rig.block (0.5, 1.0);
    rig.block (1.0, 1.5);
    EXPECT_EQ (rig.renderer.activeVoiceCount.load(), 2);

    // A gap of up to 0.1 beat is no seek.
    EXPECT_TRUE (rig.block (1.55, 2.0).empty());

    // Back to 0.2: every voice released with CC74 and CC10 at 0, then the
    // note under 0.2 restarts with its values at 0.2 and its note-on at 1.
    auto expected = concat (fullRelease (2, 60), fullRelease (3, 64));
    // Only note a covers beat 0.2, so one voice is chased, on channel 2 again; note b starts at
    // 1.0.
    expected = concat (expected, opening (0, 2, 8192 + 34, 60, 100, 127, 63, 63, 1));
    EXPECT_EQ (rig.block (0.2, 0.7), expected);
    EXPECT_EQ (rig.renderer.activeVoiceCount.load(), 1);
}

TEST (MidiOutputRenderer, StopReleasesOnceAndTheNextStartChasesWithoutConfiguration)
{
    RendererRig rig;
    rig.notes = { makeNote (1, 0.0, 4.0, 60) };
    rig.block (0.0, 1.0);

    // A stopped block releases at sample 0 whatever its window; a second stopped block finds
    // nothing left to release.
    EXPECT_EQ (rig.block (1.0, 2.0, 512, false), fullRelease (2, 60));
    EXPECT_EQ (rig.renderer.activeVoiceCount.load(), 0);
    EXPECT_TRUE (rig.block (1.0, 2.0, 512, false).empty());

    EXPECT_EQ (rig.block (1.0, 2.0), opening (0, 2, 8192, 60, 100, 127, 63, 63, 1));
}

namespace
{
struct SubStepCase
{
    int numSamples;
    std::vector<int> positions;
};

std::vector<int> range (int from, int step, int count)
{
    std::vector<int> r;
    for (int i = 0; i < count; ++i)
        r.push_back (from + i * step);
    return r;
}

void PrintTo (const SubStepCase& c, std::ostream* os) { *os << c.numSamples << " samples"; }

class SubStepCases : public testing::TestWithParam<SubStepCase> {};
} // namespace

TEST_P (SubStepCases, ChangedValuesGoOutAtSixteenEvenPositions)
{
    RendererRig rig;
    auto n = makeNote (1, 0.0, 100.0);
    n.pitchPoints = { { 0.0, 0.0 }, { 1.0, 48.0 } }; // 0.48 semitone per beat
    rig.notes = { n };
    rig.block (-1.0, 0.0);
    rig.block (0.0, 1.0);

    std::vector<int> positions;
    // With flat controller lanes only the bend changes; at 0.48 semitone per beat, a sixteenth of
    // a one-beat block moves it 0.03 semitone, about 5 bend steps, so every sub-step sends.
    for (const auto& e : rig.block (1.0, 2.0, GetParam().numSamples))
    {
        EXPECT_EQ (e.bytes[0], 0xE1) << e; // only the bend changes
        positions.push_back (e.sample);
    }
    EXPECT_EQ (positions, GetParam().positions);
}

// Spacing is numSamples / 16 in whole samples, never under 1, so 20 samples gives positions 0 to
// 15 and 8 samples gives only 8 positions.
INSTANTIATE_TEST_SUITE_P (MidiOutputRenderer, SubStepCases,
                          testing::Values (SubStepCase { 512, range (0, 32, 16) }, SubStepCase { 64, range (0, 4, 16) },
                                           SubStepCase { 20, range (0, 1, 16) }, SubStepCase { 8, range (0, 1, 8) },
                                           SubStepCase { 1, { 0 } }));

TEST (MidiOutputRenderer, NewVoiceGetsSubStepsOnlyAfterItsNoteOn)
{
    RendererRig rig;
    auto n = makeNote (1, 100.0 / 512.0, 100.0);
    n.pitchPoints = { { 0.0, 0.0 }, { 1.0, 48.0 } };
    rig.notes = { n };
    rig.block (-1.0, 0.0);

    std::vector<int> bendPositions;
    for (const auto& e : rig.block (0.0, 1.0))
        if (e.bytes[0] == 0xE1)
            bendPositions.push_back (e.sample);
    // The note-on at sample 100 carries the first bend; later bends follow the 32-sample grid from
    // 128, skipping grid positions before the note-on.
    EXPECT_EQ (bendPositions, (std::vector<int> { 100, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 480 }));
}

TEST (MidiOutputRenderer, EndedNoteUsesItsReleaseVelocityAndVanishedNoteZero)
{
    RendererRig rig;
    auto a = makeNote (1, 0.0, 0.5, 60);
    a.releaseVelocity = 90;
    // Note a ends at 0.5, inside the first block, and is released at sample 0 of the next with its
    // velocity 90; note b, removed and reported through edited, is released with velocity 0.
    rig.notes = { a, makeNote (2, 0.0, 4.0, 64) };
    rig.block (0.0, 1.0);

    rig.notes.pop_back();
    rig.edited();
    EXPECT_EQ (rig.block (1.0, 2.0), concat (endRelease (0, 2, 60, 90), endRelease (0, 3, 64, 0)));
}

TEST (MidiOutputRenderer, GhostedNotesNeverSound)
{
    RendererRig rig;
    rig.notes = { makeNote (1, 0.0, 4.0), makeNote (2, 1.5, 1.0) };
    for (auto& n : rig.notes)
        n.ghosted = true;

    EXPECT_EQ (rig.block (0.5, 1.0), mpeConfiguration (48)); // chased: nothing
    EXPECT_TRUE (rig.block (1.0, 2.0).empty());                // started: nothing
    EXPECT_EQ (rig.renderer.activeVoiceCount.load(), 0);
}

TEST (MidiOutputRenderer, NoteOnBlockBoundaryStartsOnceInTheBlockItOpens)
{
    RendererRig rig;
    rig.notes = { makeNote (1, 1.0, 0.01, 60) };
    rig.block (-1.0, 0.0);

    // The block from 0 to 1 ends before beat 1.0, so the start belongs only to the block that
    // opens at 1.0.
    EXPECT_TRUE (rig.block (0.0, 1.0).empty());
    EXPECT_EQ (rig.block (1.0, 1.02), opening (0, 2, 8192, 60));
    EXPECT_EQ (rig.block (1.02, 1.04), endRelease (0, 2, 60, 64));
    // Back by 0.09 beat: no seek, and the note does not start again.
    EXPECT_TRUE (rig.block (0.95, 1.1).empty());
}

TEST (MidiOutputRenderer, ResetAllReleasesThenNextBlockConfiguresAndChases)
{
    RendererRig rig;
    rig.notes = { makeNote (1, 0.0, 4.0, 60) };
    rig.block (0.0, 1.0);

    // resetAll returns its release at once, without a block; the configuration waits for the next
    // block.
    EXPECT_EQ (rig.resetAll(), fullRelease (2, 60));
    EXPECT_EQ (rig.renderer.activeVoiceCount.load(), 0);
    EXPECT_EQ (rig.block (1.0, 2.0), concat (mpeConfiguration (48), opening (0, 2, 8192, 60, 100, 127, 63, 63, 1)));
}

TEST (MidiOutputRenderer, ResetRequestReconfiguresTheNextBlockAndChases)
{
    RendererRig rig;
    rig.notes = { makeNote (1, 0.0, 4.0, 60) };
    rig.block (0.0, 1.0);

    rig.renderer.setMpeBendRange (24);
    rig.renderer.reset();
    // A requested reset is applied by the next block: the configuration with the new range 24
    // comes first, then the release, then the chase.
    auto expected = concat (mpeConfiguration (24), fullRelease (2, 60));
    expected = concat (expected, opening (0, 2, 8192, 60, 100, 127, 63, 63, 1));
    EXPECT_EQ (rig.block (1.0, 2.0), expected);
}

// Mended: a reset used to free the notes held on channel 1 without a
// note-off and leave the member channels sounding in pitch-wheel mode.
TEST (MidiOutputRenderer, ResetOnModeChangeReleasesTheOldModesNotes)
{
    RendererRig rig;
    rig.notes = { makeNote (1, 0.0, 4.0, 60) };
    rig.block (0.0, 1.0);

    rig.renderer.outputMode = pitchWheelOutput;
    rig.renderer.reset();
    // In pitch-wheel mode channel 1 carries the lead note: after the old channel-2 voice is
    // released and the wheel configuration sent, its controllers go to reset values (bend 8192,
    // pressure 0, CC74 and CC10 at 64) before the note's own values.
    auto expected = concat (fullRelease (2, 60), wheelConfiguration (12));
    expected = concat (expected, { bendEv (0, 1, 8192), pressureEv (0, 1, 0), ccEv (0, 1, 74, 64), ccEv (0, 1, 10, 64),
                                   bendEv (0, 1, 8192),
                                   // first sub-step: the lead's controllers differ from the reset values
                                   pressureEv (0, 1, 127), ccEv (0, 1, 74, 63), ccEv (0, 1, 10, 63),
                                   onEv (1, 1, 60, 100) });
    EXPECT_EQ (rig.block (1.0, 2.0), expected);

    rig.renderer.outputMode = mpeOutput;
    rig.renderer.reset();
    // Leaving pitch-wheel mode sends just a note-off with velocity 0 on channel 1, then the MPE
    // configuration and a chase on channel 2.
    expected = concat ({ offEv (0, 1, 60, 0) }, mpeConfiguration (48));
    expected = concat (expected, opening (0, 2, 8192, 60, 100, 127, 63, 63, 1));
    EXPECT_EQ (rig.block (2.0, 3.0), expected);

    // A reset followed by a stop leaves nothing sounding either.
    rig.renderer.reset();
    // A stopped block sends only the release of the voice chased in the previous block, with no
    // configuration.
    EXPECT_EQ (rig.block (3.0, 4.0, 512, false), fullRelease (2, 60));
}
