/*
 * Paints the left segment half, drawn active for any nonzero follow mode; the button acts on the
 * press.
 */
#include "editor/FollowButton.h"

#include "editor/HeaderPainting.h"

FollowButton::FollowButton()
    : HeaderButton (juce::CharPointer_UTF8 ("Follow playback"), ActsOn::press)
{
}

void FollowButton::paint (juce::Graphics& g)
{
    paintSegmentHalf (g, *this, "FOLLOW", followMode != 0, true);
}
