#pragma once

#include <algorithm>

#include <juce_graphics/juce_graphics.h>

// The quick-start card sits on the roll's "?" button, right edges aligned,
// 6 px above it, tall enough for its rows in two columns.
inline juce::Rectangle<float> quickStartCardBounds (juce::Rectangle<float> helpButton, int rollWidth, int rowCount)
{
    const auto width = (float) std::min (rollWidth - 40, 500);
    const auto height = (float) (((rowCount + 1) / 2) * 26 + 118);
    return { helpButton.getRight() - width, helpButton.getY() - height - 6.0f, width, height };
}

// The card's controls, from its rectangle.
inline juce::Rectangle<float> quickStartCloseBox (juce::Rectangle<float> card)
{
    return { card.getRight() - 38.0f, card.getY() + 8.0f, 24.0f, 20.0f };
}

inline juce::Rectangle<float> quickStartTab (juce::Rectangle<float> card, int tab)
{
    return { card.getX() + (card.getWidth() - 388.0f) / 2.0f + 56.0f * (float) tab, card.getY() + 36.0f, 52.0f, 20.0f };
}

inline juce::Rectangle<float> quickStartStartupStrip (juce::Rectangle<float> card)
{
    return { card.getX() + 22.0f, card.getBottom() - 23.5f, 120.0f, 15.0f };
}
