#pragma once

#include <juce_core/juce_core.h>

// A fading two-line notice; a new one replaces the shown one.
struct RollToast
{
    bool active = false;
    float alpha = 0.0f;
    float yOffset = 0.0f;
    juce::String title, subtitle;

    void show (const juce::String& newTitle, const juce::String& newSubtitle)
    {
        title = newTitle;
        subtitle = newSubtitle;
        active = true;
        alpha = 1.0f;
        yOffset = 0.0f;
    }

    // One editor tick of the fade: false once it is gone.
    bool step()
    {
        if (! active)
            return false;
        yOffset += 0.4f;
        alpha -= 0.0055f;
        if (alpha <= 0.0f)
        {
            alpha = 0.0f;
            active = false;
        }
        return true;
    }
};
