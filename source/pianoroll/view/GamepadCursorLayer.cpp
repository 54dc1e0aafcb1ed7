/*
 * Draws the game controller's cursor over the roll once the controller has been used and while its
 * cursor is active. paintGamepadCursorLayer always draws the pulsing crosshair with its row
 * highlight and pitch-and-beat label. When the edit mode is not the cursor mode, it adds a tag
 * naming the move or length mode below the cursor's row. When the box is active, it draws the
 * selection box from the stored anchor to the cursor. Every part is placed through the geometry's
 * beatToX and pitchToY from the cursor's beat and rounded pitch, and coloured with the theme's
 * accent.
 */
#include "pianoroll/view/GamepadCursorLayer.h"

#include <cmath>

#include "editor/Fonts.h"
#include "editor/ThemeManager.h"

namespace
{
const juce::Colour labelFill (0xdd0a1520);

// The crosshair reads pitch 60 as "C4": one octave below the roll's own
// names, as controller-driven instruments label it.
juce::String crosshairLabel (int pitch, double beat)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // The octave is pitch / 12 - 1 and the beat keeps one decimal: pitch 61 at beat 3.5 reads "C#4
    // | 3.5b".
    return juce::String (names[pitch % 12]) + juce::String (pitch / 12 - 1) + " | " + juce::String (beat, 1) + "b";
}

// A rounded pill 16 pixels tall and 12 pixels wider than its text, centred on centreX with its top
// edge at top.
void paintTag (juce::Graphics& g, const juce::String& text, float centreX, float top, juce::Colour accent)
{
    const auto font = makeBoldFont (10.0f);
    const auto width = font.getStringWidthFloat (text) + 12.0f;
    const juce::Rectangle<float> box (centreX - width / 2.0f, top, width, 16.0f);
    g.setColour (labelFill);
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (accent);
    g.setFont (font);
    g.drawText (text, box, juce::Justification::centred, false);
}

void paintCrosshair (juce::Graphics& g, const RollPaintContext& context, juce::Colour accent)
{
    const auto& cursor = context.model.gamepadCursor;
    const auto& geometry = context.geometry;
    const auto rowHeight = geometry.getRowHeight();
    const auto x = geometry.beatToX (cursor.beat);
    const auto y = geometry.pitchToY (cursor.roundedPitch);
    const auto cy = y + rowHeight * 0.5f;
    const auto gap = rowHeight * 0.6f;
    // Alpha swings between 0.3 and 1.0 once per unit of phase: phase 0.25 gives 1.0 and phase 0.75
    // gives 0.3.
    const auto pulse = 0.65f + 0.35f * std::sin (cursor.pulsePhase * juce::MathConstants<float>::twoPi);

    // Four 18-pixel arms start gap away from the centre, so the middle of the cursor's row stays
    // open.
    g.setColour (accent.withAlpha (pulse));
    g.drawLine (x - 18.0f - gap, cy, x - gap, cy, 2.0f);
    g.drawLine (x + gap, cy, x + 18.0f + gap, cy, 2.0f);
    g.drawLine (x, cy - 18.0f - gap, x, cy - gap, 2.0f);
    g.drawLine (x, cy + gap, x, cy + 18.0f + gap, 2.0f);

    // The highlight spans one beat from the cursor, but it is never narrower than 8 pixels when
    // zoomed far out.
    const auto width = std::max (8.0f, geometry.beatToX (cursor.beat + 1.0) - x);
    const juce::Rectangle<float> row (x, y + 1.0f, width, rowHeight - 2.0f);
    g.setColour (accent.withAlpha (pulse * 0.15f));
    g.fillRoundedRectangle (row, 3.0f);
    g.setColour (accent.withAlpha (pulse * 0.5f));
    g.drawRoundedRectangle (row, 3.0f, 1.0f);

    g.setColour (accent.withAlpha (pulse));
    g.setFont (g.getCurrentFont().withHeight (12.0f));
    // The label's box sits 18 pixels above the tip of the upper arm, centred on the cursor's x.
    g.drawText (crosshairLabel (cursor.roundedPitch, cursor.beat),
                juce::Rectangle<int> ((int) (x - 40.0f), (int) (cy - 18.0f - gap - 18.0f), 80, 16),
                juce::Justification::centred, false);
}

void paintBox (juce::Graphics& g, const RollPaintContext& context, juce::Colour accent)
{
    const auto& pad = context.model.gamepad;
    const auto& cursor = context.model.gamepadCursor;
    const auto& geometry = context.geometry;
    // The anchor corner is the top of the anchor pitch's row and the cursor corner is the bottom
    // of the cursor's row, so both end rows lie inside. A juce::Rectangle built from two points
    // orders its corners, so the box holds whichever way the cursor moved from the anchor.
    const juce::Point<float> a (geometry.beatToX (pad.gamepadBoxAnchorBeat),
                                geometry.pitchToY ((int) pad.gamepadBoxAnchorPitch));
    const juce::Point<float> b (geometry.beatToX (cursor.beat),
                                geometry.pitchToY (cursor.roundedPitch) + geometry.getRowHeight());
    const auto box = juce::Rectangle<float> (a, b);
    g.setColour (accent.withAlpha (0.12f));
    g.fillRect (box);
    g.setColour (accent.withAlpha (0.6f));
    g.drawRect (box, 1.5f);

    // The count tag floats 18 pixels above the box and appears only once something is selected.
    const auto count = context.model.selection.selectedNotes.size();
    if (count > 0)
        paintTag (g, juce::String ((int) count) + " selected", box.getCentreX(), box.getY() - 18.0f, accent);
}
} // namespace

void paintGamepadCursorLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto& pad = context.model.gamepad;
    const auto& cursor = context.model.gamepadCursor;
    if (! pad.controllerInUse || ! cursor.active)
        return;

    const auto accent = context.theme.getAccentColour();
    paintCrosshair (g, context, accent);

    // In move or length mode the tag sits 12 pixels under the cursor's row.
    if (pad.gamepadEditMode != RollGamepad::cursorMode)
    {
        const auto label = pad.gamepadEditMode == RollGamepad::moveMode
                               ? juce::String ("MOVE  (D-pad)")
                               : juce::String::fromUTF8 ("LENGTH  (D-pad \xe2\x86\x90\xe2\x86\x92)");
        const auto& geometry = context.geometry;
        paintTag (g, label, geometry.beatToX (cursor.beat),
                  geometry.pitchToY (cursor.roundedPitch) + geometry.getRowHeight() + 12.0f, accent);
    }
    if (pad.gamepadBoxActive)
        paintBox (g, context, accent);
}
