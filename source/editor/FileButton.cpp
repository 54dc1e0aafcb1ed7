#include "editor/FileButton.h"

#include "editor/HeaderPainting.h"

FileButton::FileButton()
{
    setTooltip ("File menu");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void FileButton::paint (juce::Graphics& g)
{
    paintHeaderTextButton (g, *this, label, isMouseOver (false));
}

void FileButton::mouseDown (const juce::MouseEvent&)
{
    repaint();
    if (onClick)
        onClick();
}
