#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The Custom Colors panel of one note, while it is open: the colour picker,
// solid or gradient, presets, line thickness, point colour, saved designs,
// and Cancel and Apply.
void paintCustomColourPanelLayer (juce::Graphics& g, const RollPaintContext& context);

// A raised button with a check mark or a cross before its caption.
void paintGlossyButton (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour base, const juce::String& caption, bool check);
