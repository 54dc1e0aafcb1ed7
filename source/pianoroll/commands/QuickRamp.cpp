/*
 * Applies the stored ramp settings to each selected note. placeRamp fits the shape to the note's
 * current curve and writeRampPlacement stores the result, all inside one pushed transaction.
 */
#include "pianoroll/commands/QuickRamp.h"

void writeRampPlacement (NoteStore::Transaction& edit, int noteId, const RampPlacement& placement, bool extendMidi)
{
    if (extendMidi)
        edit.setStartAndLength (noteId, placement.start, placement.length);
    edit.setPitchPoints (noteId, placement.points);
}

void applyQuickRamp (NoteStore& store, const std::vector<NoteData>& notes, const std::set<int>& selection,
                     const RampSettings& settings)
{
    if (selection.empty())
        return;
    // An empty stored shape falls back to the rising ramp.
    const auto shape = settings.shape.empty() ? makeRisingRampShape() : settings.shape;
    const RampPlacementSettings placing { settings.time, settings.atEnd, settings.extendMidi };

    NoteStore::Transaction edit (store, NoteStore::UndoStep::push);
    for (const auto& note : notes)
    {
        if (selection.count (note.id) == 0)
            continue;
        // Seeded by the note id alone, so the same note always gets the same factor.
        const double factor = settings.randomDepth ? rampDepthFactor ((std::uint32_t) note.id, 0u) : 1.0;
        // Half the depth goes to each amplitude: a depth of 2 gives 1, times the factor. Notes
        // whose ramp cannot be placed are left unchanged.
        const double amplitude = settings.depth / 2.0 * factor;
        if (const auto placed = placeRamp (note.pitchPoints, note.startBeat, note.lengthBeats, shape, amplitude,
                                           amplitude, placing))
            writeRampPlacement (edit, note.id, *placed, settings.extendMidi);
    }
}
