#pragma once

#include <juce_graphics/juce_graphics.h>

// The faces every own component draws its text with: the embedded Inter
// Regular and Bold, at a height in pixels clamped to 0.1 .. 10000. Symbols
// Inter lacks come from the embedded symbol face, with or without a
// SymbolFallback.
juce::Font makeRegularFont (float height);
juce::Font makeBoldFont (float height);
