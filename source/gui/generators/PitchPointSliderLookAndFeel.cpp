/*
 * Draws a horizontal slider as a thin translucent track, with a brighter fill from the left edge
 * to the thumb's centre. The thumb is layered: a dark shadow disc shifted down and right, then a
 * green body with a darker rim, then a small white highlight. The thumb switches to a lighter
 * green while a mouse button is held on the slider.
 */
#include "gui/generators/PitchPointSliderLookAndFeel.h"

#include <algorithm>

void PitchPointSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                    float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const float cy = (float) y + (float) height / 2.0f;
    const float p = sliderPos;
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x33));
    g.fillRoundedRectangle ((float) x, cy - 1.0f, (float) width, 2.0f, 1.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xb2));
    // The fill runs from x to the thumb position; std::max keeps its width from going negative
    // when sliderPos lies left of x.
    g.fillRoundedRectangle ((float) x, cy - 1.0f, std::max (0.0f, p - (float) x), 2.0f, 1.0f);

    const auto thumb = juce::Colour (slider.isMouseButtonDown() ? 0xff61d58c : 0xff22c55e);
    // The rim colour is the thumb colour with each of red, green and blue cut to two thirds by
    // integer division; alpha is kept.
    const auto darker = juce::Colour::fromRGBA ((juce::uint8) (thumb.getRed() * 2 / 3), (juce::uint8) (thumb.getGreen() * 2 / 3),
                                                (juce::uint8) (thumb.getBlue() * 2 / 3), thumb.getAlpha());
    g.setColour (juce::Colour (0x59000000));
    // Shadow disc: same 14 px size as the body at p − 7, cy − 7, but offset 1 px right and 1.5 px
    // down.
    g.fillEllipse (p - 6.0f, cy - 5.5f, 14.0f, 14.0f);
    const juce::Rectangle<float> body (p - 7.0f, cy - 7.0f, 14.0f, 14.0f);
    g.setColour (thumb);
    g.fillEllipse (body);
    g.setColour (darker);
    g.drawEllipse (body, 1.2f);
    // The highlight, then the thumb colour over most of it, leaves a crescent.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x73));
    g.fillEllipse (p - 5.39f, cy - 5.39f, 7.7f, 7.7f);
    g.setColour (thumb);
    g.fillEllipse (p - 5.39f + 1.925f, cy - 5.39f + 1.925f, 7.7f, 7.7f);
    g.setColour (darker.withAlpha ((juce::uint8) 0xb2));
    g.drawEllipse (body, 1.0f);
}
