#include "editor/ButtonPalette.h"

namespace
{
// Both palettes are one base colour at a few opacities, the face tinted
// towards the panels' dark slate.
ButtonPalette makePalette (juce::uint32 baseRgb, juce::uint32 lip)
{
    const juce::Colour slate (0xFF1A2235);
    const auto base = [baseRgb] (juce::uint8 alpha) { return juce::Colour ((juce::uint32) (alpha << 24) | baseRgb); };
    const juce::Colour text (0xFFE2E8F0);

    return { base (0x4C).interpolatedWith (slate, 0.45f),
             base (0x26).interpolatedWith (slate, 0.55f),
             juce::Colour (lip),
             base (0x66),
             base (0xA6),
             text,
             text };
}
} // namespace

ButtonPalette makeGreenButtonGradient() { return makePalette (0x4ADE80, 0xFF2C864D); }
ButtonPalette makeRedButtonGradient() { return makePalette (0xEF4444, 0xFF902929); }
