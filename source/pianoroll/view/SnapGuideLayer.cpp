/*
 * Draws the snap guide as a vertical and a horizontal line across the note area. Each line is
 * drawn only while its coordinate lies between the key strip or header and the geometry's far
 * edge, so a guide partly outside the grid draws just the line still inside.
 */
#include "pianoroll/view/SnapGuideLayer.h"

namespace
{
const juce::Colour guideColour (0xff00e5ffu);
} // namespace

void paintSnapGuideLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto& guide = context.model.overlays.snapGuide;
    if (! guide.visible)
        return;
    const auto area = context.getNoteArea();
    g.setColour (guideColour.withAlpha (0.7f));
    if (guide.x >= RollView::keyStripWidth && guide.x <= (float) context.geometry.getWidth())
        g.drawVerticalLine ((int) guide.x, area.getY(), area.getBottom());
    if (guide.y >= RollView::headerHeight && guide.y <= (float) context.geometry.getHeight())
        g.drawHorizontalLine ((int) guide.y, area.getX(), area.getRight());
}
