#pragma once

#include "engine/Lane.h"

// A menu that a right press on the expression lane's content asked for; the
// roll opens it once the press has been handled. `lane` is the shown curve
// tab's lane; `index` is the LFO item's index, the first
// point of the segment under the press or the pressed point.
struct LaneMenuRequest
{
    enum class Kind
    {
        none,
        lfoItem,    // the stored expression LFO item covering the press
        segment,    // "Add LFO..." between two lane points
        points      // the selected lane points
    };

    Kind kind = Kind::none;
    int noteId = -1;
    Lane lane = Lane::pressure;
    int index = -1;
    // The press in the roll's coordinates.
    float x = 0.0f, y = 0.0f;
};
