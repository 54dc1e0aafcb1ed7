#pragma once

#include <vector>

#include <juce_graphics/juce_graphics.h>

// What a control of the Chords panel does when pressed.
enum class ChordPanelAction
{
    family,           // value: the family
    chord,            // value: the chord index
    create,
    inversion,        // value: the inversion
    arp,
    bass,
    includeBass,
    rate,             // value: the rate index
    rhythm,           // value: the rhythm
    pattern,          // value: the pattern
    gate
};

struct ChordPanelTarget
{
    juce::Rectangle<float> bounds;
    ChordPanelAction action = ChordPanelAction::family;
    int value = 0;
    juce::String text;
    bool selected = false;
};

// The Chords panel and the Create Custom Chord dialog as last painted: the
// panel's rectangle (empty with another tool), every control the panel
// drew, and the dialog's rectangle (empty while it is closed or hidden).
struct ChordPanelControls
{
    juce::Rectangle<float> panelBounds;
    juce::Rectangle<float> createButtonBounds;
    std::vector<ChordPanelTarget> targets;
    // The rows drawn between the controls, for the painter.
    float familyLabelY = 0.0f, chordLabelY = 0.0f, inversionLabelY = 0.0f, separatorY = 0.0f;
    float rateRowY = -1.0f, gateRowY = -1.0f;
    juce::Rectangle<float> dialogBounds;

    // The first control containing the point, or null.
    const ChordPanelTarget* targetAt (juce::Point<float> p) const
    {
        for (const auto& t : targets)
            if (t.bounds.contains (p))
                return &t;
        return nullptr;
    }
};
