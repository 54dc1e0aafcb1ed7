/*
 * Paints the scale settings panel entirely by hand, with no child components, and answers clicks
 * by hit-testing the same rectangles that paint draws. The root, scale and toggle rectangles are
 * recomputed from the current width on every call. doneBounds is stored by paint and read by
 * mouseDown, so a click is tested against the last painted layout. Each change to a setting goes
 * through changed(), which calls onChange before repainting. While highlighting is off, the Scale
 * toggle row and Done are the only controls drawn or clickable.
 */
#include "gui/generators/ScaleHighlightDialog.h"

#include "editor/Fonts.h"
#include "editor/ThemeManager.h"
#include "gui/generators/DialogFrame.h"

namespace
{
// Index i of each caption table is the value stored in root or scale when button i is clicked, so
// both tables need exactly twelve entries to match the loops.
const char* const rootCaptions[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
const char* const scaleCaptions[] { "Maj", "Min", "Dor", "Phr", "Lyd", "Mix", "Loc", "HMi", "MMi", "PMj", "PMn", "Blu" };
// These are the tops of the three toggle rows, indexed by the row numbers 0, 1 and 2 that
// paintToggleRow, onPill, offPill and pillsHit all share.
constexpr float toggleRowTops[] { 48.0f, 226.0f, 264.0f };
constexpr float toggleX = 20.0f;

void paintChoice (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& caption, bool selected, juce::Colour accent)
{
    // A selected choice gets an accent fill at alpha 64 of 255, a thicker accent outline and a
    // bold caption; the others get only a thin grey outline.
    if (selected)
    {
        g.setColour (accent.withAlpha ((juce::uint8) 64));
        g.fillRoundedRectangle (area, 4.0f);
        g.setColour (accent);
        g.drawRoundedRectangle (area, 4.0f, 1.5f);
        g.setFont (makeBoldFont (10.0f));
    }
    else
    {
        g.setColour (juce::Colour (0xff475569));
        g.drawRoundedRectangle (area, 4.0f, 0.5f);
        g.setColour (juce::Colour (0xff94a3b8));
        g.setFont (makeRegularFont (10.0f));
    }
    g.drawText (caption, area, juce::Justification::centred);
}

void paintPill (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& caption, juce::Colour fill,
                juce::Colour outline, juce::Colour text)
{
    g.setColour (fill);
    g.fillRoundedRectangle (area, 5.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (area, 5.0f, 1.0f);
    g.setColour (text);
    g.setFont (makeBoldFont (12.0f));
    g.drawText (caption, area, juce::Justification::centred);
}
} // namespace

ScaleHighlightDialog::ScaleHighlightDialog()
{
    // Clicks on the panel do not take keyboard focus, so focus stays wherever it was before.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

juce::Rectangle<float> ScaleHighlightDialog::rootButton (int index) const noexcept
{
    const auto cw = contentWidth();
    // The content width is split into twelve equal columns with a 2-pixel gap. With a width of
    // 400, cw is 360 and each column is 30, so button 3 spans x 110 to 138.
    return { 20.0f + (float) index * cw / 12.0f, 106.0f, cw / 12.0f - 2.0f, 28.0f };
}

juce::Rectangle<float> ScaleHighlightDialog::scaleButton (int index) const noexcept
{
    const auto cw = contentWidth();
    // The twelve scales sit in two rows of six. Index 7 falls in column 1 of row 1, so with cw 360
    // it sits at x 80, y 190.
    return { 20.0f + (float) (index % 6) * cw / 6.0f, 160.0f + (float) (index / 6) * 30.0f, cw / 6.0f - 2.0f, 26.0f };
}

juce::Rectangle<float> ScaleHighlightDialog::onPill (int row) noexcept
{
    // The pills ignore the dialog width: On starts at x 130 and Off at x 184, one pixel below the
    // row top.
    return { toggleX + 110.0f, toggleRowTops[row] + 1.0f, 50.0f, 28.0f };
}

juce::Rectangle<float> ScaleHighlightDialog::offPill (int row) noexcept
{
    return { toggleX + 164.0f, toggleRowTops[row] + 1.0f, 50.0f, 28.0f };
}

void ScaleHighlightDialog::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto cw = contentWidth();
    const auto accent = getThemeManager().getAccentColour();

    g.setColour (juce::Colour (0xf0101828));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 10.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (0.0f, 0.0f, w, h, 10.0f, 1.5f);

    g.setColour (juce::Colours::white);
    g.setFont (makeBoldFont (18.0f));
    g.drawText ("Scale Highlight", juce::Rectangle<float> (20.0f, 16.0f, (float) (int) cw, 24.0f), juce::Justification::centredLeft);

    paintToggleRow (g, 0, "Scale:", accent, enabled);
    if (enabled)
        paintChoices (g, accent);

    // Done is centred within the content area and kept 16 pixels above the bottom. mouseDown
    // hit-tests this stored rectangle, so it matches the size at the last paint.
    doneBounds = { (cw - 100.0f) * 0.5f + 20.0f, h - 34.0f - 16.0f, 100.0f, 34.0f };
    g.setColour (accent);
    g.fillRoundedRectangle (doneBounds, 6.0f);
    g.setColour (juce::Colours::white);
    g.setFont (makeBoldFont (14.0f));
    g.drawText ("Done", doneBounds, juce::Justification::centred);
}

void ScaleHighlightDialog::paintChoices (juce::Graphics& g, juce::Colour accent) const
{
    const auto cw = (float) (int) contentWidth();
    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (makeRegularFont (12.0f));
    g.drawText ("Root Note", juce::Rectangle<float> (20.0f, 86.0f, cw, 18.0f), juce::Justification::left);
    for (int i = 0; i < 12; ++i)
        paintChoice (g, rootButton (i), rootCaptions[i], i == root, accent);

    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (makeRegularFont (12.0f));
    g.drawText ("Scale", juce::Rectangle<float> (20.0f, 140.0f, cw, 18.0f), juce::Justification::left);
    for (int j = 0; j < 12; ++j)
        paintChoice (g, scaleButton (j), scaleCaptions[j], j == scale, accent);

    paintToggleRow (g, 1, "Predictor:", juce::Colour (0xffef4444), predictor);
    paintToggleRow (g, 2, "Lock to Scale:", juce::Colour (0xfffbbf24), lockToScale);
}

void ScaleHighlightDialog::paintToggleRow (juce::Graphics& g, int row, const juce::String& label, juce::Colour colour, bool value)
{
    const auto y = toggleRowTops[row];
    g.setColour (juce::Colour (0xffe2e8f0));
    g.setFont (makeRegularFont (14.0f));
    g.drawText (label, juce::Rectangle<float> (toggleX, y, 100.0f, 30.0f), juce::Justification::centredLeft);

    const juce::Colour slate (0xff1e293b), edge (0xff475569), dim (0xff64748b), text (0xff94a3b8);
    // When on, the On pill is tinted with the row colour at alpha 64 and Off is dimmed. When off,
    // On is left plain and Off is filled with the edge grey at half alpha.
    if (value)
    {
        paintPill (g, onPill (row), "On", colour.withAlpha ((juce::uint8) 64), colour, colour);
        paintPill (g, offPill (row), "Off", slate, edge, dim);
    }
    else
    {
        paintPill (g, onPill (row), "On", slate, edge, text);
        paintPill (g, offPill (row), "Off", edge.withAlpha ((juce::uint8) 128), dim, text);
    }
}

bool ScaleHighlightDialog::pillsHit (int row, juce::Point<int> at) const noexcept
{
    return paintedControlContains (onPill (row), at) || paintedControlContains (offPill (row), at);
}

void ScaleHighlightDialog::changed()
{
    if (onChange)
        onChange();
    repaint();
}

void ScaleHighlightDialog::mouseDown (const juce::MouseEvent& e)
{
    const auto at = e.getPosition();
    if (paintedControlContains (doneBounds, at))
    {
        if (onDone)
            onDone();   // the dialog is gone
        return;
    }
    // The Scale row is tested before the enabled check, so highlighting can be switched back on
    // while everything else is hidden.
    if (pillsHit (0, at))
    {
        enabled = ! enabled;
        changed();
        return;
    }
    // Nothing else is drawn while highlighting is off.
    if (! enabled)
        return;

    // The first hit returns, so each click changes at most one setting.
    for (int i = 0; i < 12; ++i)
        if (paintedControlContains (rootButton (i), at))
        {
            root = i;
            changed();
            return;
        }
    for (int j = 0; j < 12; ++j)
        if (paintedControlContains (scaleButton (j), at))
        {
            scale = j;
            changed();
            return;
        }
    if (pillsHit (1, at))
    {
        predictor = ! predictor;
        changed();
    }
    else if (pillsHit (2, at))
    {
        lockToScale = ! lockToScale;
        changed();
    }
}
