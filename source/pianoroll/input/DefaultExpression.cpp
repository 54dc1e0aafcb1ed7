#include "pianoroll/input/DefaultExpression.h"

#include "engine/NoteStore.h"

void applyDefaultExpression (RollEditContext& context, int noteId)
{
    const auto& values = context.model.expressionDefaults.active();
    const auto flat = [] (double v) { return std::vector<PitchPoint> { { 0.0, v }, { 1.0, v } }; };
    context.store.setPressurePoints (noteId, flat (values[0]));
    context.store.setSlidePoints (noteId, flat (values[1]));
    context.store.setPanPoints (noteId, flat (values[2]));
}
