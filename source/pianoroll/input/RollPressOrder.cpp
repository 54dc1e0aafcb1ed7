#include "pianoroll/input/RollPressOrder.h"

#include "pianoroll/input/BoxSelectGesture.h"
#include "pianoroll/input/EraseGesture.h"
#include "pianoroll/input/HandleDragGesture.h"
#include "pianoroll/input/MiddleButtonPress.h"
#include "pianoroll/input/NewNoteGesture.h"
#include "pianoroll/input/NoteAreaDoublePress.h"
#include "pianoroll/input/NoteMoveGesture.h"
#include "pianoroll/input/PencilPointPress.h"
#include "pianoroll/input/PointDragGesture.h"
#include "pianoroll/input/ResizeGesture.h"
#include "pianoroll/input/SegmentBendGesture.h"
#include "pianoroll/input/SegmentMoveGesture.h"

RollGestures makeRollPressOrder()
{
    RollGestures gestures;
    // After the overlays, the header and the expression lane:
    gestures.add (std::make_unique<MiddleButtonPress>());
    // After the tool buttons, the rulers and the key strip:
    gestures.add (std::make_unique<NoteAreaDoublePress>());
    gestures.add (std::make_unique<PencilPointPress>());

    // Drags armed by the presses above (and by other tools), which take no
    // press of their own; a drag goes to the first armed one in this order.
    gestures.add (std::make_unique<NewNoteGesture>());
    gestures.add (std::make_unique<ResizeGesture>());
    gestures.add (std::make_unique<EraseGesture>());
    gestures.add (std::make_unique<BoxSelectGesture>());
    gestures.add (std::make_unique<SegmentBendGesture>());
    gestures.add (std::make_unique<HandleDragGesture>());
    gestures.add (std::make_unique<SegmentMoveGesture>());
    gestures.add (std::make_unique<NoteMoveGesture>());
    gestures.add (std::make_unique<PointDragGesture>());
    return gestures;
}
