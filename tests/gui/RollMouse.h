#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Puts the roll in a window of its own and drives it through the window's
// peer as the windowing system would, with any button and with Shift, Ctrl
// and Alt held. Each gesture is its own click: presses never pair up into
// double clicks unless a test asks for one.
class RollMouse
{
public:
    explicit RollMouse (juce::Component& target);
    ~RollMouse();

    // Keys held from the next event on (keyboard flags of juce::ModifierKeys).
    void hold (int keyboardFlags);
    void press (float x, float y, int buttonFlag = juce::ModifierKeys::leftButtonModifier);
    void dragTo (float x, float y);
    void release (float x, float y);
    void drag (float fromX, float fromY, float toX, float toY,
               int buttonFlag = juce::ModifierKeys::leftButtonModifier);
    void click (float x, float y, int buttonFlag = juce::ModifierKeys::leftButtonModifier);
    // The pointer moves with no button down.
    void move (float x, float y);

private:
    void send (float x, float y, juce::ModifierKeys buttons);

    juce::Component& component;
    juce::ComponentPeer* peer = nullptr;
    juce::ModifierKeys heldButton;
    juce::int64 time = 0;
};
