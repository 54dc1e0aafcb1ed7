#pragma once

#include <juce_graphics/juce_graphics.h>

#include "engine/NoteData.h"
#include "pianoroll/view/RollPaintContext.h"

class NoteCanvas;

// One note: a straight note as a rounded bar in its row, a curved note as a
// thick stroke along its pitch, each with shadows and highlights and a glow
// when selected; then its name where it fits, its pitch LFO overlays and,
// when selected with the Pencil or Point tool, its Bezier handles. A chopped
// note is drawn as its slices.
void paintNote (NoteCanvas& canvas, const RollPaintContext& context, const NoteData& note, bool selected);

// The handles of a selected curved note, with the Pencil and Point tools.
void paintBezierHandles (NoteCanvas& canvas, const RollPaintContext& context, const NoteData& note, bool selected);

// A ghosted note hidden while the sketch plays, when the user asked for it.
bool isHiddenGhost (const RollPaintContext& context, const NoteData& note) noexcept;
