#pragma once

#include <set>

class NoteStore;

// "Reset Color": the notes lose their own colours, as one undo step.
void resetColours (NoteStore& store, const std::set<int>& ids);
