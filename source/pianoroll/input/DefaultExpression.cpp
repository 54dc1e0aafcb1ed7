#include "pianoroll/input/DefaultExpression.h"

// Writes the pressure, slide and pan lanes as flat lines from 0 to 1, at the first three active
// default values in that order.
void applyDefaultExpression (NoteStore::Transaction& edit, const RollModel& model, int noteId)
{
    const auto& values = model.expressionDefaults.active();
    const auto flat = [] (double v) { return std::vector<PitchPoint> { { 0.0, v }, { 1.0, v } }; };
    edit.setPressurePoints (noteId, flat (values[0]));
    edit.setSlidePoints (noteId, flat (values[1]));
    edit.setPanPoints (noteId, flat (values[2]));
}
