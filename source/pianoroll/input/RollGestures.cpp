/*
 * Keeps the roll's gestures in the order they were added and hands pointer events to them. Being
 * armed is asked of each gesture through the model, since the gestures keep no state. A press
 * first disarms every armed gesture, then goes to each until one does not pass it on. A drag goes
 * to the first armed gesture, and a release commits and disarms every armed one.
 */
#include "pianoroll/input/RollGestures.h"

void RollGestures::add (std::unique_ptr<RollGesture> gesture)
{
    pressOrder.push_back (std::move (gesture));
}

RollPress RollGestures::press (RollEditContext& context, const RollPointer& pointer) const
{
    for (const auto& gesture : pressOrder)
        if (gesture->isArmed (context.model))
            gesture->disarm (context.model);

    for (const auto& gesture : pressOrder)
    {
        const auto result = gesture->press (context, pointer);
        if (result != RollPress::passedOn)
            return result;
    }
    return RollPress::passedOn;
}

bool RollGestures::drag (RollEditContext& context, const RollPointer& pointer) const
{
    for (const auto& gesture : pressOrder)
    {
        if (gesture->isArmed (context.model))
        {
            gesture->drag (context, pointer);
            return true;
        }
    }
    return false;
}

bool RollGestures::release (RollEditContext& context, const RollPointer& pointer) const
{
    bool released = false;
    for (const auto& gesture : pressOrder)
    {
        if (gesture->isArmed (context.model))
        {
            gesture->release (context, pointer);
            // Disarming right after each release leaves nothing armed for the next press.
            gesture->disarm (context.model);
            released = true;
        }
    }
    return released;
}

RollDragCursor RollGestures::dragCursor (const RollModel& model) const
{
    for (const auto& gesture : pressOrder)
        if (gesture->isArmed (model))
            return gesture->dragCursor (model);
    return RollDragCursor::none;
}
