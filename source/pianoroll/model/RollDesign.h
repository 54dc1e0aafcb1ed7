#pragma once

#include <cstdint>
#include <vector>

#include "engine/SavedDesign.h"

// How notes, grid and playhead look. The bracketed values are persisted:
// RollModel starts them at their declared defaults.
struct RollDesign
{
    bool gridVisible {};                      // [uiGridVis]
    float gridOpacity {};                     // [uiGridOp]
    float noteWidthFactor {};                 // [noteWidthFactor]
    float pitchPointSize {};                  // [pitchPointSize] px
    std::uint32_t playheadColour {};          // [playheadColor] ARGB
    float playheadOpacity {};                 // [playheadOpacity]
    bool cleanUi {};                          // [uiClean]
    bool revealMode {};                       // [uiReveal]
    bool flatBackground = false;              // uniform row colours; not persisted
    bool runnerVisible = true;                // the figure running with the playhead; not persisted

    // The working copy of the processor's list, copied in with the values
    // above and back when the editor closes.
    std::vector<SavedDesign> savedDesigns;
};
