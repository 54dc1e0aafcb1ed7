/*
 * Paints the SCAN panel from the frame's scan view and publishes its rectangle in the painted
 * controls. The panel's place comes from ScanPanelLayout applied to the note area. Three sliders,
 * the Audio switch and the Clear Scan button sit at fixed offsets from its top-left corner (20,
 * 48, 76, 108 and 138 pixels down). Each slider is handed a value already mapped into 0 .. 1.
 */
#include "pianoroll/view/ClearButton.h"
#include "pianoroll/view/ScanPanelLayer.h"

#include "editor/Fonts.h"
#include "pianoroll/model/ScanPanelLayout.h"

namespace
{
// Draws a 12-pixel text row above a 6-pixel track. The filled part and the white thumb end at
// value * width, so 0.5 on a 128-pixel track fills 64 pixels with the thumb centred there. The
// percentage truncates, so 0.999 shows 99%.
void paintScanSlider (juce::Graphics& g, float x, float y, float width, const char* label, float value, juce::Colour colour)
{
    const juce::Rectangle<int> row ((int) x, (int) y, (int) width, 12);
    g.setFont (makeRegularFont (8.0f));
    g.setColour (juce::Colour (0xff94a3b8u));
    g.drawText (label, row, juce::Justification::centredLeft, false);
    g.drawText (juce::String ((int) (value * 100.0f)) + "%", row, juce::Justification::centredRight, false);
    g.setColour (juce::Colour (0x33ffffffu));
    g.fillRoundedRectangle (x, y + 14.0f, width, 6.0f, 3.0f);
    g.setColour (colour);
    g.fillRoundedRectangle (x, y + 14.0f, value * width, 6.0f, 3.0f);
    g.setColour (juce::Colours::white);
    g.fillEllipse (x + value * width - 4.0f, y + 13.0f, 8.0f, 8.0f);
}

// The knob sits at the left of the switch when off and 14 pixels further right when on. The gain
// bar beside the label is drawn only while audio is on; a gain of 0.25 fills 14.5 of its 58
// pixels.
void paintAudioRow (juce::Graphics& g, float px, float y, bool on, float gain)
{
    const auto cyan = juce::Colour (0xff22d3eeu);
    g.setColour (on ? cyan.withAlpha (0.4f) : juce::Colour (0x33ffffffu));
    g.fillRoundedRectangle (px + 6.0f, y + 1.0f, 28.0f, 14.0f, 7.0f);
    const auto knob = on ? cyan : juce::Colour (0xff94a3b8u);
    g.setColour (knob);
    g.fillEllipse (on ? px + 21.0f : px + 7.0f, y + 2.0f, 12.0f, 12.0f);
    g.setFont (makeRegularFont (8.0f));
    g.drawText ("Audio", juce::Rectangle<float> (px + 38.0f, y, 40.0f, 14.0f), juce::Justification::centredLeft, false);
    if (! on)
        return;
    const auto x = px + 76.0f;
    g.setColour (juce::Colour (0x33ffffffu));
    g.fillRoundedRectangle (x, y + 4.0f, 58.0f, 6.0f, 3.0f);
    g.setColour (cyan);
    g.fillRoundedRectangle (x, y + 4.0f, 58.0f * gain, 6.0f, 3.0f);
    g.setColour (juce::Colours::white);
    g.fillEllipse (x + 58.0f * gain - 4.0f, y + 3.0f, 8.0f, 8.0f);
}
} // namespace

void paintScanPanelLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls)
{
    const auto& scan = context.live.scan;
    // With no scan rows the panel is not drawn and its bounds are emptied, so the published
    // rectangle never describes a panel that is off screen.
    if (scan.rows == nullptr || scan.rows->empty())
    {
        controls.scanPanelBounds = {};
        return;
    }
    const auto panel = ScanPanelLayout::panelIn (context.getNoteArea());
    controls.scanPanelBounds = panel;
    const auto px = panel.getX(), py = panel.getY();

    g.setColour (juce::Colour (0xdd0a1520u));
    g.fillRoundedRectangle (panel, 6.0f);
    g.setColour (juce::Colour (0x44ffffffu));
    g.drawRoundedRectangle (panel, 6.0f, 1.0f);
    g.setFont (makeBoldFont (9.0f));
    g.setColour (juce::Colour (0xff7dd3fcu));
    g.drawText ("SCAN", juce::Rectangle<float> (px + 6.0f, py + 4.0f, 128.0f, 12.0f), juce::Justification::centredLeft, false);

    // Threshold in dB maps linearly from -60 .. 0 to 0 .. 1 and is clamped: -30 dB shows 50%, and
    // -90 dB shows 0%.
    paintScanSlider (g, px + 6.0f, py + 20.0f, 128.0f, "Threshold", juce::jlimit (0.0f, 1.0f, (scan.thresholdDb + 60.0f) / 60.0f),
                     juce::Colour (0xff38bdf8u));
    paintScanSlider (g, px + 6.0f, py + 48.0f, 128.0f, "Opacity", scan.opacity, juce::Colour (0xff22c55eu));
    // Brightness is shown as a quarter of its value, clamped, so 2.0 shows 50% and anything from
    // 4.0 up fills the bar.
    paintScanSlider (g, px + 6.0f, py + 76.0f, 128.0f, "Brightness", juce::jlimit (0.0f, 1.0f, scan.brightness * 0.25f),
                     juce::Colour (0xfff59e0bu));
    paintAudioRow (g, px, py + 108.0f, scan.audioEnabled, scan.gain);

    paintClearButton (g, { px + 6.0f, py + 138.0f, 128.0f, 16.0f }, "Clear Scan");
}
