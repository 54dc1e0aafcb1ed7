#include <gtest/gtest.h>

#include "engine/RendererTestSupport.h"

// Pitch-wheel mode, byte by byte: every note on channel 1, the wheel and the
// controllers following one lead note.

namespace
{
// What a stop, resetAll or seek sends on channel 1 before its note-offs.
const std::vector<Ev> wheelReset { bendEv (0, 1, 8192), pressureEv (0, 1, 0), ccEv (0, 1, 74, 64), ccEv (0, 1, 10, 64) };

// The controllers of a note with default lanes, first sent by a sub-step.
std::vector<Ev> defaultLanes (int sample)
{
    return { pressureEv (sample, 1, 127), ccEv (sample, 1, 74, 63), ccEv (sample, 1, 10, 63) };
}

NoteData withPressure (NoteData n, double value)
{
    n.pressurePoints = { { 0.0, value }, { 1.0, value } };
    return n;
}

NoteData withFlatPitch (NoteData n, double semitones)
{
    setFlatPitch (n, semitones);
    return n;
}

struct WheelRig : RendererRig
{
    WheelRig()
    {
        renderer.outputMode = pitchWheelOutput;
    }
};
} // namespace

TEST (PitchWheelOutput, FirstBlockSendsTheBendRangeOnChannelOneOnly)
{
    for (const auto& [requested, sent] : { std::pair { 12, 12 }, { 24, 24 }, { 0, 1 }, { 200, 96 } })
    {
        WheelRig rig;
        rig.renderer.setMonoBendRange (requested);
        EXPECT_EQ (rig.block (0.0, 1.0), concat (wheelConfiguration (sent), wheelReset)) << requested;
        EXPECT_TRUE (rig.block (1.0, 2.0).empty());
    }
}

TEST (PitchWheelOutput, BendUsesTheMonoRange)
{
    for (const auto& [offset, bend] : { std::pair { 12.0, 16383 }, { -12.0, 0 }, { 0.0, 8192 }, { 6.0, 12288 }, { 1.0, 8874 } })
    {
        WheelRig rig;
        rig.notes = { withFlatPitch (makeNote (1, 0.0, 1.0), offset) };
        rig.block (-1.0, 0.0);
        EXPECT_EQ (rig.block (0.0, 1.0), concat ({ bendEv (0, 1, bend), onEv (0, 1, 60, 100) }, defaultLanes (0))) << offset;
    }
}

TEST (PitchWheelOutput, PlainNotesHandTheWheelToTheLaterStartOrHigherId)
{
    WheelRig rig;
    rig.notes = { withPressure (makeNote (1, 0.0, 4.0, 60), 0.2), withPressure (makeNote (2, 1.5, 1.0, 64), 0.8) };
    rig.block (-1.0, 0.0);

    EXPECT_EQ (rig.block (0.0, 1.0), (std::vector<Ev> { bendEv (0, 1, 8192), onEv (0, 1, 60, 100),
                                                        pressureEv (0, 1, 25), ccEv (0, 1, 74, 63), ccEv (0, 1, 10, 63) }));
    // The later note leads from the block's first sub-step on, which lies
    // before its own note-on.
    EXPECT_EQ (rig.block (1.0, 2.0), (std::vector<Ev> { pressureEv (0, 1, 101), bendEv (256, 1, 8192), onEv (256, 1, 64, 100) }));

    // Same start: the higher id leads, whatever the list order.
    WheelRig tie;
    tie.notes = { withPressure (makeNote (5, 0.0, 4.0, 60), 0.2), withPressure (makeNote (3, 0.0, 4.0, 64), 0.8) };
    tie.block (-1.0, 0.0);
    EXPECT_EQ (tie.block (0.0, 1.0), (std::vector<Ev> { bendEv (0, 1, 8192), onEv (0, 1, 60, 100),
                                                        bendEv (0, 1, 8192), onEv (0, 1, 64, 100),
                                                        pressureEv (0, 1, 25), ccEv (0, 1, 74, 63), ccEv (0, 1, 10, 63) }));
}

TEST (PitchWheelOutput, CurvedNoteKeepsTheWheelWhenAPlainNoteStarts)
{
    WheelRig rig;
    rig.notes = { withFlatPitch (makeNote (1, 0.0, 4.0, 60), 1.0), makeNote (2, 1.5, 1.0, 64) };
    rig.block (-1.0, 0.0);
    rig.block (0.0, 1.0);

    // The plain note sets the wheel to its own start pitch at its note-on;
    // the curved lead's value went out at sample 0 because it differed from
    // the last value sent in program order (the plain note's), and is not
    // sent again while it stays the same.
    EXPECT_EQ (rig.block (1.0, 2.0), (std::vector<Ev> { bendEv (0, 1, 8874), bendEv (256, 1, 8192), onEv (256, 1, 64, 100) }));
    EXPECT_TRUE (rig.block (2.0, 2.4).empty());
}

TEST (PitchWheelOutput, WheelFollowsTheLeadsCurveAtSubSteps)
{
    WheelRig rig;
    auto n = makeNote (1, 0.0, 1.0, 60);
    n.pitchPoints = { { 0.0, 0.0 }, { 1.0, 12.0 } }; // one semitone per 1/12 beat
    rig.notes = { n };
    rig.block (-1.0, 0.0);

    std::vector<Ev> expected { bendEv (0, 1, 8192), onEv (0, 1, 60, 100) };
    expected = concat (expected, defaultLanes (0));
    for (int i = 1; i < 16; ++i)
        expected.push_back (bendEv (i * 4, 1, 8192 + static_cast<int> (i / 16.0 * 8192.0)));
    EXPECT_EQ (rig.block (0.0, 1.0, 64), expected);
}

TEST (PitchWheelOutput, LastNoteEndingRecentresTheWheelOnlyWhenBent)
{
    WheelRig curved;
    curved.notes = { withFlatPitch (makeNote (1, 0.0, 1.0, 60), 1.0) };
    curved.block (-1.0, 0.0);
    curved.block (0.0, 1.0);
    EXPECT_EQ (curved.block (1.0, 2.0), (std::vector<Ev> { offEv (0, 1, 60, 64), bendEv (0, 1, 8192) }));
    EXPECT_EQ (curved.renderer.activeVoiceCount.load(), 0);

    WheelRig plain;
    plain.notes = { makeNote (1, 0.0, 1.0, 60) };
    plain.block (-1.0, 0.0);
    plain.block (0.0, 1.0);
    EXPECT_EQ (plain.block (1.0, 2.0), (std::vector<Ev> { offEv (0, 1, 60, 64) }));
}

TEST (PitchWheelOutput, SeekResetsTheChannelThenOneWheelValueThenAllNoteOns)
{
    WheelRig rig;
    rig.notes = { withFlatPitch (makeNote (1, 0.0, 4.0, 60), 1.0), makeNote (2, 0.5, 4.0, 64) };
    rig.block (0.0, 1.0);
    rig.block (1.0, 2.0);
    EXPECT_EQ (rig.renderer.activeVoiceCount.load(), 2);

    auto expected = concat (wheelReset, { offEv (0, 1, 60, 0), offEv (0, 1, 64, 0), bendEv (0, 1, 8874) });
    expected = concat (expected, defaultLanes (0));
    expected = concat (expected, { onEv (1, 1, 60, 100), onEv (1, 1, 64, 100) });
    EXPECT_EQ (rig.block (0.6, 1.0), expected);
    EXPECT_EQ (rig.renderer.activeVoiceCount.load(), 2);
}

TEST (PitchWheelOutput, SeventeenthNoteStealsTheEarliestStart)
{
    WheelRig rig;
    for (int i = 0; i < 16; ++i)
        rig.notes.push_back (makeNote (i + 1, i == 2 ? 0.1 : 0.5, 10.0, 40 + i));
    rig.notes.push_back (makeNote (99, 1.5, 1.0, 90));
    rig.block (-1.0, 0.0);
    rig.block (0.0, 1.0);
    EXPECT_EQ (rig.renderer.activeVoiceCount.load(), 16);
    EXPECT_EQ (rig.renderer.stolenVoiceCount.load(), 0u);

    EXPECT_EQ (rig.block (1.0, 2.0), (std::vector<Ev> { offEv (256, 1, 42, 0), bendEv (256, 1, 8192), onEv (256, 1, 90, 100) }));
    EXPECT_EQ (rig.renderer.activeVoiceCount.load(), 16);
    EXPECT_EQ (rig.renderer.stolenVoiceCount.load(), 1u) << "the editor's overload notice counts on this";
}

TEST (PitchWheelOutput, StopAndResetAllReleaseChannelOne)
{
    WheelRig rig;
    rig.notes = { makeNote (1, 0.0, 4.0, 60), makeNote (2, 0.0, 4.0, 64) };
    rig.block (0.0, 1.0);

    const auto release = concat (wheelReset, { offEv (0, 1, 60, 0), offEv (0, 1, 64, 0) });
    EXPECT_EQ (rig.block (1.0, 2.0, 512, false), release);
    EXPECT_TRUE (rig.block (1.0, 2.0, 512, false).empty());

    // Restart without configuration, then resetAll: released again, and the
    // next block configures first.
    const auto chase = concat (concat (wheelReset, { bendEv (0, 1, 8192) }),
                               concat (defaultLanes (0), { onEv (1, 1, 60, 100), onEv (1, 1, 64, 100) }));
    EXPECT_EQ (rig.block (1.0, 2.0), chase);
    EXPECT_EQ (rig.resetAll(), release);
    EXPECT_EQ (rig.renderer.activeVoiceCount.load(), 0);
    EXPECT_EQ (rig.block (2.0, 3.0), concat (wheelConfiguration (12), chase));
}
