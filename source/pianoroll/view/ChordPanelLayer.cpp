/*
 * Paints the Stamp tool's Chords panel from the rectangles that layoutChordPanel computes. It
 * stores that same layout in the painted controls, so the recorded rectangles are the ones drawn.
 * With any other tool the stored layout is reset to empty and nothing is drawn. Each control's
 * look follows its action and selected flag, using accent, violet, green or amber. The row labels,
 * scroll hints, separator and Rate/Gate captions sit at the y positions the layout recorded. When
 * the custom chord dialog is open it is painted on top, and its rectangle goes into the same
 * record.
 */
#include "pianoroll/view/ChordPanelLayer.h"

#include "editor/Fonts.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/view/ChordPanelLayout.h"
#include "pianoroll/view/CustomChordDialogLayer.h"
#include "pianoroll/view/RollColours.h"

namespace
{
const juce::Colour darkFill (0xff1a2236u);
const juce::Colour darkOutline (0xff2d3a52u);
const juce::Colour greyText (0xff94a3b8u);
const juce::Colour violet (0xffa78bfau);
const juce::Colour green (0xff22c55eu);
const juce::Colour amber (0xfff59e0bu);

// Selected controls use their colour brightened by 0.3 for their text.
juce::Colour brightened (juce::Colour c)
{
    return c.brighter (0.3f);
}

// Labels and hints both draw into a 16-pixel row starting at y, left-aligned and without ellipsis.
void label (juce::Graphics& g, const juce::String& text, float x, float y, float w, float size = 11.0f)
{
    g.setFont (makeBoldFont (size));
    g.setColour (greyText.withAlpha (0.7f));
    g.drawText (text, juce::Rectangle<float> (x, y, w, 16.0f), juce::Justification::centredLeft, false);
}

void hint (juce::Graphics& g, const juce::String& text, float x, float y, float w)
{
    g.setFont (makeRegularFont (9.5f));
    g.setColour (juce::Colour (0xff64748bu));
    g.drawText (text, juce::Rectangle<float> (x, y, w, 16.0f), juce::Justification::centredLeft, false);
}

// The shared button look is a rounded fill, an outline and centred text. Callers vary the radius,
// the outline width, the colours and the font.
void button (juce::Graphics& g, const juce::Rectangle<float>& r, float radius, juce::Colour fill,
             juce::Colour outline, float outlineWidth, juce::Colour text, const juce::Font& font,
             const juce::String& label)
{
    g.setColour (fill);
    g.fillRoundedRectangle (r, radius);
    g.setColour (outline);
    g.drawRoundedRectangle (r, radius, outlineWidth);
    g.setColour (text);
    g.setFont (font);
    g.drawText (label, r, juce::Justification::centred, false);
}

// The unselected look shared by most actions: dark fill, thin outline, grey text.
void plainButton (juce::Graphics& g, const ChordPanelTarget& t, float radius, const juce::Font& font)
{
    button (g, t.bounds, radius, darkFill, darkOutline, 0.5f, greyText, font, t.text);
}

// Bold follows the selected flag, matching the font the layout used to measure each button's
// width, so the labels fit their rectangles.
juce::Font fontFor (float size, bool bold)
{
    return bold ? makeBoldFont (size) : makeRegularFont (size);
}

void drawTarget (juce::Graphics& g, const ChordPanelTarget& t, juce::Colour accent, bool custom)
{
    using A = ChordPanelAction;
    switch (t.action)
    {
        case A::family:
        {
            // When selected, family value 6 is drawn in violet instead of the accent colour.
            const auto colour = t.value == 6 ? violet : accent;
            if (t.selected)
                button (g, t.bounds, 5.0f, colour.withAlpha (0.2f), colour, 1.0f, brightened (colour),
                        makeBoldFont (11.0f), t.text);
            else
                plainButton (g, t, 5.0f, makeRegularFont (11.0f));
            break;
        }
        case A::chord:
        {
            // While the custom flag is set, every chord button uses violet, selected or not.
            const auto colour = custom ? violet : accent;
            if (t.selected)
                button (g, t.bounds, 5.0f, colour.withAlpha (0.25f), colour, 1.5f, juce::Colours::white,
                        makeBoldFont (12.0f), t.text);
            else
                button (g, t.bounds, 5.0f, darkFill, darkOutline, 0.5f,
                        juce::Colour (custom ? 0xffc4b5fdu : 0xffe2e8f0u), makeRegularFont (12.0f), t.text);
            break;
        }
        // The Create button has a single look and ignores selected.
        case A::create:
            button (g, t.bounds, 5.0f, violet.withAlpha (0.15f), violet.withAlpha (0.6f), 1.0f, violet,
                    makeBoldFont (11.0f), t.text);
            break;
        case A::inversion:
            if (t.selected)
                button (g, t.bounds, 5.0f, accent.withAlpha (0.2f), accent, 1.0f, brightened (accent),
                        makeBoldFont (11.0f), t.text);
            else
                plainButton (g, t, 5.0f, makeRegularFont (11.0f));
            break;
        case A::arp:
            if (t.selected)
                button (g, t.bounds, 5.0f, green.withAlpha (0.2f), green, 1.5f, brightened (green),
                        makeBoldFont (11.0f), t.text);
            else
                plainButton (g, t, 5.0f, makeRegularFont (11.0f));
            break;
        case A::bass:
            if (t.selected)
                button (g, t.bounds, 5.0f, amber.withAlpha (0.2f), amber, 1.5f, juce::Colour (0xfff7b443u),
                        makeBoldFont (11.0f), t.text);
            else
                plainButton (g, t, 5.0f, makeRegularFont (11.0f));
            break;
        case A::includeBass:
            if (t.selected)
                button (g, t.bounds, 4.0f, green.withAlpha (0.15f), green, 1.0f, brightened (green),
                        makeBoldFont (10.0f), t.text);
            else
                plainButton (g, t, 4.0f, makeRegularFont (10.0f));
            break;
        case A::rate:
        case A::rhythm:
        case A::pattern:
        {
            // The font sizes are 10 for rate, 9.5 for rhythm and 8.5 for pattern. These are the
            // sizes smallButtons measured with in the layout.
            const auto size = t.action == A::rate ? 10.0f : (t.action == A::rhythm ? 9.5f : 8.5f);
            if (t.selected)
                button (g, t.bounds, 3.0f, green.withAlpha (0.2f), green, 1.0f, green, fontFor (size, true), t.text);
            else
                plainButton (g, t, 3.0f, fontFor (size, false));
            break;
        }
        // Gate has no button look. Its caption and percentage are drawn by drawPanel.
        case A::gate:
            break;
    }
}

// Draws the panel background, title and grip dots, then the row labels, every target and the
// optional Arp captions.
void drawPanel (juce::Graphics& g, const ChordPanelControls& c, const RollChords& chords, juce::Colour accent)
{
    const auto r = c.panelBounds;
    const auto x = r.getX(), y = r.getY();
    g.setColour (juce::Colour (0xf0101828u));
    g.fillRoundedRectangle (r, 8.0f);
    g.setColour (juce::Colour (0x35ffffffu));
    g.drawRoundedRectangle (r, 8.0f, 0.5f);

    g.setFont (makeBoldFont (14.0f));
    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.drawText ("Chords", juce::Rectangle<float> (x + 18.0f, y + 10.0f, 344.0f, 16.0f),
                juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (0x55ffffffu));
    // A 3 by 2 grid of 3-pixel dots, 7 pixels apart across and 6 down, starting 350 pixels in from
    // the panel's left edge.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            g.fillRect (x + 350.0f + 7.0f * (float) i, y + 10.0f + 6.0f * (float) j, 3.0f, 3.0f);

    label (g, "Family", x + 18.0f, c.familyLabelY, 50.0f);
    hint (g, "Ctrl+Scroll", x + 70.0f, c.familyLabelY, 80.0f);
    label (g, "Chord", x + 18.0f, c.chordLabelY, 50.0f);
    hint (g, "Scroll", x + 70.0f, c.chordLabelY, 60.0f);
    label (g, "Inversion", x + 18.0f, c.inversionLabelY, 70.0f);
    hint (g, "Shift+Scroll", x + 90.0f, c.inversionLabelY, 80.0f);

    // The same family value 6 that drawTarget checks for families sets the custom flag for chords.
    const bool custom = chords.settings.familyIndex == 6;
    for (const auto& t : c.targets)
        drawTarget (g, t, accent, custom);

    g.setColour (darkOutline.withAlpha (0.3f));
    g.fillRect (x + 18.0f, c.separatorY, 344.0f, 1.0f);

    // rateRowY stays at -1 unless the layout placed the Arp rows, so these captions appear only
    // with Arp on.
    if (c.rateRowY >= 0.0f)
    {
        g.setFont (makeRegularFont (10.0f));
        g.setColour (greyText.withAlpha (0.6f));
        g.drawText ("Rate", juce::Rectangle<float> (x + 18.0f, c.rateRowY, 32.0f, 22.0f),
                    juce::Justification::centredLeft, false);
        g.drawText ("Gate", juce::Rectangle<float> (x + 18.0f, c.gateRowY, 32.0f, 22.0f),
                    juce::Justification::centredLeft, false);
        g.setFont (makeBoldFont (11.0f));
        g.setColour (green);
        // The gate percentage is truncated, so 0.755 shows 75%.
        g.drawText (juce::String ((int) (chords.settings.gate * 100.0)) + "%",
                    juce::Rectangle<float> (x + 52.0f, c.gateRowY, 40.0f, 22.0f),
                    juce::Justification::centredLeft, false);
    }
}
} // namespace

void paintChordPanelLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls)
{
    auto& panel = controls.chordPanel;
    // Assigning {} empties panelBounds, createButtonBounds, targets and dialogBounds together, and
    // resets the row positions to their defaults.
    if (context.model.tools.currentTool != stampTool)
    {
        panel = {};
        return;
    }

    const auto& chords = context.model.chords;
    // The layout is rebuilt on every paint, so the stored targets follow the current settings, the
    // drag offset and the roll's size.
    panel = layoutChordPanel (chords, context.geometry.getWidth(), context.geometry.getHeight());
    drawPanel (g, panel, chords, RollColours (context.theme).accent);

    // dialogBounds is cleared first, so a closed dialog leaves an empty rectangle rather than the
    // last one.
    panel.dialogBounds = {};
    if (chords.dialog.open)
        panel.dialogBounds = paintCustomChordDialog (g, chords.dialog, context.geometry.getWidth(),
                                                     context.geometry.getHeight());
}
