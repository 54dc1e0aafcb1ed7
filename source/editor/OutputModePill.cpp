/*
 * Paints the output-mode pill as a rounded, tinted box whose fill, border and text brighten while
 * the mouse is over it, sizes it from its bold 9 px text, and passes each press to onClick.
 */
#include "editor/OutputModePill.h"

#include "editor/Fonts.h"
#include "editor/ThemeManager.h"

int OutputModePill::getPreferredWidth() const
{
    return (int) makeBoldFont (9.0f).getStringWidthFloat (getText()) + 14;
}

void OutputModePill::paint (juce::Graphics& g)
{
    // One pixel less and a 0.5 offset put the 1 px border on pixel centres; jmax keeps a
    // zero-sized pill from giving a negative rectangle.
    const auto w = (float) juce::jmax (0, getWidth() - 1);
    const auto h = (float) juce::jmax (0, getHeight() - 1);
    const juce::Rectangle<float> r (0.5f, 0.5f, w, h);
    const bool hovered = isMouseOver (false);
    // Pitch wheel is always green; MPE follows the theme's accent.
    const auto base = isPitchWheel ? juce::Colour (0xFF22C55E) : getThemeManager().getAccentColour().withAlpha ((juce::uint8) 255);

    g.setColour (base.withAlpha ((juce::uint8) (hovered ? 64 : 38)));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (base.withAlpha ((juce::uint8) (hovered ? 178 : 128)));
    g.drawRoundedRectangle (r, 4.0f, 1.0f);

    g.setFont (makeBoldFont (9.0f));
    g.setColour (base.withAlpha ((juce::uint8) (hovered ? 255 : 217)));
    g.drawText (getText(), r, juce::Justification::centred, false);
}

void OutputModePill::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}
