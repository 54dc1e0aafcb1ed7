#include "gui/DesktopMouse.h"

DesktopMouse::DesktopMouse (juce::Component& target)
    : component (target), time (juce::Time::currentTimeMillis())
{
    // The display's real pointer stays off the window: were the window to
    // appear under it, the windowing system's enter and move events would
    // land among the test's own, at a place the test never chose.
    juce::Desktop::setMousePosition ({ 0, 0 });
    // Away from the screen's corner, where the pointer of the display may rest.
    component.setTopLeftPosition (200, 200);
    component.addToDesktop (0);
    component.setVisible (true);
    peer = component.getPeer();
    jassert (peer != nullptr);
}

DesktopMouse::~DesktopMouse()
{
    // A window deleted first (as hosts delete editors: still on the desktop)
    // has taken its peer with it.
    if (alive == nullptr)
        return;
    send (-100.0f, -100.0f, {});
    component.removeFromDesktop();
}

void DesktopMouse::send (float x, float y, juce::ModifierKeys mods)
{
    time += 10;
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { x, y }, mods,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
}

void DesktopMouse::move (float x, float y)
{
    send (x, y, heldButton);
}

void DesktopMouse::press (float x, float y, bool rightButton)
{
    send (x, y, {});
    heldButton = juce::ModifierKeys (rightButton ? juce::ModifierKeys::rightButtonModifier
                                                 : juce::ModifierKeys::leftButtonModifier);
    send (x, y, heldButton);
}

void DesktopMouse::release (float x, float y)
{
    send (x, y, heldButton);
    heldButton = {};
    send (x, y, {});
}

void DesktopMouse::click (float x, float y, bool rightButton)
{
    press (x, y, rightButton);
    release (x, y);
}

void DesktopMouse::wheel (float x, float y, float deltaY)
{
    time += 10;
    juce::MouseWheelDetails details {};
    details.deltaY = deltaY;
    peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, { x, y }, time, details);
}

void DesktopMouse::pause()
{
    time += 2000;
}
