#pragma once

#include "pianoroll/input/RollGesture.h"

// The Stamp tool's Chords panel: its buttons edit the chord settings, "+
// Create" opens the Create Custom Chord dialog, the title strip moves the
// panel, and a right press offers to delete the current custom chord. A
// press inside the panel never reaches the note area.
class ChordPaletteGesture : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override;
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
