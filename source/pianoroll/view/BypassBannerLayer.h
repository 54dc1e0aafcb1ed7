#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The banner over the note area while the host bypasses the plug-in.
void paintBypassBannerLayer (juce::Graphics& g, const RollPaintContext& context);
