/*
 * Scales the selected notes inside their bounding box as one handle of it is dragged. arm pushes
 * the undo step and stores the box and each selected note's start, length, pitch and curve. drag
 * builds the new box from the pointer and rewrites every stored note from those originals, so each
 * event replaces the last instead of compounding.
 */
#include "pianoroll/input/SelectionScaleGesture.h"

#include <algorithm>
#include <cmath>

#include "engine/NoteStore.h"
#include "pianoroll/input/RollEditHelpers.h"

namespace
{
// Left and right are beats; top and bottom are pitches, top the higher.
struct Box
{
    double left, right, top, bottom;
};

// Handles run 0 to 7 clockwise from the top left: 0, 6 and 7 move the left edge, 2 to 4 the right,
// 0 to 2 the top, 4 to 6 the bottom, so 1 and 5 only move vertically and 3 and 7 only
// horizontally.
bool movesLeft (int h) { return h == 0 || h == 6 || h == 7; }
bool movesRight (int h) { return h == 2 || h == 3 || h == 4; }
bool movesTop (int h) { return h == 0 || h == 1 || h == 2; }
bool movesBottom (int h) { return h == 4 || h == 5 || h == 6; }

Box draggedBox (const RollEditContext& context, const RollPointer& pointer)
{
    const auto& scale = context.model.timelineDrags.selectionScale;
    const auto& b = scale.bounds;
    const auto& geometry = context.geometry;
    auto beat = geometry.xToBeat (pointer.position.x);
    if (! pointer.ctrl)
        beat = snapBeat (context, beat);
    // The pointer's pitch, unrounded and unclamped.
    const auto pitch = 127.0 - ((pointer.position.y - 70.0f) / geometry.getRowHeight() + geometry.getView().scrollY);

    Box box { b.startBeat, b.endBeat, b.maxPitch, b.minPitch };
    if (movesLeft (scale.handle))
        box.left = std::min (beat, b.endBeat - 1.0 / 64.0);
    if (movesRight (scale.handle))
        box.right = std::max (beat, b.startBeat + 1.0 / 64.0);
    if (movesTop (scale.handle))
        box.top = std::max (pitch, b.minPitch + 1.0);
    if (movesBottom (scale.handle))
        box.bottom = std::min (pitch, b.maxPitch - 1.0);
    return box;
}

// Every note of the selection keeps its place in the bounds as they become
// the box; with the height, its curve scales too.
void scaleNotes (NoteStore::Transaction& edit, const RollTimelineDrags::SelectionScale& scale, const Box& box)
{
    const auto& b = scale.bounds;
    // w0 and h0 are the old size; the new one is at least a quarter beat and a semitone. ratio is
    // the change in height: a 60..64 box stretched to 60..68 gives ratio 2.
    const auto w0 = b.endBeat - b.startBeat, h0 = b.maxPitch - b.minPitch;
    const auto w = std::max (0.25, box.right - box.left), h = std::max (1.0, box.top - box.bottom);
    const auto ratio = h0 > 0.001 ? h / h0 : 1.0;

    for (const auto& [id, was] : scale.notes)
    {
        // fx and fy place the note in the old box; with no width every note goes to the left edge,
        // with no height to the vertical middle.
        const auto fx = w0 > 0.001 ? (was.start - b.startBeat) / w0 : 0.0;
        const auto fy = h0 > 0.001 ? (was.noteNumber - b.minPitch) / h0 : 0.5;
        const auto length = std::max (1.0 / 64.0, was.length * w / std::max (0.001, w0));
        // A note at 62 in a 60..64 box has fy 0.5; in a 60..68 box it lands on 64.
        const auto number = std::clamp ((int) std::round (box.bottom + fy * h), 0, 127);
        edit.moveNote (id, number, std::max (0.0, box.left + fx * w));
        edit.setLength (id, length);
        // Curves change only when the height ratio moves by more than 0.001 and the note has
        // points.
        if (std::abs (ratio - 1.0) > 0.001 && ! was.points.empty())
        {
            auto points = was.points;
            for (auto& point : points)
            {
                point.v *= ratio;
                point.hiy *= ratio;
                point.hoy *= ratio;
            }
            edit.setPitchPoints (id, points);
        }
    }
}
} // namespace

void SelectionScaleGesture::arm (RollEditContext& context, int handle)
{
    auto& scale = context.model.timelineDrags.selectionScale;
    // The undo step is pushed before anything changes, so every drag transaction runs with none.
    context.store.pushUndo();
    scale = {};
    scale.active = true;
    scale.handle = handle;
    scale.bounds = context.hitTests().getSelectionBounds();
    for (const auto& note : context.notes)
        if (context.model.selection.selectedNotes.count (note.id) > 0)
            scale.notes[note.id] = { note.startBeat, note.lengthBeats, note.noteNumber, note.pitchPoints };
}

void SelectionScaleGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    {
        // The press took the undo step.
        NoteStore::Transaction edit (context.store, NoteStore::UndoStep::none);
        scaleNotes (edit, context.model.timelineDrags.selectionScale, draggedBox (context, pointer));
    }
    refreshNotes (context);
}
