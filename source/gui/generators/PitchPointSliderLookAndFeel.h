#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The generator dialogs' horizontal sliders: a thin track, a white filled
// part and a round green thumb with a crescent highlight. Everything else is
// the framework's own look.
class PitchPointSliderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
};
