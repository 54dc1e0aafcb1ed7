#include "pianoroll/input/RollPressOrder.h"

#include "pianoroll/input/RightClickPress.h"

RollGestures makeRollPressOrder()
{
    RollGestures gestures;
    // A right press in the note area: after the panels and header controls.
    gestures.add (std::make_unique<RightClickPress>());
    return gestures;
}
