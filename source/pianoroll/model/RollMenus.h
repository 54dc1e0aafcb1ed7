#pragma once

#include <cstdint>
#include <vector>

#include "engine/NoteData.h"
#include "pianoroll/model/GhostBrush.h"
#include "pianoroll/model/LaneMenuRequest.h"
#include "pianoroll/model/RollSelection.h"

// A right press waiting for its release (or its hold) to delete or open a menu.
struct PendingRightPress
{
    bool active = false;
    int noteId = -1;
    int index = -1;            // a pitch point's index; -1 for a note
    float x = 0.0f, y = 0.0f;
    double timeMs = 0.0;
};

// What the right-click menus ask for and keep: the requests a right press
// arms, the menus to open once the press has been handled, and the values
// the menus' copy items keep. Nothing here is saved.
struct RollMenus
{
    // Context Menu mode: the release opens the note's or the point's menu.
    bool noteMenuPending = false;
    int menuTargetNoteId = -1;
    float menuTargetX = 0.0f;
    bool pointMenuPending = false;
    PointRef pointMenuTarget;
    float pointMenuX = 0.0f, pointMenuY = 0.0f;

    // Quick Delete mode: a short click deletes, a long one opens the menu.
    PendingRightPress pendingQuickDeleteNote;
    PendingRightPress pendingQuickDeletePoint;

    // Where the right press went down: a drag of more than 4 px from it
    // cancels a pending menu.
    float rightPressX = 0.0f, rightPressY = 0.0f;

    // A right double press paints notes ghosted or not.
    GhostBrush ghostBrush;

    // Menus the press decided to open at once; the roll opens them after it.
    int ghostMenuNoteId = -1;
    int selectionMenuTargetId = -1;
    LaneMenuRequest laneMenu;

    // One absolute pitch (note number plus offset); negative: empty.
    double pitchClipboard = -1.0;
    // One lane value 0..1; negative: empty.
    double laneValueClipboard = -1.0;
    // Seeds the random join transitions.
    std::uint32_t joinSeed = 42;
};
