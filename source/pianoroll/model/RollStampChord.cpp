/*
 * Hands the chord builder the model's current intervals and chord settings, with every built pitch
 * passed through the roll's scale snap.
 */
#include "pianoroll/model/RollStampChord.h"

#include "pianoroll/model/RollModel.h"
#include "pianoroll/model/ScaleTable.h"

std::vector<StampNote> stampChordFor (const RollModel& model, int root, double start, double length)
{
    const auto& scale = model.scaleHighlight;
    return buildStampChord (model.chords.currentIntervals(), model.chords.settings, root, start, length,
                            [&scale] (int pitch) { return snapPitchToScale (pitch, scale); });
}
