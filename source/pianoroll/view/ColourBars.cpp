/*
 * Draws the colour editor's H, S and B bars. Each bar is a letter, a gradient, an outline and a
 * white value marker. Each call writes the bar's rectangle into the caller's barBounds and moves
 * the shared context down one row plus 4 pixels, so the bars stack in the order they are called.
 * The saturation and brightness bars read the edited hue and the remaining component from the
 * context.
 */
#include "pianoroll/view/ColourBars.h"

#include "editor/Fonts.h"

namespace
{
// The width of the letter column to the left of each bar.
constexpr float labelWidth = 20.0f;

// Each bar is linear in RGB between the stops given (the hue between its
// six primaries and secondaries), so a gradient through them paints the
// same columns as one fill per pixel, at a fraction of a drag step's cost.
template <typename ColourAt>
void paintBar (ColourBarsContext& c, const char* letter, juce::Rectangle<float>& barBounds, float value, ColourAt colourAt,
               int segments)
{
    auto& g = c.g;
    g.setFont (makeRegularFont (10.0f));
    g.setColour (juce::Colour (0xff64748bu));
    g.drawText (letter, juce::Rectangle<int> ((int) c.x, (int) c.y, 16, 14), juce::Justification::centredLeft, false);

    const auto barWidth = c.width - labelWidth;
    barBounds = { c.x + labelWidth, c.y, barWidth, c.height };
    // The gradient fills only whole pixel columns. A bar under one pixel wide gets no fill, but it
    // still gets its outline and marker.
    const auto columns = (int) barWidth;
    if (columns > 0)
    {
        juce::ColourGradient gradient (colourAt (0.0f), barBounds.getX(), 0.0f, colourAt (1.0f), barBounds.getRight(), 0.0f, false);
        // Adds interior stops at k / segments. With 6 segments that is 1/6 through 5/6, plus the
        // two end colours.
        for (int k = 1; k < segments; ++k)
            gradient.addColour ((double) k / segments, colourAt ((float) k / (float) segments));
        g.setGradientFill (gradient);
        g.fillRect (barBounds.withWidth ((float) columns));
    }
    g.setColour (juce::Colour (0xff334155u));
    g.drawRoundedRectangle (barBounds, 2.0f, 0.6f);

    g.setColour (juce::Colours::white);
    // The marker sits at value × barWidth from the bar's start, truncated to a whole pixel and 2
    // pixels taller than the bar. For example, 0.5 on a 200-pixel bar puts it 100 pixels in.
    g.fillRect ((float) (int) (barWidth * value + c.x + labelWidth), c.y - 1.0f, 1.0f, c.height + 2.0f);
    c.y += c.height + 4.0f;
}
} // namespace

void paintHueBar (ColourBarsContext& c, juce::Rectangle<float>& barBounds, float value)
{
    // Sweeps hue from 0 to 1 at full saturation and brightness.
    paintBar (c, "H", barBounds, value, [] (float f) { return juce::Colour::fromHSV (f, 1.0f, 1.0f, 1.0f); }, 6);
}

void paintSaturationBar (ColourBarsContext& c, juce::Rectangle<float>& barBounds, float value)
{
    const auto hue = c.editHue, brightness = c.editBrightness;
    // Saturation runs from 0 to 1 at the edited hue and brightness.
    paintBar (c, "S", barBounds, value, [=] (float f) { return juce::Colour::fromHSV (hue, f, brightness, 1.0f); }, 1);
}

void paintBrightnessBar (ColourBarsContext& c, juce::Rectangle<float>& barBounds, float value)
{
    const auto hue = c.editHue, saturation = c.editSaturation;
    // Brightness runs from 0 to 1 at the edited hue and saturation.
    paintBar (c, "B", barBounds, value, [=] (float f) { return juce::Colour::fromHSV (hue, saturation, f, 1.0f); }, 1);
}
