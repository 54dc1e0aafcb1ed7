/*
 * Exercises the chord palette state in RollChords: family and chord selection, wheel stepping,
 * inversion clamping, custom chords and gate cycling. It also tests the custom chord dialog, the
 * chord panel layout and the stamp tooltip text. Each test builds fresh state, drives it through
 * public calls, and checks the resulting settings, names or layout rectangles.
 */
#include <gtest/gtest.h>

#include "generators/ChordShapes.h"
#include "pianoroll/model/RollChords.h"
#include "pianoroll/view/ChordPanelLayout.h"
#include "pianoroll/view/StampGhostLayer.h"

namespace
{
// Builds a palette with count custom chords named C0, C1, … whose intervals are {0, 3+i},
// rebuilding the shapes once after all definitions are pushed. No family is selected, so the
// family stays at its default, Triads.
RollChords withCustom (int count)
{
    RollChords chords;
    for (int i = 0; i < count; ++i)
    {
        CustomChordDef c;
        c.name = "C" + juce::String (i);
        c.intervals = { 0, 3 + i };
        chords.customChords.push_back (c);
    }
    chords.rebuildCustomShapes();
    return chords;
}
} // namespace

TEST (ChordPalette, AnEmptyFamilyHoldsIndexZeroAndNeverSteps)
{
    auto chords = withCustom (0);
    chords.settings.chordIndex = 4;
    // Index 4 is out of range for the empty Custom family, so selecting it resets the index to 0,
    // and the name then reported is Single.
    chords.selectFamily (customFamily);
    EXPECT_EQ (chords.settings.chordIndex, 0);
    EXPECT_EQ (chords.currentName(), "Single");

    // The wheel over the empty family: no step, no division by zero.
    for (const float delta : { 0.2f, -0.2f, 0.2f })
    {
        // wheel returns true even though nothing moves. Its second argument is the Ctrl (family)
        // mode and its third the Shift (inversion) mode.
        EXPECT_TRUE (chords.wheel (delta, false, false));
        EXPECT_EQ (chords.settings.chordIndex, 0);
        EXPECT_EQ (chords.settings.inversion, 0);
    }
    EXPECT_TRUE (chords.wheel (0.2f, false, true));
    EXPECT_EQ (chords.settings.inversion, 0);

    // Deleting the last chord of a current Custom family leaves index 0.
    chords = withCustom (1);
    chords.selectCustomChord (0);
    chords.deleteCustomChord (0);
    EXPECT_EQ (chords.settings.chordIndex, 0);
    EXPECT_EQ (chords.currentName(), "Single");
    chords.deleteCustomChord (5);   // out of range: nothing
}

TEST (ChordPalette, WheelStepsWrapAndGatherSmallDeltas)
{
    auto chords = withCustom (2);
    // A 0.1 delta does nothing; a second one in the same direction steps.
    EXPECT_FALSE (chords.wheel (0.1f, false, false));
    EXPECT_EQ (chords.settings.chordIndex, 0);
    // The two 0.1 deltas add up to 0.2, which is enough for one step from chord 0 to chord 1.
    EXPECT_TRUE (chords.wheel (0.1f, false, false));
    EXPECT_EQ (chords.settings.chordIndex, 1);

    // Backwards past the first chord wraps to the last (Sus4 of Triads).
    chords.wheel (-0.2f, false, false);
    // From index 1, two steps back reach 0 and then wrap to Triads' last chord.
    chords.wheel (-0.2f, false, false);
    EXPECT_EQ (chords.currentName(), "Sus4");

    // Ctrl cycles the seven families and back.
    std::vector<juce::String> seen;
    for (int i = 0; i < 7; ++i)
    {
        chords.wheel (0.5f, true, false);
        seen.push_back (chordFamilyName (chords.settings.familyIndex));
    }
    // Starting from Triads, seven Ctrl steps visit every other family and end back on Triads.
    EXPECT_EQ (seen, (std::vector<juce::String> { "7ths", "Extended", "Special", "Custom", "Single", "Intervals", "Triads" }));

    // Shift clamps the inversion to the notes of the chord.
    chords.selectFamily (seventhsFamily);
    chords.selectChord (0);
    for (int i = 0; i < 5; ++i)
        chords.wheel (0.5f, false, true);
    EXPECT_EQ (chords.settings.inversion, 3);
}

TEST (ChordPalette, SwitchingFamiliesClampsChordAndInversion)
{
    RollChords chords;
    chords.selectFamily (extendedFamily);
    chords.selectChord (9);                       // Min13
    chords.selectFamily (triadsFamily);
    // Min13 at index 9 is past the end of Triads, so the index clamps to Triads' last chord, 5.
    EXPECT_EQ (chords.settings.chordIndex, 5);    // Sus4
    EXPECT_EQ (chords.currentName(), "Sus4");

    chords.selectFamily (seventhsFamily);
    chords.selectChord (0);
    chords.selectInversion (3);
    chords.selectFamily (triadsFamily);
    EXPECT_EQ (chords.settings.inversion, 2);

    chords.selectInversion (2);
    chords.selectFamily (singleFamily);
    EXPECT_EQ (chords.settings.chordIndex, 0);
    EXPECT_EQ (chords.settings.inversion, 0);
}

TEST (ChordPalette, GateStepsFromItsDefaultAndNeverReturnsToIt)
{
    RollChords chords;
    std::vector<double> gates;
    for (int i = 0; i < 5; ++i)
    {
        chords.stepGate();
        gates.push_back (chords.settings.gate);
    }
    // The first step gives 1.0 and later steps cycle 0.25, 0.5, 0.75, 1.0, so the starting value
    // is never revisited.
    EXPECT_EQ (gates, (std::vector<double> { 1.0, 0.25, 0.5, 0.75, 1.0 }));
}

TEST (ChordPalette, DialogTogglesIntervalsButNeverTheRoot)
{
    CustomChordDialogState dialog;
    dialog.openEmpty();
    for (const int interval : { 4, 2, 4, 0 })
        dialog.toggleInterval (interval);
    // 4 is toggled on and then off, 2 stays, and the root 0 ignores its toggle. Saving needs both
    // a name and an interval besides the root.
    EXPECT_EQ (dialog.intervals, (std::vector<int> { 0, 2 }));
    EXPECT_FALSE (dialog.canSave());
    dialog.name = "Two";
    EXPECT_TRUE (dialog.canSave());
    dialog.intervals = { 0 };
    EXPECT_FALSE (dialog.canSave());
}

TEST (ChordPalette, MeasuringPassGrowsWithArpAndBassRows)
{
    RollChords chords;
    const auto plain = measureChordPanelHeight (chords);
    chords.settings.arp = true;
    const auto arp = measureChordPanelHeight (chords);
    chords.settings.bass = true;
    const auto both = measureChordPanelHeight (chords);
    // Arp adds 104 px to the measured height, and Bass adds 28 px more on top of Arp.
    EXPECT_FLOAT_EQ (arp - plain, 104.0f);
    EXPECT_FLOAT_EQ (both - arp, 28.0f);

    // Every control lies inside the panel, whatever the family.
    for (int family = singleFamily; family <= customFamily; ++family)
    {
        chords.selectFamily (family);
        const auto panel = layoutChordPanel (chords, 1000, 900);
        // In a 1000 × 900 roll the panel sits at x 612 for every family, 8 px left of the 620 it
        // is pinned to when dragged past the edge.
        EXPECT_EQ (panel.panelBounds.getX(), 612.0f);
        for (const auto& target : panel.targets)
            EXPECT_TRUE (panel.panelBounds.contains (target.bounds)) << target.text;
    }

    // The rows of the arpeggio only with Arp on; the bass toggle row only
    // with both.
    chords.settings.arp = false;
    const auto off = layoutChordPanel (chords, 1000, 900);
    // Bass is still on here, yet with Arp off neither the rate and gate rows nor the bass toggle
    // appears.
    for (const auto& target : off.targets)
        EXPECT_TRUE (target.action != ChordPanelAction::rate && target.action != ChordPanelAction::includeBass
                     && target.action != ChordPanelAction::gate);

    // Dragged beyond the roll, the panel is pinned to its edge.
    chords.panelDragOffset = { 5000.0f, -5000.0f };
    const auto pinned = layoutChordPanel (chords, 1000, 900);
    EXPECT_EQ (pinned.panelBounds.getX(), 620.0f);
    EXPECT_EQ (pinned.panelBounds.getY(), 0.0f);
}

TEST (ChordPalette, OneNoteChordsOfferOnlyTheRootInversion)
{
    RollChords chords;
    chords.selectFamily (singleFamily);
    int inversions = 0;
    for (const auto& target : layoutChordPanel (chords, 1000, 900).targets)
        if (target.action == ChordPanelAction::inversion)
            ++inversions;
    EXPECT_EQ (inversions, 1);
}

TEST (ChordPalette, TheStampTooltipNamesRootChordInversionAndLength)
{
    RollChords chords;
    chords.selectFamily (seventhsFamily);
    chords.selectChord (1);
    chords.selectInversion (1);
    // Root 60 reads C4 here. An inversion adds a bracketed label, and the length prints with two
    // decimals and a b suffix. Inversion 0 leaves out the bracket.
    EXPECT_EQ (stampChordText (chords, 60, 4.0), "C4 Maj7 (1st Inv) | 4.00b");
    chords.selectInversion (0);
    EXPECT_EQ (stampChordText (chords, 70, 0.5), "A#4 Maj7 | 0.50b");
}
