#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// Undo or redo in the header, drawn as a curved arrow. Acts on a release
// inside while the action is available, so a press can still be dragged off.
class UndoRedoButton : public juce::Component,
                       public juce::SettableTooltipClient
{
public:
    UndoRedoButton();

    bool isRedo = false;
    bool available = true;
    std::function<void()> onClick;

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    void mouseDown (const juce::MouseEvent&) override { repaint(); }
    void mouseUp (const juce::MouseEvent& e) override;

private:
    juce::Path makeArrow (float w, float h) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoRedoButton)
};
