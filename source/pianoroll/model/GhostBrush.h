#pragma once

#include <set>

// A right double press followed by a drag: every note the pointer crosses is
// ghosted, or unghosted, like the first note it reaches. Each note is painted
// once per stroke, so crossing it again does not flip it back.
struct GhostBrush
{
    bool active = false;
    bool decided = false;                     // the first note reached has set `target`
    bool target = false;                      // the ghosted state being painted
    bool undoPushed = false;                  // the stroke is one undo step, taken at its first change
    std::set<int> visited;
};
