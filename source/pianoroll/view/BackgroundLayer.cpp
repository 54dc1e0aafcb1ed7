#include "pianoroll/view/BackgroundLayer.h"

#include "editor/ThemeManager.h"
#include "pianoroll/view/GridLayer.h"

void paintBackgroundLayer (juce::Graphics& g, const RollPaintContext& context)
{
    // The row shading covers most of the roll with opaque colours; filling
    // under it as well would paint the largest area of the frame twice.
    const auto shaded = getRowShadingArea (context);
    g.saveState();
    if (! shaded.isEmpty())
        g.excludeClipRegion (shaded);
    g.fillAll (context.theme.getBackgroundColour());
    g.restoreState();
}
