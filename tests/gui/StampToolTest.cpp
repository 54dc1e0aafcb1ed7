/*
 * Drives a PianoRollEditor through a desktop mouse with the Stamp tool, and once with the Perform
 * tool, checking what presses, drags, wheel steps and panel clicks put into its NoteStore, its
 * chord settings and the custom chord file. StampRoll builds the roll, closes the quick-start card
 * and paints once, because presses on the Chords panel find their controls in the rectangles the
 * last paint recorded in paintedControls. Its click repaints after each press so the next lookup
 * sees the new layout. Custom chord tests write the real file in the app data folder, deleting it
 * before and after.
 */
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/NoteStore.h"
#include "gui/DesktopMouse.h"
#include "gui/WaitFor.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/StampChord.h"
#include "pianoroll/view/CustomChordDialogLayout.h"
#include "pianoroll/RollTestSketch.h"
#include "platform/UserFolders.h"
#include "settings/CustomChordFile.h"
#include "support/StoreEdit.h"

namespace
{
using namespace rollTestSketch;

juce::File chordFile()
{
    return getAppDataFolder().getChildFile ("custom_chords.json");
}

// A roll of the default sketch view with the Stamp tool, on the desktop,
// its panel painted once so that presses find its controls.
struct StampRoll
{
    // Declared before roll, which takes it by reference, so it is built first and destroyed last.
    NoteStore store;
    PianoRollEditor roll { store };
    std::unique_ptr<DesktopMouse> mouse;

    explicit StampRoll (int tool = stampTool)
    {
        roll.setSize (1000, 650);
        roll.model.tools.currentTool = tool;
        // The quick-start card would lie over the Chords panel's lower rows.
        roll.model.panels.quickStartOpen = false;
        // Created after the roll has its size.
        mouse = std::make_unique<DesktopMouse> (roll);
        paintNow();
    }

    // Paints the roll as its window would, so the painted rectangles are
    // those of the current state.
    void paintNow()
    {
        juce::Image image (juce::Image::ARGB, roll.getWidth(), roll.getHeight(), true);
        juce::Graphics g (image);
        roll.paintEntireComponent (g, false);
    }

    // On a miss, records a failure and returns a default target, so the test carries on with empty
    // bounds instead of crashing.
    const ChordPanelTarget& target (ChordPanelAction action, int value = 0)
    {
        for (const auto& t : roll.paintedControls.chordPanel.targets)
            if (t.action == action && t.value == value)
                return t;
        ADD_FAILURE() << "no such control";
        static const ChordPanelTarget none;
        return none;
    }

    // Repaints after the press so later lookups find the controls where the new state draws them.
    void click (juce::Point<float> p)
    {
        mouse->pause();
        mouse->click (p.x, p.y);
        paintNow();
    }

    void clickControl (ChordPanelAction action, int value = 0) { click (target (action, value).bounds.getCentre()); }
};

// Pitches in the store's order, duplicates kept.
std::vector<int> pitchesOf (const std::vector<NoteData>& notes)
{
    std::vector<int> pitches;
    for (const auto& n : notes)
        pitches.push_back (n.noteNumber);
    return pitches;
}
} // namespace

// The default chord is a major triad on the row pressed: 60, 64, 67, each starting at the beat
// clicked and lasting 4 beats. All three notes are one undo step and end up selected.
TEST (StampTool, AClickPlacesTheChordAsOneUndoStep)
{
    StampRoll s;
    s.mouse->move (xOf (2.0), centreOf (60));
    s.click ({ xOf (2.0), centreOf (60) });

    const auto notes = s.store.copyNotes();
    EXPECT_EQ (pitchesOf (notes), (std::vector<int> { 60, 64, 67 }));
    for (const auto& n : notes)
    {
        EXPECT_DOUBLE_EQ (n.startBeat, 2.0);
        EXPECT_DOUBLE_EQ (n.lengthBeats, 4.0);
    }
    EXPECT_EQ (s.store.getUndoStepCount(), 1u);
    EXPECT_EQ (s.roll.model.selection.selectedNotes.size(), 3u);

    s.store.undo();
    EXPECT_TRUE (s.store.copyNotes().empty());
}

// The chord's root is the row pressed (62), not the row released (50); the drag from beat 1 to
// beat 3 gives length 2. That length becomes defaultLength, so the next click's chord, notes 3 to
// 5, also lasts 2 beats.
TEST (StampTool, ADragSetsTheLengthAndTheNextClickKeepsIt)
{
    StampRoll s;
    s.mouse->press (xOf (1.0), centreOf (62));
    s.mouse->move (xOf (2.0), centreOf (50));
    s.mouse->move (xOf (3.0), centreOf (50));
    s.mouse->release (xOf (3.0), centreOf (50));

    auto notes = s.store.copyNotes();
    ASSERT_EQ (notes.size(), 3u);
    EXPECT_EQ (notes[0].noteNumber, 62);
    EXPECT_DOUBLE_EQ (notes[0].lengthBeats, 2.0);
    EXPECT_DOUBLE_EQ (s.roll.model.chords.settings.defaultLength, 2.0);

    s.click ({ xOf (6.0), centreOf (55) });
    notes = s.store.copyNotes();
    ASSERT_EQ (notes.size(), 6u);
    EXPECT_DOUBLE_EQ (notes[5].lengthBeats, 2.0);
    EXPECT_EQ (s.store.getUndoStepCount(), 2u);
}

TEST (StampTool, PaletteRowsSetTheChordThatIsStamped)
{
    StampRoll s;
    // Each control is found by its action and value, so chord 1 of the sevenths family and
    // inversion 1 are picked as the panel draws them.
    s.clickControl (ChordPanelAction::family, seventhsFamily);
    s.clickControl (ChordPanelAction::chord, 1);                  // Maj7
    s.clickControl (ChordPanelAction::inversion, 1);
    EXPECT_EQ (s.roll.model.chords.currentName(), "Maj7");
    EXPECT_EQ (s.roll.model.chords.settings.inversion, 1);

    // Turning on arp and bass adds rows to the panel, 132 px in all.
    const auto heightBefore = s.roll.paintedControls.chordPanel.panelBounds.getHeight();
    s.clickControl (ChordPanelAction::arp);
    s.clickControl (ChordPanelAction::bass);
    EXPECT_FLOAT_EQ (s.roll.paintedControls.chordPanel.panelBounds.getHeight() - heightBefore, 132.0f);
    s.clickControl (ChordPanelAction::includeBass);
    s.clickControl (ChordPanelAction::rate, 3);                   // 1/8
    s.clickControl (ChordPanelAction::rhythm, 0);
    s.clickControl (ChordPanelAction::pattern, 1);                // Dn
    s.clickControl (ChordPanelAction::gate);
    const auto& settings = s.roll.model.chords.settings;
    EXPECT_TRUE (settings.arp && settings.bass && settings.includeBassInArp);
    EXPECT_EQ (settings.rateIndex, 3);
    EXPECT_EQ (settings.pattern, 1);
    EXPECT_DOUBLE_EQ (settings.gate, 1.0);

    // Presses inside the panel never stamp.
    EXPECT_TRUE (s.store.copyNotes().empty());

    // The expected notes come from stampChordFor on the same model, root 52 at beat 1 for 4 beats,
    // and are compared index by index with the stored ones.
    s.click ({ xOf (1.0), centreOf (52) });
    const auto expected = stampChordFor (s.roll.model, 52, 1.0, 4.0);
    const auto notes = s.store.copyNotes();
    ASSERT_EQ (notes.size(), expected.size());
    for (size_t i = 0; i < notes.size(); ++i)
    {
        EXPECT_EQ (notes[i].noteNumber, expected[i].note.noteNumber);
        EXPECT_DOUBLE_EQ (notes[i].startBeat, expected[i].note.startBeat);
    }
    // Eight steps over five notes: the bass 52 takes part, under the chord
    // raised an octave (Maj7 in first inversion from 64: 64 67 71 72).
    std::vector<int> pitches = pitchesOf (notes);
    // Sorting and removing repeats leaves each pitch the arpeggio uses once.
    std::sort (pitches.begin(), pitches.end());
    pitches.erase (std::unique (pitches.begin(), pitches.end()), pitches.end());
    EXPECT_EQ (pitches, (std::vector<int> { 52, 64, 67, 71, 72 }));
    EXPECT_EQ (s.store.getUndoStepCount(), 1u);
}

// Two wheel steps over the roll move the chord index forward: the first gives index 0 and the
// second Minor. A drag on the title strip, 10 px below the panel's top, moves the panel by the
// drag's offset (-40, +30) and stamps nothing.
TEST (StampTool, TheWheelStepsChordsAndTheTitleStripMovesThePanel)
{
    StampRoll s;
    s.mouse->wheel (300.0f, 300.0f, 0.1f);
    EXPECT_EQ (s.roll.model.chords.settings.chordIndex, 0);
    s.mouse->wheel (300.0f, 300.0f, 0.1f);
    EXPECT_EQ (s.roll.model.chords.currentName(), "Minor");

    const auto panel = s.roll.paintedControls.chordPanel.panelBounds;
    s.mouse->pause();
    s.mouse->press (panel.getX() + 100.0f, panel.getY() + 10.0f);
    s.mouse->move (panel.getX() + 60.0f, panel.getY() + 40.0f);
    s.mouse->release (panel.getX() + 60.0f, panel.getY() + 40.0f);
    s.paintNow();
    EXPECT_EQ (s.roll.paintedControls.chordPanel.panelBounds.getPosition(), panel.getPosition() + juce::Point<float> (-40.0f, 30.0f));
    EXPECT_TRUE (s.store.copyNotes().empty());
}

// The dialog keeps root 0 and adds each interval whose key is clicked; the key is pressed 4 px
// above its bottom edge. The name arrives from an AlertWindow prompt after it closes, hence the
// wait. Saving closes the dialog, selects the custom family, shows no toast and writes the file,
// which a new roll reads back.
TEST (StampTool, ACustomChordIsNamedSavedAndReadByTheNextRoll)
{
    chordFile().deleteRecursively();
    {
        StampRoll s;
        s.clickControl (ChordPanelAction::create);
        ASSERT_TRUE (s.roll.model.chords.dialog.open);

        // Computed for the roll's 1000 x 650 size, so these rectangles match what the roll draws.
        const auto layout = CustomChordDialogLayout::compute (s.roll.model.chords.dialog, 1000, 650);
        // Returns the origin if no key has that interval.
        const auto keyCentre = [&layout] (int interval)
        {
            for (const auto& key : layout.keys)
                if (key.interval == interval)
                    return juce::Point<float> (key.bounds.getCentreX(), key.bounds.getBottom() - 4.0f);
            return juce::Point<float>();
        };
        s.click (keyCentre (3));
        s.click (keyCentre (10));
        s.click (keyCentre (14));
        EXPECT_EQ (s.roll.model.chords.dialog.intervals, (std::vector<int> { 0, 3, 10, 14 }));

        // The name comes from its prompt.
        s.click (layout.nameField.getCentre());
        auto* prompt = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (prompt, nullptr);
        EXPECT_EQ (prompt->getName(), "Chord Name");
        prompt->getTextEditor ("name")->setText ("Moody");
        prompt->exitModalState (1);
        ASSERT_TRUE (waitFor ([&s] { return s.roll.model.chords.dialog.name == "Moody"; }));

        s.click (layout.saveButton.getCentre());
        EXPECT_FALSE (s.roll.model.chords.dialog.open);
        EXPECT_EQ (s.roll.model.chords.settings.familyIndex, customFamily);
        EXPECT_EQ (s.roll.model.chords.currentName(), "Moody");
        EXPECT_FALSE (s.roll.model.toast.active);
    }

    const auto saved = chordFile().loadFileAsString();
    EXPECT_TRUE (saved.contains ("\"Moody\"")) << saved;

    StampRoll next;
    ASSERT_EQ (next.roll.model.chords.customChords.size(), 1u);
    EXPECT_EQ (next.roll.model.chords.customShapes.front().intervals, (std::vector<int> { 0, 3, 10, 14 }));
    next.clickControl (ChordPanelAction::family, customFamily);
    EXPECT_EQ (next.roll.model.chords.currentName(), "Moody");
    chordFile().deleteRecursively();
}

// A folder at the file's path makes the write fail: a toast reports it, and the chord stays
// current for this roll.
TEST (StampTool, AFailedSaveShowsAToastAndKeepsTheChord)
{
    chordFile().deleteRecursively();
    ASSERT_TRUE (chordFile().createDirectory());   // nothing can be written there
    {
        StampRoll s;
        s.clickControl (ChordPanelAction::create);
        s.roll.model.chords.dialog.name = "Lost";
        s.roll.model.chords.dialog.toggleInterval (7);
        const auto layout = CustomChordDialogLayout::compute (s.roll.model.chords.dialog, 1000, 650);
        s.click (layout.saveButton.getCentre());

        EXPECT_TRUE (s.roll.model.toast.active);
        EXPECT_EQ (s.roll.model.toast.title, "Custom chords not saved");
        EXPECT_EQ (s.roll.model.chords.currentName(), "Lost");
    }
    chordFile().deleteRecursively();
}

TEST (StampTool, AChordTheFileHasNoRoomForIsRefused)
{
    // One chord whose name alone fills the file: any other would make a file
    // the next start refuses to read, and every chord in it would be lost.
    CustomChordDef huge;
    // JSON writes each backslash as two characters, so this name takes about maxFileBytes - 128
    // bytes of the file.
    huge.name = juce::String::repeatedString ("\\", (int) CustomChordFile::maxFileBytes / 2 - 64);
    std::vector<CustomChordDef> full { huge };
    chordFile().deleteRecursively();
    ASSERT_TRUE (CustomChordFile (chordFile()).save (full));
    const auto written = chordFile().loadFileAsString();
    {
        StampRoll s;
        ASSERT_EQ (s.roll.model.chords.customChords.size(), 1u);
        s.clickControl (ChordPanelAction::create);
        s.roll.model.chords.dialog.name = "One more";
        s.roll.model.chords.dialog.toggleInterval (7);
        const auto layout = CustomChordDialogLayout::compute (s.roll.model.chords.dialog, 1000, 650);
        s.click (layout.saveButton.getCentre());

        // The new chord is refused before anything is written: the toast says so, the dialog stays
        // open, one chord remains and the file is unchanged byte for byte.
        EXPECT_EQ (s.roll.model.toast.title, "Custom chords full");
        EXPECT_TRUE (s.roll.model.chords.dialog.open);
        EXPECT_EQ (s.roll.model.chords.customChords.size(), 1u);
    }
    EXPECT_EQ (chordFile().loadFileAsString(), written);
    chordFile().deleteRecursively();
}

// The note's times come from the playhead, not the pointer: pressed at beat 5 while the playhead
// is at 1 and released at 3, the note starts at 1 and lasts 2 beats, as one undo step.
TEST (StampTool, PerformReleasePlacesTheTracedPitch)
{
    StampRoll s (performTool);
    s.roll.isPlaying = true;
    s.roll.playheadBeat = 1.0;
    s.mouse->press (xOf (5.0), centreOf (62));
    ASSERT_TRUE (s.roll.model.perform.recording);
    s.roll.playheadBeat = 3.0;
    s.mouse->release (xOf (5.0), centreOf (62));

    const auto notes = s.store.copyNotes();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].noteNumber, 62);
    EXPECT_DOUBLE_EQ (notes[0].startBeat, 1.0);
    EXPECT_DOUBLE_EQ (notes[0].lengthBeats, 2.0);
    EXPECT_EQ (s.store.getUndoStepCount(), 1u);

    // Stopped, a press records nothing.
    s.roll.isPlaying = false;
    s.mouse->pause();
    s.mouse->press (xOf (8.0), centreOf (60));
    EXPECT_FALSE (s.roll.model.perform.recording);
    s.mouse->release (xOf (8.0), centreOf (60));
    EXPECT_EQ (s.store.copyNotes().size(), 1u);
}

// With another family shown, a right press in the panel opens no menu, so dismissAllActiveMenus
// finds none to close. With the custom family shown, the same press opens a menu, and neither
// press stamps a chord.
TEST (StampTool, ARightPressOnTheCustomFamilyOffersToDeleteTheChord)
{
    StampRoll s;
    CustomChordDef chord;
    chord.name = "Mine";
    chord.intervals = { 0, 5 };
    s.roll.model.chords.customChords = { chord };
    s.roll.model.chords.rebuildCustomShapes();
    s.paintNow();

    // Another family: the right press is not the panel's, and no menu shows.
    const auto inside = s.roll.paintedControls.chordPanel.panelBounds.getCentre();
    s.mouse->pause();
    s.mouse->click (inside.x, inside.y, true);
    runMessageLoopFor (50);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());

    s.clickControl (ChordPanelAction::family, customFamily);
    s.mouse->pause();
    s.mouse->click (inside.x, inside.y, true);
    EXPECT_TRUE (waitFor ([] { return juce::PopupMenu::dismissAllActiveMenus(); }, 2000));
    EXPECT_TRUE (s.store.copyNotes().empty());
}

TEST (StampTool, TheGhostFollowsThePointerAndHidesOverNotesPresses)
{
    StampRoll s;
    // Sets the pointer position directly and paints, so the ghost can be drawn at any place
    // without mouse events.
    const auto paintAt = [&s] (float x, float y)
    {
        s.roll.model.chords.mousePosition = { x, y };
        juce::Image image (juce::Image::ARGB, 1000, 650, true);
        juce::Graphics g (image);
        s.roll.paintEntireComponent (g, false);
        return image;
    };
    // The middle of the ghost's third note (67) at beat 2, away from the
    // tooltip, which sits above and right of the pointer.
    const auto probe = juce::Point<int> ((int) xOf (3.5f), (int) centreOf (67));
    const auto withGhost = paintAt (xOf (2.0), centreOf (60));
    const auto away = paintAt (xOf (12.0), centreOf (40));
    EXPECT_NE (withGhost.getPixelAt (probe.x, probe.y), away.getPixelAt (probe.x, probe.y));

    // While a press on a note holds, the ghost is hidden; the release
    // brings it back.
    storeEdit (s.store).createNote (52, 12.0, 1.0);
    // Lets the roll see the new note before the press, so the press lands on that note.
    s.roll.refreshFromStore();
    s.mouse->pause();
    s.mouse->press (xOf (12.5), centreOf (52));
    const auto hidden = paintAt (xOf (2.0), centreOf (60));
    EXPECT_EQ (hidden.getPixelAt (probe.x, probe.y), away.getPixelAt (probe.x, probe.y));
    s.mouse->release (xOf (12.5), centreOf (52));
    const auto shownAgain = paintAt (xOf (2.0), centreOf (60));
    EXPECT_EQ (shownAgain.getPixelAt (probe.x, probe.y), withGhost.getPixelAt (probe.x, probe.y));
}
