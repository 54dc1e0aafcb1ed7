#pragma once

class NoteStore;
struct RollSelection;

// Join on pitch points: the last point of one note and the first of another
// join the two notes through a middle point; otherwise each note's selected
// points merge into one. One undo step once two points are selected.
void joinNotesAtPoints (NoteStore& store, RollSelection& selection);
