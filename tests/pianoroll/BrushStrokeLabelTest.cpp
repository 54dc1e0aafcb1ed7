/*
 * Checks brushPitchLabel. A pitch is named by its nearest note, clamped into range (130.2 gives
 * G10, −3 gives C0), with a signed cents suffix only when the cents round to something other than
 * zero (60.004 gives plain C5).
 */
#include <gtest/gtest.h>

#include "pianoroll/view/BrushStrokeLayer.h"

TEST (BrushStrokeLabel, NamesTheNearestNoteWithinRangeAndItsCentsWhenTheyRoundToAnything)
{
    struct Case
    {
        double pitch;
        const char* label;
    };
    const Case cases[] = {
        { 60.0, "C5" },
        { 60.004, "C5" },
        { 60.12, "C5 +12\xc2\xa2" },
        { 59.88, "C5 -12\xc2\xa2" },
        { 61.5, "D5 -50\xc2\xa2" },
        { 130.2, "G10 +20\xc2\xa2" },
        { -3.0, "C0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (brushPitchLabel (c.pitch), juce::String (juce::CharPointer_UTF8 (c.label))) << c.pitch;
}
