#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/generators/GlowButton.h"
#include "gui/generators/PitchPointSliderLookAndFeel.h"

// The small dialog over the roll that cuts dense curves down: a "Points"
// slider (2 up to the densest curve's count, at most 64) whose every change
// asks for a new preview, Apply and Cancel. It holds no curves; its owner
// previews, keeps or restores them through the callbacks.
class SimplifyDialog : public juce::Component
{
public:
    SimplifyDialog();
    ~SimplifyDialog() override = default;

    std::function<void (int)> onPointsChanged;
    std::function<void()> onApply;
    std::function<void()> onCancel;

    void setMaxPoints (int n);
    void setSummary (int notes, int points);

    juce::Slider& getSlider() noexcept { return slider; }
    juce::String getSummary() const { return summaryLabel.getText(); }
    GlowButton& getApplyButton() noexcept { return applyButton; }
    GlowButton& getCancelButton() noexcept { return cancelButton; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Label titleLabel, pointsLabel, summaryLabel;
    // Declared before the slider, so that it outlives it.
    PitchPointSliderLookAndFeel sliderLook;
    juce::Slider slider;
    GlowButton applyButton { "Apply" }, cancelButton { "Cancel" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimplifyDialog)
};
