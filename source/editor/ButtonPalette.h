#pragma once

#include <juce_graphics/juce_graphics.h>

// The seven colours of a bevelled button: the face's vertical gradient, the
// lip drawn under it, the border without and with the mouse over it, and the
// text without and with the mouse over it.
struct ButtonPalette
{
    juce::Colour fillTop;
    juce::Colour fillBottom;
    juce::Colour lip;
    juce::Colour outline;
    juce::Colour outlineHighlighted;
    juce::Colour text;
    juce::Colour textHighlighted;
};

ButtonPalette makeGreenButtonGradient();
ButtonPalette makeRedButtonGradient();

// The green "OK" of a card or a dialog with one answer: a face over a lip
// three pixels deep, both inside `bounds`, which is what answers the mouse.
void paintGreenOkButton (juce::Graphics&, juce::Rectangle<float> bounds);
