#pragma once

#include <set>

// What is selected in one note's expression lane: a time range, a cursor
// and points of the current lane. Times are fractions of the note.
struct RollLaneSelection
{
    struct Range
    {
        bool active = false;
        double t0 = 0.0;
        double t1 = 0.0;
        int noteId = -1;
    } range;

    struct Cursor
    {
        bool set = false;
        double t = 0.0;
        int noteId = -1;
    } cursor;

    std::set<int> points;
    int pointsNoteId = -1;
};
