/*
 * Copies the roll's persisted values between the processor and the roll model through X-macro
 * lists, each list expanding to one assignment per value: loop and trigger values go to processor
 * members through loadPersisted and storePersisted, editor and UI values to the view state member
 * of the same name. The copy into the roll takes every value; the two copies back share
 * copyValuesBack, which on a tick skips each value whose mirror setting is not everyTick. The
 * saved designs are copied beside the lists.
 */
#include "editor/PersistedRollValues.h"

#include "pianoroll/model/RollPersistedValues.h"
#include "plugin/NoctavelleAudioProcessor.h"

namespace
{
// True when a value is copied back: for every value on a full copy, and on a tick only for values
// whose mirror is everyTick.
constexpr bool handsBack (PersistedMirror mirror, bool tickOnly) noexcept
{
    return ! tickOnly || mirror == PersistedMirror::everyTick;
}

// Loop and trigger values live where their list says, the others in the
// processor's view state under the attribute's name.
#define NOCTAVELLE_PROCESSOR_TO_ROLL(name, type, initial, limits, member) \
    rollPersisted::name (model) = static_cast<type> (loadPersisted (processor.member));
#define NOCTAVELLE_VIEW_STATE_TO_ROLL(name, type, initial, limits) \
    rollPersisted::name (model) = processor.viewState.name;
#define NOCTAVELLE_ROLL_TO_PROCESSOR(name, type, initial, limits, member) \
    if (handsBack (rollPersisted::name##Mirror, tickOnly)) \
        storePersisted (processor.member, static_cast<type> (rollPersisted::name (model)));
#define NOCTAVELLE_ROLL_TO_VIEW_STATE(name, type, initial, limits) \
    if (handsBack (rollPersisted::name##Mirror, tickOnly)) \
        processor.viewState.name = rollPersisted::name (model);

void copyValuesBack (const RollModel& model, NoctavelleAudioProcessor& processor, bool tickOnly)
{
    NOCTAVELLE_LOOP_VALUES (NOCTAVELLE_ROLL_TO_PROCESSOR)
    NOCTAVELLE_TRIGGER_VALUES (NOCTAVELLE_ROLL_TO_PROCESSOR)
    NOCTAVELLE_EDITOR_VALUES (NOCTAVELLE_ROLL_TO_VIEW_STATE)
    NOCTAVELLE_UI_VALUES (NOCTAVELLE_ROLL_TO_VIEW_STATE)
}
} // namespace

void copyPersistedValuesIntoRoll (const NoctavelleAudioProcessor& processor, RollModel& model)
{
    NOCTAVELLE_LOOP_VALUES (NOCTAVELLE_PROCESSOR_TO_ROLL)
    NOCTAVELLE_TRIGGER_VALUES (NOCTAVELLE_PROCESSOR_TO_ROLL)
    NOCTAVELLE_EDITOR_VALUES (NOCTAVELLE_VIEW_STATE_TO_ROLL)
    NOCTAVELLE_UI_VALUES (NOCTAVELLE_VIEW_STATE_TO_ROLL)
    model.design.savedDesigns = processor.viewState.savedDesigns;
}

void copyPersistedValuesIntoProcessor (const RollModel& model, NoctavelleAudioProcessor& processor)
{
    copyValuesBack (model, processor, false);
    processor.viewState.savedDesigns = model.design.savedDesigns;
}

void mirrorPersistedValuesIntoProcessor (const RollModel& model, NoctavelleAudioProcessor& processor)
{
    copyValuesBack (model, processor, true);
    // Comparing first spares reassigning the whole design list on each tick when it has not
    // changed.
    if (processor.viewState.savedDesigns != model.design.savedDesigns)
        processor.viewState.savedDesigns = model.design.savedDesigns;
}
