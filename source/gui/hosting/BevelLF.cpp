/*
 * Two button look-and-feels. BrowserBevelLF paints a raised key from a ButtonPalette: a dark lip
 * under a gradient face that drops 2 px onto the lip when pressed, with the text dropping the same
 * amount. accentPalette and neutralPalette are ready-made presets. BrowserGearLF draws a gear icon
 * in place of the button text.
 */
#include "gui/hosting/BevelLF.h"

namespace
{
// Moves each channel towards 255 by dividing its distance from 255 by 1.08, so 147 becomes 155;
// alpha is kept.
juce::Colour brighter8 (juce::Colour c)
{
    const auto up = [] (juce::uint8 v) { return (juce::uint8) (255 - (int) ((255 - v) / 1.08f)); };
    return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), c.getAlpha());
}
} // namespace

BrowserBevelLF::BrowserBevelLF (ButtonPalette p) : palette (p) {}

ButtonPalette BrowserBevelLF::accentPalette()
{
    const juce::Colour sky (0xff38bdf8), slate (0xff1a2235);
    const juce::Colour text (0xffe2e8f0);
    return { sky.withAlpha (0.3f).interpolatedWith (slate, 0.4f), sky.withAlpha (0.15f).interpolatedWith (slate, 0.5f),
             juce::Colour (0xff217296), sky.withAlpha (0.45f), sky.withAlpha (0.7f), text, text };
}

ButtonPalette BrowserBevelLF::neutralPalette()
{
    const juce::Colour text (0xffe2e8f0);
    return { juce::Colour (0xff455264), juce::Colour (0xff1a2235), juce::Colour (0xff0f172a),
             juce::Colour (0xff334155), juce::Colour (0xff475569), text, text };
}

// The colour argument is unused; every colour comes from the palette.
void BrowserBevelLF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool highlighted, bool down)
{
    const float w = (float) juce::jmax (0, button.getWidth() - 2);
    const float h = (float) juce::jmax (0, button.getHeight() - 2);
    // When up, the lip is 3 px tall and the face starts at y 1; when down, the lip shrinks to 1 px
    // and the face starts at y 3.
    const float depth = down ? 1.0f : 3.0f;
    g.setColour (palette.lip);
    g.fillRoundedRectangle (1.0f, h - depth + 1.0f, w, depth, 4.0f);

    const float top = down ? 3.0f : 1.0f;
    const float faceHeight = h - 3.0f;
    auto faceTop = palette.fillTop, faceBottom = palette.fillBottom;
    if (highlighted)
    {
        // Hover brightens both gradient ends slightly.
        faceTop = brighter8 (faceTop);
        faceBottom = brighter8 (faceBottom);
    }
    g.setGradientFill (juce::ColourGradient::vertical (faceTop, top, faceBottom, top + faceHeight));
    g.fillRoundedRectangle (1.0f, top, w, faceHeight, 4.0f);

    // A light top line and a dark bottom line make the bevel; the light line dims when the button
    // is pressed.
    g.setColour (juce::Colours::white.withAlpha (down ? 0.06f : 0.15f));
    g.drawLine (4.0f, top + 1.0f, w - 2.0f, top + 1.0f, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.2f));
    g.drawLine (4.0f, top + faceHeight - 1.0f, w - 2.0f, top + faceHeight - 1.0f, 1.0f);

    g.setColour (highlighted ? palette.outlineHighlighted : palette.outline);
    g.drawRoundedRectangle (1.0f, top, w, faceHeight, 4.0f, 0.8f);
}

void BrowserBevelLF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    const int w = juce::jmax (0, button.getWidth() - 2);
    const int h = juce::jmax (0, button.getHeight() - 2);
    // Disabled buttons draw their text at half alpha.
    g.setColour ((highlighted ? palette.textHighlighted : palette.text).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    // Text shifts 2 px down when pressed, so it stays on the sunken face.
    g.drawText (button.getButtonText(), 1, 1 + (down ? 2 : 0), w, h - 3, juce::Justification::centred, true);
}

void BrowserGearLF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    const float w = (float) juce::jmax (0, button.getWidth() - 2);
    const float h = (float) juce::jmax (0, button.getHeight() - 2);
    const float cx = w * 0.5f + 1.0f;
    const float cy = (h - 3.0f) * 0.5f + 1.0f + (down ? 2.0f : 0.0f);
    // The rim swings between the body radius r and 1.25 r around a hole of 0.62 r; r is 0.28 of
    // the smaller face side.
    const float r = juce::jmin (h - 3.0f, w) * 0.28f, outer = 1.25f * r, hole = 0.62f * r;
    const auto at = [cx, cy] (float rad, float ang) { return juce::Point<float> (cx + rad * std::cos (ang), cy + rad * std::sin (ang)); };

    juce::Path gear;
    // Each of 8 steps of 45 degrees traces the rim between r and the outer radius at fixed angle
    // offsets, building the toothed outline.
    for (int i = 0; i < 8; ++i)
    {
        const float a = (float) i * juce::MathConstants<float>::twoPi / 8.0f;
        const float b = a + 0.23561947f, c = a + 0.5497787f, e = a + juce::MathConstants<float>::pi / 4.0f;
        if (i == 0)
            gear.startNewSubPath (at (r, a));
        for (auto p : { at (outer, a), at (outer, b), at (r, b), at (r, c), at (outer, c), at (outer, e), at (r, e) })
            gear.lineTo (p);
    }
    gear.closeSubPath();
    gear.addEllipse (cx - hole, cy - hole, hole * 2.0f, hole * 2.0f);
    // Even-odd filling makes the added circle a hole instead of part of the fill.
    gear.setUsingNonZeroWinding (false);
    g.setColour (highlighted ? juce::Colours::white : juce::Colour (0xffcbd5e1));
    g.fillPath (gear);
}
