#pragma once

#include "pianoroll/input/RollGesture.h"

// The DESIGN panel is modal: while it is open it takes every press. A tile
// switches the theme (notes still wearing the old theme's note colours
// follow the new one, with no undo step: themes are not part of the undo
// history); a Custom-colour slot and its H, S and B bars edit the Custom
// theme; the four sliders, the playhead swatches and the two switches set
// the roll's look. A press outside the panel closes it.
class DesignPanelPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override;
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
