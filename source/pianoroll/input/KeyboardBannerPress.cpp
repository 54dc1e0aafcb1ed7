/*
 * Takes a press inside the painted keyboard banner and shows the keyboard MIDI dialog through the
 * header services. Without those services, or outside the banner, the press is passed on.
 */
#include "pianoroll/input/KeyboardBannerPress.h"

#include "pianoroll/input/RollHeaderServices.h"
#include "pianoroll/view/RollPaintedControls.h"

RollPress KeyboardBannerPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    if (context.headerServices == nullptr)
        return RollPress::passedOn;
    auto& services = *context.headerServices;
    if (! services.getPaintedControls().keyboardBannerBounds.contains (pointer.position))
        return RollPress::passedOn;
    services.showKeyboardMidiDialog();
    return RollPress::taken;
}
