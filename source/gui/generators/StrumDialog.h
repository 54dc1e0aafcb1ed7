#pragma once

#include <array>
#include <functional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/PitchPoint.h"
#include "gui/generators/DialogFrame.h"
#include "gui/generators/GlowButton.h"
#include "gui/generators/PitchPointSliderLookAndFeel.h"
#include "gui/generators/WaveformCanvas.h"
#include "gui/generators/WaveformIconButton.h"

// "Strum Generator": how far and in which order the selected notes' starts
// spread, and along which curve. It computes nothing: after each change it
// calls onPreview, and the opener strums the notes from these settings.
class StrumDialog : public juce::Component
{
public:
    static constexpr int shapeCount = 3;
    static constexpr std::array<double, 6> quickAmounts { 0.03125, 0.0625, 0.125, 0.25, 0.5, 1.0 };

    StrumDialog();
    ~StrumDialog() override;

    std::function<void()> onPreview, onApply, onCancel;

    int direction = 0;        // 0 Up, 1 Down, 2 Random
    int endMode = 0;          // 0 "Maintain" (ends stay), 1 "Extend" (lengths stay)
    double amount = 0.125;    // beats, the largest delay
    bool amountFromSlider = false;
    int seed = 42;
    double tempo = 120.0;

    void updateAmountLabel();
    void selectShape (int index);
    std::vector<PitchPoint> getCurve() const { return strumCurve.getPoints(); }

    WaveformCanvas strumCurve;
    std::array<WaveformIconButton, shapeCount> shapeButtons;
    juce::Slider amountSlider;
    juce::Label amountReadout;
    GlowButton applyButton { "Apply" }, cancelButton { "Cancel" };

    // The painted controls, as the last layout placed them.
    juce::Rectangle<float> upPill, downPill, randomPill, maintainPill, extendPill;
    QuickValueRow quickAmountRow;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    bool clickPaintedControl (juce::Point<int> mouse);
    void preview();

    juce::ComponentDragger dragger;
    bool dragging = false;
    PitchPointSliderLookAndFeel sliderLook;
};
