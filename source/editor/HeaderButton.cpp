#include "editor/HeaderButton.h"

HeaderButton::HeaderButton (const juce::String& tooltip, ActsOn when)
    : actsOn (when)
{
    setTooltip (tooltip);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // No header button handles a key, and a click that moved the focus here
    // (or on to the editor above) would leave the roll's tool and edit keys
    // dead until the next click in the roll.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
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
