#include "pianoroll/input/RollPressOrder.h"

#include "pianoroll/input/LaneAreaPress.h"
#include "pianoroll/input/LaneBoxSelectGesture.h"
#include "pianoroll/input/LaneGripGesture.h"
#include "pianoroll/input/LaneHandleGesture.h"
#include "pianoroll/input/LanePointGesture.h"
#include "pianoroll/input/LaneTabBarPress.h"
#include "pianoroll/input/LaneTimeStripGesture.h"
#include "pianoroll/input/VelocityPaintGesture.h"

RollGestures makeRollPressOrder()
{
    RollGestures gestures;

    // The expression lane: its grip, header and time strip, then its content
    // (handles before points, as a handle's end may lie over a point), and
    // last the rest of its block, so that no press there reaches the note
    // area. The lane's menus on a right press go before that last one.
    gestures.add (std::make_unique<LaneGripGesture>());
    gestures.add (std::make_unique<LaneTabBarPress>());
    gestures.add (std::make_unique<LaneTimeStripGesture>());
    gestures.add (std::make_unique<LaneHandleGesture>());
    gestures.add (std::make_unique<LaneBoxSelectGesture>());
    gestures.add (std::make_unique<LanePointGesture>());
    gestures.add (std::make_unique<VelocityPaintGesture>());
    gestures.add (std::make_unique<LaneAreaPress>());

    return gestures;
}
