/*
 * Paints the scan's progress overlay centred in the note area and publishes the cancel button's
 * rectangle. paintScanProgressLayer first empties that rectangle. It then draws nothing while the
 * scanner is idle. While a lent file is waited for, it draws the waiting notice. Otherwise it
 * draws the percentage, a 220-pixel bar with a pulsing highlight, and the cancel button.
 */
#include "pianoroll/view/ScanProgressLayer.h"

#include <cmath>

#include "editor/Fonts.h"
#include "platform/RegularFile.h"

namespace
{
// Draws the 16-pixel cancel square and returns its bounds, so the caller publishes exactly what
// was painted.
juce::Rectangle<float> paintCancelButton (juce::Graphics& g, float x, float y)
{
    const juce::Rectangle<float> bounds { x, y, 16.0f, 16.0f };
    g.setColour (juce::Colour (0x66ffffff));
    g.fillRoundedRectangle (bounds, 3.0f);
    g.setColour (juce::Colours::white);
    g.drawText ("X", bounds, juce::Justification::centred);
    return bounds;
}

// A file a file server has lent out gives no progress until it is given
// back, which may take long: the panel says what the scan waits for.
void paintLentFileWait (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls)
{
    const auto centre = context.getNoteArea().getCentre();
    const juce::Rectangle<float> panel (centre.x - 150.0f, centre.y - 30.0f, 300.0f, 60.0f);
    g.setColour (juce::Colour (0xee0a1520));
    g.fillRoundedRectangle (panel, 8.0f);
    g.setColour (juce::Colour (0x44ffffff));
    g.drawRoundedRectangle (panel, 8.0f, 1.0f);

    // The text area is the panel inset by 10 and 6 pixels, with 22 pixels more trimmed on the
    // right to keep clear of the cancel button at its top-right.
    const auto text = panel.reduced (10.0f, 6.0f).withTrimmedRight (22.0f);
    g.setColour (juce::Colour (0xff7dd3fc));
    g.setFont (makeBoldFont (10.0f));
    g.drawText ("Waiting for " + context.live.scan.lentFileWaitedFor, text.withHeight (16.0f),
                juce::Justification::centredLeft, true);
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.setFont (makeBoldFont (9.0f));
    // The reason fills the space under the 16-pixel heading, fitted into at most three lines.
    g.drawFittedText (lentFileReason(), text.withTrimmedTop (16.0f).toNearestInt(), juce::Justification::topLeft, 3, 1.0f);

    controls.scanCancelBounds = paintCancelButton (g, panel.getRight() - 26.0f, panel.getY() + 8.0f);
}
} // namespace

void paintScanProgressLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls)
{
    // This is emptied on every paint, so the bounds are non-empty only while a cancel button was
    // drawn this frame.
    controls.scanCancelBounds = {};
    const auto& scan = context.live.scan;
    if (! scan.busy)
        return;
    // A non-empty name means the scan is waiting on a lent file, so the waiting panel replaces the
    // percentage and bar.
    if (scan.lentFileWaitedFor.isNotEmpty())
    {
        paintLentFileWait (g, context, controls);
        return;
    }

    const auto centre = context.getNoteArea().getCentre();
    // x0 starts the 220-pixel bar 110 pixels left of the note area's centre, so the bar is centred
    // horizontally. The panel extends 10 pixels beyond the bar's left edge and 8 above.
    const float x0 = centre.x - 110.0f, y0 = centre.y - 14.0f;
    const juce::Rectangle<float> panel (x0 - 10.0f, y0 - 8.0f, 240.0f, 44.0f);
    g.setColour (juce::Colour (0xee0a1520));
    g.fillRoundedRectangle (panel, 8.0f);
    g.setColour (juce::Colour (0x44ffffff));
    g.drawRoundedRectangle (panel, 8.0f, 1.0f);

    g.setColour (juce::Colour (0xff7dd3fc));
    g.setFont (makeBoldFont (10.0f));
    // The percentage truncates, so a progress of 0.456 shows 45%.
    g.drawText ("Analyzing... " + juce::String ((int) (scan.progress * 100.0f)) + "%", panel.withHeight (16.0f),
                juce::Justification::centred);

    g.setColour (juce::Colour (0x33ffffff));
    g.fillRoundedRectangle (x0, y0 + 2.0f, 220.0f, 24.0f, 4.0f);
    const float fill = scan.progress * 220.0f;
    // Below 2 of 220 pixels (progress under about 0.9%), neither the fill nor the highlight is
    // drawn.
    if (fill > 2.0f)
    {
        g.setColour (juce::Colour (0xff22d3ee));
        g.fillRoundedRectangle (x0, y0 + 2.0f, fill, 24.0f, 4.0f);
        const double t = juce::Time::getMillisecondCounterHiRes();
        // The highlight's alpha swings between 0 and 0.3 with the millisecond clock, one cycle
        // about every 1571 ms (2π / 0.004). It only animates while the layer keeps being
        // repainted.
        g.setColour (juce::Colours::white.withAlpha ((float) (0.3 * (0.5 + 0.5 * std::sin (t * 0.004)))));
        g.fillRoundedRectangle (x0, y0 + 2.0f, fill * 0.5f, 12.0f, 4.0f);
    }

    // The button's vertical centre matches the bar's: the bar spans y0+2 .. y0+26, and the button
    // spans y0+6 .. y0+22.
    controls.scanCancelBounds = paintCancelButton (g, x0 + 234.0f, y0 + 6.0f);
}
