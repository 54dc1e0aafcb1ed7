#include "editor/RevealButton.h"

#include "editor/HeaderPainting.h"

RevealButton::RevealButton()
{
    setTooltip (juce::CharPointer_UTF8 ("Reveal mode — highlights active notes during playback"));
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void RevealButton::paint (juce::Graphics& g)
{
    paintSegmentHalf (g, *this, "REVEAL", revealOn, false);
}

void RevealButton::mouseDown (const juce::MouseEvent&)
{
    repaint();
    if (onClick)
        onClick();
}
