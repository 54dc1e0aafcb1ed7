/*
 * Draws the MIDI routing dialog as a fixed-size box centred over a dark veil and handles presses
 * on it. Each paint records the hit rectangles of the box, the close cross, the two toggles, the
 * mode pills and the bend pills, so mouseDown tests against the layout of the last paint and needs
 * one to have run. A press on a control flips or sets the matching member, then calls onChange and
 * repaints; a press on the cross or outside the box, or a bare Escape, calls onClose.
 */
#include "editor/RoutingDialog.h"

#include "editor/Fonts.h"
#include "editor/ThemeManager.h"

namespace
{
const juce::Colour pitchWheelGreen (0xFF22C55E);
const juce::Colour hintAmber (0xFFFBBF24);
// Prefixes each bend value in the pills and hints, so the pill for 48 reads this sign followed by
// 48.
const juce::String plusMinus = juce::String::fromUTF8 ("\xc2\xb1");

juce::Colour accentColour() { return getThemeManager().getAccentColour(); }
juce::Colour headerColour() { return juce::Colour (getThemeManager().getCurrentTheme().header); }
juce::Colour white (float alpha) { return juce::Colours::white.withAlpha (alpha); }

void text (juce::Graphics& g, const juce::String& s, juce::Font font, juce::Colour colour, float x, float y, float w,
           float h, juce::Justification justification = juce::Justification::centredLeft)
{
    g.setFont (font);
    g.setColour (colour);
    // The last argument lets over-long text end in an ellipsis instead of being cut off.
    g.drawText (s, juce::Rectangle<float> (x, y, w, h), justification, true);
}

// The half-open test the paint's rectangles are meant for.
bool hits (juce::Rectangle<float> r, juce::Point<float> p)
{
    // Left and top edges count as inside, right and bottom do not, so two touching rectangles
    // never both claim one point.
    return p.x >= r.getX() && p.x < r.getRight() && p.y >= r.getY() && p.y < r.getBottom();
}
} // namespace

RoutingDialog::RoutingDialog()
{
    // Focus is needed for keyPressed to receive Escape.
    setWantsKeyboardFocus (true);
}

void RoutingDialog::paint (juce::Graphics& g)
{
    // Integer division keeps the box on whole pixels: were the component 501 px wide and the box
    // 400, x0 is 50.
    const float x0 = (float) ((getWidth() - boxWidth) / 2);
    const float y0 = (float) ((getHeight() - boxHeight) / 2);
    const auto accent = accentColour();

    g.fillAll (juce::Colour (0xCC000000));
    // Stored during paint because mouseDown treats every press outside these bounds as a close.
    boxBounds = { x0, y0, (float) boxWidth, (float) boxHeight };
    g.setColour (headerColour().brighter (0.08f));
    g.fillRoundedRectangle (boxBounds, 10.0f);
    g.setColour (accent.withAlpha (0.3f));
    g.drawRoundedRectangle (boxBounds, 10.0f, 1.5f);

    text (g, "MIDI Routing", makeBoldFont (16.0f), juce::Colours::white, x0 + 24, y0 + 16, 352, 24);
    // The cross's hit area is the same 24 px square it is drawn in, at the box's top right.
    closeBounds = { x0 + 364, y0 + 12, 24, 24 };
    text (g, juce::String::fromUTF8 ("\xe2\x9c\x95"), makeBoldFont (16.0f), white (0.5f), closeBounds.getX(),
          closeBounds.getY(), 24, 24, juce::Justification::centred);

    text (g, "OUTPUT ROUTING", makeBoldFont (12.0f), accent, x0 + 24, y0 + 56, 200, 18);
    paintToggleRow (g, 0, x0 + 24, y0 + 80, midiOutput, "MIDI Output", "Send MPE to plugin MIDI-out ports");
    paintToggleRow (g, 1, x0 + 24, y0 + 124, internalAudio, "Internal Audio",
                    "Render audio from built-in synth / hosted VST");

    text (g, "OUTPUT MODE", makeBoldFont (12.0f), accent, x0 + 24, y0 + 176, 200, 18);
    paintModePills (g, x0 + 24, y0 + 200);

    text (g, "PITCH CONFIGURATION", makeBoldFont (12.0f), accent, x0 + 24, y0 + 238, 220, 18);
    // The footer's height depends on the output mode, so the bend section returns where it goes.
    const float footerY = paintBendSection (g, x0, y0);
    text (g, "Both outputs can be active simultaneously for previewing + external routing.", makeRegularFont (10.0f),
          white (0.3f), x0 + 24, footerY, 352, 14);
}

void RoutingDialog::paintToggleRow (juce::Graphics& g, int index, float a, float b, bool on, const juce::String& label,
                                    const juce::String& description)
{
    const auto accent = accentColour();
    // The hit area reaches 8 px past the 20 px box on every side, a 36 px target that stops short
    // of the label.
    toggleBounds[(size_t) index] = { a - 8, b - 8, 36, 36 };
    const juce::Rectangle<float> box (a, b, 20, 20);
    if (on)
    {
        g.setColour (accent.withAlpha (0.25f));
        g.fillRoundedRectangle (box, 4.0f);
        g.setColour (accent);
        g.drawRoundedRectangle (box, 4.0f, 1.5f);
        text (g, juce::String::fromUTF8 ("\xe2\x9c\x93"), makeBoldFont (14.0f), accent, a, b, 20, 20,
              juce::Justification::centred);
    }
    else
    {
        g.setColour (white (0.1f));
        g.fillRoundedRectangle (box, 4.0f);
        g.setColour (white (0.2f));
        g.drawRoundedRectangle (box, 4.0f, 1.0f);
    }
    text (g, label, makeBoldFont (13.0f), on ? juce::Colours::white : white (0.4f), a + 30, b, 200, 20);
    text (g, description, makeRegularFont (10.0f), white (0.35f), a + 30, b + 18, 280, 14);
}

void RoutingDialog::paintModePills (juce::Graphics& g, float x, float y)
{
    const juce::String labels[] { "MPE (Polyphonic)", "Pitch Wheel" };
    const juce::Colour colours[] { accentColour(), pitchWheelGreen };
    for (int i = 0; i < 2; ++i)
    {
        // outputMode 0 lights the MPE pill and 1 the pitch-wheel pill; the lit one uses the bold
        // font and so comes out wider.
        const bool selected = outputMode == i;
        const auto font = selected ? makeBoldFont (11.0f) : makeRegularFont (11.0f);
        // Each pill is its label's width plus 10 px a side, 26 px tall.
        const juce::Rectangle<float> pill (x, y, font.getStringWidthFloat (labels[i]) + 20.0f, 26.0f);
        modePillBounds[(size_t) i] = pill;
        g.setColour (selected ? colours[i].withAlpha (0.2f) : white (0.06f));
        g.fillRoundedRectangle (pill, 6.0f);
        g.setColour (selected ? colours[i] : white (0.12f));
        g.drawRoundedRectangle (pill, 6.0f, selected ? 1.5f : 0.5f);
        text (g, labels[i], font, selected ? colours[i] : white (0.45f), pill.getX(), pill.getY(), pill.getWidth(),
              pill.getHeight(), juce::Justification::centred);
        // Pills run left to right with 8 px gaps, so the second one's place depends on the first
        // one's font.
        x = pill.getRight() + 8.0f;
    }
}

// Returns where the footer goes.
float RoutingDialog::paintBendSection (juce::Graphics& g, float x0, float y0)
{
    const auto labelFont = makeRegularFont (12.0f);
    // Any mode other than 1 shows the MPE range row alone; the pitch-wheel mode adds setup hints
    // and puts the footer lower.
    if (outputMode != 1)
    {
        text (g, "MPE Bend Range", labelFont, white (0.85f), x0 + 24, y0 + 262, 140, 20);
        paintBendPills (g, x0 + 174, y0 + 260, mpeBendRange, accentColour());
        return y0 + 294;
    }

    // The chosen wheel range as text, repeated in each hint: with 48 the second hint speaks of 48
    // semitones up and 48 down.
    const juce::String n (wheelBendRange);
    text (g, "Bend Range", labelFont, white (0.85f), x0 + 24, y0 + 262, 120, 20);
    paintBendPills (g, x0 + 144, y0 + 260, wheelBendRange, pitchWheelGreen);
    text (g, "Match this value in your synth's pitch bend settings.", makeRegularFont (11.0f), hintAmber, x0 + 24,
          y0 + 296, 352, 16);
    text (g, plusMinus + n + " = " + n + " semitones UP and " + n + " semitones DOWN.", makeRegularFont (11.0f),
          white (0.55f), x0 + 24, y0 + 318, 352, 16);
    text (g, "e.g. Serum: set Bend Up = " + n + ", Bend Down = " + n, makeRegularFont (10.5f), white (0.4f), x0 + 24,
          y0 + 338, 352, 14);
    text (g, "All notes on ch1. Pitch wheel follows the active bend curve.", makeRegularFont (10.5f), white (0.4f),
          x0 + 24, y0 + 360, 352, 14);
    return y0 + 378;
}

void RoutingDialog::paintBendPills (juce::Graphics& g, float x, float y, int selected, juce::Colour colour)
{
    for (size_t k = 0; k < bendChoices.size(); ++k)
    {
        const bool on = bendChoices[k] == selected;
        // Pills are 42 px wide at a 46 px pitch, so the kth starts at x + 46k with 4 px gaps.
        const juce::Rectangle<float> pill (x + 46.0f * (float) k, y, 42, 24);
        // One set of bend rectangles serves both modes; each paint fills it with the row the
        // current mode shows.
        bendPillBounds[k] = pill;
        g.setColour (on ? colour.withAlpha (0.25f) : white (0.08f));
        g.fillRoundedRectangle (pill, 6.0f);
        g.setColour (on ? colour : white (0.15f));
        g.drawRoundedRectangle (pill, 6.0f, on ? 1.0f : 0.5f);
        text (g, plusMinus + juce::String (bendChoices[k]), on ? makeBoldFont (11.0f) : makeRegularFont (11.0f),
              on ? colour : white (0.5f), pill.getX(), pill.getY(), pill.getWidth(), pill.getHeight(),
              juce::Justification::centred);
    }
}

void RoutingDialog::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;
    // The cross is tested first because it lies inside the box.
    if (hits (closeBounds, p) || ! hits (boxBounds, p))
    {
        if (onClose)
            onClose();
        return;
    }

    // A press on an empty part of the box changes nothing, so it neither reports a change nor
    // repaints.
    if (! pressInsideBox (p))
        return;

    if (onChange)
        onChange();
    repaint();
}

bool RoutingDialog::pressInsideBox (juce::Point<float> p)
{
    // Tests run in order and the first hit wins; toggles flip their value, pills set theirs.
    if (hits (toggleBounds[0], p))
        midiOutput = ! midiOutput;
    else if (hits (toggleBounds[1], p))
        internalAudio = ! internalAudio;
    else if (hits (modePillBounds[0], p))
        outputMode = 0;
    else if (hits (modePillBounds[1], p))
        outputMode = 1;
    else
    {
        for (size_t k = 0; k < bendChoices.size(); ++k)
        {
            if (! hits (bendPillBounds[k], p))
                continue;
            (outputMode == 1 ? wheelBendRange : mpeBendRange) = bendChoices[k];
            return true;
        }
        return false;
    }
    return true;
}

bool RoutingDialog::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Only a bare Escape closes; with Shift, Ctrl or Alt held, or for any other key, false is
    // returned and the key goes unhandled.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;
    if (onClose)
        onClose();
    return true;
}
