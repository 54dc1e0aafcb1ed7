#include "editor/HeaderButton.h"

HeaderButton::HeaderButton (const juce::String& tooltip, ActsOn when)
    : actsOn (when)
{
    setTooltip (tooltip);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    if (actsOn == ActsOn::release)
    {
        setWantsKeyboardFocus (false);
        setMouseClickGrabsKeyboardFocus (false);
    }
}

void HeaderButton::mouseDown (const juce::MouseEvent&)
{
    if (actsOn != ActsOn::press)
        return;

    repaint();
    if (onClick)
        onClick();
}

void HeaderButton::mouseUp (const juce::MouseEvent& e)
{
    if (actsOn == ActsOn::press)
        repaint();
    else if (getLocalBounds().contains (e.getPosition()) && onClick)
        onClick();
}
