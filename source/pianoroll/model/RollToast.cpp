/*
 * Shows the notice at full opacity and no drift, then fades it one step at a time.
 */
#include "pianoroll/model/RollToast.h"

void RollToast::show (const juce::String& newTitle, const juce::String& newSubtitle)
{
    title = newTitle;
    subtitle = newSubtitle;
    active = true;
    alpha = 1.0f;
    yOffset = 0.0f;
}

bool RollToast::step()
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
    // This is still true on the step that ends the fade, so the caller repaints once more at alpha
    // 0.
    return true;
}
