/*
 * Ties the shared gamepad manager's polling and receiver to this object's lifetime.
 */
#include "editor/GamepadLink.h"

#include "pianoroll/PianoRollEditor.h"
#include "platform/GamepadManager.h"

GamepadLink::GamepadLink (PianoRollEditor& roll, bool inStandaloneProgram)
{
    // In a plug-in the manager is never touched, so reading stays false and the destructor does
    // nothing.
    if (! inStandaloneProgram)
        return;
    auto& manager = GamepadManager::getInstance();
    reading = manager.startPolling();
    // The receiver holds the roll by reference, so the roll must outlive this link.
    if (reading)
        manager.setReceiver (this, [&roll] (const GamepadState& state, const ButtonEdges& edges)
                             { roll.handleGamepadInput (state, edges); });
}

GamepadLink::~GamepadLink()
{
    if (! reading)
        return;
    auto& manager = GamepadManager::getInstance();
    manager.removeReceiver (this);
    manager.stopPolling();
}
