#pragma once

#include <juce_core/juce_core.h>

// A two-line notice that shows at full opacity and drifts up as it fades.
// A new one replaces the one shown and starts over; nothing is queued.
struct RollToast
{
    static constexpr float fadePerStep = 0.0055f;
    static constexpr float driftPerStep = 0.4f;

    bool active = false;
    float alpha = 0.0f;
    float yOffset = 0.0f;
    juce::String title, subtitle;

    void show (const juce::String& newTitle, const juce::String& newSubtitle);
    // One editor tick of the fade; false when no toast was shown (nothing to
    // repaint).
    bool step();
};
