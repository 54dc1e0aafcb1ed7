#pragma once

#include <vector>

#include "pianoroll/view/RollPaintContext.h"

class NoteCanvas;

// In pitch-wheel output, where overlapping notes share the one wheel, shows
// on each note the pitch the wheel actually carries wherever it strays from
// the note's own curve: a translucent band one row high around the sounding
// pitch, dashed along its middle and edges. Painted under every note.
// `visible` are the list positions of the notes in view.
void paintBendOverlayLayer (NoteCanvas& canvas, const RollPaintContext& context, const std::vector<int>& visible);
