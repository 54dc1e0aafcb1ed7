#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// The header's FILE button: acts on the press, so the menu opens at once.
class FileButton : public juce::Component,
                   public juce::SettableTooltipClient
{
public:
    FileButton();

    juce::String label { "FILE" };
    std::function<void()> onClick;

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override { repaint(); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileButton)
};
