/*
 * Builds the items of the ghosted note's right-press menu and of the controller's quick menu for
 * selected notes. Each item's id is the value that the matching result handler switches on.
 */
#include "pianoroll/menus/SmallNoteMenus.h"

RollMenuItems buildGhostNoteMenu()
{
    return { RollMenuItem::item ("Unghost Note", GhostNoteMenuId::unghost),
             RollMenuItem::item ("Delete Note", GhostNoteMenuId::deleteNote) };
}

RollMenuItems buildQuickNoteMenu (int selectedCount)
{
    if (selectedCount <= 0)
        return {};
    using Id = QuickNoteMenuId;
    using I = RollMenuItem;
    const auto n = countOfNotes (selectedCount);
    // Separator lines split the menu into three groups: delete and copy, then ghost and simplify,
    // then join.
    return { I::item ("Delete " + n, Id::deleteNotes), I::item ("Copy " + n, Id::copy), I::line(),
             I::item ("Ghost " + n, Id::ghost), I::item ("Simplify Pitch Points", Id::simplify), I::line(),
             I::item ("Join notes", Id::join) };
}
