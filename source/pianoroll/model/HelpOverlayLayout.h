#pragma once

#include <algorithm>

#include <juce_graphics/juce_graphics.h>

// Where the help overlay and its shortcut editor lie in a roll of a size:
// the painter draws there and the press handler tests the same places.
struct HelpOverlayLayout
{
    static constexpr float commandRowHeight = 32.0f;
    static constexpr float keyRowHeight = 38.0f;
    static constexpr float modifierRowHeight = 48.0f;

    HelpOverlayLayout (int rollWidth, int rollHeight)
        : pw ((float) std::min (780, rollWidth - 40)),
          ph ((float) std::min (720, rollHeight - 40)),
          px (((float) rollWidth - pw) / 2.0f),
          py (((float) rollHeight - ph) / 2.0f)
    {
    }

    float pw, ph, px, py;

    juce::Rectangle<float> panel() const { return { px, py, pw, ph }; }
    float contentLeft() const { return px + 20.0f; }
    float contentWidth() const { return pw - 40.0f; }
    float listTop() const { return py + 106.0f; }

    // Command list: the eight category tabs and the rows' clip.
    float tabWidth() const { return (contentWidth() - 28.0f) / 8.0f; }
    juce::Rectangle<float> tab (int i) const { return { contentLeft() + (float) i * (tabWidth() + 4.0f), py + 78.0f, tabWidth(), 20.0f }; }
    float commandListHeight() const { return py + ph - listTop() - 70.0f; }

    // Shortcut editor: the footer line, the Keys/Modifiers tabs, the key list.
    float footerY() const { return py + ph - 50.0f; }
    juce::Rectangle<float> editorTab (int i) const { return { px + (pw - 326.0f) / 2.0f + 166.0f * (float) i, py + 56.0f, 160.0f, 40.0f }; }
    float keyListHeight() const { return footerY() - listTop() - 4.0f; }
    float keyRowY (int row, float scroll) const { return listTop() - scroll + keyRowHeight * (float) row; }
    juce::Rectangle<float> keyBox (float rowY) const { return { contentLeft() + 10.0f, rowY + 7.0f, 44.0f, 24.0f }; }
    juce::Rectangle<float> altKeyBox (float rowY) const { return { contentLeft() + 60.0f, rowY + 7.0f, 44.0f, 24.0f }; }
    float modifierRowY (int row) const { return py + 138.0f + modifierRowHeight * (float) row; }
    juce::Rectangle<float> modifierPill (int row) const { return { contentLeft() + 10.0f, modifierRowY (row) + 10.0f, 60.0f, 28.0f }; }
};
