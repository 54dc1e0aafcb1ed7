/*
 * Draws the header's settings row, the dimming and loop flag at the timeline's end, the reference
 * image and its settings panel, the corner buttons and the bypass banner. Everything sits at fixed
 * pixel offsets from the roll's edges or from the note area, inside a 44-pixel header strip at the
 * top. The small helpers draw a centred header picture, a label, a value, a pair of arrows or a
 * slider, and return a rectangle or the next x. This lets the settings row lay itself out from
 * left to right. The layers that draw clickable controls write those rectangles into `controls` on
 * each frame. The image panel reads the scan panel's rectangle to place itself below it.
 */
#include "pianoroll/view/RollPanelLayers.h"

#include <algorithm>
#include <cmath>

#include "editor/Fonts.h"
#include "pianoroll/model/TimelineEnd.h"
#include "pianoroll/view/RollColours.h"
#include "pianoroll/view/RollImages.h"

namespace
{
// The header strip's height: its border lines are at rows 0 and 43, and the separators run from 4
// to 40.
constexpr float stripHeight = 44.0f;

// Draws a header picture vertically centred at x; its rectangle, or the
// empty one when the picture is missing.
juce::Rectangle<float> drawCentred (juce::Graphics& g, const juce::Image& image, float x, float dy = 0.0f)
{
    // A missing picture draws nothing and gives an empty rectangle.
    if (! image.isValid())
        return {};
    // Example: a picture 16 pixels high gets y = round((44 - 16) / 2) = 14, plus `dy`.
    const juce::Rectangle<float> r (x, std::round ((stripHeight - (float) image.getHeight()) * 0.5f) + dy,
                                    (float) image.getWidth(), (float) image.getHeight());
    // The position is truncated to whole pixels; the returned rectangle keeps the float values.
    g.drawImageAt (image, (int) r.getX(), (int) r.getY());
    return r;
}

void separator (juce::Graphics& g, float x)
{
    g.setColour (juce::Colour (0xff334155u));
    // The line stops 4 pixels short of each edge of the strip.
    g.drawVerticalLine ((int) x, 4.0f, 40.0f);
}

void label (juce::Graphics& g, const juce::String& text, float x, float width, juce::Colour colour)
{
    g.setFont (makeRegularFont (10.0f));
    g.setColour (colour);
    // The text box covers the strip's full height, so centredLeft centres it vertically.
    g.drawText (text, juce::Rectangle<float> (x, 0.0f, width, stripHeight), juce::Justification::centredLeft, false);
}

juce::Rectangle<float> value (juce::Graphics& g, double v, float x)
{
    // A fixed 24-pixel cell the full height of the strip; the caller keeps it as the value's hit
    // rectangle.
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
    // Hover swaps the grey picture for the green one.
    const auto minusImage = getHeaderImage (minusHover ? "MINUSGREEN_png" : "MINUSGREY_png");
    if (minusImage.isValid())
    {
        minus = drawCentred (g, minusImage, x);
        // The plus arrow starts 2 pixels after the minus arrow, and the next item starts 4 pixels
        // after the plus arrow.
        x += (float) minusImage.getWidth() + 2.0f;
    }
    const auto plusImage = getHeaderImage (plusHover ? "PLUSGREEN_png" : "PLUSGREY_png");
    if (plusImage.isValid())
    {
        plus = drawCentred (g, plusImage, x);
        x += (float) plusImage.getWidth() + 4.0f;
    }
    // A missing arrow picture adds no width, and its rectangle is left as it was.
    return x;
}

void imageSlider (juce::Graphics& g, bool light, float left, float top, float width, const juce::String& name,
                  float v, juce::Colour colour, const juce::String& text)
{
    g.setFont (makeRegularFont (8.0f));
    g.setColour (juce::Colour (light ? 0xff555555u : 0xffb0bec5u));
    const juce::Rectangle<int> row ((int) left, (int) top, (int) width, 12);
    g.drawText (name, row, juce::Justification::centredLeft, false);
    // With no text, the value is shown as a truncated percentage: 0.456 reads "45%".
    g.drawText (text.isEmpty() ? juce::String ((int) (v * 100.0f)) + "%" : text, row, juce::Justification::centredRight, false);
    g.setColour (juce::Colour (0x33ffffffu));
    // The track is 6 pixels high and starts 13 pixels below the top of the name row.
    g.fillRoundedRectangle (left, top + 13.0f, width, 6.0f, 3.0f);
    // The fill is clamped, so the bar and knob stay on the track for values outside 0..1. Example:
    // v 0.5 on a 138-pixel track fills 69 pixels.
    const auto fill = std::clamp (v, 0.0f, 1.0f) * width;
    g.setColour (colour);
    g.fillRoundedRectangle (left, top + 13.0f, fill, 6.0f, 3.0f);
    g.setColour (juce::Colour (light ? 0xff111111u : 0xfff1f5f9u));
    // An 8-pixel knob centred on the end of the fill.
    g.fillEllipse (left + fill - 4.0f, top + 12.0f, 8.0f, 8.0f);
}
} // namespace

juce::String headerValueText (double v)
{
    // The cast to a 64-bit integer drops the ".0" that a whole double would otherwise print.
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
    // Darkens the background by scaling each colour channel and keeping alpha; a channel of 230
    // becomes 200.
    constexpr float shade = 0.86956525f;
    g.setColour (juce::Colour ((juce::uint8) (bg.getRed() * shade), (juce::uint8) (bg.getGreen() * shade),
                               (juce::uint8) (bg.getBlue() * shade), bg.getAlpha()));
    g.fillRect (0.0f, 0.0f, width, stripHeight);
    g.setColour (juce::Colour (0xff3a4555u));
    // Border lines on the strip's first and last pixel rows.
    g.drawHorizontalLine (0, 0.0f, width);
    g.drawHorizontalLine (43, 0.0f, width);

    // The tools menu rectangle is fixed and is set on every frame.
    controls.toolsMenuButtonBounds = { 8.0f, 14.0f, 20.0f, 16.0f };
    g.setColour (juce::Colour (0xff1a2235u));
    g.fillRoundedRectangle (controls.toolsMenuButtonBounds, 4.0f);
    g.setColour (juce::Colour (0xff334155u));
    g.drawRoundedRectangle (controls.toolsMenuButtonBounds, 4.0f, 0.8f);
    juce::Path menuTriangle;
    // A downward triangle inside the 20 by 16 button.
    menuTriangle.addTriangle (13.0f, 19.0f, 23.0f, 19.0f, 18.0f, 26.0f);
    g.setColour (text);
    g.fillPath (menuTriangle);

    // The row starts 120 pixels left of where a 620-pixel row would be centred: a width of 1000
    // gives x = 190 - 120 = 70.
    auto x = (width - 620.0f) * 0.5f - 120.0f;
    label (g, "Start At Bar:", x, 96.0f, text);
    // Each step moves past the previous item's width plus a 2-pixel gap.
    x += 98.0f;
    controls.startBarValueBounds = value (g, playback.loopStartBar, x);
    x += 26.0f;
    // headerHover 1 and 2 light the start bar's minus and plus arrows; 3 and 4 light the loop
    // count's arrows.
    x = arrows (g, x, overlays.headerHover == 1, overlays.headerHover == 2, controls.startBarMinusBounds,
                controls.startBarPlusBounds);

    // The separator sits 10 pixels after the arrows, and the next label starts 21 pixels after
    // them.
    separator (g, x + 10.0f);
    x += 21.0f;
    label (g, "Loop:", x, 48.0f, text);
    x += 50.0f;
    controls.loopCountValueBounds = value (g, playback.loopCount, x);
    x += 26.0f;
    x = arrows (g, x, overlays.headerHover == 3, overlays.headerHover == 4, controls.loopCountMinusBounds,
                controls.loopCountPlusBounds);

    separator (g, x + 10.0f);
    x += 21.0f;
    label (g, "Playback:", x, 72.0f, text);
    x += 74.0f;
    // With no processor attached, the switch always reads on.
    const auto on = context.live.outputEnabled || ! context.live.bound;
    const auto playbackImage = getHeaderImage (on ? "ONGREEN_png" : "OFF_png");
    if (playbackImage.isValid())
        controls.playbackSwitchBounds = drawCentred (g, playbackImage, x, on ? 1.0f : 0.0f);
    // If the picture is missing, 48 pixels are still reserved, so the Space switch keeps its
    // place.
    x += (playbackImage.isValid() ? (float) playbackImage.getWidth() : 48.0f) + 6.0f;

    separator (g, x + 10.0f);
    x += 21.0f;
    label (g, "Space:", x, 52.0f, text);
    x += 54.0f;
    // The picture shows whether the space bar goes to the host.
    const auto spaceImage = getHeaderImage (playback.spaceBarToHost ? "DAWGREEN_png" : "PLUGINGREEN_png");
    if (spaceImage.isValid())
        controls.spaceSwitchBounds = drawCentred (g, spaceImage, x);
}

void paintLoopEndLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto width = (double) context.geometry.getWidth();
    const auto noteHeight = context.getNoteArea().getHeight();
    // The end beat depends on the playback settings, the note count, the last note's end and,
    // while playback records, the recorded end.
    const auto end = getTimelineEndBeat (context.model.playback, context.notes.size(), context.noteIndex.lastNoteEnd(),
                                         context.live.recordingPlays, context.live.recordEndBeat);
    // The end's x in pixels, 40 pixels to the right of its beat position. Example: end beat 16,
    // scrollX 0 and 20 pixels per beat give 360.
    const auto ex = (end - (double) context.model.view.scrollX) * (double) context.geometry.getPixelsPerBeat() + 40.0;
    const RollColours c (context.theme);
    const auto active = context.model.overlays.loopFlagActive;

    // The dimming starts at the end, or at 40 if the end is scrolled further left, so an end off
    // to the left dims the whole visible note area.
    if (width > ex)
    {
        const auto f = std::max (40.0, ex);
        if (width - f > 0.0)
        {
            g.setColour (juce::Colour (0x50000000u));
            g.fillRect ((float) f, RollView::headerHeight, (float) (width - f), noteHeight);
        }
    }
    // The line and the flag are drawn only while the end lies between 40 and the right edge.
    if (ex < 40.0 || ex > width)
        return;

    // A window too short for any note area gets no line.
    if (noteHeight > 0.0f)
    {
        g.setColour (c.accent.withAlpha (active ? 0.8f : 0.5f));
        g.drawVerticalLine ((int) ex, RollView::headerHeight, RollView::headerHeight + noteHeight);
    }

    // A 16-pixel flag with its point near the end line, spanning y 49 to 63 in the ruler band.
    const auto fx = (float) (ex - 6.72);
    juce::Path flag;
    flag.startNewSubPath (fx + 6.78534f, 63.0f);
    flag.lineTo (fx, 56.77311f);
    flag.lineTo (fx, 49.0f);
    flag.lineTo (fx + 16.0f, 49.0f);
    flag.lineTo (fx + 16.0f, 56.77311f);
    flag.closeSubPath();
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 89));
    // The shadow is drawn first, offset by (1, 1.5), so the flag covers it except at the offset.
    g.fillPath (flag, juce::AffineTransform::translation (1.0f, 1.5f));
    g.setColour (c.accent.withAlpha (active ? 1.0f : 0.9f));
    g.fillPath (flag);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 76));
    g.strokePath (flag, juce::PathStrokeType (0.7f));
    g.setFont (makeBoldFont (7.0f));
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 178));
    // The letter is drawn in a 16 by 7 box at the top of the flag.
    g.drawText ("L", (int) (fx + 1.0f), 50, 16, 7, juce::Justification::centred, false);
}

void paintReferenceImageLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto& overlay = context.model.imageOverlay;
    if (! overlay.visible || ! overlay.image.isValid())
        return;
    const auto& geometry = context.geometry;
    const auto& view = context.model.view;
    // Pixels per beat at the zoom stored with the image. The image width is multiplied by the
    // current zoom over this one, so the image keeps its beat span when zooming. Example: width
    // 840, 32 content beats and refZoomX 1 give 800 / 32 = 25; at 50 pixels per beat the image is
    // drawn twice as wide.
    const auto refPixelsPerBeat = ((float) geometry.getWidth() - 40.0f) / ((float) view.contentBeats / overlay.refZoomX);
    // The same in height: 128 rows over the height below 70 pixels, at the stored vertical zoom.
    const auto refRowHeight = ((float) geometry.getHeight() - 70.0f) / (128.0f / overlay.refZoomY);
    // The image is anchored at a beat and a pitch, so it scrolls and zooms with the notes.
    const auto x = geometry.beatToX (overlay.beat);
    const auto y = geometry.pitchToY ((int) overlay.pitch);
    const auto w = (float) overlay.image.getWidth() * overlay.scaleW * (geometry.getPixelsPerBeat() / refPixelsPerBeat);
    const auto h = (float) overlay.image.getHeight() * overlay.scaleH * (geometry.getRowHeight() / refRowHeight);

    // The state is saved so that the note-area clip and the opacity do not reach the layers
    // painted after this one.
    g.saveState();
    g.reduceClipRegion (context.getNoteArea().toNearestInt());
    g.setOpacity (overlay.opacity);
    g.drawImage (overlay.image, (int) x, (int) y, (int) w, (int) h, 0, 0, overlay.image.getWidth(),
                 overlay.image.getHeight());
    g.setOpacity (1.0f);
    g.restoreState();
}

void paintImageOverlayPanelLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls)
{
    const auto& overlay = context.model.imageOverlay;
    if (! overlay.visible || ! overlay.image.isValid())
    {
        // The rectangle is empty while no image shows, so presses in that area do not reach the
        // panel.
        controls.imagePanelBounds = {};
        return;
    }
    const RollColours c (context.theme);
    const auto x = (float) context.geometry.getWidth() - 158.0f;
    // The scan panel's rectangle from this frame, written by an earlier layer.
    const auto& scan = controls.scanPanelBounds;
    // If the scan panel is showing, this panel goes 8 pixels below it. Otherwise it is centred
    // between the header (y 70) and the lane. Example: height 600 and lane 100 give (600 - 100 -
    // 70) / 2 + 70 - 105 = 180.
    const auto y = scan.getWidth() > 0.0f && scan.getHeight() > 0.0f
                       ? scan.getBottom() + 8.0f
                       : ((float) context.geometry.getHeight() - (float) context.getLaneTotalHeight() - 70.0f) * 0.5f
                             + 70.0f - 105.0f;
    controls.imagePanelBounds = { x, y, 150.0f, 210.0f };

    g.setColour (juce::Colour (0xdd0a1520u));
    g.fillRoundedRectangle (controls.imagePanelBounds, 6.0f);
    g.setColour (juce::Colour (0x44ffffffu));
    g.drawRoundedRectangle (controls.imagePanelBounds, 6.0f, 1.0f);
    g.setFont (makeBoldFont (9.0f));
    g.setColour (juce::Colour (0xffa78bfau));
    g.drawText ("IMAGE", (int) (x + 6.0f), (int) (y + 4.0f), 138, 12, juce::Justification::centredLeft, false);

    const auto left = x + 6.0f;
    // At least 1, so Position X never divides by zero.
    const auto contentBeats = (float) std::max (1, context.model.view.contentBeats);
    imageSlider (g, c.light, left, y + 20.0f, 138.0f, "Opacity", overlay.opacity, juce::Colour (0xffa78bfau),
                 juce::String ((int) (overlay.opacity * 100.0f)) + "%");
    // Position X is the image's beat as a fraction of the content length, clamped to 0..1.
    imageSlider (g, c.light, left, y + 46.0f, 138.0f, "Position X", std::clamp (overlay.beat / contentBeats, 0.0f, 1.0f),
                 juce::Colour (0xff38bdf8u), juce::String (overlay.beat, 1) + "b");
    // Pitch 0..127 maps onto the whole track.
    imageSlider (g, c.light, left, y + 72.0f, 138.0f, "Position Y", std::clamp (overlay.pitch / 127.0f, 0.0f, 1.0f),
                 juce::Colour (0xff38bdf8u), juce::String ((int) overlay.pitch));
    // Scales from 0.1 to 5.0 map to 0..1: a scale of 2.55 fills half the track.
    imageSlider (g, c.light, left, y + 98.0f, 138.0f, "Scale W", std::clamp ((overlay.scaleW - 0.1f) / 4.9f, 0.0f, 1.0f),
                 juce::Colour (0xff22c55eu), juce::String (overlay.scaleW, 2) + "x");
    // Scale H sits 48 pixels below Scale W, leaving room for the lock toggle at y + 120.
    imageSlider (g, c.light, left, y + 146.0f, 138.0f, "Scale H", std::clamp ((overlay.scaleH - 0.1f) / 4.9f, 0.0f, 1.0f),
                 juce::Colour (0xff22c55eu), juce::String (overlay.scaleH, 2) + "x");

    // The 40-pixel toggle is centred on left + 69, the middle of the 138-pixel sliders.
    const juce::Rectangle<float> lockBox (x + 6.0f + 69.0f - 20.0f, y + 120.0f, 40.0f, 14.0f);
    g.setColour (juce::Colour (overlay.locked ? 0x66a78bfau : 0x33ffffffu));
    g.fillRoundedRectangle (lockBox, 3.0f);
    g.setColour (juce::Colour (overlay.locked ? 0xffa78bfau : 0xff64748bu));
    g.drawRoundedRectangle (lockBox, 3.0f, 0.5f);
    g.setFont (makeBoldFont (7.5f));
    g.setColour (juce::Colour (c.light ? 0xe6111111u : 0xe6f1f5f9u));
    g.drawText (overlay.locked ? "Locked" : "Free", lockBox, juce::Justification::centred, false);

    // The Clear button's bottom, at y + 204, stays within the panel's 210 pixels.
    const juce::Rectangle<float> clear (x + 6.0f, y + 188.0f, 138.0f, 16.0f);
    g.setColour (juce::Colour (0x33ff6666u));
    g.fillRoundedRectangle (clear, 3.0f);
    g.setColour (juce::Colour (0xffff6666u));
    g.drawRoundedRectangle (clear, 3.0f, 0.5f);
    g.setFont (makeBoldFont (8.0f));
    g.setColour (juce::Colour (0xffff9999u));
    g.drawText ("Clear Image", clear, juce::Justification::centred, false);
}

void paintCornerButtonsLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls)
{
    const RollColours c (context.theme);
    const auto area = context.getNoteArea();
    const auto r = area.getRight();
    // 32 pixels above the top of the expression lane, so the 24-pixel help button ends 8 pixels
    // above the note area's bottom.
    const auto y = (float) (context.geometry.getHeight() - context.getLaneTotalHeight() - 32);
    controls.helpButtonBounds = { r - 32.0f, y, 24.0f, 24.0f };
    // The Link button sits 28 pixels above the help button, leaving a 4-pixel gap.
    controls.linkButtonBounds = { r - 32.0f, y - 28.0f, 24.0f, 24.0f };
    const auto& panels = context.model.panels;

    if (! panels.quickStartOpen)
    {
        const auto others = context.live.otherInstances;
        // Lit while the Link panel is open or any other instance exists.
        const auto lit = panels.linkPanelOpen || others > 0;
        const auto colour = lit ? c.accent : juce::Colour (0xff475569u);
        const auto& link = controls.linkButtonBounds;
        g.setColour (colour.withAlpha (lit ? 0.2f : 0.12f));
        g.fillRoundedRectangle (link, 6.0f);
        g.setColour (colour.withAlpha (lit ? 0.6f : 0.35f));
        g.drawRoundedRectangle (link, 6.0f, 1.0f);
        g.setColour (colour);
        g.setFont (makeBoldFont (13.0f));
        g.drawText (juce::String::charToString ((juce::juce_wchar) 0x1f517), link, juce::Justification::centred, false);
        if (others > 0)
        {
            // A 14-pixel badge over the button's top-right corner shows the count of other
            // instances.
            const juce::Rectangle<float> badge (link.getRight() - 8.0f, link.getY() - 1.0f, 14.0f, 14.0f);
            g.setColour (c.accent);
            g.fillEllipse (badge);
            g.setColour (juce::Colours::white);
            g.setFont (makeBoldFont (8.0f));
            g.drawText (juce::String (others), badge, juce::Justification::centred, false);
        }

        const auto& help = controls.helpButtonBounds;
        g.setColour (c.accent.withAlpha (0.15f));
        g.fillRoundedRectangle (help, 6.0f);
        g.setColour (c.accent.withAlpha (0.5f));
        g.drawRoundedRectangle (help, 6.0f, 1.0f);
        g.setColour (c.accent);
        g.setFont (makeBoldFont (14.0f));
        g.drawText ("?", help, juce::Justification::centred, false);
    }

    // The small help button at the note area's lower left is drawn even under the quick-start
    // card, in the accent colour while help is open.
    const juce::Rectangle<float> small (area.getX() + 6.0f, area.getBottom() - 25.0f, 18.0f, 20.0f);
    g.setColour (panels.helpOpen ? c.accent : juce::Colour (0xff475569u));
    g.fillRoundedRectangle (small, 4.0f);
    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.setFont (makeBoldFont (9.5f));
    g.drawText ("?", small, juce::Justification::centred, false);
}

void paintBypassBannerLayer (juce::Graphics& g, const RollPaintContext& context)
{
    if (! context.live.bypassed)
        return;
    const auto area = context.getNoteArea();
    const auto centre = area.getCentre();
    g.setColour (juce::Colour (0xcc0a0a14u));
    // Darkens the whole note area, then draws a centred 280 by 80 panel with the two lines of
    // text.
    g.fillRect (area);
    const juce::Rectangle<float> panel (centre.x - 140.0f, centre.y - 40.0f, 280.0f, 80.0f);
    g.setColour (juce::Colour (0xee1a1a2eu));
    g.fillRoundedRectangle (panel, 12.0f);
    g.setColour (juce::Colour (0x66ff4444u));
    g.drawRoundedRectangle (panel, 12.0f, 1.5f);
    g.setFont (makeBoldFont (22.0f));
    g.setColour (juce::Colour (0xffff6666u));
    g.drawText ("NOCTAVELLE DISABLED", juce::Rectangle<float> (centre.x - 140.0f, centre.y - 28.0f, 280.0f, 28.0f),
                juce::Justification::centred, false);
    g.setFont (makeRegularFont (11.0f));
    g.setColour (juce::Colour (0xbb94a3b8u));
    g.drawText ("Re-enable the plugin in your DAW to resume",
                juce::Rectangle<float> (centre.x - 140.0f, centre.y + 4.0f, 280.0f, 20.0f), juce::Justification::centred,
                false);
}
