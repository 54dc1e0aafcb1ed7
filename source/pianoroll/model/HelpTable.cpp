/*
 * Builds the help overlay's command list and filters it for display. buildHelpRows interleaves
 * rows whose labels come from the current KeyBindings with the fixed rows of the tables below, in
 * the order the list shows them. Each row carries the section number of its category tab.
 * filterHelpRows returns indices into that built vector rather than copies, and helpCategoryName
 * turns a tab index into its caption.
 */
#include "pianoroll/model/HelpTable.h"

#include "settings/KeyBindings.h"

namespace
{
using A = KeyBindingAction;

// A row whose label never depends on the bindings. Plain C strings keep the tables constexpr, and
// section is the category tab the row is filtered under (2 Drawing .. 7 Playback here).
struct FixedRow
{
    const char* label;
    const char* description;
    int section;
};

// The rows whose label never changes, from the first mouse command on; the
// rebindable ones are put in between while building.
constexpr FixedRow drawingRows[] = {
    { "LClick", "Draw new note", 2 },
    { "LClick+Drag", "Create note + move (Alt: length)", 2 },
    { "DblClick note", "Add pitch point", 2 },
    { "Shift+Click", "Place pitch points on note", 2 },
    { "RClick+Drag", "Erase notes (or delete per pref)", 2 },
    { "Drag note body", "Move note", 2 },
    { "Hold on segment", "Grab whole note to drag", 2 },
    { "Alt/MidBtn+Drag", "Bend curve shape (bezier)", 2 },
    { "Drag left edge", "Trim note start", 2 },
    { "Drag handle >", "Extend note right", 2 },
    { "Shift+Drag note", "Duplicate note(s)", 2 },
    { "DblClick pt", "Add pitch point (Point tool)", 2 },
    { "Drag point", "Move point (snapped)", 2 },
    { "Shift (drag pt)", "XY snap (grid lock)", 2 },
    { "Ctrl+Drag pt", "Free vertical (unsnapped)", 2 },
    { "Alt+Drag pt", "Free horizontal (time)", 2 },
    { "Alt/MidBtn+Drag pt", "Create bezier handles", 2 },
    { "Alt/MidBtn Click pt", "Remove bezier handles", 2 },
    { "Dbl Alt/MidBtn seg", "Reset curve to straight", 2 },
    { "RClick point", "Delete pitch point", 2 },
    { "Brush: Drag", "Paint freehand pitch curve", 2 },
    { "Brush: +RClick", "Lock to note while painting", 2 },
    { "Perform: +RClick", "Lock to note while recording", 2 },
    { "Stamp: Click", "Place chord at cursor", 2 },
    { "Stamp: Scroll", "Cycle chord type", 2 },
    { "Stamp: Sh+Scroll", "Cycle voicing / inversion", 2 },
    { "Cut: Drag", "Slice through notes", 2 },
    { "Perform: Drag", "Record sliding pitch (playing)", 2 },
    { "Ctrl+Z", "Undo", 3 },
    { "Ctrl+Shift+Z", "Redo", 3 },
    { "Ctrl+Y", "Redo (alternative)", 3 },
    { "Ctrl+C", "Copy selected notes", 3 },
    { "Ctrl+V", "Paste at playhead", 3 },
    { "Ctrl+B", "Duplicate at end (FL-style)", 3 },
    { "Ctrl+D", "Deselect all", 3 },
    { "Ctrl+Q", "Simplify / reduce pitch points", 3 },
    { "Delete / Bksp", "Delete selected notes/points", 3 },
};

// Section 3 rows that go between the quick-apply ramp row and the Detuned Unison row.
constexpr FixedRow transposeRows[] = {
    { "Ctrl+R", "Open Ramp Editor dialog", 3 },
    { "Shift+Up/Down", "Transpose +/-1 semitone", 3 },
    { "Ctrl+Up/Down", "Transpose +/-12 (octave)", 3 },
    { "Shift+Up/Dn (pt)", "Move points +/-1 semitone", 3 },
    { "Ctrl+Up/Dn (pt)", "Move points +/-12 (octave)", 3 },
    { "N", "Align Note-On to first pitch pt", 3 },
};

// Sections 4 and 5; the Zoom to fit binding follows them and ends section 5.
constexpr FixedRow selectAndViewRows[] = {
    { "LClick+Drag", "Box-select notes (Select tool)", 4 },
    { "LClick note", "Select single note", 4 },
    { "Shift+Click", "Add / remove from selection", 4 },
    { "Ctrl+A", "Select all notes", 4 },
    { "Drag header bar", "Time-range select", 4 },
    { "DblClick header", "Clear time selection", 4 },
    { "Drag selected", "Move all selected notes", 4 },
    { "RClick note", "Note context menu", 4 },
    { "DblRClick+Drag", "Ghost / unghost paint", 4 },
    { "Scroll", "Pan up / down (pitch)", 5 },
    { "Shift+Scroll", "Pan in time (or tilt the wheel)", 5 },
    { "Ctrl+Scroll", "Zoom horizontal (at cursor)", 5 },
    { "Alt+Scroll", "Zoom vertical", 5 },
    { "MidClick+Drag", "Grab and pan the view", 5 },
};

// The list's tail: section 6 expression rows, then section 7 playback rows.
constexpr FixedRow laneAndPlaybackRows[] = {
    { "Alt+1", "Pitch lane (bend curve)", 6 },
    { "Alt+2", "Pan (X) lane", 6 },
    { "Alt+3", "Slide (Y) / Timbre (CC74)", 6 },
    { "Alt+4", "Pressure (Z) / Aftertouch", 6 },
    { "LClick+Drag", "Add / paint expression point", 6 },
    { "RClick+Drag", "Erase expression points", 6 },
    { "W (Perform)", "Cycle MPE scroll wheel axis", 6 },
    { "Space (Stamp)", "Preview stamp chord at cursor", 6 },
    { "Space", "Play / Stop", 7 },
    { "Esc", "MIDI Panic (stop all notes)", 7 },
    { "Click header", "Move playhead to position", 7 },
    { "Loop flag drag", "Set loop end marker", 7 },
};

// Appends each fixed row; taking the array by reference lets n be deduced from each table. The
// label becomes a juce::String, while the description pointer is kept as it is and stays valid
// because it points at a string literal.
template <size_t n>
void addFixed (std::vector<HelpRow>& rows, const FixedRow (&fixed)[n])
{
    for (const auto& row : fixed)
        rows.push_back ({ row.label, row.description, row.section });
}
} // namespace

const char* helpCategoryName (int category)
{
    static const char* const names[helpCategoryCount] = { "All", "Tools", "Drawing", "Editing", "Select", "Navigate", "Express.", "Playback" };
    // Out-of-range categories clamp to the nearest tab, so -1 gives "All" and 9 gives "Playback".
    return names[juce::jlimit (0, helpCategoryCount - 1, category)];
}

std::vector<HelpRow> buildHelpRows (const KeyBindings& b)
{
    std::vector<HelpRow> rows;
    // 86 is the exact total: 11 tool rows, 37 fixed drawing and editing rows, 4 quick-apply rows,
    // 6 transpose rows, Unison, 14 select and view rows, Zoom to fit and 12 lane and playback
    // rows.
    rows.reserve (86);
    // Bound rows read their label from the bindings at build time, so a rebinding shows only in a
    // list built after it.
    rows.push_back ({ b.getKeysLabel (A::toolPencil), "Pencil (Draw) tool", 1 });
    rows.push_back ({ b.getKeyLabel (A::toolPoint), "Point tool", 1 });
    rows.push_back ({ b.getKeysLabel (A::toolSelect), "Select (Highlight) tool", 1 });
    rows.push_back ({ b.getKeyLabel (A::toolCut), "Cut (Slice) tool", 1 });
    rows.push_back ({ b.getKeyLabel (A::toolBrush), "Brush (Freehand) tool", 1 });
    rows.push_back ({ b.getKeyLabel (A::toolStamp), "Stamp (Chord) tool", 1 });
    rows.push_back ({ b.getKeyLabel (A::toolPerform), "Perform tool", 1 });
    rows.push_back ({ b.getKeyLabel (A::cycleFollow), "Cycle follow mode (Off/Play/Cam)", 1 });
    rows.push_back ({ b.getKeysLabel (A::toggleHelp), "Toggle this help overlay", 1 });
    rows.push_back ({ b.getKeyLabel (A::toggleOscilloscope), "Toggle Oscilloscope", 1 });
    rows.push_back ({ b.getKeyLabel (A::toggleReveal), "Toggle Reveal Mode (draw-along)", 1 });
    addFixed (rows, drawingRows);
    rows.push_back ({ b.getKeyLabel (A::quickJoin), "Join / merge selected notes", 3 });
    // The Join key appears a second time with " (Point)" appended, for merging pitch points.
    rows.push_back ({ b.getKeyLabel (A::quickJoin) + " (Point)", "Merge selected pitch points", 3 });
    rows.push_back ({ b.getKeyLabel (A::quickLFO), "LFO (quick-apply or Ctrl+L editor)", 3 });
    rows.push_back ({ b.getKeyLabel (A::quickRamp), "Quick-apply ramp (last settings)", 3 });
    addFixed (rows, transposeRows);
    rows.push_back ({ b.getKeyLabel (A::unison), "Detuned Unison", 3 });
    addFixed (rows, selectAndViewRows);
    rows.push_back ({ b.getKeyLabel (A::zoomToFit), "Zoom to fit (selection or all)", 5 });
    addFixed (rows, laneAndPlaybackRows);
    return rows;
}

std::vector<int> filterHelpRows (const std::vector<HelpRow>& rows, int category, const juce::String& search)
{
    // Lowercasing the needle here and each field below makes the match ignore case; an empty
    // search keeps every row of the category.
    const auto needle = search.toLowerCase();
    std::vector<int> kept;
    kept.reserve (rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& row = rows[i];
        // Category 0, "All", passes every section.
        if (category != 0 && row.section != category)
            continue;
        // A row is kept when either its label or its description contains the needle. For example,
        // "undo" keeps the Ctrl+Z row through its description, and "ctrl" keeps every row with
        // Ctrl in its label.
        if (needle.isNotEmpty() && ! row.label.toLowerCase().contains (needle)
            && ! juce::String (row.description).toLowerCase().contains (needle))
            continue;
        kept.push_back ((int) i);
    }
    return kept;
}
