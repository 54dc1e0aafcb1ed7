#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/WaitFor.h"

// The modal window on top (a message box, a chooser), if any.
inline juce::Component* topModal()
{
    return juce::ModalComponentManager::getInstance()->getModalComponent (0);
}

// Dismisses every modal window, each time waiting until it has gone.
inline void closeModals (int timeoutMs = 4000)
{
    while (auto* modal = topModal())
    {
        modal->exitModalState (0);
        waitFor ([modal] { return topModal() != modal; }, timeoutMs);
    }
}
