/*
 * Paints the reference image's settings panel at the right edge of the roll and records its
 * rectangle in the painted controls, clearing it while no valid image is shown. The panel's top
 * follows the scan panel's rectangle read from the same controls, so the scan panel's layer must
 * already have written it in this pass for the panel to sit below it. Otherwise the panel centres
 * itself between the top band and the lanes. Every setting is drawn as a labelled bar through one
 * slider helper, with a lock toggle between the scale bars and a clear button at the foot.
 */
#include "pianoroll/view/ClearButton.h"
#include "pianoroll/view/ImageOverlayPanelLayer.h"

#include <algorithm>

#include "editor/Fonts.h"
#include "pianoroll/view/RollColours.h"

namespace
{
// Draws one labelled bar in two rows: the name on the left and the value text on the right, then a
// 6 px track 13 px below the top. The track is filled to v times width, and an 8 px knob sits on
// the fill's end. An empty text falls back to v as a truncated percentage, so v 0.456 shows 45%.
void imageSlider (juce::Graphics& g, bool light, float left, float top, float width, const juce::String& name,
                  float v, juce::Colour colour, const juce::String& text)
{
    g.setFont (makeRegularFont (8.0f));
    g.setColour (juce::Colour (light ? 0xff555555u : 0xffb0bec5u));
    const juce::Rectangle<int> row ((int) left, (int) top, (int) width, 12);
    g.drawText (name, row, juce::Justification::centredLeft, false);
    g.drawText (text.isEmpty() ? juce::String ((int) (v * 100.0f)) + "%" : text, row, juce::Justification::centredRight, false);
    g.setColour (juce::Colour (0x33ffffffu));
    g.fillRoundedRectangle (left, top + 13.0f, width, 6.0f, 3.0f);
    // Clamping keeps the fill and knob on the track for out-of-range values; the fallback
    // percentage text is not clamped.
    const auto fill = std::clamp (v, 0.0f, 1.0f) * width;
    g.setColour (colour);
    g.fillRoundedRectangle (left, top + 13.0f, fill, 6.0f, 3.0f);
    g.setColour (juce::Colour (light ? 0xff111111u : 0xfff1f5f9u));
    // The knob is centred on the fill's end, so at v 0 it overhangs the track's left end by 4 px.
    g.fillEllipse (left + fill - 4.0f, top + 12.0f, 8.0f, 8.0f);
}
} // namespace

void paintImageOverlayPanelLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls)
{
    const auto& overlay = context.model.imageOverlay;
    if (! overlay.visible || ! overlay.image.isValid())
    {
        // Emptying the rectangle keeps a previous paint's panel bounds from outliving the image.
        controls.imagePanelBounds = {};
        return;
    }
    const RollColours c (context.theme);
    // A 150 px panel placed 158 px from the right edge leaves an 8 px margin.
    const auto x = (float) context.geometry.getWidth() - 158.0f;
    const auto& scan = controls.scanPanelBounds;
    // Without a scan panel, the 210 px panel is centred on the midpoint between y 70 and the top
    // of the lanes. For a height of 600 and 100 px of lanes, (600 - 100 - 70) * 0.5 + 70 - 105
    // gives 180.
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
    // At least one beat, so the Position X division never divides by zero.
    const auto contentBeats = (float) std::max (1, context.model.view.contentBeats);
    imageSlider (g, c.light, left, y + 20.0f, 138.0f, "Opacity", overlay.opacity, juce::Colour (0xffa78bfau),
                 juce::String ((int) (overlay.opacity * 100.0f)) + "%");
    // The beat is shown as a fraction of the content length; beat 8 of 32 fills a quarter of the
    // bar.
    imageSlider (g, c.light, left, y + 46.0f, 138.0f, "Position X", std::clamp (overlay.beat / contentBeats, 0.0f, 1.0f),
                 juce::Colour (0xff38bdf8u), juce::String (overlay.beat, 1) + "b");
    imageSlider (g, c.light, left, y + 72.0f, 138.0f, "Position Y", std::clamp (overlay.pitch / 127.0f, 0.0f, 1.0f),
                 juce::Colour (0xff38bdf8u), juce::String ((int) overlay.pitch));
    // Scales from 0.1 to 5.0 map onto the whole bar through (scale - 0.1) / 4.9, so a scale of 1.0
    // fills about 18%.
    imageSlider (g, c.light, left, y + 98.0f, 138.0f, "Scale W", std::clamp ((overlay.scaleW - 0.1f) / 4.9f, 0.0f, 1.0f),
                 juce::Colour (0xff22c55eu), juce::String (overlay.scaleW, 2) + "x");
    // Scale H sits 48 px below Scale W, not 26 px like the rows above, which leaves room for the
    // lock box at y + 120.
    imageSlider (g, c.light, left, y + 146.0f, 138.0f, "Scale H", std::clamp ((overlay.scaleH - 0.1f) / 4.9f, 0.0f, 1.0f),
                 juce::Colour (0xff22c55eu), juce::String (overlay.scaleH, 2) + "x");

    // Centred on the 138 px content width: 69 is half of that width and 20 is half of the box
    // width.
    const juce::Rectangle<float> lockBox (x + 6.0f + 69.0f - 20.0f, y + 120.0f, 40.0f, 14.0f);
    g.setColour (juce::Colour (overlay.locked ? 0x66a78bfau : 0x33ffffffu));
    g.fillRoundedRectangle (lockBox, 3.0f);
    g.setColour (juce::Colour (overlay.locked ? 0xffa78bfau : 0xff64748bu));
    g.drawRoundedRectangle (lockBox, 3.0f, 0.5f);
    g.setFont (makeBoldFont (7.5f));
    g.setColour (juce::Colour (c.light ? 0xe6111111u : 0xe6f1f5f9u));
    g.drawText (overlay.locked ? "Locked" : "Free", lockBox, juce::Justification::centred, false);

    // The button ends at y + 204, 6 px inside the panel's 210 px height.
    paintClearButton (g, { x + 6.0f, y + 188.0f, 138.0f, 16.0f }, "Clear Image");
}
