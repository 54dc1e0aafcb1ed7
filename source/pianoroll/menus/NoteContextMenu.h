#pragma once

#include <vector>

#include "engine/NoteData.h"
#include "pianoroll/menus/RollMenuItem.h"
#include "pianoroll/model/RollGeometry.h"
#include "pianoroll/model/RollModel.h"

// The right-click menu of one note: what the menu keeps from the moment it
// opened, its ids and its items.
struct NoteMenuContext
{
    int noteId = -1;
    int segmentStart = -1;     // the pitch segment under the press; -1: target not found
    int segmentEnd = -1;
    bool needsAnchors = false; // fewer than two pitch points
    int lfoIndex = -1;         // the pitch LFO under the press
};

struct NoteContextMenuId
{
    enum : int
    {
        deleteNotes = 1, arpeggiate = 2, tune = 3, ghost = 4, follow = 5, changeDesign = 6, resetColour = 7,
        lfo = 8, simplify = 9, setPitch = 10, editLfo = 11, bakeLfo = 12, unison = 13, deleteLfo = 14,
        pastePitch = 15, copy = 16, cut = 17, paste = 18, copyPitch = 19, editChop = 20, bakeChop = 21,
        deleteChop = 22, chop = 23, alignNoteOn = 25, convert = 26
    };
};

// Where on the target the press at x lies: its pitch segment and pitch LFO.
NoteMenuContext locateNoteMenuTarget (const std::vector<NoteData>& notes, int targetId, float pressX,
                                      const RollGeometry& geometry);

RollMenuItems buildNoteContextMenu (const NoteMenuContext& context, const RollModel& model,
                                    const std::vector<NoteData>& notes);
