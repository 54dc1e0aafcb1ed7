/*
 * Paints the MPE Expression Defaults panel while the model marks it open. It veils the whole roll,
 * then draws the panel, title, Auto and Manual tabs, a line describing the current mode, three
 * sliders and a Close button. All rectangles come from ExpressionDefaultsLayout::of for the roll's
 * size. The sliders show defaults.active() in the order pressure, slide, pan, and are dimmed in
 * Auto mode.
 */
#include "pianoroll/view/ExpressionDefaultsLayer.h"

#include <cmath>

#include "editor/Fonts.h"
#include "editor/ThemeManager.h"
#include "pianoroll/model/ExpressionDefaultsLayout.h"

namespace
{
void paintTab (juce::Graphics& g, juce::Rectangle<float> r, const char* caption, bool active, juce::Colour accent)
{
    g.setColour (active ? accent.withAlpha (0.25f) : juce::Colour (0xff1e293bu));
    g.fillRoundedRectangle (r, 6.0f);
    g.setColour (active ? accent : juce::Colour (0xff475569u));
    g.drawRoundedRectangle (r, 6.0f, 1.0f);
    g.setFont (makeBoldFont (12.0f));
    g.setColour (active ? juce::Colours::white : juce::Colour (0xff94a3b8u));
    g.drawText (caption, r, juce::Justification::centred, false);
}

// The value is drawn as a fraction of the track with no clamping, so it is taken to lie in 0–1.
// The fill reaches w × v and the knob is centred at its end. The label rounds: 0.456 shows "46%".
void paintExpressionSlider (juce::Graphics& g, const ExpressionDefaultsLayout& l, size_t row, const char* caption, double value,
                            bool dimmed, juce::Colour accent)
{
    const auto x0 = l.panel.getX();
    const auto y = l.rowY[row];
    const auto v = (float) value;
    constexpr auto w = ExpressionDefaultsLayout::trackWidth;
    g.setFont (makeBoldFont (12.0f));
    g.setColour (juce::Colour (0xffcbd5e1u));
    g.drawText (caption, juce::Rectangle<float> (x0 + 24.0f, y, 90.0f, 20.0f), juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (0xff1e293bu));
    g.fillRoundedRectangle (x0 + 114.0f, y + 8.0f, w, 4.0f, 2.0f);
    g.setColour (dimmed ? accent.withAlpha (0.4f) : accent);
    g.fillRoundedRectangle (x0 + 114.0f, y + 8.0f, w * v, 4.0f, 2.0f);
    g.setColour (dimmed ? juce::Colour (0xff94a3b8u) : juce::Colours::white);
    g.fillEllipse (x0 + 114.0f + w * v - 6.0f, y + 4.0f, 12.0f, 12.0f);
    g.setFont (makeRegularFont (11.0f));
    g.setColour (juce::Colour (0xffe2e8f0u));
    // Right of the knob even at 100 %, flush with the panel's right margin.
    g.drawText (juce::String ((int) std::lround (value * 100.0)) + "%", juce::Rectangle<float> (x0 + 282.0f, y, 34.0f, 20.0f),
                juce::Justification::centredRight, false);
}
} // namespace

void paintExpressionDefaultsLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto& defaults = context.model.expressionDefaults;
    if (! defaults.open)
        return;
    const auto l = ExpressionDefaultsLayout::of (context.geometry.getWidth(), context.geometry.getHeight());
    const auto accent = context.theme.getAccentColour();
    const auto x0 = l.panel.getX(), y0 = l.panel.getY();
    // Mode 1 is Manual; any other mode is painted as Auto.
    const bool manual = defaults.mode == 1;

    // Fills the whole context, so the roll beneath is veiled edge to edge, not just around the
    // panel.
    g.fillAll (juce::Colour (0xcc0a0f1au));
    g.setColour (juce::Colour (0xf0141c2eu));
    g.fillRoundedRectangle (l.panel, 12.0f);
    g.setColour (juce::Colour (0x30ffffffu));
    g.drawRoundedRectangle (l.panel, 12.0f, 1.0f);

    g.setFont (makeBoldFont (16.0f));
    g.setColour (juce::Colours::white);
    g.drawText ("MPE Expression Defaults", juce::Rectangle<float> (x0 + 24.0f, y0 + 20.0f, 292.0f, 22.0f),
                juce::Justification::centredLeft, false);
    paintTab (g, l.autoTab, "Auto", ! manual, accent);
    paintTab (g, l.manualTab, "Manual", manual, accent);
    g.setFont (makeRegularFont (10.5f));
    g.setColour (juce::Colour (0xff64748bu));
    g.drawText (manual ? "Fixed values applied to every new note" : "Inherits from last edited/selected expression",
                juce::Rectangle<float> (x0 + 24.0f, y0 + 94.0f, 292.0f, 14.0f), juce::Justification::centredLeft, false);

    const auto& values = defaults.active();
    const char* captions[] = { "Pressure (Z)", "Slide (Y)", "Pan (X)" };
    for (size_t i = 0; i < 3; ++i)
        paintExpressionSlider (g, l, i, captions[i], values[i], ! manual, accent);

    // Hover is taken from the live pointer at paint time, so the button lights only while the
    // pointer is over it on a repaint.
    const bool over = l.close.contains (context.live.pointer.toFloat());
    g.setColour (over ? accent : juce::Colour (0xff334155u));
    g.fillRoundedRectangle (l.close, 6.0f);
    g.setFont (makeBoldFont (13.0f));
    g.setColour (juce::Colours::white);
    g.drawText ("Close", l.close, juce::Justification::centred, false);
}
