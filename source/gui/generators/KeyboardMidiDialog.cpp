/*
 * Draws the computer-keyboard MIDI panel and turns its clicks into requests to the owner. paint
 * lays out the title and close cross, the two key blocks from the static layout, the octave
 * stepper and the enable switch, and writes each clickable area into the public bounds as it goes;
 * mouseDown then tests those same areas. The enabled flag, octave and held keys are read through
 * the owner's pointers on every paint. Each click only calls a callback and repaints, so what is
 * drawn follows whatever the owner did with the request. Presses on the title strip drag the panel
 * instead.
 */
#include "gui/generators/KeyboardMidiDialog.h"

#include <algorithm>

#include "editor/Fonts.h"
#include "editor/ThemeManager.h"
#include "gui/generators/DialogFrame.h"

namespace
{
const juce::Colour grey { 0xff94a3b8 };
const juce::Colour green { 0xff22c55e };
// Shared by the octave-down caption and the key hint beside the stepper.
const juce::String minusSign = juce::String::charToString ((juce::juce_wchar) 0x2212);

// Sharp rows are 32 high and natural rows 42. The gap from 133 (row 1's bottom) to 161 holds the
// dividers at 139 and 141 and the LOWER caption at 145.
constexpr float rowTops[] { 56.0f, 91.0f, 161.0f, 196.0f };
constexpr float rowHeights[] { 32.0f, 42.0f, 32.0f, 42.0f };

// Counts note 0 as C-1: 48 gives names[0], "C", and 48 / 12 - 1 = 3, so the caption is "C3". The
// note must not be negative.
juce::String noteCaption (int note)
{
    static const char* const names[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return juce::String (names[note % 12]) + juce::String (note / 12 - 1);
}

void drawDivider (juce::Graphics& g, int width, float y, juce::Colour accent)
{
    // There is nothing to draw when the width leaves no room inside the 10-pixel margins on each
    // side.
    if (width <= 20)
        return;
    g.setColour (accent.withAlpha ((juce::uint8) 51));
    g.fillRect (10.0f, y, (float) width - 20.0f, 1.0f);
}
} // namespace

using Slot = KeyboardMidiDialog::Slot;

// Sharps sit above the natural of the same slot, not between two naturals.
const std::array<KeyboardMidiDialog::Row, 4> KeyboardMidiDialog::layout { {
    { { { 0, 0 }, { '2', 13 }, { '3', 15 }, { 0, 0 }, { '5', 18 }, { '6', 20 }, { '7', 22 }, { 0, 0 }, { '9', 25 }, { '0', 27 } } },
    { { { 'Q', 12 }, { 'W', 14 }, { 'E', 16 }, { 'R', 17 }, { 'T', 19 }, { 'Y', 21 }, { 'U', 23 }, { 'I', 24 }, { 'O', 26 }, { 'P', 28 } } },
    { { { 'S', 1 }, { 'D', 3 }, { 0, 0 }, { 'G', 6 }, { 'H', 8 }, { 'J', 10 }, { 0, 0 }, { 'L', 13 }, { ';', 15 }, { 0, 0 } } },
    { { { 'Z', 0 }, { 'X', 2 }, { 'C', 4 }, { 'V', 5 }, { 'B', 7 }, { 'N', 9 }, { 'M', 11 }, { ',', 12 }, { '.', 14 }, { '/', 16 } } },
} };

KeyboardMidiDialog::KeyboardMidiDialog()
{
    setOpaque (false);
    // The keys must keep reaching the roll, which plays them: clicks here
    // leave the keyboard focus where it is.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

juce::Rectangle<float> KeyboardMidiDialog::keyCell (int row, int index) const noexcept
{
    // Ten equal cells fit across the width after 10-pixel margins on both sides and nine 3-pixel
    // gaps (20 + 27). At width 340 each cell is (340 - 47) / 10 = 29.3 wide.
    const float kw = ((float) getWidth() - 20.0f - 27.0f) / 10.0f;
    return { 10.0f + (float) index * (kw + 3.0f), rowTops[row], kw, rowHeights[row] };
}

void KeyboardMidiDialog::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto accent = getThemeManager().getAccentColour();

    g.setColour (juce::Colour (0xe60f172a));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 10.0f);
    g.setColour (juce::Colour (0xff1e293b));
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f), 10.0f, 1.5f);

    g.setColour (juce::Colours::white);
    g.setFont (makeBoldFont (14.0f));
    g.drawText ("Computer Keyboard", juce::Rectangle<float> (12.0f, 8.0f, 180.0f, 24.0f), juce::Justification::centredLeft);

    // The cross's hit area is set during paint, so mouseDown can only find it after the first
    // paint.
    closeBounds = { w - 30.0f, 12.0f, 16.0f, 16.0f };
    g.setColour (grey);
    g.drawLine (w - 26.0f, 16.0f, w - 18.0f, 24.0f, 1.5f);
    g.drawLine (w - 18.0f, 16.0f, w - 26.0f, 24.0f, 1.5f);

    g.setColour (grey);
    g.setFont (makeBoldFont (9.0f));
    g.drawText ("UPPER  (1-0 / Q-P)", juce::Rectangle<float> (10.0f, 40.0f, w - 20.0f, 14.0f), juce::Justification::left);
    paintKeyRow (g, 0, true);
    paintKeyRow (g, 1, false);
    // Two one-pixel lines two apart make the double rule between the upper and lower blocks.
    drawDivider (g, getWidth(), 139.0f, accent);
    drawDivider (g, getWidth(), 141.0f, accent);

    g.setColour (grey);
    g.setFont (makeBoldFont (9.0f));
    g.drawText ("LOWER  (S-; / Z-/)", juce::Rectangle<float> (10.0f, 145.0f, w - 20.0f, 14.0f), juce::Justification::left);
    paintKeyRow (g, 2, true);
    paintKeyRow (g, 3, false);
    drawDivider (g, getWidth(), 244.0f, accent);

    paintOctave (g);
    paintToggle (g);
}

void KeyboardMidiDialog::paintKeyRow (juce::Graphics& g, int row, bool sharps) const
{
    const auto accent = getThemeManager().getAccentColour();
    // Slot semitones are offsets from this C: at octave 3 the base is 36, so 'Q' (12) shows 48.
    const int base = currentOctave() * 12;
    for (int i = 0; i < 10; ++i)
    {
        const auto slot = layout[(size_t) row][(size_t) i];
        // A zero key marks an empty slot, such as one with no sharp above its natural; it is
        // skipped and leaves a gap.
        if (slot.key == 0)
            continue;
        const auto cell = keyCell (row, i);
        // A key lights only while the switch is on and the owner's held map has an entry for the
        // key's character code.
        const bool lit = isOn() && heldKeys != nullptr && heldKeys->count ((int) slot.key) > 0;

        g.setColour (lit ? accent.withAlpha ((juce::uint8) 140) : juce::Colour (sharps ? 0xff1a1a2e : 0xff252545));
        g.fillRoundedRectangle (cell, 4.0f);
        g.setColour (lit ? accent : juce::Colour (0xff3a3a5a));
        g.drawRoundedRectangle (cell, 4.0f, lit ? 1.5f : 0.8f);

        const int note = base + slot.semitone;
        // A note past MIDI's 127 loses its caption but keeps its box and letter. At the stepper's
        // top octave, 8, the highest note is 96 + 28 = 124, so this check matters only when the
        // owner stores a higher octave.
        if (note <= 127)
        {
            g.setColour (lit ? juce::Colours::white : juce::Colour (0xffaaaacc));
            g.setFont (makeBoldFont (sharps ? 9.0f : 12.0f));
            g.drawText (noteCaption (note), cell, juce::Justification::centred);
        }
        g.setColour (lit ? juce::Colours::white.withAlpha (0.7f) : juce::Colour (0xff555577));
        g.setFont (makeRegularFont (8.0f));
        // Clamped so that a very narrow or short cell gives a zero-size label instead of a
        // negative one; the height tops out at 10.
        const juce::Rectangle<float> label (cell.getX() + 3.0f, cell.getY() + 2.0f, std::max (0.0f, cell.getWidth() - 6.0f),
                                            std::min (10.0f, std::max (0.0f, cell.getHeight() - 4.0f)));
        g.drawText (juce::String::charToString ((juce::juce_wchar) slot.key), label, juce::Justification::topLeft);
    }
}

void KeyboardMidiDialog::paintOctave (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.setFont (makeRegularFont (13.0f));
    g.drawText ("Octave: C" + juce::String (currentOctave()), juce::Rectangle<float> (10.0f, 250.0f, 100.0f, 24.0f),
                juce::Justification::centredLeft);

    octaveDownBounds = { 112.0f, 250.0f, 34.0f, 24.0f };
    octaveUpBounds = { 152.0f, 250.0f, 34.0f, 24.0f };
    for (const auto& [area, caption] : { std::make_pair (octaveDownBounds, minusSign), std::make_pair (octaveUpBounds, juce::String ("+")) })
    {
        g.setColour (juce::Colour (0xff1a2235));
        g.fillRoundedRectangle (area, 4.0f);
        g.setColour (juce::Colour (0xff334155));
        g.drawRoundedRectangle (area, 4.0f, 0.8f);
        g.setColour (juce::Colours::white);
        g.setFont (makeBoldFont (14.0f));
        g.drawText (caption, area, juce::Justification::centred);
    }

    g.setColour (grey);
    g.setFont (makeRegularFont (11.0f));
    g.drawText ("( " + minusSign + " / = keys )", juce::Rectangle<float> (196.0f, 250.0f, 120.0f, 24.0f),
                juce::Justification::centredLeft);
}

void KeyboardMidiDialog::paintToggle (juce::Graphics& g)
{
    // Spans the full width inside the margins, so unlike the stepper's areas it follows resizing.
    enableBounds = { 10.0f, 286.0f, (float) getWidth() - 20.0f, 32.0f };
    const bool on = isOn();
    g.setColour (on ? green.withAlpha ((juce::uint8) 38) : juce::Colour (0xff1a2235));
    g.fillRoundedRectangle (enableBounds, 6.0f);
    g.setColour (on ? green : juce::Colour (0xff475569));
    g.drawRoundedRectangle (enableBounds, 6.0f, on ? 1.2f : 0.8f);
    g.setColour (on ? green : grey);
    g.setFont (makeBoldFont (14.0f));
    g.drawText (on ? "Keyboard MIDI: Enabled" : "Keyboard MIDI: Disabled", enableBounds, juce::Justification::centred);
}

void KeyboardMidiDialog::mouseDown (const juce::MouseEvent& e)
{
    const auto at = e.getPosition();
    const bool onToggle = paintedControlContains (enableBounds, at);
    const bool onCross = paintedControlContains (closeBounds, at);
    // The cross lies inside this strip, so presses on it are kept out of the drag.
    if (at.y < 36 && ! onToggle && ! onCross)
    {
        dragging = true;
        dragger.startDraggingComponent (this, e);
        return;
    }
    if (onToggle)
    {
        // Only asks the owner to flip the switch; the repaint shows the new state if the owner
        // changed its flag.
        if (onEnableChanged)
            onEnableChanged (! isOn());
        repaint();
        return;
    }
    if (onCross)
    {
        if (onClose)
            onClose();   // the dialog is gone
        return;
    }
    // The stepper keeps the octave within 0..8 and asks the owner to store it. At a limit the
    // click only repaints.
    const int current = currentOctave();
    if (paintedControlContains (octaveDownBounds, at))
    {
        if (current > 0 && onOctaveChanged)
            onOctaveChanged (current - 1);
        repaint();
    }
    else if (paintedControlContains (octaveUpBounds, at))
    {
        if (current < 8 && onOctaveChanged)
            onOctaveChanged (current + 1);
        repaint();
    }
}

void KeyboardMidiDialog::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        dragger.dragComponent (this, e, nullptr);
}

void KeyboardMidiDialog::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}
