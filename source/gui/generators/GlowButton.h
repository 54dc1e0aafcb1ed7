#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// The generator dialogs' coloured push button. It clicks on release, and only
// when the release lies inside it, so a press dragged off is a way out.
class GlowButton : public juce::Component
{
public:
    explicit GlowButton (juce::String caption = {}) : text (std::move (caption)) {}

    std::function<void()> onClick;
    juce::Colour colour { 0xff22c55e };
    int icon = 0; // 0 none, 1 check mark, 2 cross

    void setText (const juce::String& caption);
    const juce::String& getText() const noexcept { return text; }

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    void mouseDown (const juce::MouseEvent&) override { repaint(); }
    void mouseUp (const juce::MouseEvent&) override;

private:
    void paintIcon (juce::Graphics&, juce::Rectangle<float> face, float captionWidth) const;

    juce::String text;
};
