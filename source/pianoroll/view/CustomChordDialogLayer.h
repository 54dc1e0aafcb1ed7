#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/model/CustomChordDialogState.h"

// The Create Custom Chord dialog over a veiled roll: name, a two-octave
// keyboard of intervals, "Allow inversions", Cancel and Save. Returns the
// rectangle drawn.
juce::Rectangle<float> paintCustomChordDialog (juce::Graphics& g, const CustomChordDialogState& dialog, int width,
                                               int height);
