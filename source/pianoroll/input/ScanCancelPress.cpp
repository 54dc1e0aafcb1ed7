#include "pianoroll/input/ScanCancelPress.h"

#include "pianoroll/input/RollHeaderServices.h"
#include "pianoroll/view/RollPaintedControls.h"

RollPress ScanCancelPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    auto* services = context.headerServices;
    if (services == nullptr || ! services->getPaintedControls().scanCancelBounds.contains (pointer.position))
        return RollPress::passedOn;
    // The X is painted only while the analysis runs; one that ended since
    // the last frame leaves the press with nothing to do.
    services->cancelAudioScan();
    return RollPress::takenAndRepaint;
}
