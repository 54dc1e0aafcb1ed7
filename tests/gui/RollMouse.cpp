#include "gui/RollMouse.h"

RollMouse::RollMouse (juce::Component& target) : component (target), time (juce::Time::currentTimeMillis())
{
    // The display's real pointer stays off the window: were the window to
    // appear under it, the windowing system's enter and move events would
    // land among the test's own, at a place the test never chose.
    juce::Desktop::setMousePosition ({ 0, 0 });
    component.setTopLeftPosition (200, 200);
    component.addToDesktop (0);
    component.setVisible (true);
    peer = component.getPeer();
    jassert (peer != nullptr);
}

RollMouse::~RollMouse()
{
    hold (0);
    send (-100.0f, -100.0f, {});
    component.removeFromDesktop();
}

void RollMouse::hold (int keyboardFlags)
{
    // The framework reads Shift, Ctrl and Alt from here, not from the event.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (keyboardFlags);
}

void RollMouse::send (float x, float y, juce::ModifierKeys buttons)
{
    time += 10;
    const auto mods = juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags (buttons.getRawFlags());
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { x, y }, mods,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
}

void RollMouse::press (float x, float y, int buttonFlag)
{
    time += 2000; // a new click, never the second of a double click
    send (x, y, {});
    heldButton = juce::ModifierKeys (buttonFlag);
    send (x, y, heldButton);
}

void RollMouse::dragTo (float x, float y)
{
    send (x, y, heldButton);
}

void RollMouse::release (float x, float y)
{
    send (x, y, heldButton);
    heldButton = {};
    send (x, y, {});
}

void RollMouse::drag (float fromX, float fromY, float toX, float toY, int buttonFlag)
{
    press (fromX, fromY, buttonFlag);
    for (int step = 1; step <= 4; ++step)
        dragTo (fromX + (toX - fromX) * (float) step / 4.0f, fromY + (toY - fromY) * (float) step / 4.0f);
    release (toX, toY);
}

void RollMouse::click (float x, float y, int buttonFlag)
{
    press (x, y, buttonFlag);
    release (x, y);
}

void RollMouse::move (float x, float y)
{
    send (x, y, {});
}
