/*
 * Computes the Chords panel's rectangles. layoutAt places the controls in rows from top to bottom:
 * family and chord buttons in wrapping flows, then inversions and the Arp and Bass toggles. With
 * Arp on it adds the rate, rhythm, pattern and gate rows, and it records the row y positions the
 * painter needs. Each button's width is its label measured in the font it will be drawn with.
 * measureChordPanelHeight lays everything out at the origin and derives the height from the lowest
 * family and chord rows. layoutChordPanel places the panel from the roll size and drag offset,
 * clamps it, and lays the controls out there.
 */
#include "pianoroll/view/ChordPanelLayout.h"

#include <algorithm>

#include "editor/Fonts.h"
#include "generators/ChordShapes.h"

namespace
{
constexpr float panelWidth = 380.0f;
constexpr float inset = 18.0f;
constexpr float rowLimit = 344.0f;  // widest a wrapped row of buttons runs

float textWidth (const juce::Font& font, const juce::String& text)
{
    return font.getStringWidthFloat (text);
}

juce::Font buttonFont (float size, bool bold)
{
    return bold ? makeBoldFont (size) : makeRegularFont (size);
}

// Buttons that wrap onto rows `rowStep` apart once a row would run past
// rowLimit; each button's rectangle is relative to the flow's origin.
struct Flow
{
    float rowStep;
    float runningWidth = 0.0f;
    float rowY = 0.0f;
    bool rowEmpty = true;

    // Wraps when the running width plus this button would pass rowLimit, except for the flow's
    // very first button. For example, a running width of 300 plus a 60-pixel button gives 360 >
    // 344, so the button moves down one rowStep to x 0. A 5-pixel gap follows every button.
    juce::Rectangle<float> place (float width, float height)
    {
        if (! rowEmpty && runningWidth + width > rowLimit)
        {
            rowY += rowStep;
            runningWidth = 0.0f;
        }
        const juce::Rectangle<float> r (runningWidth, rowY, width, height);
        runningWidth += width + 5.0f;
        rowEmpty = false;
        return r;
    }
};

// Targets are appended in layout order. targetAt returns the first hit, so an earlier target wins
// where two overlap.
void add (ChordPanelControls& c, juce::Rectangle<float> r, ChordPanelAction action, int value,
          const juce::String& text, bool selected)
{
    c.targets.push_back ({ r, action, value, text, selected });
}

// One row of small buttons (no wrapping) from x, gap 3; returns the x after.
float smallButtons (ChordPanelControls& c, float x, float y, float fontSize, ChordPanelAction action,
                    const std::vector<std::pair<const char*, int>>& items, int current)
{
    // A button is selected when its value, not its position, equals current, and selected buttons
    // are measured in bold.
    for (const auto& [label, value] : items)
    {
        const bool selected = value == current;
        const auto w = textWidth (buttonFont (fontSize, selected), label) + 10.0f;
        add (c, { x, y, w, 22.0f }, action, value, label, selected);
        x += w + 3.0f;
    }
    return x;
}

// Every control of the panel with its corner at (x, y); the measuring pass
// lays it out at (0, 0) to count the wrapped rows.
ChordPanelControls layoutAt (const RollChords& chords, float x, float y)
{
    const auto& s = chords.settings;
    ChordPanelControls c;

    // Family buttons wrap in rows 26 apart, starting 50 below the panel's top and inset from its
    // left edge.
    Flow families { 26.0f };
    // Covers every family from singleFamily through customFamily inclusive.
    for (int f = singleFamily; f <= customFamily; ++f)
    {
        const bool current = f == s.familyIndex;
        const auto name = chordFamilyName (f);
        const auto r = families.place (textWidth (buttonFont (11.0f, current), name) + 16.0f, 24.0f);
        add (c, r.translated (x + inset, y + 50.0f), ChordPanelAction::family, f, name, current);
    }
    c.familyLabelY = y + 32.0f;
    // The y of the last family row. The chord label sits 30 below it and the chord buttons start
    // 48 below it.
    const auto lastFamilyRow = y + 50.0f + families.rowY;

    c.chordLabelY = lastFamilyRow + 30.0f;
    const auto chordTop = lastFamilyRow + 48.0f;
    Flow chordFlow { 30.0f };
    const auto& shapes = chords.familyShapes (s.familyIndex);
    for (int i = 0; i < (int) shapes.size(); ++i)
    {
        const bool current = i == s.chordIndex;
        const auto r = chordFlow.place (textWidth (buttonFont (12.0f, current), shapes[(size_t) i].name) + 18.0f, 26.0f);
        add (c, r.translated (x + inset, chordTop), ChordPanelAction::chord, i, shapes[(size_t) i].name, current);
    }
    // "+ Create" is placed in the chord flow, so it wraps with the chords, and every row below
    // moves with it.
    const auto create = chordFlow.place (textWidth (makeBoldFont (11.0f), "+ Create") + 14.0f, 26.0f)
                            .translated (x + inset, chordTop);
    add (c, create, ChordPanelAction::create, 0, "+ Create", false);
    c.createButtonBounds = create;

    // The inversion label sits 32 below the Create button's row, and the inversion buttons 52
    // below it.
    c.inversionLabelY = create.getY() + 32.0f;
    const auto inversionY = create.getY() + 52.0f;
    static const char* const inversionLabels[] = { "Root", "1st", "2nd", "3rd" };
    const auto noteCount = (int) chords.currentShape().intervals.size();
    // The inversion count is the interval count capped at four. Three intervals give Root, 1st and
    // 2nd, while five or more give four buttons. The max(1, …) keeps Root when there are zero or
    // one intervals. The cap also keeps i within the four inversionLabels.
    const auto inversions = std::min (noteCount - 1, 3) + 1;
    auto bx = x + inset;
    for (int i = 0; i < std::max (1, inversions); ++i)
    {
        const bool current = i == s.inversion;
        const auto w = textWidth (buttonFont (11.0f, current), inversionLabels[i]) + 14.0f;
        add (c, { bx, inversionY, w, 24.0f }, ChordPanelAction::inversion, i, inversionLabels[i], current);
        bx += w + 5.0f;
    }

    c.separatorY = inversionY + 32.0f;
    auto row = inversionY + 38.0f;
    const auto arpWidth = textWidth (buttonFont (11.0f, s.arp), "Arp") + 16.0f;
    add (c, { x + inset, row, arpWidth, 20.0f }, ChordPanelAction::arp, 0, "Arp", s.arp);
    const auto bassWidth = textWidth (buttonFont (11.0f, s.bass), "Bass") + 16.0f;
    add (c, { x + inset + arpWidth + 4.0f, row, bassWidth, 20.0f }, ChordPanelAction::bass, 0, "Bass", s.bass);
    row += 26.0f;

    // The Include Bass row appears only when both Bass and Arp are on, indented to x + 22.
    if (s.bass && s.arp)
    {
        const auto w = textWidth (buttonFont (10.0f, s.includeBassInArp), "Include Bass in Arp") + 16.0f;
        add (c, { x + 22.0f, row, w, 20.0f }, ChordPanelAction::includeBass, 0, "Include Bass in Arp",
             s.includeBassInArp);
        row += 24.0f;
    }

    // With Arp on, three rows follow: rate, then rhythm and pattern together, then gate.
    if (s.arp)
    {
        c.rateRowY = row;
        // Rate values start at 2, and each button's value is compared with rateIndex.
        smallButtons (c, x + 52.0f, row, 10.0f, ChordPanelAction::rate,
                      { { "1/4", 2 }, { "1/8", 3 }, { "1/16", 4 }, { "1/32", 5 } }, s.rateIndex);
        row += 26.0f;
        const auto afterRhythm = smallButtons (c, x + inset, row, 9.5f, ChordPanelAction::rhythm,
                                               { { "Norm", 0 }, { "Dot", 1 }, { "Trip", 2 } }, s.rhythm);
        // smallButtons' returned x already includes a 3-pixel gap. Adding 6 − 3 starts the pattern
        // buttons 6 pixels after the last rhythm button.
        smallButtons (c, afterRhythm + 6.0f - 3.0f, row, 8.5f, ChordPanelAction::pattern,
                      { { "Up", 0 }, { "Dn", 1 }, { "UD", 2 }, { "Rnd", 3 } }, s.pattern);
        row += 26.0f;
        c.gateRowY = row;
        // Gate is a 74-pixel-wide target with no button look; the painter writes its caption and
        // value.
        add (c, { x + inset, row, 74.0f, 22.0f }, ChordPanelAction::gate, 0, "Gate", false);
    }
    return c;
}
} // namespace

float measureChordPanelHeight (const RollChords& chords)
{
    const auto& s = chords.settings;
    // Laid out at the origin, every target's y is an offset from the panel's top.
    const auto laid = layoutAt (chords, 0.0f, 0.0f);

    // Rows of the two wrapped flows, from the laid-out buttons.
    float familyBottom = 0.0f, chordBottom = 0.0f;
    for (const auto& t : laid.targets)
    {
        if (t.action == ChordPanelAction::family)
            familyBottom = std::max (familyBottom, t.bounds.getY());
        if (t.action == ChordPanelAction::chord || t.action == ChordPanelAction::create)
            chordBottom = std::max (chordBottom, t.bounds.getY());
    }
    // Subtracting 50 and dividing by the 26-pixel step gives the index of the last family row; for
    // example, a bottom of 102 gives 2. The chord rows are counted the same way from the chord
    // top, which is derived from those family rows.
    const auto familyRows = (familyBottom - 50.0f) / 26.0f;
    const auto chordRows = (chordBottom - (50.0f + familyRows * 26.0f + 48.0f)) / 30.0f;

    // With a single family row and a single chord row this gives 68 + 24 + 124 + 18 = 234. Arp
    // adds 104, and Bass with Arp adds 28 more. Each extra wrapped row adds its flow's step.
    auto height = 68.0f + familyRows * 26.0f + 24.0f + chordRows * 30.0f + 124.0f;
    if (s.bass && s.arp)
        height += 28.0f;
    if (s.arp)
        height += 104.0f;
    return height + 18.0f;
}

ChordPanelControls layoutChordPanel (const RollChords& chords, int width, int height)
{
    // The panel starts 388 pixels in from the right edge, 8 more than its width, shifted by the
    // drag offset. It is then held between the left edge and width − 380.
    auto x = (float) width - 388.0f + chords.panelDragOffset.x;
    x = x < 0.0f ? 0.0f : std::min (x, (float) width - panelWidth);
    auto y = 76.0f + chords.panelDragOffset.y;
    // y starts at 76 plus the drag offset and is kept between 0 and height − 80.
    y = y < 0.0f ? 0.0f : std::min (y, (float) height - 80.0f);

    auto controls = layoutAt (chords, x, y);
    // The width is the fixed 380. The height comes from a separate measuring pass at the origin,
    // not from the layout just made.
    controls.panelBounds = { x, y, panelWidth, measureChordPanelHeight (chords) };
    return controls;
}
