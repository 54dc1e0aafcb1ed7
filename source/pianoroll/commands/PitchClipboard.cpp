/*
 * Copies a pitch as an absolute value, note number plus a curve offset, and pastes by handing that
 * value to the Set Pitch functions, which make the undo step and clamp to the bend range.
 */
#include "pianoroll/commands/PitchClipboard.h"

#include <algorithm>

#include "pianoroll/commands/SetPitch.h"

namespace
{
const NoteData* find (const std::vector<NoteData>& notes, int id)
{
    const auto it = std::find_if (notes.begin(), notes.end(), [id] (const auto& n) { return n.id == id; });
    return it == notes.end() ? nullptr : &*it;
}
} // namespace

std::optional<double> copyPitchOfNote (const std::vector<NoteData>& notes, int id)
{
    const auto* n = find (notes, id);
    if (n == nullptr)
        return std::nullopt;
    // A note without points copies its bare number. Note 60 with a first offset of -0.5 copies
    // 59.5.
    return n->noteNumber + (n->pitchPoints.empty() ? 0.0 : n->pitchPoints.front().v);
}

std::optional<double> copyPitchOfPoint (const std::vector<NoteData>& notes, PointRef point)
{
    const auto* n = find (notes, point.noteId);
    // An unknown note or an out-of-range index yields nothing, instead of reading past the curve.
    if (n == nullptr || point.index < 0 || point.index >= (int) n->pitchPoints.size())
        return std::nullopt;
    return n->noteNumber + n->pitchPoints[(size_t) point.index].v;
}

// Pasting is setting the pitch to the copied value.
void pastePitchToNotes (NoteStore& store, const std::set<int>& ids, double pitch, double bendRange)
{
    setPitchOfNotes (store, ids, pitch, bendRange);
}

void pastePitchToPoints (NoteStore& store, const std::set<PointRef>& points, double pitch, double bendRange)
{
    setPitchOfPoints (store, points, pitch, bendRange);
}
