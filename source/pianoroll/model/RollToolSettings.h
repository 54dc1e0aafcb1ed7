#pragma once

// The current tool and how a Pencil click places a note. Persisted: RollModel
// starts them at their declared defaults (Pencil, straight grid, one beat).
struct RollToolSettings
{
    int currentTool {};                       // [uiTool] RollTool
    bool tripletGrid {};                      // [uiTriplet]
    double lastNoteLength {};                 // [uiNoteLen] beats of a Pencil click
};
