#pragma once

// What the game controller is doing to the roll besides moving its cursor.
struct RollGamepad
{
    enum EditMode : int
    {
        cursorMode = 0,
        lengthMode = 1,    // the D-pad lengthens the note A just created
        moveMode = 2       // the D-pad moves the note A picked
    };

    // Used since it was connected; the crosshair shows only then.
    bool controllerInUse = false;
    int gamepadEditMode = cursorMode;
    int aHoldTicks = 0;                     // ticks A has been held since its press
    int gamepadMoveNoteId = -1;             // picked by the last A press
    int gamepadNewNoteId = -1;              // created by the last A press
    bool gamepadBoxActive = false;          // the left trigger draws a selection box
    double gamepadBoxAnchorBeat = 0.0;
    double gamepadBoxAnchorPitch = 0.0;
};
