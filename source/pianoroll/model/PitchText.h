#pragma once

#include <juce_core/juce_core.h>

// Reads a typed pitch: a letter, an optional sharp ("#") or flat ("b"), an
// optional octave digit (5 when absent, "-" for octaves below 0) and optional
// signed cents ("E5 +25", "E5-25¢"), in any case, with spaces around. The
// result is note number plus cents / 100 (60 is "C5"), or -1 when the text
// is no pitch. A pitch below 0 ("C-1" is -12) is returned as it is: callers
// treat every result below 0 as none.
double parsePitchText (const juce::String& text);
