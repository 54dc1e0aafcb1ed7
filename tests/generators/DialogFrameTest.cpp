/*
 * Checks the milliseconds-or-seconds text formatBeatDuration gives for a beat length at a tempo,
 * and which of six cells QuickValueRow::hitTest finds for a point.
 */
#include <gtest/gtest.h>

#include "gui/generators/DialogFrame.h"

TEST (DialogFrame, DurationReadOutAcrossItsThresholds)
{
    struct Case { double beats, tempo; const char* text; };
    const Case cases[] {
        { 0.25, 120, "125ms" }, { 0.125, 120, "63ms" }, { 0.5, 120, "250ms" }, { 1.9985, 120, "999ms" },
        { 1.0, 40, "1.5s" }, { 2.0, 120, "1.0s" }, { 4.0, 120, "2.0s" }, { 2.5, 120, "1.25s" },
        { 40.0, 120, "20.0s" }, { 24.0, 120, "12.0s" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (formatBeatDuration (c.beats, c.tempo), juce::String (c.text)) << c.beats << " at " << c.tempo;
}

TEST (DialogFrame, QuickValueRowHitsItsSixCellsAndAnEmptyRowNone)
{
    // Six 50-wide cells and five 3-wide gaps fill the width of 315, so cell k spans x from 10+53k
    // to 60+53k: 61 is in a gap, 325 is past cell 5, and y 44 is below the row.
    QuickValueRow row { { 10.0f, 20.0f, 315.0f, 24.0f } }; // cells 50 wide, 3 apart
    EXPECT_EQ (row.hitTest ({ 10, 20 }), 0);
    EXPECT_EQ (row.hitTest ({ 59, 43 }), 0);
    EXPECT_EQ (row.hitTest ({ 61, 30 }), -1); // in the gap
    EXPECT_EQ (row.hitTest ({ 63, 30 }), 1);
    EXPECT_EQ (row.hitTest ({ 324, 30 }), 5);
    EXPECT_EQ (row.hitTest ({ 325, 30 }), -1);
    EXPECT_EQ (row.hitTest ({ 30, 44 }), -1);

    QuickValueRow empty { { 10.0f, 20.0f, 0.0f, 24.0f } };
    EXPECT_EQ (empty.hitTest ({ 10, 25 }), -1);
}
