#pragma once

#include "pianoroll/input/RollGesture.h"

// The help overlay takes every press while open. On the command reference a
// press picks a category tab or opens the shortcut editor; in the editor it
// switches between Keys and Modifiers, starts capturing a key (the key itself
// comes through the keyboard), clears keys with the right button, cycles a
// modifier, resets the defaults or finishes. A press outside the overlay
// closes it, except while two modifier actions share a modifier: then the
// editor stays until the user resolves it.
class HelpOverlayPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
};
