#include "pianoroll/input/RollPressOrder.h"

#include "pianoroll/input/ChordPaletteGesture.h"
#include "pianoroll/input/CustomChordDialogGesture.h"
#include "pianoroll/input/PerformTakeGesture.h"
#include "pianoroll/input/StampGesture.h"

RollGestures makeRollPressOrder()
{
    RollGestures gestures;
    // The Create Custom Chord dialog veils the whole roll: while it is open
    // (Stamp tool) it takes every left press before any other region.
    gestures.add (std::make_unique<CustomChordDialogGesture>());

    // Note area, by the current tool.
    gestures.add (std::make_unique<ChordPaletteGesture>());
    gestures.add (std::make_unique<StampGesture>());
    gestures.add (std::make_unique<PerformTakeGesture>());
    return gestures;
}
