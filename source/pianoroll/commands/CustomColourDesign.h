#pragma once

#include <cstdint>
#include <vector>

#include "engine/NoteData.h"

class NoteStore;
struct RollModel;
struct CustomColourState;

// The Custom Colors panel's edits. Colours reach the notes only through
// Apply, and without an undo step of their own; line widths and point
// colours reach them at once, one undo step per press.

// Opens the panel for a note of the roll's copy: its own colours, or the
// theme's accent over a darker copy of it when it has none.
void openCustomColours (RollModel& model, const std::vector<NoteData>& notes, int noteId, std::uint32_t accent);

// The picker's hue, saturation and brightness become the edited colour.
void setDesignColourFromHsv (CustomColourState& state);
// The picker moves to the edited colour.
void takePickerFromEditedColour (CustomColourState& state);

// The panel's note first, then the selected notes, each once.
std::vector<int> customColourTargets (const RollModel& model);

// Apply: the design's colours on the targets (solid: colour A twice), no
// undo step; the panel closes.
void applyCustomColours (RollModel& model, NoteStore& store);

// Appends the design being edited under the typed name, or "Design " and
// the next number when none was typed; naming ends.
void saveCustomDesign (RollModel& model);
