/*
 * Paints the model's toast as a rounded box centred horizontally over the note area, with a bold
 * title above a smaller subtitle. The toast's alpha fades every fill, outline and text together,
 * and its yOffset lifts the box.
 */
#include "pianoroll/view/ToastLayer.h"

#include "editor/Fonts.h"

void paintToastLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto& toast = context.model.toast;
    if (! toast.active || toast.alpha <= 0.0f)
        return;

    const auto titleFont = makeBoldFont (13.0f);
    const auto subtitleFont = makeRegularFont (11.0f);
    // The box is as wide as the wider line plus 16 px either side: a 200-px title over a 150-px
    // subtitle gives a 232-px box.
    const auto w = std::max (titleFont.getStringWidthFloat (toast.title),
                             subtitleFont.getStringWidthFloat (toast.subtitle)) + 32.0f;
    const auto area = context.getNoteArea();
    const juce::Rectangle<float> box (area.getCentreX() - w / 2.0f, area.getY() + 40.0f - toast.yOffset, w, 46.0f);

    g.setColour (juce::Colour (0xee0f172au).withMultipliedAlpha (toast.alpha));
    g.fillRoundedRectangle (box, 8.0f);
    g.setColour (juce::Colour (0xfff59e0bu).withAlpha (0.6f * toast.alpha));
    g.drawRoundedRectangle (box, 8.0f, 1.0f);
    g.setFont (titleFont);
    g.setColour (juce::Colours::white.withAlpha (toast.alpha));
    g.drawText (toast.title, box.withHeight (26.0f).withTrimmedTop (6.0f), juce::Justification::centred, false);
    g.setFont (subtitleFont);
    g.setColour (juce::Colour (0xff94a3b8u).withAlpha (toast.alpha));
    g.drawText (toast.subtitle, box.withTrimmedTop (24.0f).withTrimmedBottom (6.0f), juce::Justification::centred, false);
}
