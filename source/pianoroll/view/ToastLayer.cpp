#include "pianoroll/view/ToastLayer.h"

#include <cmath>

#include "editor/Fonts.h"

namespace
{
constexpr float textWidth = 520.0f;

void paintToastLine (juce::Graphics& g, const juce::String& text, const juce::Font& font, float cx, float y, float alpha)
{
    g.setFont (font);
    const auto height = (int) std::ceil (font.getHeight());
    g.setColour (juce::Colours::black.withAlpha (0.7f * alpha));
    g.drawText (text, (int) (cx - textWidth / 2.0f + 2.0f), (int) (y + 2.0f), (int) textWidth, height,
                juce::Justification::centred, false);
    g.setColour (juce::Colours::white.withAlpha (alpha));
    g.drawText (text, (int) (cx - textWidth / 2.0f), (int) y, (int) textWidth, height, juce::Justification::centred,
                false);
}
} // namespace

void paintToastLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto& toast = context.model.toast;
    if (! toast.active || toast.alpha <= 0.0f)
        return;

    const auto cx = (float) context.geometry.getWidth() * 0.5f;
    const auto top = (float) context.geometry.getHeight() * 0.5f - toast.yOffset - 27.0f;
    g.setColour (juce::Colours::black.withAlpha (0.65f * toast.alpha));
    g.fillRoundedRectangle (cx - 280.0f, top - 12.0f, 560.0f, 78.0f, 10.0f);

    paintToastLine (g, toast.title, makeBoldFont (18.0f), cx, top, toast.alpha);
    paintToastLine (g, toast.subtitle, makeRegularFont (13.0f), cx, top + 34.0f, 0.75f * toast.alpha);
}
