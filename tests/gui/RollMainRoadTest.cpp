/*
 * Tests the roll's main mouse paths against a real processor: pencil clicks, move, resize and copy
 * drags, shift-click pitch points, middle-button Bezier handles, and when edits reach other
 * instances. Results are read from the note store, its undo count, the preview FIFO and the
 * instance registry. BoundRoll binds a PianoRollEditor to a processor's store and output and fixes
 * the zoom, so xOf maps a beat to a pixel x. RollMouse sends mouse events to that roll.
 */
#include <gtest/gtest.h>

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/RollMouse.h"
#include "engine/InstanceRegistry.h"
#include "gui/WaitFor.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/RollTestSketch.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/StoreEdit.h"

using rollTestSketch::centreOf;
using rollTestSketch::makeNote;
using rollTestSketch::rowHeight;

namespace
{
// The real roll bound to a real processor, zoomed to 60 px a beat (a
// quarter-beat grid), in a window of its own.
struct BoundRoll
{
    BoundRoll()
    {
        // The roll is bound to the processor here rather than through an editor, so the tests can
        // drive it directly.
        roll.processor = &processor;
        roll.output = &processor.output;
        roll.setSize (1000, 650);
        // Gives the 60 px a beat that xOf assumes. If this zoom changes, every x in the tests
        // moves.
        roll.model.view.zoomX = 4.0f;
    }

    // Beat 0 sits at x 40, so xOf(2.0) = 160, xOf(3.0) = 220 and xOf(3.4) = 244.
    static float xOf (double beat) { return 40.0f + 60.0f * (float) beat; }

    // Writes straight to the store, then refreshes the roll so its note copy includes the new
    // note. Returns the store's id.
    int add (NoteData note)
    {
        const auto id = storeEdit (processor.noteStore).addNote (std::move (note));
        roll.refreshFromStore();
        return id;
    }
    // When no note has the id, it records a failure and returns a default note, so the test can
    // carry on.
    NoteData noteWithId (int id)
    {
        for (const auto& note : processor.noteStore.copyNotes())
            if (note.id == id)
                return note;
        ADD_FAILURE() << "no note " << id;
        return {};
    }
    std::vector<juce::MidiMessage> takePreviews()
    {
        std::vector<juce::MidiMessage> taken;
        // Collects the queued preview messages in the order they were queued.
        processor.rings.previewFifo.readAll ([&] (const juce::MidiMessage& m) { taken.push_back (m); });
        return taken;
    }
    size_t undoSteps() { return processor.noteStore.getUndoStepCount(); }

    NoctavelleAudioProcessor processor;
    PianoRollEditor roll { processor.noteStore };
};

constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int middle = juce::ModifierKeys::middleButtonModifier;
} // namespace

TEST (RollMainRoad, APencilClickPlacesASnappedNoteAndSoundsItUntilTheRelease)
{
    BoundRoll r;
    RollMouse mouse (r.roll);
    // Beat 3.4 snaps to 3.5 on the quarter-beat grid, and the new note is one beat long.
    mouse.click (BoundRoll::xOf (3.4), centreOf (62));

    const auto notes = r.processor.noteStore.copyNotes();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_DOUBLE_EQ (notes[0].startBeat, 3.5);
    EXPECT_DOUBLE_EQ (notes[0].lengthBeats, 1.0);
    EXPECT_EQ (notes[0].noteNumber, 62);
    EXPECT_EQ (r.undoSteps(), 1u);

    const auto sent = r.takePreviews();
    // Of the nine messages, the checks cover the centred pitch wheel first, the note-on at index 4
    // on channel 16 with velocity 80, its note-off, then all-sound-off and all-notes-off on
    // channel 16.
    ASSERT_EQ (sent.size(), 9u);
    EXPECT_TRUE (sent[0].isPitchWheel() && sent[0].getPitchWheelValue() == 8192);
    EXPECT_TRUE (sent[4].isNoteOn() && sent[4].getChannel() == 16 && sent[4].getNoteNumber() == 62
                 && sent[4].getVelocity() == 80);
    EXPECT_TRUE (sent[6].isNoteOff() && sent[6].getNoteNumber() == 62);
    EXPECT_TRUE (sent[7].isAllSoundOff() && sent[7].getChannel() == 16);
    EXPECT_TRUE (sent[8].isAllNotesOff() && sent[8].getChannel() == 16);

    // A click 7 px before it (off its start edge) snaps into its cell: nothing.
    mouse.click (BoundRoll::xOf (3.5) - 7, centreOf (62));
    EXPECT_EQ (r.processor.noteStore.copyNotes().size(), 1u);
    EXPECT_EQ (r.undoSteps(), 1u);
}

TEST (RollMainRoad, MoveResizeAndDuplicateAreOneUndoStepEach)
{
    BoundRoll r;
    const auto id = r.add (makeNote (0, 60, 2.0, 1.0));
    RollMouse mouse (r.roll);
    auto& store = r.processor.noteStore;

    // Move: one beat right, two rows up; the preview bends along.
    mouse.drag (180, centreOf (60), 240, centreOf (62));
    EXPECT_DOUBLE_EQ (r.noteWithId (id).startBeat, 3.0);
    EXPECT_EQ (r.noteWithId (id).noteNumber, 62);
    EXPECT_EQ (r.undoSteps(), 1u);
    bool bent = false;
    for (const auto& m : r.takePreviews())
        bent = bent || (m.isPitchWheel() && m.getPitchWheelValue() == 8192 + 341);
    EXPECT_TRUE (bent);

    // Resize at the end edge (x 280 now): to beat 5.
    mouse.drag (278, centreOf (62), 340, centreOf (62));
    EXPECT_DOUBLE_EQ (r.noteWithId (id).lengthBeats, 2.0);
    EXPECT_EQ (r.undoSteps(), 2u);

    // Shift-drag: a copy moves two beats on, the source stays.
    mouse.hold (shift);
    // 260 lies inside 220 .. 340. Moving 120 px is two beats, so the copy starts at 5 and ends up
    // last in store order.
    mouse.drag (260, centreOf (62), 380, centreOf (62));
    mouse.hold (0);
    const auto notes = store.copyNotes();
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_DOUBLE_EQ (r.noteWithId (id).startBeat, 3.0);
    EXPECT_DOUBLE_EQ (notes.back().startBeat, 5.0);
    EXPECT_EQ (r.undoSteps(), 3u);

    // The undos run in reverse: first the copy goes, then the resize, then the move.
    store.undo();
    EXPECT_EQ (store.copyNotes().size(), 1u);
    store.undo();
    EXPECT_DOUBLE_EQ (r.noteWithId (id).lengthBeats, 1.0);
    store.undo();
    EXPECT_DOUBLE_EQ (r.noteWithId (id).startBeat, 2.0);
    EXPECT_EQ (r.noteWithId (id).noteNumber, 60);
}

TEST (RollMainRoad, ShiftClicksAddPointsAndDraggingTheLastOneDropsThoseItCrushes)
{
    BoundRoll r;
    RollMouse mouse (r.roll);
    // Four shift-clicks at beats 2 to 5 build one note with four points spanning three beats. Each
    // click is its own undo step.
    mouse.hold (shift);
    mouse.click (BoundRoll::xOf (2.0), centreOf (60));
    mouse.click (BoundRoll::xOf (3.0), centreOf (61));
    mouse.click (BoundRoll::xOf (4.0), centreOf (61));
    mouse.click (BoundRoll::xOf (5.0), centreOf (60));
    mouse.hold (0);
    auto notes = r.processor.noteStore.copyNotes();
    ASSERT_EQ (notes.size(), 1u);
    const auto id = notes[0].id;
    ASSERT_EQ (notes[0].pitchPoints.size(), 4u);
    EXPECT_DOUBLE_EQ (notes[0].lengthBeats, 3.0);
    EXPECT_EQ (r.undoSteps(), 4u);

    // The last point dragged left of both middle ones.
    r.roll.model.tools.currentTool = pointTool;
    // The last point moves from beat 5 to 2.5, left of the points at 3 and 4. Those two are
    // dropped, leaving two points and a length of 0.5 (from 2 to 2.5).
    mouse.drag (BoundRoll::xOf (5.0), centreOf (60), BoundRoll::xOf (2.5), centreOf (60));
    const auto dragged = r.noteWithId (id);
    EXPECT_EQ (dragged.pitchPoints.size(), 2u);
    EXPECT_DOUBLE_EQ (dragged.lengthBeats, 0.5);
    EXPECT_EQ (r.undoSteps(), 5u);
    // One undo brings all four points back, so the drag was a single step.
    r.processor.noteStore.undo();
    EXPECT_EQ (r.noteWithId (id).pitchPoints.size(), 4u);
}

TEST (RollMainRoad, TheMiddleButtonPullsBezierHandlesOutOfAPoint)
{
    BoundRoll r;
    // The note is two beats long, with flat points at fractions 0, 0.5 and 1 of its length. The
    // middle point therefore sits at beat 3.
    const auto id = r.add (makeNote (0, 60, 2.0, 2.0, { { 0.0, 0.0 }, { 0.5, 0.0 }, { 1.0, 0.0 } }));
    RollMouse mouse (r.roll);
    const auto x = BoundRoll::xOf (3.0);
    const auto y = centreOf (60);
    // 30 px is half a beat, which is 0.25 of the two-beat length. The in handle follows the
    // pointer left and one row up, and the out handle mirrors it.
    mouse.drag (x, y, x - 30, y - rowHeight, middle);
    const auto point = r.noteWithId (id).pitchPoints[1];
    // Events carry whole pixels: a row is 23.2 of them.
    EXPECT_NEAR (point.hix, -0.25, 1e-6);
    EXPECT_NEAR (point.hiy, 1.0, 0.02);
    EXPECT_NEAR (point.hox, 0.25, 1e-6);
    EXPECT_NEAR (point.hoy, -1.0, 0.02);
    EXPECT_EQ (r.undoSteps(), 1u);

    // A middle click on it takes them away again.
    mouse.click (x, y, middle);
    EXPECT_FALSE (r.noteWithId (id).pitchPoints[1].hasHandles());
    EXPECT_EQ (r.undoSteps(), 2u);
}

TEST (RollMainRoad, ADragRefreshesOnlyTheMovedNoteAndSharesTheNotesAtTheRelease)
{
    BoundRoll r;
    const auto id = r.add (makeNote (0, 60, 2.0, 1.0));
    const auto other = r.add (makeNote (0, 64, 6.0, 1.0));
    // Reads the moved note's start from the instance registry while it is still at pitch 60, or -1
    // when it is absent.
    const auto publishedStart = [&]
    {
        for (const auto& linked : InstanceRegistry::instance().collectLinkedNotes (nullptr, {}))
            if (linked.note.id == id && linked.note.noteNumber == 60)
                return linked.note.startBeat;
        return -1.0;
    };
    ASSERT_DOUBLE_EQ (publishedStart(), 2.0);

    RollMouse mouse (r.roll);
    // A press inside the note, then two 30 px steps that together move it one beat.
    mouse.press (180, centreOf (60));
    mouse.dragTo (210, centreOf (60));
    mouse.dragTo (240, centreOf (60));
    // The roll's copy follows every event; other instances wait for the release.
    EXPECT_DOUBLE_EQ (r.roll.notes[0].startBeat, 3.0);
    // The other note keeps its place in the roll's copy.
    EXPECT_EQ (r.roll.notes[1].id, other);
    EXPECT_DOUBLE_EQ (publishedStart(), 2.0);
    mouse.release (240, centreOf (60));
    // The new start reaches the registry only once the mouse is released.
    EXPECT_DOUBLE_EQ (publishedStart(), 3.0);

    // Removing a note re-copies the whole list.
    storeEdit (r.processor.noteStore).removeNote (id);
    r.roll.refreshFromStore();
    ASSERT_EQ (r.roll.notes.size(), 1u);
    EXPECT_EQ (r.roll.notes[0].id, other);
}
