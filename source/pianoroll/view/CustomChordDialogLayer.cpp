/*
 * Paints the custom chord dialog in one pass from a CustomChordDialogState and the roll size. It
 * asks CustomChordDialogLayout::compute for the panel, field, button and key rectangles, dims the
 * whole roll, and then draws the panel and its controls on top. Key and button rectangles come
 * from the same layout that keyAt uses, so painting and hit testing agree when both are given the
 * same state and size. Labels, the grip and the checkbox square are placed by fixed offsets from
 * the panel's corner, so moving a control in the layout means moving its text here as well.
 */
#include "pianoroll/view/CustomChordDialogLayer.h"

#include <algorithm>

#include "editor/Fonts.h"
#include "pianoroll/view/CustomChordDialogLayout.h"

namespace
{
const juce::Colour violet (0xffa78bfau);
const juce::Colour darkFill (0xff1a2236u);
const juce::Colour darkOutline (0xff2d3a52u);
const juce::Colour greyText (0xff94a3b8u);

// Sets font and colour, then draws on one line with no ellipsis when the text is too long.
void text (juce::Graphics& g, const juce::String& s, juce::Rectangle<float> r, const juce::Font& font,
           juce::Colour colour, juce::Justification justification = juce::Justification::centredLeft)
{
    g.setFont (font);
    g.setColour (colour);
    g.drawText (s, r, justification, false);
}

// A linear search, which is enough for the small interval lists of a two-octave keyboard.
bool holds (const std::vector<int>& intervals, int interval)
{
    return std::find (intervals.begin(), intervals.end(), interval) != intervals.end();
}

// labelY is the row for the white keys' numbers; the caller passes the panel top plus 158, inside
// the lower part of the white keys (112 to 172) and below the black keys, which end at 150.
void drawKeys (juce::Graphics& g, const CustomChordDialogLayout& layout, const CustomChordDialogState& dialog,
               float labelY)
{
    // White keys first, then the black ones over them.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& key : layout.keys)
        {
            // layout.keys holds the black keys first, so a single loop would paint the white keys
            // over them; pass 0 takes only white keys and pass 1 only black keys.
            if (key.black != (pass == 1))
                continue;
            const auto r = key.bounds;
            const bool on = holds (dialog.intervals, key.interval);
            if (! key.black)
            {
                // Interval 0 is the root: it always gets the faint violet fill and its number,
                // whether or not it is in intervals, and this look wins over the "on" look.
                const bool root = key.interval == 0;
                g.setColour (root ? violet.withAlpha (0.3f) : (on ? violet.withAlpha (0.5f) : juce::Colour (0xffe2e8f0u)));
                g.fillRoundedRectangle (r, 2.0f);
                g.setColour (root || on ? violet : greyText);
                g.drawRoundedRectangle (r, 2.0f, root || on ? 1.5f : 0.5f);
                // The label is 19 wide, like a white key, so the number is centred in its key.
                if (root || on)
                    text (g, juce::String (key.interval), { r.getX(), labelY, 19.0f, 14.0f }, makeBoldFont (8.0f),
                          root ? violet : darkFill, juce::Justification::centred);
                continue;
            }
            // A black key is 12 by 38, so its number sits 26 down, near its lower end.
            g.setColour (on ? violet : darkFill);
            g.fillRoundedRectangle (r, 2.0f);
            g.setColour (on ? juce::Colour (0xffbba5fbu) : darkOutline);
            g.drawRoundedRectangle (r, 2.0f, 1.0f);
            if (on)
                text (g, juce::String (key.interval), { r.getX(), r.getY() + 26.0f, 12.0f, 12.0f }, makeBoldFont (7.0f),
                      juce::Colours::white, juce::Justification::centred);
        }
}
} // namespace

juce::Rectangle<float> paintCustomChordDialog (juce::Graphics& g, const CustomChordDialogState& dialog, int width,
                                               int height)
{
    const auto layout = CustomChordDialogLayout::compute (dialog, width, height);
    const auto x = layout.bounds.getX(), y = layout.bounds.getY();

    // The translucent black veil covers the whole roll, not just the panel, before the panel is
    // drawn.
    g.setColour (juce::Colour (0x99000000u));
    g.fillRect (0, 0, width, height);

    g.setColour (juce::Colour (0xf8101828u));
    g.fillRoundedRectangle (layout.bounds, 10.0f);
    g.setColour (violet.withAlpha (0.4f));
    g.drawRoundedRectangle (layout.bounds, 10.0f, 1.5f);
    text (g, "Create Custom Chord", { x + 20.0f, y + 16.0f, 270.0f, 20.0f }, makeBoldFont (15.0f),
          juce::Colours::white.withAlpha (0.95f));
    // A grip of six 3 px dots, three across (7 apart) and two down (6 apart), near the top right
    // corner.
    g.setColour (juce::Colour (0x55ffffffu));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            g.fillRect (x + 310.0f + 7.0f * (float) i, y + 10.0f + 6.0f * (float) j, 3.0f, 3.0f);

    text (g, "Name", { x + 20.0f, y + 44.0f, 300.0f, 14.0f }, makeRegularFont (10.0f), greyText);
    g.setColour (darkFill);
    g.fillRoundedRectangle (layout.nameField, 4.0f);
    g.setColour (darkOutline);
    g.drawRoundedRectangle (layout.nameField, 4.0f, 1.0f);
    // A placeholder in a dimmer grey replaces an empty name.
    text (g, dialog.name.isEmpty() ? juce::String ("Enter chord name...") : dialog.name,
          { x + 28.0f, y + 60.0f, 284.0f, 26.0f }, makeRegularFont (12.0f),
          dialog.name.isEmpty() ? juce::Colour (0xff64748bu) : juce::Colours::white);

    text (g, "Intervals (click to toggle)", { x + 20.0f, y + 94.0f, 300.0f, 14.0f }, makeRegularFont (10.0f), greyText);
    drawKeys (g, layout, dialog, y + 158.0f);

    // Sorts a copy, so the list reads in ascending order whatever order the keys were toggled in,
    // and dialog.intervals keeps its own order; toggling 7, 0, 4 shows "Intervals: 0, 4, 7".
    auto sorted = dialog.intervals;
    std::sort (sorted.begin(), sorted.end());
    juce::StringArray list;
    for (const auto i : sorted)
        list.add (juce::String (i));
    text (g, "Intervals: " + list.joinIntoString (", "), { x + 20.0f, y + 184.0f, 300.0f, 14.0f },
          makeRegularFont (10.0f), greyText);

    // This square matches the left end of layout.checkBox; the layout's 140 px hit rectangle also
    // covers the "Allow inversions" label at x + 40.
    const juce::Rectangle<float> box (x + 20.0f, y + 204.0f, 14.0f, 14.0f);
    g.setColour (darkFill);
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (dialog.allowInversions ? violet : darkOutline);
    g.drawRoundedRectangle (box, 3.0f, 1.0f);
    if (dialog.allowInversions)
    {
        // A tick inside the 14 px box: down to the right, then up to the right.
        juce::Path tick;
        tick.startNewSubPath (x + 23.0f, y + 211.0f);
        tick.lineTo (x + 26.0f, y + 214.0f);
        tick.lineTo (x + 31.0f, y + 208.0f);
        g.setColour (violet);
        g.strokePath (tick, juce::PathStrokeType (2.0f));
    }
    text (g, "Allow inversions", { x + 40.0f, y + 204.0f, 120.0f, 14.0f }, makeRegularFont (10.0f),
          juce::Colour (0xffe2e8f0u));

    g.setColour (darkFill);
    g.fillRoundedRectangle (layout.cancelButton, 5.0f);
    g.setColour (darkOutline);
    g.drawRoundedRectangle (layout.cancelButton, 5.0f, 1.0f);
    text (g, "Cancel", layout.cancelButton, makeRegularFont (11.0f), greyText, juce::Justification::centred);

    // Only the Save button's look depends on canSave: a filled violet button when true, a dark one
    // with a thin outline and dim text when false.
    const bool enabled = dialog.canSave();
    g.setColour (enabled ? violet.withAlpha ((juce::uint8) 0x4c) : darkFill);
    g.fillRoundedRectangle (layout.saveButton, 5.0f);
    g.setColour (enabled ? violet : darkOutline);
    g.drawRoundedRectangle (layout.saveButton, 5.0f, enabled ? 1.5f : 0.5f);
    text (g, "Save", layout.saveButton, makeBoldFont (11.0f), enabled ? violet : juce::Colour (0xff64748bu),
          juce::Justification::centred);
    // The panel bounds from the layout, which move with the drag offset and are not the full-roll
    // veil.
    return layout.bounds;
}
