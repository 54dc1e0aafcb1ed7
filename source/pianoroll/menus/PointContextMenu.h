#pragma once

#include <set>

#include "pianoroll/menus/RollMenuItem.h"
#include "pianoroll/model/RollSelection.h"

// The right-click menu of pitch points; it acts on the selected points.
struct PointContextMenuId
{
    enum : int
    {
        deletePoints = 1, setPitch = 2, copyPitch = 3, pastePitch = 4, tunePoints = 5, addLfo = 6
    };
};

// The note and the lowest and highest index "Add LFO..." spans, or a note id
// of -1 when the points are fewer than two or of several notes.
struct PointLfoSpan
{
    int noteId = -1;
    int first = -1;
    int last = -1;
};

PointLfoSpan pointLfoSpan (const std::set<PointRef>& selectedPoints);

RollMenuItems buildPointContextMenu (const std::set<PointRef>& selectedPoints, double pitchClipboard);
