#pragma once

#include <gtest/gtest.h>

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

// A left click on a component of another window (a message box), through
// that window's peer, as the windowing system would send it.
inline void clickInItsWindow (juce::Component& c)
{
    auto* top = c.getTopLevelComponent();
    auto* peer = top->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto p = top->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
    static juce::int64 time = juce::Time::currentTimeMillis();
    const auto send = [&] (juce::ModifierKeys mods)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time += 100);
    };
    send ({});
    send (juce::ModifierKeys::leftButtonModifier);
    send ({});
    runMessageLoopFor (10);
}
