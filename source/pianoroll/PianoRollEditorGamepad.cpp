/*
 * Hands the gamepad's state and button edges to GamepadInput, together with a new edit context for
 * the roll.
 */
#include "pianoroll/PianoRollEditor.h"

#include "pianoroll/input/GamepadInput.h"

void PianoRollEditor::handleGamepadInput (const GamepadState& state, const ButtonEdges& edges)
{
    auto context = makeEditContext();
    GamepadInput::handle (*this, context, state, edges);
}
