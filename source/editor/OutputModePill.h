#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// The header's small pill naming the MIDI output mode, "MPE" or
// "PITCH WHEEL"; a press asks the owner to open the MIDI routing dialog.
class OutputModePill : public juce::Component
{
public:
    OutputModePill() = default;

    bool isPitchWheel = false;
    std::function<void()> onClick;

    juce::String getText() const { return isPitchWheel ? "PITCH WHEEL" : "MPE"; }

    // The width the header gives the pill: its text's width plus 7 px a side.
    int getPreferredWidth() const;

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    void mouseDown (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputModePill)
};
