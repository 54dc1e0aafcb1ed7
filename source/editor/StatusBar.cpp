/*
 * Shows a one-line status message that fades, keeping what was last asked for (the requested
 * fields) apart from what is drawn (prefix, message, image and alpha). show() swaps in new content
 * at once at full opacity. clear() only empties the request. stepFade(), called once per tick,
 * then moves alpha toward what was asked and empties the drawn text when alpha reaches zero.
 * paint() draws the icon or prefix, then the message, all scaled by alpha.
 */
#include "editor/StatusBar.h"

#include "settings/AppSettings.h"
#include "editor/ThemeManager.h"

// Compares the shared pixel-data pointers, so two separately made images with equal pixels count
// as different and force a repaint.
bool StatusBar::isSameImage (const juce::Image& a, const juce::Image& b)
{
    // Same shared pixel data, or both null.
    return a.getPixelData() == b.getPixelData();
}

void StatusBar::show (const juce::String& newPrefix, const juce::String& newMessage, const juce::Image& newImage)
{
    // The request is stored even when nothing visible changes. For example, clear() and then
    // show() of the same text in one tick leaves a half-faded alpha in place, and stepFade then
    // fades it back in by 0.1 per tick.
    requestedPrefix = newPrefix;
    requestedMessage = newMessage;
    requestedImage = newImage;

    if (message == newMessage && prefix == newPrefix && isSameImage (image, newImage))
        return;

    prefix = newPrefix;
    message = newMessage;
    image = newImage;
    // New content skips any fade-in and appears fully opaque.
    alpha = 1.0f;
    repaint();
}

void StatusBar::clear()
{
    // The drawn text stays until stepFade has faded it to zero.
    requestedMessage.clear();
    requestedPrefix.clear();
    requestedImage = juce::Image();
}

void StatusBar::stepFade()
{
    if (requestedMessage.isEmpty() && alpha > 0.0f)
    {
        alpha -= fadeOutStep;
        if (alpha <= 0.0f)
        {
            // From 1.0, falling by 0.06 per tick passes zero on the 17th tick. It is clamped there
            // and the text is emptied, so paint() draws nothing.
            alpha = 0.0f;
            prefix.clear();
            message.clear();
        }
        repaint();
    }
    else if (requestedMessage.isNotEmpty() && alpha < 1.0f)
    {
        // jmin stops the last step from overshooting. For example, from 0.95 the next step gives
        // 1.0, not 1.05.
        alpha = juce::jmin (1.0f, alpha + fadeInStep);
        repaint();
    }
}

int StatusBar::paintLeadIn (juce::Graphics& g, float scale) const
{
    const int width = getWidth(), height = getHeight();
    // An icon takes precedence over a prefix. At a uiScale of 150 the icon is 24 px square, and
    // the message starts at 34.
    if (image.isValid())
    {
        const float side = 16.0f * scale;
        g.setOpacity (alpha);
        g.drawImage (image, juce::Rectangle<float> (6.0f, ((float) height - side) / 2.0f, side, side),
                     juce::RectanglePlacement::stretchToFit);
        g.setOpacity (1.0f);
        return juce::jmin (width, (int) (side + 10.0f));
    }

    if (prefix.isNotEmpty())
    {
        // At scale 1 the prefix column is 26 px wide, and that is also where the message starts.
        const int column = juce::jmin (width, (int) (20.0f * scale + 6.0f));
        g.setFont (juce::Font (13.0f * scale));
        g.setColour (getThemeManager().getSecondaryTextColour().withAlpha (alpha));
        g.drawText (prefix, juce::Rectangle<int> (6, 0, column, height), juce::Justification::centred, false);
        return column;
    }
    // With neither an icon nor a prefix, the message starts 8 px in.
    return 8;
}

void StatusBar::paint (juce::Graphics& g)
{
    if (message.isEmpty() || alpha <= 0.0f)
        return;

    // uiScale is a percentage, so 100 gives a scale of 1.0.
    const float scale = (float) getAppSettings().uiScale / 100.0f;
    const int x = paintLeadIn (g, scale);

    const bool light = isLightTheme (getThemeManager().getCurrentTheme());
    g.setFont (juce::Font (11.0f * scale));
    g.setColour (juce::Colour (light ? 0xFF111111 : 0xFFF1F5F9).withAlpha (juce::jlimit (0.0f, 1.0f, alpha)));
    // A hint a little too long for the room left is narrowed to fit rather
    // than cut.
    g.drawFittedText (message, juce::Rectangle<int> (x, 0, juce::jmax (0, getWidth() - x), getHeight()),
                      juce::Justification::centredLeft, 1, 0.8f);
}
