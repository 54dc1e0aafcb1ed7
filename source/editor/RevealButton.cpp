/*
 * Builds the reveal toggle, which acts on the press, and paints it through the shared segment-half
 * painter with its REVEAL label, lit while revealOn is set.
 */
#include "editor/RevealButton.h"

#include "editor/HeaderPainting.h"

RevealButton::RevealButton()
    : HeaderButton (juce::CharPointer_UTF8 ("Reveal mode — highlights active notes during playback"), ActsOn::press)
{
}

void RevealButton::paint (juce::Graphics& g)
{
    paintSegmentHalf (g, *this, "REVEAL", revealOn, false);
}
