#pragma once

#include <cstdint>
#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "engine/NoteData.h"
#include "pianoroll/view/RollPaintContext.h"

// The other instances' notes: their ghosts under this sketch's notes, the
// Link panel that lists the instances, and the notes picked up from one of
// them while they are dragged in. All read the copies of this frame's live
// state; none draws anything while the roll is unbound.
void paintLinkedGhostNotesLayer (juce::Graphics& g, const RollPaintContext& context);
void paintLinkPanelLayer (juce::Graphics& g, const RollPaintContext& context);
void paintLinkDragPreviewLayer (juce::Graphics& g, const RollPaintContext& context);

// The notes shrunk into a box whose bottom edge is `baseline`: one bar per
// plain note, one stroke per curved note.
struct LinkMiniatureStyle
{
    float barCorner = 0.0f;
    float minStroke = 1.2f;
};
void paintLinkMiniature (juce::Graphics& g, const std::vector<NoteData>& notes, float left, float baseline,
                         float width, float height, LinkMiniatureStyle style);
