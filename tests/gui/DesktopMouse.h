#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Puts a component in a window of its own and drives it with mouse events
// through the window's peer, as the windowing system would: the framework's
// own dispatch decides which handler runs, counts double clicks and tracks
// which component the mouse is over.
class DesktopMouse
{
public:
    explicit DesktopMouse (juce::Component& target);
    ~DesktopMouse();

    void move (float x, float y);
    void press (float x, float y, bool rightButton = false);
    void release (float x, float y);
    void click (float x, float y, bool rightButton = false);
    void wheel (float x, float y, float deltaY);

    // Lets the next press start a new click rather than a double click.
    void pause();

private:
    void send (float x, float y, juce::ModifierKeys mods);

    juce::Component& component;
    juce::Component::SafePointer<juce::Component> alive { &component };
    juce::ComponentPeer* peer = nullptr;
    juce::ModifierKeys heldButton;
    juce::int64 time = 0;
};
