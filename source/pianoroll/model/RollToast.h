#pragma once

#include <juce_core/juce_core.h>

// A two-line notice that drifts down and fades out. The editor's timer steps
// it; the roll's paint draws it from these values.
struct RollToast
{
    static constexpr float driftPerStep = 0.4f;
    static constexpr float fadePerStep = 0.0055f;

    bool active = false;
    float alpha = 0.0f;
    float yOffset = 0.0f;
    juce::String title;
    juce::String subtitle;

    // A toast shown over another replaces it and starts over.
    void show (const juce::String& newTitle, const juce::String& newSubtitle)
    {
        title = newTitle;
        subtitle = newSubtitle;
        active = true;
        alpha = 1.0f;
        yOffset = 0.0f;
    }

    // One editor tick; false when there was nothing to step.
    bool step()
    {
        if (! active)
            return false;
        yOffset += driftPerStep;
        alpha -= fadePerStep;
        if (alpha <= 0.0f)
        {
            alpha = 0.0f;
            active = false;
        }
        return true;
    }
};
