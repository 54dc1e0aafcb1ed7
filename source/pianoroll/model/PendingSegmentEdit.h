#pragma once

// A Pencil press on a segment of a curved note that has not become a drag
// yet. The press arms it after pushing its undo step; a drag takes it over,
// the release clears it, and if neither comes within the timeout the press
// is undone and the roll turns to selecting instead.
struct PendingSegmentEdit
{
    static constexpr double timeoutMs = 400.0;

    bool pending = false;
    int noteId = -1;
    int firstPointIndex = -1;
    int secondPointIndex = -1;
    double armedMs = 0.0;                     // RollClock time of the press

    void clear() noexcept { *this = {}; }
};
