#include "pianoroll/view/RollLayers.h"

#include "pianoroll/view/BackgroundLayer.h"

void paintRollLayers (juce::Graphics& g, const RollPaintContext& context)
{
    paintBackgroundLayer (g, context);
}
