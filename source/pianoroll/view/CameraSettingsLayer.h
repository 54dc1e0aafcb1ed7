#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// Camera Settings over a veiled roll, while open: Right-Click Follow and
// the Follow Smoothness and Camera Shake sliders, read from the settings.
void paintCameraSettingsLayer (juce::Graphics& g, const RollPaintContext& context);
