#include "editor/FollowButton.h"

#include "editor/HeaderPainting.h"

FollowButton::FollowButton()
{
    setTooltip (juce::CharPointer_UTF8 ("Follow playback"));
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void FollowButton::paint (juce::Graphics& g)
{
    paintSegmentHalf (g, *this, "FOLLOW", followMode != 0, true);
}

void FollowButton::mouseDown (const juce::MouseEvent&)
{
    repaint();
    if (onClick)
        onClick();
}
