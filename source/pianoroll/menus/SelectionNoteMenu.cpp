/*
 * Builds the right-click menu for a selection of notes as a RollMenuItems list. Labels carry the
 * selection count, and for some items the upper-cased label of the current key binding. Four parts
 * depend on state. Paste is enabled only with notes on the clipboard. The lane Simplify item
 * appears only while an expression lane is shown. Ghost reads Unghost when anyGhosted reports a
 * ghosted note. Convert is appended when a selected note has pitch points.
 */
#include "pianoroll/menus/SelectionNoteMenu.h"

#include <algorithm>

#include "pianoroll/commands/GhostNotes.h"
#include "settings/KeyBindings.h"

namespace
{
juce::String laneName (Lane lane)
{
    // Any lane other than pressure or slide is named "Pan".
    return lane == Lane::pressure ? "Pressure" : lane == Lane::slide ? "Slide" : "Pan";
}
} // namespace

RollMenuItems buildSelectionNoteMenu (const RollModel& model, const std::vector<NoteData>& notes)
{
    using Id = SelectionNoteMenuId;
    using I = RollMenuItem;
    const auto& selected = model.selection.selectedNotes;
    const auto n = juce::String ((int) selected.size());
    const auto& keys = getKeyBindings();
    const auto key = [&] (int action) { return keys.getKeyLabel (action).toUpperCase(); };
    // Only notes present in the roll's list count. A selected id with no matching note adds
    // nothing.
    const bool bends = std::any_of (notes.begin(), notes.end(), [&] (const auto& note)
                                    { return selected.count (note.id) > 0 && ! note.pitchPoints.empty(); });
    const auto lane = model.lane.expressionLane.lane;

    RollMenuItems m {
        I::item ("Delete " + n + " notes", Id::deleteNotes),
        I::item ("Copy  (Ctrl+C)", Id::copy),
        I::item ("Cut  (Ctrl+X)", Id::cut),
        I::item ("Paste  (Ctrl+V)", Id::paste, ! model.clipboards.notes.empty()),
        I::line(),
        I::item ("Arpeggiate " + n + " notes", Id::arpeggiate),
        I::item ("Strum " + n + " notes  (Ctrl+" + key (KeyBindingAction::strum) + ")", Id::strum),
        I::item ("Join " + n + " notes  (" + key (KeyBindingAction::quickJoin) + ")", Id::join),
        I::item ("Tune " + n + " notes", Id::tune),
        I::line(),
        I::item ((anyGhosted (notes, selected) ? "Unghost " : "Ghost ") + n + " notes", Id::ghost),
        I::line(),
        I::item ("Simplify Pitch Points  (Ctrl+Q)", Id::simplify),
    };
    // When present, this item sits between the pitch Simplify item and Set Pitch, so the positions
    // of the items after it shift.
    if (lane.has_value())
        m.push_back (I::item ("Simplify " + laneName (*lane) + " Points  (Ctrl+Q)", Id::simplifyLane));
    m.insert (m.end(), {
        I::item ("Set Pitch...", Id::setPitch),
        I::line(),
        I::item ("Change Design (" + n + " notes)...", Id::changeDesign),
        I::item ("Reset Color", Id::resetColour),
        I::line(),
        I::item ("Detuned Unison...  (" + key (KeyBindingAction::unison) + ")", Id::unison),
        I::line(),
        I::item ("Flip Vertical", Id::flipVertical),
        I::item ("Flip Horizontal (Reverse)", Id::flipHorizontal),
        I::item ("Chop...  (" + key (KeyBindingAction::chop) + ")", Id::chop),
    });
    // Convert comes last, behind its own separator.
    if (bends)
        m.insert (m.end(), { I::line(), I::item ("Convert to Standard MIDI", Id::convert) });
    return m;
}
