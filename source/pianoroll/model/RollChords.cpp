/*
 * Keeps the Stamp tool's chord selection consistent. Every select and step path ends in
 * clampInversion, so the inversion stays within the current chord's note count, and a family
 * change clamps the chord index to that family's size. The Custom family's shapes are rebuilt from
 * customChords. Deleting a custom chord reselects the Custom family when it is current, which
 * keeps its index valid.
 */
#include "pianoroll/model/RollChords.h"

#include <algorithm>

#include "generators/ChordShapes.h"

void CustomChordDialogState::toggleInterval (int interval)
{
    // Interval 0 is never added or removed. Toggling an interval already present removes it, and
    // the list stays in ascending order.
    if (interval == 0)
        return;
    const auto found = std::find (intervals.begin(), intervals.end(), interval);
    if (found != intervals.end())
        intervals.erase (found);
    else
        intervals.push_back (interval);
    std::sort (intervals.begin(), intervals.end());
}

const std::vector<ChordShape>& RollChords::familyShapes (int family) const
{
    if (family == customFamily)
        return customShapes;
    return fixedChordFamilyShapes (family);
}

const ChordShape& RollChords::currentShape() const
{
    return chordShapeAt (familyShapes (settings.familyIndex), settings.chordIndex);
}

void RollChords::rebuildCustomShapes()
{
    customShapes.clear();
    for (const auto& chord : customChords)
        customShapes.push_back ({ chord.name, chord.intervals });
}

void RollChords::clampInversion()
{
    // Example: a three-note chord allows inversions 0..2, so 5 becomes 2 and -1 becomes 0. A chord
    // with no intervals allows only 0.
    const auto count = (int) currentShape().intervals.size();
    settings.inversion = std::clamp (settings.inversion, 0, std::max (0, count - 1));
}

void RollChords::selectFamily (int family)
{
    settings.familyIndex = family;
    // Only a valid range clamps: an empty family holds index 0, which reads
    // as "Single" until a chord is saved.
    settings.chordIndex = std::clamp (settings.chordIndex, 0, std::max (0, familySize (family) - 1));
    clampInversion();
}

void RollChords::selectChord (int chordIndex)
{
    settings.chordIndex = chordIndex;
    clampInversion();
}

void RollChords::selectInversion (int inversion)
{
    settings.inversion = inversion;
    clampInversion();
}

void RollChords::stepFamily (int step)
{
    // Wraps over seven families in both directions: from 0, a step of -1 gives 6.
    selectFamily (((settings.familyIndex + step) % 7 + 7) % 7);
}

void RollChords::stepChord (int step)
{
    // Nothing to step through in an empty family: the index stays.
    const auto count = familySize (settings.familyIndex);
    // A negative stale index counts as 0 first. Example: with 4 chords, index 3 and a step of 1
    // give 0.
    if (count > 0)
        settings.chordIndex = ((std::max (0, settings.chordIndex) + step) % count + count) % count;
    clampInversion();
}

void RollChords::stepInversion (int step)
{
    settings.inversion += step;
    clampInversion();
}

void RollChords::stepGate()
{
    auto& gate = settings.gate;
    // The thresholds sit between the cycle's values, so a gate outside the cycle snaps onto it:
    // 0.8 steps to 1.0 and 0.3 steps to 0.5.
    if (gate >= 0.95)
        gate = 0.25;
    else if (gate >= 0.7)
        gate = 1.0;
    else if (gate >= 0.45)
        gate = 0.75;
    else
        gate = 0.5;
}

bool RollChords::wheel (float deltaY, bool ctrl, bool shift)
{
    settings.wheelAccumulator += deltaY;
    // Small deltas wait. Once the sum reaches 0.15 in size, one step is taken in the direction of
    // its sign and the sum resets, so even a large delta takes just one step.
    if (std::abs (settings.wheelAccumulator) < 0.15f)
        return false;

    const int step = settings.wheelAccumulator > 0.0f ? 1 : -1;
    settings.wheelAccumulator = 0.0f;
    if (ctrl)
        stepFamily (step);
    else if (shift)
        stepInversion (step);
    else
        stepChord (step);
    clampInversion();
    return true;
}

void RollChords::selectCustomChord (int index)
{
    settings.familyIndex = customFamily;
    // Clamped to the shapes list, so with no custom chords the index is 0.
    settings.chordIndex = std::clamp (index, 0, std::max (0, (int) customShapes.size() - 1));
    settings.inversion = 0;
}

void RollChords::deleteCustomChord (int index)
{
    if (index < 0 || index >= (int) customChords.size())
        return;
    customChords.erase (customChords.begin() + index);
    rebuildCustomShapes();
    // Reselecting clamps chordIndex to the shorter list and the inversion to the chord now at that
    // index.
    if (settings.familyIndex == customFamily)
        selectFamily (customFamily);
}
