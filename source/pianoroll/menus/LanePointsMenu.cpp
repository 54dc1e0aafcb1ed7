/*
 * Builds the item lists for the lane menus from facts gathered at the press. The ids match
 * `LanePointsMenuId`, which the result handler switches on.
 */
#include "pianoroll/menus/LanePointsMenu.h"

#include <cmath>

namespace
{
juce::String points (int n)
{
    // For example, 1 gives "1 point" and 3 gives "3 points"; 0 also gets the singular.
    return juce::String (n) + (n > 1 ? " points" : " point");
}

juce::String asMidi (double value)
{
    // Lane values are shown on the 0–127 scale. For example, 0.5 gives 63.5, which rounds to 64.
    return juce::String ((int) std::round (value * 127.0));
}
} // namespace

RollMenuItems buildLanePointsMenu (const LanePointsMenuFacts& f)
{
    using Id = LanePointsMenuId;
    using I = RollMenuItem;
    const auto n = f.selectedCount;
    RollMenuItems m { I::item ("Delete " + points (n), Id::deletePoints), I::line() };
    // Copy is offered only for a single selected point that was pressed inside the lane.
    if (n == 1 && f.pressedInside)
        m.push_back (I::item ("Copy value (" + asMidi (f.pressedValue) + ")", Id::copyValue));
    if (f.clipboard >= 0.0)
        m.push_back (I::item ("Paste value (" + asMidi (f.clipboard) + ") to " + points (n), Id::pasteValue));
    // An LFO needs at least two points, and Simplify at least three.
    if (n >= 2)
        m.insert (m.end(), { I::line(), I::item ("Add LFO...", Id::addLfo) });
    if (n >= 3)
        m.push_back (I::item ("Simplify " + juce::String (n) + " points  (Ctrl+Q)", Id::simplify));
    return m;
}

RollMenuItems buildLaneSegmentMenu()
{
    // Id 1 is what `showLaneSegmentMenu` checks for.
    return { RollMenuItem::item ("Add LFO...", 1) };
}
