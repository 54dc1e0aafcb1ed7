/*
 * Draws the header's tool buttons in a row anchored 264 px from the right edge, using the pressed
 * image for the current tool and the idle image for the rest.
 */
#include "pianoroll/view/ToolButtonsLayer.h"

#include "pianoroll/view/RollImages.h"

void paintToolButtonsLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto x0 = (float) context.geometry.getWidth() - 264.0f;
    g.setOpacity (1.0f);
    for (int j = 0; j < RollImages::numToolButtons; ++j)
    {
        const auto& image = j == context.model.tools.currentTool ? context.images.toolActive[(size_t) j]
                                                                 : context.images.toolIdle[(size_t) j];
        if (! image.isValid())
            continue;
        // Button 2 with a 24-px image lands at x0 + 74 + 31 - 24 = x0 + 81.
        g.drawImageAt (image, (int) (x0 + 37.0f * (float) j + 31.0f - (float) image.getWidth()), 40 - image.getHeight());
    }
}
