#pragma once

#include <vector>

#include "engine/NoteData.h"
#include "pianoroll/menus/RollMenuItem.h"
#include "pianoroll/model/RollModel.h"

// The drop-down of the header's tools button.
struct ToolsMenuId
{
    enum : int
    {
        quadGrid = 1, tripletGrid = 2, ramp = 10, strum = 11, joinSettings = 12, scaleHighlight = 13,
        computerKeyboard = 14, lfo = 15, chop = 16, unison = 18, unghostAll = 19, mpeDefaults = 21
    };
};

// What the tools menu shows that the roll's model does not hold.
struct ToolsMenuFacts
{
    int expressionDefaultsMode = 0;   // 0 Auto
    bool keyboardMidiEnabled = false;
};

RollMenuItems buildToolsMenu (const RollModel& model, const std::vector<NoteData>& notes, const ToolsMenuFacts& facts);
