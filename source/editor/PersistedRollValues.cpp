#include "editor/PersistedRollValues.h"

#include "engine/PersistedViewValues.h"
#include "pianoroll/model/RollModel.h"
#include "plugin/NoctavelleAudioProcessor.h"

namespace
{
// The list's last column.
enum PersistedMirror
{
    everyTick,
    onClose
};

constexpr bool handsBack (PersistedMirror mirror, bool tickOnly) noexcept
{
    return ! tickOnly || mirror == everyTick;
}

// Loop and trigger values live where their list says, the others in the
// processor's view state under the attribute's name.
#define NOCTAVELLE_PROCESSOR_TO_ROLL(name, type, initial, limits, member, roll, mirror) \
    model.roll = static_cast<type> (loadPersisted (processor.member));
#define NOCTAVELLE_VIEW_STATE_TO_ROLL(name, type, initial, limits, roll, mirror) \
    model.roll = processor.viewState.name;
#define NOCTAVELLE_ROLL_TO_PROCESSOR(name, type, initial, limits, member, roll, mirror) \
    if (handsBack (mirror, tickOnly)) \
        storePersisted (processor.member, static_cast<type> (model.roll));
#define NOCTAVELLE_ROLL_TO_VIEW_STATE(name, type, initial, limits, roll, mirror) \
    if (handsBack (mirror, tickOnly)) \
        processor.viewState.name = model.roll;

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
    if (processor.viewState.savedDesigns != model.design.savedDesigns)
        processor.viewState.savedDesigns = model.design.savedDesigns;
}
