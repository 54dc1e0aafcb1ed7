#pragma once

#include <juce_core/juce_core.h>

// Names of pitches as the roll shows them: sharps only, octave = note number
// divided by 12, so note 60 is "C5".

// "C" .. "B" for a pitch class; classes outside 0 .. 11 wrap ( -1 is "B").
juce::String pitchClassName (int pitchClass);

// The class name and the octave: 60 gives "C5", 127 "G10".
juce::String noteNameWithOctave (int note);

// The nearest note's name, then its cents when they round to anything but 0:
// 60.25 gives "C5 +25¢", 59.6 "C5 -40¢".
juce::String pitchLabelWithCents (int note, double offset);
