/*
 * Paints the onboarding panel and hit-tests clicks on it, keeping no state of its own. The panel
 * is centred in the editor, and the "Got it" button is anchored to its bottom-right corner.
 * hitTest rebuilds that same geometry, without the slide offset, so clicks match the panel once it
 * has settled. paint eases the raw fade value into e, and every helper scales its alphas by e.
 * Column carries a running y so that headings, rows and bullets stack down the panel.
 * rememberChoice writes the setting only for a ticked box.
 */
#include "editor/SynthOnboardingOverlay.h"

#include "settings/AppSettings.h"
#include "editor/Fonts.h"
#include "editor/ThemeManager.h"

namespace
{
// The inset of both the text column and the button from the panel's edges.
constexpr float margin = 36.0f;
constexpr float buttonWidth = 110.0f;
constexpr float buttonHeight = 34.0f;

// The panel is centred. An editor narrower than the panel gives a negative origin; for example, a
// width of 500 puts the panel at x = -20.
juce::Point<float> panelOrigin (int editorWidth, int editorHeight)
{
    return { (float) (editorWidth - SynthOnboardingOverlay::panelWidth) * 0.5f,
             (float) (editorHeight - SynthOnboardingOverlay::panelHeight) * 0.5f };
}

// For a panel at (0, 0), the button spans x 394 to 504 and y 420 to 454.
juce::Rectangle<float> buttonIn (juce::Rectangle<float> panel)
{
    return { panel.getRight() - margin - buttonWidth, panel.getBottom() - margin - buttonHeight,
             buttonWidth, buttonHeight };
}

// Half-open: a point on the right or bottom edge counts as outside.
bool inside (float x, float y, float left, float top, float w, float h)
{
    return x >= left && y >= top && x < left + w && y < top + h;
}
} // namespace

// The text column running down the panel.
struct SynthOnboardingOverlay::Column
{
    juce::Graphics& g;
    float x;
    float y;
    juce::Colour accent;

    void heading (const juce::String& text, juce::Colour colour)
    {
        // The 24 px line box plus a 4 px gap gives the 28 px advance.
        g.setFont (makeBoldFont (17.0f));
        g.setColour (colour);
        g.drawText (text, juce::Rectangle<float> (x, y, 468.0f, 24.0f), juce::Justification::centredLeft, true);
        y += 28.0f;
    }

    void row (const juce::String& text, float fontHeight, float alpha)
    {
        g.setFont (makeRegularFont (fontHeight));
        g.setColour (juce::Colours::white.withAlpha (alpha));
        g.drawText (text, juce::Rectangle<float> (x, y, 468.0f, 20.0f), juce::Justification::centredLeft, true);
        y += 22.0f;
    }

    void bullet (const juce::String& text, float alpha, float e)
    {
        // The dot takes the full eased alpha, while the bullet's text uses the dimmer alpha passed
        // in.
        g.setColour (accent.withAlpha (e));
        g.fillEllipse (x + 4.0f, y + 7.0f, 6.0f, 6.0f);
        g.setFont (makeRegularFont (13.0f));
        g.setColour (juce::Colours::white.withAlpha (alpha));
        g.drawText (text, juce::Rectangle<float> (x + 18.0f, y, 450.0f, 20.0f), juce::Justification::centredLeft, true);
        y += 24.0f;
    }
};

SynthOnboardingOverlay::Hit SynthOnboardingOverlay::hitTest (float x, float y, int editorWidth, int editorHeight)
{
    const auto origin = panelOrigin (editorWidth, editorHeight);
    const juce::Rectangle<float> panel (origin.x, origin.y, (float) panelWidth, (float) panelHeight);
    const auto button = buttonIn (panel);

    // The order of these tests matters: the button and the box row both lie inside the panel, so
    // they must be tested before the plain panel test.
    if (inside (x, y, button.getX(), button.getY(), buttonWidth, buttonHeight))
        return Hit::gotItButton;
    // This strip shares the checkbox's top and is wide enough to take in the box and its label.
    if (inside (x, y, panel.getX() + margin, button.getY() + 8.0f, 220.0f, 18.0f))
        return Hit::dontShowRow;
    if (panel.contains (x, y))
        return Hit::panel;
    return Hit::outside;
}

void SynthOnboardingOverlay::rememberChoice (bool dontShowAgain)
{
    // Closing with the box unticked leaves the setting alone and saves nothing.
    if (! dontShowAgain)
        return;
    auto& settings = getAppSettings();
    settings.showSynthQuickStart = false;
    settings.save();
}

void SynthOnboardingOverlay::paint (juce::Graphics& g, int editorWidth, int editorHeight, float fade, bool dontShowTicked)
{
    // A cubic ease-out. A fade of 0.3 gives e = 1 - 0.7³ = 0.657, 0.5 gives 0.875, and 1 gives 1.
    const float e = 1.0f - std::pow (1.0f - juce::jlimit (0.0f, 1.0f, fade), 3.0f);

    // The veil darkens to at most 82% black.
    g.setColour (juce::Colours::black.withAlpha (e * 0.82f));
    g.fillRect (0, 0, editorWidth, editorHeight);

    // The panel slides up 18 px into place while it fades in.
    auto origin = panelOrigin (editorWidth, editorHeight);
    // At e = 0.657 the panel still sits about 6.2 px below its final place.
    origin.y += (1.0f - e) * 18.0f;
    const juce::Rectangle<float> panel (origin.x, origin.y, (float) panelWidth, (float) panelHeight);

    g.setOpacity (e);
    paintPanel (g, panel, e);
    // The first line of text starts 30 px below the panel's top edge.
    Column column { g, panel.getX() + margin, panel.getY() + 30.0f, getThemeManager().getAccentColour() };
    paintTexts (g, column, e);
    paintButtonAndBox (g, panel, e, dontShowTicked);
    // Opacity is reset so that the caller's later painting is drawn at full strength.
    g.setOpacity (1.0f);
}

void SynthOnboardingOverlay::paintPanel (juce::Graphics& g, juce::Rectangle<float> panel, float e)
{
    g.setColour (juce::Colour (0xFF080E1B));
    g.fillRoundedRectangle (panel, 12.0f);
    g.setColour (juce::Colour (0xFF1E293B).withAlpha (0.8f * e));
    g.drawRoundedRectangle (panel, 12.0f, 1.5f);
    g.setColour (juce::Colour (0x18FFFFFF));
    // The highlight spans 516 px, which is the 540 px panel less 12 px at each end. Its y is
    // truncated to a whole pixel.
    g.fillRect (juce::Rectangle<float> (panel.getX() + 12.0f, (float) (int) (panel.getY() + 1.0f), 516.0f, 1.0f));
}

void SynthOnboardingOverlay::paintTexts (juce::Graphics& g, Column& c, float e)
{
    // This recovers the panel's left edge from the column's x. It holds only while c.x is
    // unchanged.
    const float panelX = c.x - margin;

    g.setFont (makeBoldFont (24.0f));
    g.setColour (juce::Colours::white.withAlpha (e));
    g.drawText ("Synth Section", juce::Rectangle<float> (c.x, c.y, 468.0f, 30.0f), juce::Justification::centred, false);
    c.y += 38.0f;
    g.setColour (c.accent.withAlpha (0.5f * e));
    // The 60 px rule starts 240 px in, so its centre falls at 270, the middle of the 540 px panel.
    g.fillRect (juce::Rectangle<float> (panelX + 240.0f, c.y, 60.0f, 2.0f));
    c.y += 18.0f;

    // CharPointer_UTF8 makes the literal's leading symbol be read as UTF-8 bytes.
    c.heading (juce::String (juce::CharPointer_UTF8 ("\xe2\x9a\xa0  MPE Compatibility")), juce::Colour (0xFFFBBF24).withAlpha (e));
    c.row ("For pitch glides, pressure, and slide to work,", 13.0f, 0.78f * e);
    c.row ("your synth must support MPE (MIDI Polyphonic Expression).", 13.0f, 0.78f * e);
    c.y += 4.0f;
    c.bullet ("Enable MPE mode in your synth's settings", 0.72f * e, e);
    // The range is read from the settings on each paint, so the text follows the current value.
    c.bullet ("Set MPE pitch bend range to " + juce::String (getAppSettings().pitchBendRange) + " semitones", 0.72f * e, e);
    c.y += 10.0f;

    c.heading ("Built-in Synth & Sampler", c.accent.withAlpha (0.9f * e));
    c.row ("Noctavelle includes a built-in MPE synth and sampler.", 12.5f, 0.55f * e);
    c.row ("Both are work-in-progress -- load an external VST for full features.", 12.5f, 0.45f * e);
    c.y += 8.0f;

    c.heading ("MPE Input & Output", juce::Colour (0xFF38BDF8).withAlpha (0.9f * e));
    c.row ("Route MPE output to external synths via your DAW's MIDI routing.", 12.5f, 0.55f * e);
    c.row ("To record from an MPE controller, use File > Record MPE Controller.", 12.5f, 0.55f * e);
    c.y += 2.0f;

    g.setFont (makeRegularFont (11.0f));
    g.setColour (juce::Colours::white.withAlpha (0.35f * e));
    g.drawText ("*MIDI routing may vary by DAW", juce::Rectangle<float> (c.x, c.y, 468.0f, 16.0f),
                juce::Justification::centredLeft, false);
}

void SynthOnboardingOverlay::paintButtonAndBox (juce::Graphics& g, juce::Rectangle<float> panel, float e, bool ticked)
{
    const auto accent = getThemeManager().getAccentColour();
    const auto button = buttonIn (panel);

    g.setColour (accent.withAlpha (0.2f * e));
    g.fillRoundedRectangle (button, 7.0f);
    g.setColour (accent.withAlpha (e));
    g.drawRoundedRectangle (button, 7.0f, 1.5f);
    g.setFont (makeBoldFont (14.0f));
    g.drawText ("Got it", button, juce::Justification::centred, false);

    // Placed 8 px below the button's top, the 18 px box is centred on the 34 px button (8 + 18 +
    // 8).
    const juce::Rectangle<float> box (panel.getX() + margin, button.getY() + 8.0f, 18.0f, 18.0f);
    g.setColour (juce::Colour (0xFF111827).withAlpha (e));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colour (0xFF374151).withAlpha (e));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);

    if (ticked)
    {
        g.setColour (accent.withAlpha (e));
        // The 13 px fill, inset 2.5 px, sits centred in the 18 px box, and the tick is centred on
        // its middle (9, 9).
        g.fillRoundedRectangle (box.getX() + 2.5f, box.getY() + 2.5f, 13.0f, 13.0f, 3.0f);
        const float cx = box.getX() + 9.0f, cy = box.getY() + 9.0f;
        juce::Path tick;
        tick.startNewSubPath (cx - 4.0f, cy);
        tick.lineTo (cx - 1.0f, cy + 3.5f);
        tick.lineTo (cx + 4.5f, cy - 3.5f);
        g.setColour (juce::Colours::white.withAlpha (e));
        g.strokePath (tick, juce::PathStrokeType (2.0f));
    }

    g.setFont (makeRegularFont (12.0f));
    g.setColour (juce::Colours::white.withAlpha (0.55f * e));
    // The label starts 28 px from the box's left edge, leaving a 10 px gap after the box.
    g.drawText ("Don't show again", juce::Rectangle<int> ((int) (box.getX() + 28.0f), (int) box.getY(), 200, 18),
                juce::Justification::centredLeft, false);
}
