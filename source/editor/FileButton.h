#pragma once

#include "editor/HeaderButton.h"

// The header's FILE button: acts on the press, so the menu opens at once.
class FileButton : public HeaderButton
{
public:
    FileButton();

    juce::String label { "FILE" };

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileButton)
};
