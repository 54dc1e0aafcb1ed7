/*
 * Drives the roll's key handling from a table. Each KeyRow gives a key with its exact modifiers
 * and typed character, the starting tool and selection, whether the roll should take the key, and
 * a check to run afterwards. The table test builds a fresh RollTestRig per row with notes at 60
 * and 64. It applies the row's state, presses the key, then runs the row's check and two shared
 * checks: the undo count rises by one only when the pitches changed, and the roll's note copy
 * matches the store. Two further tests cover Escape's order of effects and the help overlay, whose
 * shortcut editor rewrites the global key bindings and resets them to defaults on exit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/RollTestRig.h"
#include "settings/KeyBindings.h"

namespace
{
constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int alt = juce::ModifierKeys::altModifier;

// Which of the rig's two notes are selected before the press.
enum class Selection
{
    none,
    first,     // the note at 60
    both
};

// One row of the key table: a key in a tool with a selection, whether the
// roll takes it, and what must hold afterwards.
struct KeyRow
{
    // Streamed into every failing expectation, so a failure names its row.
    std::string name;
    int keyCode;
    int modifiers;
    // The character the key produces: 0 for keys without one, upper case when Shift is held ('A',
    // 'R'), and '?' for Shift+/.
    juce::juce_wchar typed;
    // Set as the current tool before the press. It is compared as an int against the tool
    // constants.
    int tool;
    Selection selection;
    // The expected return of the press. False means the roll lets the key go on to other
    // components.
    bool taken;
    // Called after the press with the rig and the row's name.
    std::function<void (RollTestRig&, const std::string&)> check;
};

// Returns note numbers in store order, so the expected vectors must list pitches in that order.
std::vector<int> pitchesOf (RollTestRig& rig)
{
    std::vector<int> pitches;
    for (const auto& n : rig.processor.noteStore.copyNotes())
        pitches.push_back (n.noteNumber);
    return pitches;
}

auto toolIs (int tool)
{
    return [tool] (RollTestRig& rig, const std::string& name) { EXPECT_EQ (rig.roll.model.tools.currentTool, tool) << name; };
}

auto pitchesAre (std::vector<int> expected)
{
    return [expected] (RollTestRig& rig, const std::string& name) { EXPECT_EQ (pitchesOf (rig), expected) << name; };
}

// Matches the rig's starting state exactly: notes at 60 and 64 and the Pencil tool. It therefore
// fits only rows that start in Pencil.
auto nothingChanged()
{
    return [] (RollTestRig& rig, const std::string& name)
    {
        EXPECT_EQ (pitchesOf (rig), (std::vector<int> { 60, 64 })) << name;
        EXPECT_EQ (rig.roll.model.tools.currentTool, (int) pencilTool) << name;
    };
}

// Rows that add a modifier to a bound key (Ctrl+Shift+A, Ctrl+Shift+Up, Ctrl+Alt+Z) must not match
// the plain binding. Ctrl+C must copy rather than pick Cut.
std::vector<KeyRow> keyTable()
{
    using KP = juce::KeyPress;
    return {
        { "P picks Point", 'p', 0, 'p', pencilTool, Selection::none, true, toolIs (pointTool) },
        { "V picks Pencil", 'v', 0, 'v', selectTool, Selection::none, true, toolIs (pencilTool) },
        { "M is Pencil's second key", 'm', 0, 'm', selectTool, Selection::none, true, toolIs (pencilTool) },
        { "E picks Select", 'e', 0, 'e', pencilTool, Selection::none, true, toolIs (selectTool) },
        { "H is Select's second key", 'h', 0, 'h', pencilTool, Selection::none, true, toolIs (selectTool) },
        { "C picks Cut", 'c', 0, 'c', pencilTool, Selection::none, true, toolIs (cutTool) },
        { "B picks Brush", 'b', 0, 'b', pencilTool, Selection::none, true, toolIs (brushTool) },
        { "S picks Stamp", 's', 0, 's', pencilTool, Selection::none, true, toolIs (stampTool) },
        { "T picks Perform", 't', 0, 't', pencilTool, Selection::none, true, toolIs (performTool) },
        { "Ctrl+S yields to nobody and is not taken", 's', ctrl, 's', pencilTool, Selection::none, false, nothingChanged() },
        { "Ctrl+C copies instead of picking Cut", 'c', ctrl, 'c', pencilTool, Selection::first, true,
          [] (RollTestRig& rig, const std::string& name)
          {
              // The tool stays Pencil, and the clipboard holds only the one selected note.
              EXPECT_EQ (rig.roll.model.tools.currentTool, (int) pencilTool) << name;
              EXPECT_EQ (rig.roll.model.clipboards.notes.size(), 1u) << name;
          } },
        { "Ctrl+A selects every note", 'a', ctrl, 'a', pencilTool, Selection::none, true,
          [] (RollTestRig& rig, const std::string& name)
          {
              EXPECT_EQ (rig.roll.model.selection.selectedNotes.size(), 2u) << name;
              EXPECT_TRUE (rig.roll.model.overlays.selectionBoxActive) << name;
          } },
        { "Ctrl+Shift+A is another key", 'a', ctrl | shift, 'A', pencilTool, Selection::none, false,
          [] (RollTestRig& rig, const std::string& name) { EXPECT_TRUE (rig.roll.model.selection.selectedNotes.empty()) << name; } },
        { "Ctrl+X cuts the selection", 'x', ctrl, 'x', pencilTool, Selection::first, true, pitchesAre ({ 64 }) },
        { "Ctrl+B duplicates after the span", 'b', ctrl, 'b', pencilTool, Selection::first, true, pitchesAre ({ 60, 64, 60 }) },
        { "Ctrl+D deselects", 'd', ctrl, 'd', pencilTool, Selection::both, true,
          [] (RollTestRig& rig, const std::string& name) { EXPECT_TRUE (rig.roll.model.selection.selectedNotes.empty()) << name; } },
        { "J joins the selected notes into one", 'j', 0, 'j', pencilTool, Selection::both, true,
          [] (RollTestRig& rig, const std::string& name)
          {
              // The two selected notes become one note, and that note is left selected.
              EXPECT_EQ (pitchesOf (rig).size(), 1u) << name;
              EXPECT_EQ (rig.roll.model.selection.selectedNotes.size(), 1u) << name;
          } },
        { "Delete removes the selection", KP::deleteKey, 0, 0, pencilTool, Selection::first, true, pitchesAre ({ 64 }) },
        { "Backspace removes it too", KP::backspaceKey, 0, 0, pencilTool, Selection::both, true, pitchesAre ({}) },
        { "Shift+Up transposes by one", KP::upKey, shift, 0, pencilTool, Selection::first, true, pitchesAre ({ 61, 64 }) },
        { "Ctrl+Down transposes by an octave", KP::downKey, ctrl, 0, pencilTool, Selection::both, true, pitchesAre ({ 48, 52 }) },
        { "Up alone is not taken", KP::upKey, 0, 0, pencilTool, Selection::first, false, nothingChanged() },
        { "Ctrl+Shift+Up is not taken", KP::upKey, ctrl | shift, 0, pencilTool, Selection::first, false, nothingChanged() },
        { "Ctrl+Alt+Z is not undo", 'z', ctrl | alt, 'z', pencilTool, Selection::none, false, nothingChanged() },
        { "F turns following on", 'f', 0, 'f', pencilTool, Selection::none, true,
          [] (RollTestRig& rig, const std::string& name) { EXPECT_EQ (rig.roll.model.follow.followMode, (int) followPlayhead) << name; } },
        { "/ opens the help overlay", '/', 0, '/', pencilTool, Selection::none, true,
          [] (RollTestRig& rig, const std::string& name) { EXPECT_TRUE (rig.roll.model.panels.helpOpen) << name; } },
        { "Shift+/ types ? and opens it too", '/', shift, '?', pencilTool, Selection::none, true,
          [] (RollTestRig& rig, const std::string& name) { EXPECT_TRUE (rig.roll.model.panels.helpOpen) << name; } },
        { "W steps the Perform lane", 'w', 0, 'w', performTool, Selection::none, true,
          [] (RollTestRig& rig, const std::string& name)
          {
              // In Perform, W steps the lane to pressure and must not also toggle reveal mode.
              EXPECT_EQ (rig.roll.model.perform.lane, Lane::pressure) << name;
              EXPECT_FALSE (rig.roll.model.design.revealMode) << name;
          } },
        { "W elsewhere toggles reveal", 'w', 0, 'w', pencilTool, Selection::none, true,
          [] (RollTestRig& rig, const std::string& name) { EXPECT_TRUE (rig.roll.model.design.revealMode) << name; } },
        { "Ctrl+Shift+R hides the runner", 'r', ctrl | shift, 'R', pencilTool, Selection::none, true,
          [] (RollTestRig& rig, const std::string& name) { EXPECT_FALSE (rig.roll.model.design.runnerVisible) << name; } },
        { "R without a selection is taken and does nothing", 'r', 0, 'r', pencilTool, Selection::none, true, nothingChanged() },
        { "Z zooms to fit", 'z', 0, 'z', pencilTool, Selection::none, true,
          [] (RollTestRig& rig, const std::string& name) { EXPECT_FLOAT_EQ (rig.roll.model.view.scrollX, 0.0f) << name;
                                                           // scrollX, which the loop sets to 3 before each
                                                           // press, must return to 0. zoomY must equal this
                                                           // exact fitted value.
                                                           EXPECT_FLOAT_EQ (rig.roll.model.view.zoomY, 128.0f / 9.0f) << name; } },
        { "n without a bend or target goes on", 'n', 0, 'n', pencilTool, Selection::none, false, nothingChanged() },
        { "an unbound letter is not taken", 'q', 0, 'q', pencilTool, Selection::none, false, nothingChanged() },
    };
}
} // namespace

TEST (RollKeyTable, EachKeyDoesItsActionWithExactModifiers)
{
    // A fresh rig per row keeps one row's edits from leaking into the next.
    for (const auto& row : keyTable())
    {
        RollTestRig rig;
        const auto a = rig.addNote (60, 0.0, 1.0);
        const auto b = rig.addNote (64, 1.0, 1.0);
        // Starts away from 0 so the Z row can show that zoom to fit resets it.
        rig.roll.model.view.scrollX = 3.0f;
        rig.roll.model.tools.currentTool = row.tool;
        // Selection::first inserts only the note at 60; both also inserts the note at 64.
        if (row.selection != Selection::none)
            rig.roll.model.selection.selectedNotes.insert (a);
        if (row.selection == Selection::both)
            rig.roll.model.selection.selectedNotes.insert (b);

        // Taken after the rig added its notes, so only the key's own edit counts.
        const auto steps = rig.processor.noteStore.getUndoStepCount();
        EXPECT_EQ (rig.press (row.keyCode, row.modifiers, row.typed), row.taken) << row.name;
        row.check (rig, row.name);

        // Every command is one undo step, or none when it changed nothing.
        const bool changed = pitchesOf (rig) != std::vector<int> { 60, 64 };
        // For example, Ctrl+X leaves {64}, which is a change, so the count rises by one. Ctrl+D
        // only clears the selection, so the count stays the same.
        EXPECT_EQ (rig.processor.noteStore.getUndoStepCount(), steps + (changed ? 1 : 0)) << row.name;
        // The roll's copy follows every edit.
        EXPECT_EQ (rig.roll.notes.size(), rig.processor.noteStore.copyNotes().size()) << row.name;
    }
}

TEST (RollKeyTable, EscapeClosesPanelsElsePanicsAndForgetsPreviews)
{
    RollTestRig rig;
    auto& model = rig.roll.model;
    model.panels.designPanelOpen = true;
    model.panels.cameraSettingsOpen = true;
    model.overlays.selectionBoxActive = true;

    // The first Escape closes the design panel and the selection box but leaves camera settings
    // open, so panels close one per press.
    EXPECT_TRUE (rig.press (juce::KeyPress::escapeKey));
    EXPECT_FALSE (model.panels.designPanelOpen);
    EXPECT_TRUE (model.panels.cameraSettingsOpen);
    EXPECT_FALSE (model.overlays.selectionBoxActive);
    EXPECT_TRUE (rig.press (juce::KeyPress::escapeKey));
    EXPECT_FALSE (model.panels.cameraSettingsOpen);
    // Neither press that closed something may raise the panic flag.
    EXPECT_FALSE (rig.processor.transport.panicRequested.load());

    // Sets up a sounding chord preview and a preview note, so the panic press has state to clear.
    model.chordPreview.notes = { 60, 64 };
    model.chordPreview.playing = true;
    model.overlays.previewNote = 62;
    EXPECT_TRUE (rig.press (juce::KeyPress::escapeKey));
    EXPECT_TRUE (rig.processor.transport.panicRequested.load());
    EXPECT_TRUE (model.chordPreview.notes.empty());
    EXPECT_FALSE (model.chordPreview.playing);
    EXPECT_EQ (model.overlays.previewNote, -1);
    // Forgotten, not released: the panic silences them.
    EXPECT_TRUE (rig.takePreviews().empty());

    // Unbound, with nothing to close, Escape goes on to the editor.
    PianoRollEditor unbound (rig.processor.noteStore);
    EXPECT_FALSE (unbound.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
}

TEST (RollKeyTable, HelpOverlayTakesEveryKeyAndTheShortcutEditorRebinds)
{
    RollTestRig rig;
    auto& help = rig.roll.model.helpKeys;
    rig.roll.model.panels.helpOpen = true;

    // While help is open, typed letters go into the search text instead of picking tools, so the
    // tool stays Pencil.
    EXPECT_TRUE (rig.type ('p'));
    EXPECT_TRUE (rig.type ('e'));
    EXPECT_EQ (help.searchText, "pe");
    EXPECT_EQ (rig.roll.model.tools.currentTool, (int) pencilTool);
    EXPECT_TRUE (rig.press (juce::KeyPress::backspaceKey));
    EXPECT_EQ (help.searchText, "p");
    // '/' closes the overlay and empties the search.
    EXPECT_TRUE (rig.type ('/'));
    EXPECT_FALSE (rig.roll.model.panels.helpOpen);
    EXPECT_TRUE (help.searchText.isEmpty());

    // Capturing a key already used elsewhere moves it and says so.
    auto& bindings = getKeyBindings();
    // Its destructor resets the global bindings when the test's scope ends, so later tests see the
    // defaults again.
    struct Restore
    {
        ~Restore() { getKeyBindings().resetToDefaults(); }
    } restore;
    // Capture mode is set up directly: the editor is open and waiting for a key for the Brush
    // action.
    rig.roll.model.panels.helpOpen = true;
    help.editorOpen = true;
    help.captureActive = true;
    help.captureActionId = KeyBindingAction::toolBrush;
    // An upper-case P is typed, but the stored key is 'p'. That key was Point's, so Point loses it
    // and the status line names Point.
    EXPECT_TRUE (rig.type ('P'));
    EXPECT_FALSE (help.captureActive);
    EXPECT_EQ (help.statusText, "Unbound \"" + bindings.getDisplayName (KeyBindingAction::toolPoint) + "\" (was P)");
    EXPECT_EQ (bindings.getShortcut (KeyBindingAction::toolBrush).key, 'p');
    EXPECT_FALSE (bindings.hasKey (KeyBindingAction::toolPoint));

    // The new key now reaches Brush in the roll.
    help.editorOpen = false;
    rig.roll.model.panels.helpOpen = false;
    // With the overlay closed, the rebound 'p' now picks Brush instead of Point.
    EXPECT_TRUE (rig.type ('p'));
    EXPECT_EQ (rig.roll.model.tools.currentTool, (int) brushTool);
}
