#pragma once

// The Camera Settings slider a press is dragging. The value lives in the
// settings record while it moves and reaches the file once, at the release.
struct CameraPanelState
{
    enum class Drag
    {
        none,
        smoothing,
        shake
    };
    Drag drag = Drag::none;
};
