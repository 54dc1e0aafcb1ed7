/*
 * Drives presses of the Pencil and the Stamp tool as mouse events on a real editor and checks the
 * note store afterwards. EditorRoll creates the processor's editor, sizes it and attaches a
 * RollMouse. Its helpers add notes through storeEdit and refresh the roll, map beat and pitch to
 * editor coordinates, hold modifier keys around a drag or click, and drain the preview FIFO. The
 * tests cover the Pencil's Ctrl box selection with its resize handle, moving a selection by one of
 * its notes, the Stamp tool's moves and box select, and new notes taking the expression defaults.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "engine/NoteStore.h"
#include "gui/RollMouse.h"
#include "pianoroll/RollTypes.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "settings/AppSettings.h"
#include "support/StoreEdit.h"

// Presses of the Pencil on its selection box and of the Stamp tool on notes,
// sent as real mouse events to the editor the processor builds.

namespace
{
// Modifier masks passed to RollMouse::hold.
constexpr int ctrlKey = juce::ModifierKeys::ctrlModifier;
constexpr int shiftKey = juce::ModifierKeys::shiftModifier;

struct EditorRoll
{
    EditorRoll()
    {
        auto& settings = getAppSettings();
        // Both settings are set before createEditor, so the editor is built with onboarding and
        // the quick-start card turned off.
        settings.showModeOnboarding = false;
        settings.showQuickStartOnOpen = false;
        // The editor is owned by the unique_ptr. It is sized before the RollMouse is made on it.
        editor.reset (dynamic_cast<NoctavelleAudioProcessorEditor*> (processor.createEditor()));
        editor->setSize (1200, 800);
        mouse = std::make_unique<RollMouse> (*editor);
        // Pitches round the middle of the note area, whatever view the
        // processor starts with.
        const auto area = roll().getNoteAreaBounds();
        // The base pitch is the one at the vertical centre of the note area. Offsets such as p ± 6
        // then stay on screen whatever view the processor starts with, and at() checks that they
        // do.
        base = roll().yToPitch (area.getCentreY());
    }

    // Resets the mouse before the editor it was made on, then restores the quick-start setting
    // saved at construction.
    ~EditorRoll()
    {
        mouse.reset();
        editor.reset();
        getAppSettings().showQuickStartOnOpen = quickStartBefore;
    }

    PianoRollEditor& roll() { return editor->pianoRoll; }

    // Refreshes the roll after each add, so the roll knows the note before any mouse event reaches
    // it.
    int add (int pitch, double start, double length, std::vector<PitchPoint> points = {})
    {
        NoteData note;
        note.noteNumber = pitch;
        note.startBeat = start;
        note.lengthBeats = length;
        note.pitchPoints = std::move (points);
        const auto id = storeEdit (processor.noteStore).addNote (note);
        roll().refreshFromStore();
        return id;
    }

    // Looks the id up in a copy of the store. A missing id records a failure and returns a default
    // NoteData, so the test goes on.
    NoteData note (int id)
    {
        for (const auto& n : processor.noteStore.copyNotes())
            if (n.id == id)
                return n;
        ADD_FAILURE() << "no note " << id;
        return {};
    }

    size_t noteCount() { return processor.noteStore.copyNotes().size(); }
    size_t undoSteps() { return processor.noteStore.getUndoStepCount(); }

    // A roll position (x of a beat, y of a row's centre plus rows) in the
    // editor's coordinates, where the mouse is.
    juce::Point<float> at (double beat, int pitch, float rowsUp = 0.0f)
    {
        // rowsUp moves the point up by whole rows; 0 keeps it on the row's centre.
        auto& r = roll();
        const auto local = juce::Point<float> (r.beatToX (beat),
                                               r.pitchToY (pitch) + r.getRowHeight() * (0.5f - rowsUp));
        // An off-area point is recorded as a failure but still returned.
        EXPECT_TRUE (r.getNoteAreaBounds().contains (local)) << "off the note area: beat " << beat << " pitch " << pitch;
        return local + r.getPosition().toFloat();
    }
    juce::Point<float> inEditor (juce::Point<float> rollPoint) { return rollPoint + roll().getPosition().toFloat(); }

    // The keys stay held for the whole press, move and release, and are let go only afterwards.
    void drag (juce::Point<float> from, juce::Point<float> to, int keys = 0)
    {
        mouse->hold (keys);
        mouse->drag (from.x, from.y, to.x, to.y);
        mouse->hold (0);
    }
    void click (juce::Point<float> p, int keys = 0)
    {
        mouse->hold (keys);
        mouse->click (p.x, p.y);
        mouse->hold (0);
    }

    // A Ctrl drag of the Pencil over empty space: the notes it touches are
    // selected and shown in the selection box.
    void boxSelect (double fromBeat, int fromPitch, double toBeat, int toPitch)
    {
        drag (at (fromBeat, fromPitch), at (toBeat, toPitch), ctrlKey);
    }

    // Drains every message queued in the preview FIFO. The tests also call it only to clear
    // earlier previews.
    std::vector<juce::MidiMessage> takePreviews()
    {
        std::vector<juce::MidiMessage> sent;
        processor.rings.previewFifo.readAll ([&sent] (const juce::MidiMessage& m) { sent.push_back (m); });
        return sent;
    }

    // Members are initialised in declaration order, so the setting is read here before the
    // constructor body switches it off.
    const bool quickStartBefore = getAppSettings().showQuickStartOnOpen;
    NoctavelleAudioProcessor processor;
    std::unique_ptr<NoctavelleAudioProcessorEditor> editor;
    std::unique_ptr<RollMouse> mouse;
    int base = 60;
};

bool anyNoteOn (const std::vector<juce::MidiMessage>& messages)
{
    for (const auto& m : messages)
        if (m.isNoteOn())
            return true;
    return false;
}

void expectFlatLane (const std::vector<PitchPoint>& lane, double value, const char* name)
{
    // ASSERT returns only from this helper; the calling test goes on with the next lane.
    ASSERT_EQ (lane.size(), 2u) << name;
    EXPECT_DOUBLE_EQ (lane[0].v, value) << name;
    EXPECT_DOUBLE_EQ (lane[1].v, value) << name;
}
} // namespace

TEST (RollPencilSelectionBox, AHandleScalesTheSelectionAsOneUndoStep)
{
    EditorRoll e;
    const auto p = e.base;
    const auto a = e.add (p - 2, 1.0, 1.0);
    const auto b = e.add (p + 2, 2.0, 1.0);
    // The box from beat 0.5, pitch p+4, to beat 3.5, pitch p-4 covers both notes: a at p-2 over
    // beats 1 to 2, and b at p+2 over beats 2 to 3.
    e.boxSelect (0.5, p + 4, 3.5, p - 4);
    ASSERT_EQ (e.roll().model.selection.selectedNotes, (std::set<int> { a, b }));
    ASSERT_TRUE (e.roll().model.overlays.selectionBoxActive);
    const auto steps = e.undoSteps();

    // The handle in the middle of the box's right side, dragged two beats on.
    auto& r = e.roll();
    // The handle sits at the right edge, beat 3. It is placed vertically halfway between 0.15 of
    // the top row and 0.85 of the bottom row of the selection.
    const auto bounds = r.model.selection.getSelectionBounds (r.notes);
    const auto top = r.pitchToY (bounds.maxPitch) + 0.15f * r.getRowHeight();
    const auto bottom = r.pitchToY (bounds.minPitch) + 0.85f * r.getRowHeight();
    const auto handle = e.inEditor ({ r.beatToX (3.0), (top + bottom) / 2.0f });
    // Dragging the right edge from beat 3 to 5 doubles the span from 1 to 3, which becomes 1 to 5.
    // So a (1 to 2) becomes 1 to 3, and b (2 to 3) becomes 3 to 5, with pitches kept.
    e.drag (handle, e.inEditor ({ r.beatToX (5.0), (top + bottom) / 2.0f }));

    ASSERT_EQ (e.noteCount(), 2u);
    EXPECT_DOUBLE_EQ (e.note (a).startBeat, 1.0);
    EXPECT_DOUBLE_EQ (e.note (a).lengthBeats, 2.0);
    EXPECT_DOUBLE_EQ (e.note (b).startBeat, 3.0);
    EXPECT_DOUBLE_EQ (e.note (b).lengthBeats, 2.0);
    EXPECT_EQ (e.note (a).noteNumber, p - 2);
    EXPECT_EQ (e.note (b).noteNumber, p + 2);
    EXPECT_EQ (e.undoSteps(), steps + 1);

    // One undo restores both notes.
    e.processor.noteStore.undo();
    EXPECT_DOUBLE_EQ (e.note (b).startBeat, 2.0);
    EXPECT_DOUBLE_EQ (e.note (a).lengthBeats, 1.0);
}

TEST (RollPencilSelectionBox, APressOnASelectedNoteCarriesTheWholeSelection)
{
    struct Case
    {
        const char* name;
        double pressBeat;   // on the second note, which spans beats 2 .. 3
    };
    // Its start edge too: only end edges resize under the box.
    const Case cases[] = { { "body", 2.5 }, { "start edge", 2.03 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorRoll e;
        const auto p = e.base;
        const auto a = e.add (p - 2, 1.0, 1.0);
        const auto b = e.add (p + 2, 2.0, 1.0);
        e.boxSelect (0.5, p + 4, 3.5, p - 4);
        const auto steps = e.undoSteps();

        // A drag of one beat and one row on b also moves a by the same amount. Note a goes from
        // p-2 at beat 1 to p-1 at beat 2, and b goes to p+3 at beat 3. The unchanged lengths show
        // that the press at 2.03 moved the note instead of resizing it.
        e.drag (e.at (c.pressBeat, p + 2), e.at (c.pressBeat + 1.0, p + 3));

        ASSERT_EQ (e.noteCount(), 2u);
        EXPECT_EQ (e.note (a).noteNumber, p - 1);
        EXPECT_DOUBLE_EQ (e.note (a).startBeat, 2.0);
        EXPECT_DOUBLE_EQ (e.note (a).lengthBeats, 1.0);
        EXPECT_EQ (e.note (b).noteNumber, p + 3);
        EXPECT_DOUBLE_EQ (e.note (b).startBeat, 3.0);
        EXPECT_DOUBLE_EQ (e.note (b).lengthBeats, 1.0);
        EXPECT_EQ (e.undoSteps(), steps + 1);
        EXPECT_TRUE (e.roll().model.overlays.selectionBoxActive);
    }
}

TEST (RollStampPress, ANoteMovesAloneAndANoteOfASelectionCarriesIt)
{
    EditorRoll e;
    e.roll().model.tools.currentTool = stampTool;
    const auto p = e.base;
    const auto a = e.add (p - 3, 1.0, 1.0);
    const auto b = e.add (p, 3.0, 1.0);
    const auto c = e.add (p + 3, 5.0, 1.0);
    // Drains earlier previews, so the check below sees only those of the drag.
    e.takePreviews();

    // One note, taken alone, silently: no chord is stamped.
    e.drag (e.at (1.5, p - 3), e.at (2.5, p - 1));
    ASSERT_EQ (e.noteCount(), 3u);
    EXPECT_EQ (e.note (a).noteNumber, p - 1);
    EXPECT_DOUBLE_EQ (e.note (a).startBeat, 2.0);
    EXPECT_DOUBLE_EQ (e.note (b).startBeat, 3.0);
    // The store starts empty of undo steps, so the move is exactly step 1.
    EXPECT_EQ (e.undoSteps(), 1u);
    EXPECT_FALSE (anyNoteOn (e.takePreviews()));
    EXPECT_FALSE (e.roll().model.chords.pressOnNotes);

    // Shift adds the others to the selection; dragging one of them carries all.
    e.click (e.at (3.5, p), shiftKey);
    e.click (e.at (5.5, p + 3), shiftKey);
    ASSERT_EQ (e.roll().model.selection.selectedNotes, (std::set<int> { a, b, c }));
    EXPECT_EQ (e.undoSteps(), 1u);

    // Dragging b one beat on moves all three notes by one beat: a from 2 to 3, b from 3 to 4, c
    // from 5 to 6.
    e.drag (e.at (3.5, p), e.at (4.5, p));
    ASSERT_EQ (e.noteCount(), 3u);
    EXPECT_DOUBLE_EQ (e.note (a).startBeat, 3.0);
    EXPECT_DOUBLE_EQ (e.note (b).startBeat, 4.0);
    EXPECT_DOUBLE_EQ (e.note (c).startBeat, 6.0);
    EXPECT_EQ (e.note (c).noteNumber, p + 3);
    EXPECT_EQ (e.undoSteps(), 2u);

    e.processor.noteStore.undo();
    EXPECT_DOUBLE_EQ (e.note (a).startBeat, 2.0);
    EXPECT_DOUBLE_EQ (e.note (c).startBeat, 5.0);
}

TEST (RollStampPress, HighlightSelectOnEmptySpaceDrawsABoxThatSelects)
{
    EditorRoll e;
    e.roll().model.tools.currentTool = stampTool;
    const auto p = e.base;
    const auto a = e.add (p - 2, 1.0, 1.0);
    const auto b = e.add (p + 2, 2.0, 1.0);
    e.add (p + 6, 6.0, 1.0);

    // The Ctrl press on empty space starts a box that covers a and b but not the note at p+6 on
    // beats 6 to 7.
    const auto from = e.at (0.5, p + 4), to = e.at (3.5, p - 4);
    e.mouse->hold (ctrlKey);
    e.mouse->press (from.x, from.y);
    e.mouse->dragTo (to.x, to.y);
    // During the box, pressOnNotes is set as well; both flags clear at the release.
    EXPECT_TRUE (e.roll().model.overlays.boxSelecting);
    EXPECT_TRUE (e.roll().model.chords.pressOnNotes);
    e.mouse->release (to.x, to.y);
    e.mouse->hold (0);

    EXPECT_EQ (e.roll().model.selection.selectedNotes, (std::set<int> { a, b }));
    EXPECT_FALSE (e.roll().model.overlays.boxSelecting);
    EXPECT_FALSE (e.roll().model.chords.pressOnNotes);
    EXPECT_EQ (e.noteCount(), 3u);
    // The box only selects: no note is added and no undo step is made.
    EXPECT_EQ (e.undoSteps(), 0u);
}

TEST (RollNewNoteExpression, StampedNotesAndAnEndMarkerClickTakeTheExpressionDefaults)
{
    EditorRoll e;
    auto& defaults = e.roll().model.expressionDefaults;
    defaults.mode = 1;
    // The three values are expected as flat pressure, slide and pan lanes, in that order, on each
    // new note.
    defaults.manualExpression = { 0.7, 0.2, 0.9 };
    const auto p = e.base;

    // A stamped chord: every note, in the chord's one undo step.
    e.roll().model.tools.currentTool = stampTool;
    // A Stamp click at beat 1 places a chord, which the test expects as three notes.
    e.click (e.at (1.0, p));
    const auto stamped = e.processor.noteStore.copyNotes();
    ASSERT_EQ (stamped.size(), 3u);
    for (const auto& n : stamped)
    {
        expectFlatLane (n.pressurePoints, 0.7, "pressure");
        expectFlatLane (n.slidePoints, 0.2, "slide");
        expectFlatLane (n.panPoints, 0.9, "pan");
    }
    EXPECT_EQ (e.undoSteps(), 1u);
    e.processor.noteStore.undo();
    // The undo takes back the whole chord, and the roll is refreshed so the next presses see an
    // empty store.
    e.roll().refreshFromStore();
    ASSERT_EQ (e.noteCount(), 0u);

    // A still click on a selected curved note's end marker places a note.
    e.roll().model.tools.currentTool = pencilTool;
    // A curved note at p from beat 1 to 3, with a longer note at p+4 over beats 1 to 9; the box
    // selects both.
    const auto curved = e.add (p, 1.0, 2.0, { { 0.0, 0.0 }, { 0.5, 0.0 } });
    e.add (p + 4, 1.0, 8.0);
    e.boxSelect (0.5, p + 6, 9.5, p - 2);
    ASSERT_EQ (e.roll().model.selection.selectedNotes.count (curved), 1u);
    const auto steps = e.undoSteps();
    // The end marker is aimed at 6 pixels right of the curved note's end at beat 3.
    auto marker = e.at (3.0, p);
    marker.x += 6.0f;
    e.click (marker);

    ASSERT_EQ (e.noteCount(), 3u);
    EXPECT_EQ (e.undoSteps(), steps + 1);
    // The new note is taken as the last one in the store's copy. Its pitch p and the curved note's
    // unchanged length show that the click placed a note instead of resizing.
    const auto placed = e.processor.noteStore.copyNotes().back();
    EXPECT_EQ (placed.noteNumber, p);
    EXPECT_DOUBLE_EQ (e.note (curved).lengthBeats, 2.0);
    expectFlatLane (placed.pressurePoints, 0.7, "pressure");
    expectFlatLane (placed.slidePoints, 0.2, "slide");
    expectFlatLane (placed.panPoints, 0.9, "pan");
}
