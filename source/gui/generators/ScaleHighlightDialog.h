#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// The small panel of the roll's scale settings: highlighting on or off, the
// root, one of twelve scales, the predictor and the lock to the scale. It
// edits its own copy and reports every change at once through onChange, so
// the roll redraws while the user picks; Done only closes.
class ScaleHighlightDialog : public juce::Component
{
public:
    ScaleHighlightDialog();

    std::function<void()> onDone;
    std::function<void()> onChange;

    bool enabled = false;
    int root = 0;          // 0..11, C to B
    int scale = 0;         // 0..11, the scale table's order
    bool predictor = false;
    bool lockToScale = false;

    juce::Rectangle<float> doneBounds;   // written by every paint

    // The controls as laid out for the dialog's size now.
    juce::Rectangle<float> rootButton (int index) const noexcept;
    juce::Rectangle<float> scaleButton (int index) const noexcept;
    // The "On" pill of the toggle rows: 0 "Scale:", 1 "Predictor:", 2 "Lock to Scale:".
    static juce::Rectangle<float> onPill (int row) noexcept;
    static juce::Rectangle<float> offPill (int row) noexcept;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    float contentWidth() const noexcept { return (float) getWidth() - 40.0f; }
    void paintChoices (juce::Graphics&, juce::Colour accent) const;
    static void paintToggleRow (juce::Graphics&, int row, const juce::String& label, juce::Colour colour, bool value);
    bool pillsHit (int row, juce::Point<int> at) const noexcept;
    void changed();
};
