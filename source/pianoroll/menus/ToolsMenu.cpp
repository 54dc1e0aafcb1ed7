/*
 * Builds the tools button's drop-down from the roll's model, its notes and the facts the model
 * does not hold. Labels show key bindings and on/off state as they stand at build time, so a
 * change shows up only when the menu is built again.
 */
#include "pianoroll/menus/ToolsMenu.h"

#include <algorithm>

#include "settings/KeyBindings.h"

RollMenuItems buildToolsMenu (const RollModel& model, const std::vector<NoteData>& notes, const ToolsMenuFacts& facts)
{
    using Id = ToolsMenuId;
    using I = RollMenuItem;
    const auto& keys = getKeyBindings();
    // For a key labelled e this gives "  (E / Ctrl+E)", naming the key both bare and with Ctrl.
    const auto both = [&] (int action)
    {
        const auto k = keys.getKeyLabel (action).toUpperCase();
        return "  (" + k + " / Ctrl+" + k + ")";
    };
    // Ramp, Strum, LFO, Chop and Detuned Unison are disabled unless some note is selected.
    const bool anySelected = ! model.selection.selectedNotes.empty();
    // Unghost All Notes is enabled only when at least one note in the roll is ghosted.
    const bool anyGhost = std::any_of (notes.begin(), notes.end(), [] (const auto& n) { return n.ghosted; });
    // Decides which Grid Division item is ticked; exactly one of the two always is.
    const bool triplet = model.tools.tripletGrid;

    return {
        I::item ("Ramp" + both (KeyBindingAction::quickRamp), Id::ramp, anySelected),
        I::item ("Strum" + both (KeyBindingAction::strum), Id::strum, anySelected),
        I::item ("LFO" + both (KeyBindingAction::quickLFO), Id::lfo, anySelected),
        I::item ("Chop" + both (KeyBindingAction::chop), Id::chop, anySelected),
        I::item ("Detuned Unison  (" + keys.getKeyLabel (KeyBindingAction::unison).toUpperCase() + ")", Id::unison,
                 anySelected),
        I::item (facts.expressionDefaultsMode == 0 ? "MPE Defaults  (Auto)" : "MPE Defaults  (Manual)", Id::mpeDefaults),
        I::item ("Join Settings" + both (KeyBindingAction::quickJoin), Id::joinSettings),
        I::line(),
        I::item ("Unghost All Notes", Id::unghostAll, anyGhost),
        I::item (model.scaleHighlight.on ? "Scale Highlight  (On)" : "Scale Highlight", Id::scaleHighlight),
        I::subMenu ("Grid Division", { I::item ("Quad (1/4 beat)", Id::quadGrid, true, ! triplet),
                                       I::item ("Triplet (1/3 beat)", Id::tripletGrid, true, triplet) }),
        I::item (facts.keyboardMidiEnabled ? "Computer Keyboard  (On)" : "Computer Keyboard", Id::computerKeyboard),
    };
}
