/*
 * Edits the transition length used between joined notes: a fixed length written straight through
 * the caller's pointer, or, with Randomize on, a minimum and maximum picked from the same list of
 * choices, plus a seed. resized sets the rows' y positions for the current mode and resizes the
 * dialog to fit. paint and mouseDown both read those rows and the same cell helpers, so what is
 * drawn is what is hit. The Join button fires only while the last setHasSelection call gave true,
 * and the title strip drags the dialog.
 */
#include "gui/generators/JoinSettingsDialog.h"

#include <cmath>

#include "editor/Fonts.h"
#include "engine/JoinComputations.h"
#include "gui/generators/DialogFrame.h"

namespace
{
const juce::Colour violet { 0xffa78bfa };
const juce::Colour grey { 0xff94a3b8 };
constexpr int choiceCount = (int) transitionLengths.size();

juce::String labelOf (int index)
{
    // Out-of-range indices show a question mark instead of reading past the table.
    return index >= 0 && index < choiceCount ? juce::String (transitionLengths[(size_t) index].label) : juce::String ("?");
}
} // namespace

JoinSettingsDialog::JoinSettingsDialog (double* fixedLength) : lengthTarget (fixedLength)
{
    // Each dialog starts with its own random seed, and the Seed box replaces it.
    seed = juce::Random::getSystemRandom().nextInt();
    joinButton.colour = juce::Colour (0xff22c55e);
    joinButton.icon = 1;
    doneButton.colour = juce::Colour (0xff64748b);
    doneButton.icon = 2;
    // A disabled component still gets the mouse: the button checks itself.
    joinButton.onClick = [this] { if (hasSelection && onJoin) onJoin(); };
    doneButton.onClick = [this] { if (onDone) onDone(); };
    addAndMakeVisible (joinButton);
    addAndMakeVisible (doneButton);
    // Join starts disabled and faded until setHasSelection(true).
    joinButton.setEnabled (false);
    joinButton.setAlpha (0.4f);
    // The setSize below runs resized, which at once trims the height to fit: 252 with Randomize
    // off.
    setSize (420, 300);
}

JoinSettingsDialog::~JoinSettingsDialog() = default;

void JoinSettingsDialog::setHasSelection (bool selected)
{
    hasSelection = selected;
    joinButton.setEnabled (selected);
    joinButton.setAlpha (selected ? 1.0f : 0.4f);
    repaint();
}

juce::String JoinSettingsDialog::valueText() const
{
    if (randomize)
        return labelOf (minIndex) + juce::String (juce::CharPointer_UTF8 (" \xe2\x80\x93 ")) + labelOf (maxIndex);
    // A null target reads as zero; anything under 0.05 beats shows Instant, otherwise three
    // decimals, so 0.25 reads 0.250 beats.
    const double length = lengthTarget != nullptr ? *lengthTarget : 0.0;
    if (length < 0.05)
        return "Instant";
    return juce::String (length, 3) + " beats";
}

//==============================================================================
void JoinSettingsDialog::resized()
{
    // With Randomize off, the choice grid fills from y 74 and the Randomize row moves down to 146,
    // with help at 180 and height 252; with it on, the grid goes and Randomize sits at 74, Min
    // 108, Max 142, help 176, height 248.
    randomizeRow = randomize ? 74 : 146;
    minRow = randomizeRow + 34;
    maxRow = randomizeRow + 68;
    helpRow = randomize ? randomizeRow + 102 : randomizeRow + 34;
    const int w = getWidth();
    joinButton.setBounds (14, helpRow + 24, 110, 36);
    doneButton.setBounds (w - 124, helpRow + 24, 110, 36);
    // Calls resized again only when the height changes, which then holds.
    setSize (420, helpRow + 72);
}

juce::Rectangle<float> JoinSettingsDialog::gridCell (int index) const noexcept
{
    // Four columns with 4-pixel gaps span x 14 to width - 14; at width 420 each cell is 95 wide,
    // and index 5 lands in column 1, row 1, at x 113, y 108.
    const float c = ((float) getWidth() - 40.0f) / 4.0f;
    const int column = index % 4, row = index / 4;
    return { 14.0f + (float) column * (c + 4.0f), 74.0f + (float) row * 34.0f, c, 30.0f };
}

juce::Rectangle<float> JoinSettingsDialog::rangeCell (bool maxCells, int index) const noexcept
{
    // Eight cells per row with 3-pixel gaps fill from x 56, after the Min or Max label, to width -
    // 14.
    const float c = ((float) getWidth() - 91.0f) / 8.0f;
    return { 56.0f + (float) index * (c + 3.0f), (float) (maxCells ? maxRow : minRow), c, 26.0f };
}

//==============================================================================
void JoinSettingsDialog::mouseDown (const juce::MouseEvent& e)
{
    // The top 44 pixels are the title strip and start a drag; the dragging flag keeps drags that
    // began elsewhere from moving the dialog.
    if (e.y < 44)
    {
        dragger.startDraggingComponent (this, e);
        dragging = true;
        return;
    }
    const auto at = e.getPosition();
    // Grid cells only take clicks in fixed mode, and the choice is written through the caller's
    // pointer at once; with a null pointer the click only repaints.
    if (! randomize)
        for (int i = 0; i < choiceCount; ++i)
            if (paintedControlContains (gridCell (i), at))
            {
                if (lengthTarget != nullptr)
                    *lengthTarget = transitionLengths[(size_t) i].beats;
                repaint();
                return;
            }
    // The On and Off boxes answer in both modes; the Seed box and the range cells answer only
    // while Randomize is on.
    if (paintedControlContains (onBox(), at))
        return setRandomize (true);
    if (paintedControlContains (offBox(), at))
        return setRandomize (false);
    if (! randomize)
        return;
    if (paintedControlContains (seedBox(), at))
    {
        seed = juce::Random::getSystemRandom().nextInt();
        repaint();
        return;
    }
    for (int i = 0; i < choiceCount; ++i)
    {
        if (paintedControlContains (rangeCell (false, i), at))
            return pickRange (false, i);
        if (paintedControlContains (rangeCell (true, i), at))
            return pickRange (true, i);
    }
}

void JoinSettingsDialog::setRandomize (bool on)
{
    // Turning Randomize on copies the current min and max choices into randMin and randMax;
    // turning it off leaves them. resized then moves the rows and the height.
    randomize = on;
    if (on)
    {
        randMin = transitionLengths[(size_t) minIndex].beats;
        randMax = transitionLengths[(size_t) maxIndex].beats;
    }
    resized();
    repaint();
}

void JoinSettingsDialog::pickRange (bool maxCells, int index)
{
    // The other end follows to keep minIndex at or below maxIndex: picking Max 2 while Min is 5
    // sets both to 2, and picking Min 6 while Max is 3 sets both to 6.
    if (maxCells)
    {
        maxIndex = index;
        minIndex = std::min (minIndex, index);
    }
    else
    {
        minIndex = index;
        maxIndex = std::max (maxIndex, index);
    }
    randMin = transitionLengths[(size_t) minIndex].beats;
    randMax = transitionLengths[(size_t) maxIndex].beats;
    repaint();
}

void JoinSettingsDialog::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        dragger.dragComponent (this, e, nullptr);
}

void JoinSettingsDialog::mouseUp (const juce::MouseEvent&)
{
    // Every release ends a drag, wherever it started.
    dragging = false;
}

//==============================================================================
void JoinSettingsDialog::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    g.setColour (juce::Colour (0xe00f172a));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 12.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f), 12.0f, 1.5f);
    g.setColour (juce::Colours::white);
    g.setFont (makeBoldFont (20.0f));
    g.drawText ("Join Settings", juce::Rectangle<float> (16.0f, 10.0f, w - 32.0f, 28.0f), juce::Justification::centredLeft);
    g.setColour (juce::Colour (0x40ffffff));
    for (float x : { w - 44.0f, w - 34.0f, w - 24.0f })
        for (float y : { 14.0f, 22.0f })
            g.fillEllipse (x, y, 4.0f, 4.0f);

    const juce::Rectangle<float> lengthRow (14.0f, 46.0f, w - 28.0f, 24.0f);
    g.setColour (juce::Colours::white);
    g.setFont (makeRegularFont (15.0f));
    g.drawText ("Transition Length", lengthRow, juce::Justification::centredLeft);
    g.setColour (juce::Colour (0xff4ade80));
    g.setFont (makeBoldFont (15.0f));
    g.drawText (valueText(), lengthRow, juce::Justification::centredRight);

    // The grid and the range rows are drawn under the same mode tests that mouseDown uses, so
    // hidden cells never take clicks.
    if (! randomize)
        paintGrid (g);
    paintToggles (g);
    if (randomize)
    {
        paintRangeRow (g, false);
        paintRangeRow (g, true);
    }
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (makeRegularFont (12.0f));
    g.drawText ("Controls pitch slide speed between joined notes",
                juce::Rectangle<float> (14.0f, (float) helpRow, w - 28.0f, 20.0f), juce::Justification::centredLeft);
}

void JoinSettingsDialog::paintGrid (juce::Graphics& g) const
{
    const double length = lengthTarget != nullptr ? *lengthTarget : 0.0;
    for (int i = 0; i < choiceCount; ++i)
    {
        const auto cell = gridCell (i);
        // A length within 0.001 beats of a choice marks it; a stored length that matches no choice
        // highlights no cell.
        const bool chosen = std::abs (transitionLengths[(size_t) i].beats - length) <= 0.001;
        g.setColour (juce::Colour (chosen ? 0x4022c55eu : 0xff1e293bu));
        g.fillRoundedRectangle (cell, 5.0f);
        g.setColour (juce::Colour (chosen ? 0xff22c55eu : 0xff334155u));
        g.drawRoundedRectangle (cell, 5.0f, chosen ? 1.5f : 1.0f);
        g.setFont (chosen ? makeBoldFont (13.0f) : makeRegularFont (13.0f));
        g.setColour (chosen ? juce::Colour (0xff22c55e) : grey);
        g.drawText (labelOf (i), cell, juce::Justification::centred);
    }
}

void JoinSettingsDialog::paintToggles (juce::Graphics& g) const
{
    g.setColour (grey);
    g.setFont (makeRegularFont (15.0f));
    g.drawText ("Randomize", juce::Rectangle<float> (14.0f, (float) randomizeRow, 100.0f, 28.0f), juce::Justification::centredLeft);
    const auto box = [&g] (juce::Rectangle<float> area, const char* text, juce::Colour colour, bool chosen)
    {
        g.setColour (chosen ? colour.withAlpha ((juce::uint8) 0x40) : juce::Colour (0xff1e293b));
        g.fillRoundedRectangle (area, 5.0f);
        g.setColour (chosen ? colour : juce::Colour (0xff334155));
        g.drawRoundedRectangle (area, 5.0f, chosen ? 1.5f : 1.0f);
        g.setFont (chosen ? makeBoldFont (13.0f) : makeRegularFont (13.0f));
        g.setColour (chosen ? colour : juce::Colour (0xff64748b));
        g.drawText (text, area, juce::Justification::centred);
    };
    box (onBox(), "On", violet, randomize);
    box (offBox(), "Off", grey, ! randomize);
    if (! randomize)
        return;
    // The Seed box is drawn only in Randomize mode, matching where mouseDown tests it.
    g.setColour (violet.withAlpha ((juce::uint8) 0x26));
    g.fillRoundedRectangle (seedBox(), 5.0f);
    g.setColour (violet);
    g.drawRoundedRectangle (seedBox(), 5.0f, 1.0f);
    g.setFont (makeBoldFont (11.0f));
    g.drawText ("Seed", seedBox(), juce::Justification::centred);
}

void JoinSettingsDialog::paintRangeRow (juce::Graphics& g, bool maxCells) const
{
    const int row = maxCells ? maxRow : minRow;
    g.setColour (grey);
    g.setFont (makeRegularFont (13.0f));
    g.drawText (maxCells ? "Max" : "Min", juce::Rectangle<float> (14.0f, (float) row, 36.0f, 26.0f), juce::Justification::centredLeft);
    // Dimmed cells still take clicks, and pickRange then pulls the other end along to them.
    const int chosenIndex = maxCells ? maxIndex : minIndex;
    for (int i = 0; i < choiceCount; ++i)
    {
        const auto cell = rangeCell (maxCells, i);
        const bool chosen = i == chosenIndex;
        // Cells the other end rules out are dimmed.
        const float alpha = (maxCells ? i < minIndex : i > maxIndex) ? 0.3f : 1.0f;
        const auto faded = [alpha] (juce::Colour c) { return c.withMultipliedAlpha (alpha); };
        g.setColour (faded (chosen ? violet.withAlpha ((juce::uint8) 0x40) : juce::Colour (0xff1e293b)));
        g.fillRoundedRectangle (cell, 4.0f);
        g.setColour (faded (chosen ? violet : juce::Colour (0xff334155)));
        g.drawRoundedRectangle (cell, 4.0f, chosen ? 1.5f : 0.8f);
        g.setFont (chosen ? makeBoldFont (11.0f) : makeRegularFont (11.0f));
        g.setColour (faded (chosen ? violet : grey));
        g.drawText (labelOf (i), cell, juce::Justification::centred);
    }
}
