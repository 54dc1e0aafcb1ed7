#include "pianoroll/view/ColourBars.h"

#include "editor/Fonts.h"

namespace
{
constexpr float labelWidth = 20.0f;

template <typename ColourAt>
void paintBar (ColourBarsContext& c, const char* letter, juce::Rectangle<float>& barBounds, float value, ColourAt colourAt)
{
    auto& g = c.g;
    g.setFont (makeRegularFont (10.0f));
    g.setColour (juce::Colour (0xff64748bu));
    g.drawText (letter, juce::Rectangle<int> ((int) c.x, (int) c.y, 16, 14), juce::Justification::centredLeft, false);

    const auto barWidth = c.width - labelWidth;
    barBounds = { c.x + labelWidth, c.y, barWidth, c.height };
    const auto columns = (int) barWidth;
    for (int i = 0; i < columns; ++i)
    {
        g.setColour (colourAt ((float) i / barWidth));
        g.fillRect (c.x + labelWidth + (float) i, c.y, 1.0f, c.height);
    }
    g.setColour (juce::Colour (0xff334155u));
    g.drawRoundedRectangle (barBounds, 2.0f, 0.6f);

    g.setColour (juce::Colours::white);
    g.fillRect ((float) (int) (barWidth * value + c.x + labelWidth), c.y - 1.0f, 1.0f, c.height + 2.0f);
    c.y += c.height + 4.0f;
}
} // namespace

void paintHueBar (ColourBarsContext& c, juce::Rectangle<float>& barBounds, float value)
{
    paintBar (c, "H", barBounds, value, [] (float f) { return juce::Colour::fromHSV (f, 1.0f, 1.0f, 1.0f); });
}

void paintSaturationBar (ColourBarsContext& c, juce::Rectangle<float>& barBounds, float value)
{
    const auto hue = c.editHue, brightness = c.editBrightness;
    paintBar (c, "S", barBounds, value, [=] (float f) { return juce::Colour::fromHSV (hue, f, brightness, 1.0f); });
}

void paintBrightnessBar (ColourBarsContext& c, juce::Rectangle<float>& barBounds, float value)
{
    const auto hue = c.editHue, saturation = c.editSaturation;
    paintBar (c, "B", barBounds, value, [=] (float f) { return juce::Colour::fromHSV (hue, saturation, f, 1.0f); });
}
