#pragma once

#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

class NoteCanvas;

// Drawn over every note body and curve, for the visible notes (positions in
// the note copy, store order): the pitch-point dots with a value label over
// the dragged or selected ones, the Point tool's end markers, and the end
// arrows of the focus and selected notes.
void paintPitchPointDots (NoteCanvas& canvas, const RollPaintContext& context, const std::vector<int>& visible);
void paintEndMarkers (NoteCanvas& canvas, const RollPaintContext& context, const std::vector<int>& visible);
void paintEndArrows (NoteCanvas& canvas, const RollPaintContext& context, const std::vector<int>& visible);

// "D5  +2.0st": the point's nearest note and its offset.
juce::String pointLabelText (int noteNumber, double offset);
