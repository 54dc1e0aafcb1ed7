/*
 * Paints the roll's 44-pixel settings strip from left to right, carrying one running x through the
 * labels, value boxes, arrow pairs and switch pictures so that each item starts where the last one
 * ended. The rectangle of each control drawn from a decoded picture, and of each value box, is
 * written into RollPaintedControls, where the presses are tested later. Header pictures are
 * fetched by resource name on every paint. The hover state and the switch states choose between
 * their green and grey faces.
 */
#include "pianoroll/view/PlaybackSettingsLayer.h"

#include <cmath>

#include "editor/Fonts.h"
#include "pianoroll/view/RollColours.h"
#include "pianoroll/view/RollImages.h"

namespace
{
// Every vertical centring, label box and value box uses this height; the strip's fill and its
// bottom rule at row 43 match it.
constexpr float stripHeight = 44.0f;

// Draws a header picture vertically centred at x; its rectangle, or the
// empty one when the picture is missing.
juce::Rectangle<float> drawCentred (juce::Graphics& g, const juce::Image& image, float x, float dy = 0.0f)
{
    // A missing picture yields an empty rectangle, so the bounds published for it hold no area.
    if (! image.isValid())
        return {};
    // The top edge is rounded so the picture lands on whole pixels: a 20-pixel-high picture gets y
    // 12, and a 21-pixel one gets round(11.5) = 12; dy then nudges it down.
    const juce::Rectangle<float> r (x, std::round ((stripHeight - (float) image.getHeight()) * 0.5f) + dy,
                                    (float) image.getWidth(), (float) image.getHeight());
    g.drawImageAt (image, (int) r.getX(), (int) r.getY());
    return r;
}

void separator (juce::Graphics& g, float x)
{
    g.setColour (juce::Colour (0xff334155u));
    g.drawVerticalLine ((int) x, 4.0f, 40.0f);
}

// A label's slot: its full width on a wide roll, its text's on a narrow one.
float slot (const juce::String& text, float width, bool narrow)
{
    // On a narrow roll the slot shrinks to the measured text width, rounded up, plus 6 pixels,
    // instead of the fixed width passed in.
    return narrow ? std::ceil (makeRegularFont (10.0f).getStringWidthFloat (text)) + 6.0f : width;
}

void label (juce::Graphics& g, const juce::String& text, float x, float width, juce::Colour colour)
{
    g.setFont (makeRegularFont (10.0f));
    g.setColour (colour);
    g.drawText (text, juce::Rectangle<float> (x, 0.0f, width, stripHeight), juce::Justification::centredLeft, false);
}

juce::Rectangle<float> value (juce::Graphics& g, double v, float x)
{
    // The value box is 24 pixels wide; the caller steps x by 26, which leaves a 2-pixel gap before
    // the arrows.
    const juce::Rectangle<float> r (x, 0.0f, 24.0f, stripHeight);
    g.setFont (makeBoldFont (10.0f));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 230));
    g.drawText (headerValueText (v), r, juce::Justification::centred, false);
    return r;
}

// Minus and plus arrows from x; returns the x after them.
float arrows (juce::Graphics& g, float x, bool minusHover, bool plusHover, juce::Rectangle<float>& minus,
              juce::Rectangle<float>& plus)
{
    // Hover picks the green face of each arrow. x moves past the minus picture plus 2 pixels and
    // past the plus picture plus 4, and neither step happens when that picture is missing.
    const auto minusImage = getHeaderImage (minusHover ? "MINUSGREEN_png" : "MINUSGREY_png");
    if (minusImage.isValid())
    {
        minus = drawCentred (g, minusImage, x);
        x += (float) minusImage.getWidth() + 2.0f;
    }
    const auto plusImage = getHeaderImage (plusHover ? "PLUSGREEN_png" : "PLUSGREY_png");
    if (plusImage.isValid())
    {
        plus = drawCentred (g, plusImage, x);
        x += (float) plusImage.getWidth() + 4.0f;
    }
    return x;
}
} // namespace

juce::String headerValueText (double v)
{
    // Whole values print through a 64-bit integer without a decimal point, and other values print
    // with two decimals: 3.0 gives "3", 2.25 gives "2.25".
    return v == std::floor (v) ? juce::String ((juce::int64) v) : juce::String (v, 2);
}

void paintPlaybackSettingsLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls)
{
    const RollColours c (context.theme);
    const auto width = (float) context.geometry.getWidth();
    const auto& overlays = context.model.overlays;
    const auto& playback = context.model.playback;
    const auto text = c.secondaryText();

    const auto bg = c.background;
    // Darkens each background channel by the same factor and truncates, so 200 becomes 173; alpha
    // is kept.
    constexpr float shade = 0.86956525f;
    g.setColour (juce::Colour ((juce::uint8) (bg.getRed() * shade), (juce::uint8) (bg.getGreen() * shade),
                               (juce::uint8) (bg.getBlue() * shade), bg.getAlpha()));
    g.fillRect (0.0f, 0.0f, width, stripHeight);
    g.setColour (juce::Colour (0xff3a4555u));
    // Rules on the strip's first and last pixel rows.
    g.drawHorizontalLine (0, 0.0f, width);
    g.drawHorizontalLine (43, 0.0f, width);

    // A fixed rectangle is published so the tools menu button can be pressed; the triangle below
    // points down inside it.
    controls.toolsMenuButtonBounds = { 8.0f, 14.0f, 20.0f, 16.0f };
    g.setColour (juce::Colour (0xff1a2235u));
    g.fillRoundedRectangle (controls.toolsMenuButtonBounds, 4.0f);
    g.setColour (juce::Colour (0xff334155u));
    g.drawRoundedRectangle (controls.toolsMenuButtonBounds, 4.0f, 0.8f);
    juce::Path menuTriangle;
    menuTriangle.addTriangle (13.0f, 19.0f, 23.0f, 19.0f, 18.0f, 26.0f);
    g.setColour (text);
    g.fillPath (menuTriangle);

    // Clear of the tools menu button, and narrower where the roll is, so
    // that the row stays between that button and the tools.
    constexpr float afterMenuButton = 36.0f;
    const bool narrow = width < 1000.0f;
    // Centres the row on the middle of the roll, shifted 120 pixels left, but never starts before
    // 36: a 1400-pixel roll starts at (780 / 2) - 120 = 270, while an 800-pixel one computes -30
    // and starts at 36.
    auto x = juce::jmax (afterMenuButton, (width - 620.0f) * 0.5f - 120.0f);
    auto w = slot ("Start At Bar:", 96.0f, narrow);
    label (g, "Start At Bar:", x, w, text);
    x += w + 2.0f;
    controls.startBarValueBounds = value (g, playback.loopStartBar, x);
    x += 26.0f;
    // headerHover values 1 and 2 light the start bar's minus and plus arrows, and 3 and 4 light
    // the loop count's.
    x = arrows (g, x, overlays.headerHover == 1, overlays.headerHover == 2, controls.startBarMinusBounds,
                controls.startBarPlusBounds);

    separator (g, x + 10.0f);
    x += 21.0f;
    w = slot ("Loop:", 48.0f, narrow);
    label (g, "Loop:", x, w, text);
    x += w + 2.0f;
    controls.loopCountValueBounds = value (g, playback.loopCount, x);
    x += 26.0f;
    x = arrows (g, x, overlays.headerHover == 3, overlays.headerHover == 4, controls.loopCountMinusBounds,
                controls.loopCountPlusBounds);

    separator (g, x + 10.0f);
    x += 21.0f;
    w = slot ("Playback:", 72.0f, narrow);
    label (g, "Playback:", x, w, text);
    x += w + 2.0f;
    // The switch shows on when output is enabled or when nothing is bound; the on picture sits one
    // pixel lower.
    const auto on = context.live.outputEnabled || ! context.live.bound;
    const auto playbackImage = getHeaderImage (on ? "ONGREEN_png" : "OFF_png");
    if (playbackImage.isValid())
        controls.playbackSwitchBounds = drawCentred (g, playbackImage, x, on ? 1.0f : 0.0f);
    // With no picture, x still advances by 48 so the Space group keeps its place.
    x += (playbackImage.isValid() ? (float) playbackImage.getWidth() : 48.0f) + 6.0f;

    separator (g, x + 10.0f);
    x += 21.0f;
    w = slot ("Space:", 52.0f, narrow);
    label (g, "Space:", x, w, text);
    x += w + 2.0f;
    // spaceBarToHost picks between the two green faces. The Space switch ends the row, so x is not
    // advanced after it.
    const auto spaceImage = getHeaderImage (playback.spaceBarToHost ? "DAWGREEN_png" : "PLUGINGREEN_png");
    if (spaceImage.isValid())
        controls.spaceSwitchBounds = drawCentred (g, spaceImage, x);
}
