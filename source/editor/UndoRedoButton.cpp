/*
 * Paints a rounded button holding a curved arrow and calls onClick when a press is released inside
 * it. The fill brightens under the mouse only while the action is available, and the outline and
 * arrow dim when it is not. makeArrow rebuilds the arrow from the current size on every paint,
 * mirrored left to right for redo.
 */
#include "editor/UndoRedoButton.h"

#include <cmath>

#include "editor/HeaderPainting.h"
#include "editor/ThemeManager.h"

UndoRedoButton::UndoRedoButton()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void UndoRedoButton::paint (juce::Graphics& g)
{
    // One pixel is taken off and the rectangle starts at 0.5, so the 1-px outline falls on pixel
    // centres; jmax stops a zero-sized button from giving a negative width.
    const auto w = (float) juce::jmax (0, getWidth() - 1);
    const auto h = (float) juce::jmax (0, getHeight() - 1);
    const juce::Rectangle<float> r (0.5f, 0.5f, w, h);
    const auto header = getHeaderColour();
    const auto raised = getThemeManager().getRaisedSurfaceColour();

    g.setColour (available && isMouseOver (false) ? header.brighter (0.08f) : header);
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (available ? raised : raised.withAlpha (0.5f));
    g.drawRoundedRectangle (r, 4.0f, 1.0f);

    g.setColour (juce::Colour (available ? 0xFFD0D8E0 : 0xFF475569));
    g.strokePath (makeArrow (w, h), juce::PathStrokeType (1.8f, juce::PathStrokeType::curved,
                                                           juce::PathStrokeType::rounded));
}

juce::Path UndoRedoButton::makeArrow (float w, float h) const
{
    const float cx = w / 2.0f + 0.5f, cy = h / 2.0f + 0.5f;
    // The arc is an ellipse: its width is 22% of the smaller side, and its height is squashed to
    // 0.65 of that.
    const float radius = 0.22f * juce::jmin (w, h);
    const float ry = 0.65f * radius, hs = 0.55f * radius;
    constexpr float sweep = 3.7415928f;

    juce::Path p;
    juce::Point<float> end;
    for (int i = 0; i <= 16; ++i)
    {
        const float t = (float) i / 16.0f * sweep;
        // Redo's angles are π minus undo's. Undo runs from -0.4 to 3.3415928 and redo from
        // 3.5415928 down to -0.2, so the arcs are mirror images and both end at the arrowhead.
        const float theta = isRedo ? 3.5415928f - t : -0.4f + t;
        // y is subtracted because screen y grows downward; end keeps the last arc point, where the
        // head is drawn.
        end = { cx + radius * std::cos (theta), cy - ry * std::sin (theta) };
        if (i == 0)
            p.startNewSubPath (end);
        else
            p.lineTo (end);
    }

    // The redo head is the undo head mirrored.
    const float side = isRedo ? -1.0f : 1.0f;
    p.startNewSubPath (end.x - side * 0.1f * hs, end.y - hs);
    p.lineTo (end);
    p.lineTo (end.x + side * 0.7f * hs, end.y - 0.35f * hs);
    return p;
}

void UndoRedoButton::mouseUp (const juce::MouseEvent& e)
{
    repaint();
    // A release outside the bounds does nothing, so a press can still be dragged off; onClick may
    // be left empty.
    if (available && getLocalBounds().contains (e.getPosition()) && onClick)
        onClick();
}
