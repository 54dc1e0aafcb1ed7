#pragma once

#include <map>
#include <mutex>

#include <juce_graphics/juce_graphics.h>

// Which characters a typeface draws with a glyph of its own, for a face whose
// font file we do not hold (the system's default face). Such a face answers
// a character it lacks with its missing-glyph box, so a character whose
// outline is exactly the box drawn for a noncharacter is one it lacks.
// Each character is looked at once.
class DrawnCoverage
{
public:
    explicit DrawnCoverage (juce::Typeface::Ptr face);

    bool contains (juce::juce_wchar character) const;

private:
    juce::Typeface::Ptr face;
    juce::Path missingBox;
    mutable std::mutex lock;
    mutable std::map<juce::juce_wchar, bool> known;
};
