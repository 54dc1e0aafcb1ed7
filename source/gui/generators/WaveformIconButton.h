#pragma once

#include <functional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

// A small square button showing a miniature curve (x 0..1, y -1..1) or one
// of the glyphs 'U' (import), 'E' (export), 'V' and 'H' (flips). Clicks on a
// release inside it.
class WaveformIconButton : public juce::Component
{
public:
    explicit WaveformIconButton (char glyphToShow = 0) : glyph (glyphToShow) {}

    std::function<void()> onClick;
    bool selected = false;
    char glyph = 0;

    void setPoints (std::vector<juce::Point<float>> newPoints);

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    void mouseUp (const juce::MouseEvent&) override;

private:
    std::vector<juce::Point<float>> points;
};
