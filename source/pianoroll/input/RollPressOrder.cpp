#include "pianoroll/input/RollPressOrder.h"

RollGestures makeRollPressOrder()
{
    RollGestures gestures;
    return gestures;
}
