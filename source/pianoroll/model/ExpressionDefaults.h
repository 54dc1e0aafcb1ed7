#pragma once

#include <array>

// The flat pressure, slide and pan that a new note gets and that a preview
// sends: the manual values in Manual mode, else the values last edited.
struct ExpressionDefaults
{
    bool open = false;                                     // the MPE Expression Defaults panel
    int sliderIndex = -1;                                  // the dragged slider, -1 none
    int mode = 0;                                          // 0 Auto, 1 Manual
    std::array<double, 3> manualExpression { 1.0, 0.5, 0.5 };     // pressure, slide, pan
    std::array<double, 3> lastEditedExpression { 1.0, 0.5, 0.5 };

    const std::array<double, 3>& active() const noexcept
    {
        return mode == 1 ? manualExpression : lastEditedExpression;
    }
};
