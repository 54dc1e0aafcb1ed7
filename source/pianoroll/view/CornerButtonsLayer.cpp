/*
 * Places and paints the roll's corner buttons. On every paint it writes the help and link buttons'
 * rectangles into the painted controls. They are stacked 28 pixels apart at the note area's right
 * edge, above the lanes. It draws them only while the Quick Start panel is closed. The link button
 * lights in the accent colour when its panel is open or other instances are present, and then
 * shows a count badge. A small help button at the note area's bottom-left is drawn in every case.
 */
#include "pianoroll/view/CornerButtonsLayer.h"

#include "editor/Fonts.h"
#include "pianoroll/view/RollColours.h"

void paintCornerButtonsLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls)
{
    const RollColours c (context.theme);
    const auto area = context.getNoteArea();
    const auto r = area.getRight();
    // Puts the help button's top 32 pixels above the top of the lane block. The link button goes
    // 28 pixels above that.
    const auto y = (float) (context.geometry.getHeight() - context.getLaneTotalHeight() - 32);
    // Both rectangles are set before the Quick Start check, so they stay current even while the
    // buttons are hidden.
    controls.helpButtonBounds = { r - 32.0f, y, 24.0f, 24.0f };
    controls.linkButtonBounds = { r - 32.0f, y - 28.0f, 24.0f, 24.0f };
    const auto& panels = context.model.panels;

    if (! panels.quickStartOpen)
    {
        const auto others = context.live.otherInstances;
        // The link button is lit whenever its panel is open or at least one other instance is
        // counted.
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
            // A 14-pixel circle that hangs 6 pixels past the link button's right edge and 1 pixel
            // above its top.
            const juce::Rectangle<float> badge (link.getRight() - 8.0f, link.getY() - 1.0f, 14.0f, 14.0f);
            g.setColour (c.accent);
            g.fillEllipse (badge);
            g.setColour (juce::Colours::white);
            g.setFont (makeBoldFont (8.0f));
            // The badge shows the instance count as plain digits, centred in the circle.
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

    // An 18 by 20 box, 6 pixels in from the note area's left edge and 5 above its bottom. It uses
    // the accent while help is open, and its rectangle is not recorded in the controls.
    const juce::Rectangle<float> small (area.getX() + 6.0f, area.getBottom() - 25.0f, 18.0f, 20.0f);
    g.setColour (panels.helpOpen ? c.accent : juce::Colour (0xff475569u));
    g.fillRoundedRectangle (small, 4.0f);
    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.setFont (makeBoldFont (9.5f));
    g.drawText ("?", small, juce::Justification::centred, false);
}
