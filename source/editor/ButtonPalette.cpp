/*
 * Derives the green and red button palettes from one base colour each, and paints the green OK
 * button from the green palette. The parts are drawn in this order: lip, gradient face, a faint
 * highlight line, outline and label.
 */
#include "editor/ButtonPalette.h"

#include "editor/Fonts.h"

namespace
{
// Both palettes are one base colour at a few opacities, the face tinted
// towards the panels' dark slate.
ButtonPalette makePalette (juce::uint32 baseRgb, juce::uint32 lip)
{
    const juce::Colour slate (0xFF1A2235);
    // The alpha goes into the top byte above the 24-bit colour, so base (0x66) is the base colour
    // made partly transparent.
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

void paintGreenOkButton (juce::Graphics& g, juce::Rectangle<float> bounds)
{
    const auto palette = makeGreenButtonGradient();
    const auto face = bounds.withTrimmedBottom (3.0f);

    g.setColour (palette.lip);
    // The lip fills the three pixels the face was trimmed by, from the face's bottom to the bottom
    // of the bounds. It is painted first so that the face covers its rounded top.
    g.fillRoundedRectangle (bounds.withTop (face.getBottom()), 4.0f);
    g.setGradientFill (juce::ColourGradient::vertical (palette.fillTop, face.getY(), palette.fillBottom, face.getBottom()));
    g.fillRoundedRectangle (face, 4.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 38));
    g.drawLine (face.getX() + 3.0f, face.getY() + 1.0f, face.getRight() - 3.0f, face.getY() + 1.0f, 1.0f);
    g.setColour (palette.outline);
    g.drawRoundedRectangle (face, 4.0f, 0.8f);
    g.setColour (juce::Colours::white);
    g.setFont (makeBoldFont (13.0f));
    g.drawText ("OK", face, juce::Justification::centred, true);
}
