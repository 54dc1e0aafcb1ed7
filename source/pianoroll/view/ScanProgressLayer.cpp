#include "pianoroll/view/ScanProgressLayer.h"

#include <cmath>

#include "editor/Fonts.h"

void paintScanProgressLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls)
{
    controls.scanCancelBounds = {};
    const auto& scan = context.live.scan;
    if (! scan.busy)
        return;

    const auto centre = context.getNoteArea().getCentre();
    const float x0 = centre.x - 110.0f, y0 = centre.y - 14.0f;
    const juce::Rectangle<float> panel (x0 - 10.0f, y0 - 8.0f, 240.0f, 44.0f);
    g.setColour (juce::Colour (0xee0a1520));
    g.fillRoundedRectangle (panel, 8.0f);
    g.setColour (juce::Colour (0x44ffffff));
    g.drawRoundedRectangle (panel, 8.0f, 1.0f);

    g.setColour (juce::Colour (0xff7dd3fc));
    g.setFont (makeBoldFont (10.0f));
    g.drawText ("Analyzing... " + juce::String ((int) (scan.progress * 100.0f)) + "%", panel.withHeight (16.0f),
                juce::Justification::centred);

    g.setColour (juce::Colour (0x33ffffff));
    g.fillRoundedRectangle (x0, y0 + 2.0f, 220.0f, 24.0f, 4.0f);
    const float fill = scan.progress * 220.0f;
    if (fill > 2.0f)
    {
        g.setColour (juce::Colour (0xff22d3ee));
        g.fillRoundedRectangle (x0, y0 + 2.0f, fill, 24.0f, 4.0f);
        const double t = juce::Time::getMillisecondCounterHiRes();
        g.setColour (juce::Colours::white.withAlpha ((float) (0.3 * (0.5 + 0.5 * std::sin (t * 0.004)))));
        g.fillRoundedRectangle (x0, y0 + 2.0f, fill * 0.5f, 12.0f, 4.0f);
    }

    controls.scanCancelBounds = { x0 + 234.0f, y0 + 6.0f, 16.0f, 16.0f };
    g.setColour (juce::Colour (0x66ffffff));
    g.fillRoundedRectangle (controls.scanCancelBounds, 3.0f);
    g.setColour (juce::Colours::white);
    g.drawText ("X", controls.scanCancelBounds, juce::Justification::centred);
}
