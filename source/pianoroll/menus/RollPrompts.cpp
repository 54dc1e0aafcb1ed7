/*
 * Shows the roll's single-field prompts and applies their answers. showPrompt builds an alert
 * window and enters it modally with self-deletion. Its OK callback, wrapped in the roll's
 * whileAlive, passes the typed text to an apply function that parses it and edits the note store
 * or the playback settings. The Set Pitch prompts capture their targets when they open and seed
 * the field from an existing note or point.
 */
#include "pianoroll/menus/RollPrompts.h"

#include <algorithm>

#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/LoopValuePrompt.h"
#include "pianoroll/commands/SetPitch.h"
#include "pianoroll/model/PitchNames.h"

namespace
{
using Apply = std::function<void (PianoRollEditor&, const juce::String&)>;

// Shows the window; OK hands the field's text to `apply` while the roll
// exists. The window is read before the modal manager deletes it.
void showPrompt (PianoRollEditor& roll, const juce::String& title, const juce::String& message,
                 const juce::String& field, const juce::String& label, const juce::String& initial,
                 bool attachToRoll, bool withShortcuts, Apply apply)
{
    // The window is created with new, and ownership passes to the modal manager through the final
    // true in enterModalState below.
    auto* window = new juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon,
                                          attachToRoll ? &roll : nullptr);
    window->addTextEditor (field, initial, label);
    // Return and Escape shortcuts are bound only when asked for. The Set Pitch prompts ask for
    // them; the loop prompts don't.
    window->addButton ("OK", 1, withShortcuts ? juce::KeyPress (juce::KeyPress::returnKey) : juce::KeyPress());
    window->addButton ("Cancel", 0, withShortcuts ? juce::KeyPress (juce::KeyPress::escapeKey) : juce::KeyPress());
    // The SafePointer lets the callback check that the window still exists before reading its
    // field.
    juce::Component::SafePointer<juce::AlertWindow> safeWindow (window);
    auto answer = roll.whileAlive ([safeWindow, field, apply = std::move (apply)] (PianoRollEditor& r, int result)
    {
        // 1 is the OK button's id. Cancel (0) and other dismissals apply nothing.
        if (result == 1 && safeWindow != nullptr)
            apply (r, safeWindow->getTextEditorContents (field));
    });
    window->enterModalState (true, juce::ModalCallbackFunction::create (std::move (answer)), true);
}

const NoteData* findIn (const std::vector<NoteData>& notes, int id)
{
    const auto it = std::find_if (notes.begin(), notes.end(), [id] (const auto& n) { return n.id == id; });
    return it == notes.end() ? nullptr : &*it;
}

// With no note the field falls back to "C5". An in-range point index gives the note name plus that
// point's cents. Otherwise it gives the note's own name.
juce::String pitchTextOf (const NoteData* n, int pointIndex)
{
    if (n == nullptr)
        return "C5";
    if (pointIndex >= 0 && pointIndex < (int) n->pitchPoints.size())
        return pitchLabelWithCents (n->noteNumber, n->pitchPoints[(size_t) pointIndex].v);
    return noteNameWithOctave (n->noteNumber);
}

void refreshAndRepaint (PianoRollEditor& roll)
{
    roll.refreshFromStore();
    roll.repaint();
}
} // namespace

juce::String setPitchMessageForNote()
{
    return "Enter target pitch for all points:\n(e.g. G#5, C4 +40, Eb3 -20)";
}

juce::String setPitchMessageForNotes (int count)
{
    return "Enter target pitch for all points in " + juce::String (count) + " notes:\n(e.g. G#5, C4 +40, Eb3 -20)";
}

void promptSetPitchForSelection (PianoRollEditor& roll, std::set<int> ids, const juce::String& message, int seedNoteId)
{
    // The seed is the note id passed in. A seed with pitch points shows its first point; one
    // without shows its note name; a missing seed shows "C5".
    const auto* seed = findIn (roll.notes, seedNoteId);
    const auto initial = pitchTextOf (seed, seed != nullptr && ! seed->pitchPoints.empty() ? 0 : -1);
    // The ids are moved into the callback, so OK acts on the notes chosen when the prompt opened.
    showPrompt (roll, "Set Pitch", message, "pitch", "Note + Cents", initial, true, true,
                [ids = std::move (ids)] (PianoRollEditor& r, const juce::String& text)
                { applySetPitchToSelection (r, ids, text); });
}

void applySetPitchToSelection (PianoRollEditor& roll, const std::set<int>& ids, const juce::String& text)
{
    const auto target = parseSetPitchTarget (text);
    // Text that doesn't parse leaves the store untouched and skips the refresh.
    if (! target)
        return;
    setPitchOfNotes (*roll.noteStore, ids, *target, roll.getBendRange());
    refreshAndRepaint (roll);
}

void promptSetPitchForPoints (PianoRollEditor& roll)
{
    // The selected points are copied now, so later selection changes don't change what OK edits.
    auto points = roll.model.selection.selectedPoints;
    juce::String initial = "C5";
    // The first point in set order seeds the field, but only when its note still exists and has
    // that index.
    if (! points.empty())
        if (const auto* n = findIn (roll.notes, points.begin()->noteId);
            n != nullptr && (int) n->pitchPoints.size() > points.begin()->index)
            initial = pitchTextOf (n, points.begin()->index);
    showPrompt (roll, "Set Pitch", "Enter target pitch (e.g. G#5 +40 or C4 -20):", "pitch", "Note + Cents", initial,
                true, true, [points = std::move (points)] (PianoRollEditor& r, const juce::String& text)
                { applySetPitchToPoints (r, points, text); });
}

void applySetPitchToPoints (PianoRollEditor& roll, const std::set<PointRef>& points, const juce::String& text)
{
    const auto target = parseSetPitchTarget (text);
    if (! target)
        return;
    setPitchOfPoints (*roll.noteStore, points, *target, roll.getBendRange());
    refreshAndRepaint (roll);
}

void promptStartAtBar (PianoRollEditor& roll)
{
    // The loop prompts aren't attached to the roll and get no key shortcuts. The field opens with
    // the current value at two decimal places.
    showPrompt (roll, "Start At Bar", "Enter bar number (supports .25):", "bar", {},
                juce::String (roll.model.playback.loopStartBar, 2), false, false, applyStartAtBar);
}

void promptLoopCount (PianoRollEditor& roll)
{
    showPrompt (roll, "Loop Count", "Enter loop count (supports .25):", "loops", {},
                juce::String (roll.model.playback.loopCount, 2), false, false, applyLoopCount);
}

void applyStartAtBar (PianoRollEditor& roll, const juce::String& text)
{
    // An unparsable value keeps the old setting, but the repaint runs either way.
    if (const auto value = parseLoopPromptValue (text))
        roll.model.playback.loopStartBar = *value;
    roll.repaint();
}

void applyLoopCount (PianoRollEditor& roll, const juce::String& text)
{
    if (const auto value = parseLoopPromptValue (text))
        roll.model.playback.loopCount = *value;
    roll.repaint();
}
