#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one-line status strip at the bottom of the editor: an optional icon or
// short prefix, then a message. The owner's timer calls show() or clear()
// once per tick and then stepFade(): a new message appears at full opacity at
// once, a cleared one fades out over 17 ticks and is then emptied.
class StatusBar : public juce::Component
{
public:
    StatusBar() = default;

    static constexpr float fadeInStep = 0.1f;
    static constexpr float fadeOutStep = 0.06f;

    juce::String prefix;
    juce::String message;
    juce::Image image;
    float alpha = 0.0f;
    juce::String requestedMessage;
    juce::String requestedPrefix;
    juce::Image requestedImage;

    // Asks for a message. Showing what is already shown changes nothing (no
    // repaint, the fade goes on), so calling it every tick is cheap.
    void show (const juce::String& newPrefix, const juce::String& newMessage, const juce::Image& newImage);

    // Lets the shown message fade out.
    void clear();

    // One timer tick of fading towards what was last asked for.
    void stepFade();
    bool isFading() const noexcept
    {
        return requestedMessage.isEmpty() ? alpha > 0.0f : alpha < 1.0f;
    }

    void paint (juce::Graphics& g) override;

private:
    static bool isSameImage (const juce::Image& a, const juce::Image& b);
    // Draws the icon or prefix and returns where the message starts.
    int paintLeadIn (juce::Graphics& g, float scale) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusBar)
};
