#pragma once

#include "pianoroll/input/RollGesture.h"

// The reference image's settings panel floats over the notes: every press
// inside it is its own, on a control or not, so nothing under the panel is
// edited through it. Its five sliders follow the pointer while dragged; the
// Locked/Free switch keeps the two scales equal; Clear Image drops the image,
// and with it the panel, which then takes no press until drawn again.
class ImagePanelPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override { return model.imageOverlay.sliderIndex >= 0; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override { model.imageOverlay.sliderIndex = -1; }
};
