/*
 * Feeds typed text through parsePitchText and checks the fractional pitch it returns. C5 is 60, a
 * missing octave counts as 5, and accidentals may cross an octave line, so Cb5 is 59 and B#4 is
 * 60. A signed number after the note adds hundredths of a semitone, and -1 marks text that is no
 * pitch.
 */
#include <gtest/gtest.h>

#include "pianoroll/model/PitchText.h"

TEST (PitchText, ReadsTypedPitches)
{
    struct Case { const char* text; double expected; };
    // A45 gives A4's 57, and a bare sign or a trailing word adds nothing.
    const Case cases[] {
        { "C5", 60.0 },      { "c", 60.0 },         { "  a4 ", 57.0 },   { "C#5", 61.0 },
        { "Db5", 61.0 },     { "DB5", 61.0 },       { "Cb5", 59.0 },     { "B#4", 60.0 },
        { "Bb5", 70.0 },     { "bb", 70.0 },        { "Bb", 70.0 },      { "Bb +50", 70.5 },
        { "E5 +25", 64.25 }, { "E5-25\xc2\xa2", 63.75 }, { "E5 -25\xc2\xa2\xc2\xa2", 63.75 },
        { "G-1", -5.0 },     { "C-1", -12.0 },      { "A45", 57.0 },     { "D", 62.0 },
        { "Dbx", 62.0 },     // a b inside a longer word is no flat
        { "E5 +2.5e1", 64.25 }, { "E5 +", 64.0 },   { "E5 junk", 64.0 },
        { "H5", -1.0 },      { "", -1.0 },          { "   ", -1.0 },     { "5C", -1.0 },
        { "C5 +1e999", -1.0 }, { "C5 -1e999", -1.0 },
        // Ill-formed UTF-8 is no pitch, however it is ill-formed.
        { "C5 \xe9", -1.0 }, { "C5 \xc1\x81", -1.0 }, { "C5 \xe0\x80\xaf", -1.0 }, { "C5 \xed\xa0\x80", -1.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (parsePitchText (juce::String::fromUTF8 (c.text)), c.expected) << "\"" << c.text << "\"";
}
