/*
 * Paints the rhythm list and turns clicks on it into selections: each 30-pixel row shows a
 * rhythm's name and a bar with one block per step. Everything is read through the dialog pointer,
 * so nothing paints or reacts until that pointer is set. Clicks go to the dialog's selectRhythm,
 * while hover only moves a highlight and repaints when the row changes.
 */
#include "gui/generators/ChopDialog.h"

#include "editor/Fonts.h"

void ChopDialog::RhythmListContent::paint (juce::Graphics& g)
{
    if (dialog == nullptr)
        return;
    const int count = (int) dialog->rhythms.getPatterns().size();
    const auto clip = g.getClipBounds();
    // Only rows that meet the clip are painted: a clip from y 45 to 100 gives rows 1 to 3, and
    // capping at count - 1 paints nothing for an empty list.
    const int first = std::max (0, clip.getY() / rowHeight);
    const int last = std::min (count - 1, clip.getBottom() / rowHeight);
    for (int row = first; row <= last; ++row)
        paintRow (g, row, getWidth());
}

void ChopDialog::RhythmListContent::paintRow (juce::Graphics& g, int row, int width) const
{
    const auto& patterns = dialog->rhythms.getPatterns();
    const auto& names = dialog->rhythms.getNames();
    const float y = (float) (row * rowHeight);
    const float w = (float) width;
    // The selection highlight shows only in rhythm mode, and selectedRhythm keeps its value while
    // the curve mode is active.
    const bool selected = dialog->mode == 1 && row == dialog->selectedRhythm;
    if (selected || row == hoveredRow)
    {
        g.setColour (juce::Colour (selected ? 0x40a78bfau : 0x15ffffffu));
        g.fillRoundedRectangle (2.0f, y + 1.0f, w - 4.0f, 28.0f, 4.0f);
    }
    const int builtIns = dialog->rhythms.getBuiltInRhythmCount();
    // A green rule and a USER tag top the first row after the built-in rhythms, and only when at
    // least one such row exists.
    if (row == builtIns && (int) patterns.size() > builtIns)
    {
        g.setColour (juce::Colour (0x664ade80));
        if (w - 8.0f > 8.0f)
            g.fillRect (8.0f, y, w - 16.0f, 1.0f);
        g.setColour (juce::Colour (0xff4ade80));
        g.setFont (makeBoldFont (9.0f));
        g.drawText ("USER", juce::Rectangle<float> (8.0f, y + 2.0f, 40.0f, 10.0f), juce::Justification::centredLeft);
    }
    g.setFont (makeRegularFont (12.0f));
    g.setColour (selected ? juce::Colours::white : juce::Colour (0xffcbd5e1));
    if (row < names.size())
        g.drawText (names[row], juce::Rectangle<float> (10.0f, y, 120.0f, 30.0f), juce::Justification::centredLeft);

    const auto& pattern = patterns[(size_t) row];
    // Patterns of length 0.001 or less, or NaN, get no bar, which keeps the divisions below away
    // from zero.
    if (! (pattern.length > 0.001))
        return;
    // At width 298 the track is 160 pixels from x 130, so a step from 1.0 to 1.5 in a pattern of
    // length 4 starts at 170 and is 20 wide, never under 1.
    const float track = w - 138.0f;
    g.setColour (juce::Colour (0xff0f172a));
    g.fillRoundedRectangle (130.0f, y + 9.0f, track, 12.0f, 3.0f);
    g.setColour (juce::Colour (selected ? 0xffa78bfau : 0xff7c3aedu));
    for (const auto& step : pattern.steps)
    {
        const float x = 130.0f + (float) (step.start / pattern.length) * track;
        const float hit = std::max (1.0f, (float) ((step.end - step.start) / pattern.length) * track);
        g.fillRoundedRectangle (x, y + 10.0f, hit, 10.0f, 2.0f);
    }
}

void ChopDialog::RhythmListContent::mouseDown (const juce::MouseEvent& e)
{
    if (dialog == nullptr || e.y < 0)
        return;
    const int row = e.y / rowHeight;
    if (row < (int) dialog->rhythms.getPatterns().size())
        dialog->selectRhythm (row);
}

void ChopDialog::RhythmListContent::mouseMove (const juce::MouseEvent& e)
{
    const int row = e.y / rowHeight;
    if (row != hoveredRow)
    {
        hoveredRow = row;
        repaint();
    }
}

void ChopDialog::RhythmListContent::mouseExit (const juce::MouseEvent&)
{
    if (hoveredRow != -1)
    {
        hoveredRow = -1;
        repaint();
    }
}
