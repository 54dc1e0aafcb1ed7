/*
 * Drives the custom colour panel. Opening seeds it from a note's colours or from the accent, the
 * HSV picker writes into whichever of the two colours is being edited, applying writes the pair to
 * the panel's note and the rest of the selection, and saving appends the pair as a named design.
 * Picker values and the edited colour are kept in step by converting between them.
 */
#include "pianoroll/commands/CustomColourDesign.h"

#include <algorithm>

#include <juce_graphics/juce_graphics.h>

#include "engine/NoteStore.h"
#include "pianoroll/model/RollModel.h"

namespace
{
// The darker partner of a colour without a design: each channel x 10/13.
std::uint32_t darker (std::uint32_t argb)
{
    // E.g. a channel of 255 becomes 196; alpha passes unchanged.
    const auto channel = [argb] (int shift) { return (std::uint32_t) ((double) ((argb >> shift) & 0xffu) * 0.7692308); };
    return (argb & 0xff000000u) | (channel (16) << 16) | (channel (8) << 8) | channel (0);
}
} // namespace

void openCustomColours (RollModel& model, const std::vector<NoteData>& notes, int noteId, std::uint32_t accent)
{
    const auto note = std::find_if (notes.begin(), notes.end(), [noteId] (const NoteData& n) { return n.id == noteId; });
    if (note == notes.end())
        return;
    auto& state = model.panels.customColours;
    state.noteId = noteId;
    state.colourA = note->hasColour ? note->colA : accent;
    state.colourB = note->hasColour ? note->colB : darker (accent);
    // A gradient only when the note has its own two differing colours.
    state.gradient = note->hasColour && note->colA != note->colB;
    state.editBottom = false;
    state.drag = CustomColourState::Drag::none;
    // The picker starts on the colour being edited, the top one here.
    takePickerFromEditedColour (state);
    state.open = true;
}

void setDesignColourFromHsv (CustomColourState& state)
{
    const auto argb = juce::Colour::fromHSV (state.hue, state.saturation, state.brightness, 1.0f).getARGB();
    (state.editBottom ? state.colourB : state.colourA) = argb;
}

void takePickerFromEditedColour (CustomColourState& state)
{
    juce::Colour (state.editedColour()).getHSB (state.hue, state.saturation, state.brightness);
}

std::vector<int> customColourTargets (const RollModel& model)
{
    std::vector<int> ids;
    const auto panelNote = model.panels.customColours.noteId;
    if (panelNote >= 0)
        ids.push_back (panelNote);
    // The panel's note comes first and is not repeated when it is also selected.
    for (const auto id : model.selection.selectedNotes)
        if (id != panelNote)
            ids.push_back (id);
    return ids;
}

void applyCustomColours (RollModel& model, NoteStore& store)
{
    auto& state = model.panels.customColours;
    if (state.noteId >= 0)
    {
        // Without a gradient both ends get the top colour.
        const auto bottom = state.gradient ? state.colourB : state.colourA;
        NoteStore::Transaction edit (store, NoteStore::UndoStep::none);
        for (const auto id : customColourTargets (model))
            edit.setColours (id, state.colourA, bottom);
    }
    // The panel closes even when it had no note.
    state.open = false;
    state.noteId = -1;
}

void saveCustomDesign (RollModel& model)
{
    auto& state = model.panels.customColours;
    auto& designs = model.design.savedDesigns;
    SavedDesign design;
    // An empty name gets a numbered default, e.g. "Design 3" when two are saved.
    design.name = state.nameText.isNotEmpty() ? state.nameText : "Design " + juce::String ((int) designs.size() + 1);
    design.colA = state.colourA;
    design.colB = state.colourB;
    design.grad = state.gradient;
    designs.push_back (design);
    state.naming = false;
    state.nameText = {};
}
