/*
 * Builds the FILE button, which acts on the press and paints the shared header text-button face.
 */
#include "editor/FileButton.h"

#include "editor/HeaderPainting.h"

FileButton::FileButton()
    : HeaderButton ("File menu", ActsOn::press)
{
}

void FileButton::paint (juce::Graphics& g)
{
    paintHeaderTextButton (g, *this, label, isMouseOver (false));
}
