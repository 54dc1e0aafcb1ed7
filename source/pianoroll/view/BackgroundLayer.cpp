#include "pianoroll/view/BackgroundLayer.h"

#include "editor/ThemeManager.h"

void paintBackgroundLayer (juce::Graphics& g, const RollPaintContext& context)
{
    g.fillAll (context.theme.getBackgroundColour());
}
