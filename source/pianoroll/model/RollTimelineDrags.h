#pragma once

#include <map>

#include <juce_graphics/juce_graphics.h>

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
};
