#pragma once

#include <map>

#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "engine/PitchPoint.h"
#include "pianoroll/model/RollSelection.h"

// What a press on the ruler or a Select press arms for its drag: the loop
// range drawn from an anchor beat, the loop-end marker, and the selection
// carried as a block (copied first with Shift). Each is idle between
// gestures; the painters read the results elsewhere (the loop range, the
// start marker, the notes).
struct RollTimelineDrags
{
    bool loopRangeDragging = false;
    double loopRangeAnchor = 0.0;
    bool loopEndDragging = false;

    // Whether the last press landed on a note neither focused nor selected.
    bool clickedUnselectedNote = false;

    struct SelectionMove
    {
        struct Origin
        {
            int noteNumber = 60;
            double start = 0.0;
        };
        bool active = false;
        juce::Point<float> pressPos;
        std::map<int, Origin> origins;          // note id -> where it was at the press
        bool duplicatePending = false;
        bool duplicated = false;
        bool moved = false;                     // the undo step is pushed
    } selectionMove;

    // Scaling the selection by a handle of its box (numbered clockwise from
    // the top-left corner), from the box and the notes as they were pressed.
    struct SelectionScale
    {
        struct Snapshot
        {
            double start = 0.0;
            double length = 1.0;
            int noteNumber = 60;
            std::vector<PitchPoint> points;
        };
        bool active = false;
        int handle = -1;
        SelectionBounds bounds;
        std::map<int, Snapshot> notes;
    } selectionScale;
};
