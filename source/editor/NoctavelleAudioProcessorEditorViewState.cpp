// The roll's persisted view values, copied between the processor (which keeps
// them between editors and in its saved state) and the roll.
//
// Every value travels on every path (opening, a state read while open,
// closing), the saved designs included, so that a save with the editor open
// and a state loaded while it is open never leave one side stale.

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "editor/PersistedRollValues.h"
#include "plugin/NoctavelleAudioProcessor.h"

// The state-load path: the roll shows the loaded view and notes at once.
void NoctavelleAudioProcessorEditor::copyViewStateIntoRoll()
{
    copyPersistedValuesIntoRoll (processor, pianoRoll.model);
    pianoRoll.refreshFromStore();
    pianoRoll.repaint();
}

void NoctavelleAudioProcessorEditor::writeViewStateBack()
{
    copyPersistedValuesIntoProcessor (pianoRoll.model, processor);
}
