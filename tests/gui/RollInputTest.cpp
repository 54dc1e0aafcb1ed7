/*
 * Drives a real PianoRollEditor, bound to a real processor, through its window peer and the
 * RollMouse helper. The tests cover tool choice, ruler play-start and loop editing, key-strip
 * previews, wheel and pinch zoom, hover hints, and note edits made with the select, cut, brush and
 * handle gestures. InputRoll declares the processor, then the roll, then the mouse, because each
 * is built from the one before: the roll takes the processor's store and the mouse takes the roll.
 * Each test builds a fresh InputRoll and sets model fields directly. It then sends input and reads
 * back the store, the undo step count, the preview fifo or the model. Edits are checked for their
 * result and for landing as exactly one undo step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/RollMouse.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/RollTestSketch.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/model/RollStatusTexts.h"
#include "settings/AppSettings.h"
#include "settings/KeyBindings.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/StoreEdit.h"

using rollTestSketch::centreOf;

namespace
{
// Modifier flags passed to RollMouse::hold; right is the right mouse button flag, passed as a
// click or drag's button.
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
constexpr int alt = juce::ModifierKeys::altModifier;
constexpr int right = juce::ModifierKeys::rightButtonModifier;

// The real roll bound to a real processor in a window of its own, driven
// through the window's peer: presses, drags, the wheel and the pinch.
struct InputRoll
{
    // Binds the roll to the processor and its output and sizes it to 1000 x 650, the width
    // toolButtonCentre assumes. It also closes the quick start panel and stops the roll's timer,
    // so the model changes only through the events each test sends.
    InputRoll()
    {
        roll.processor = &processor;
        roll.output = &processor.output;
        roll.setSize (1000, 650);
        roll.model.panels.quickStartOpen = false;
        roll.stopTimer();
    }

    // Refreshing after the store edit lets the roll see the new note before the next event;
    // returns the id the store gave the note.
    int add (int pitch, double start, double length)
    {
        const auto id = storeEdit (processor.noteStore).createNote (pitch, start, length);
        roll.refreshFromStore();
        return id;
    }
    // Searches a fresh copy of the store; an unknown id records a failure and returns a default
    // NoteData so the test can go on.
    NoteData note (int id)
    {
        for (const auto& n : processor.noteStore.copyNotes())
            if (n.id == id)
                return n;
        ADD_FAILURE() << "no note " << id;
        return {};
    }
    // Reading drains the fifo, so each call returns only the messages sent since the previous
    // call.
    std::vector<juce::MidiMessage> takePreviews()
    {
        std::vector<juce::MidiMessage> taken;
        processor.rings.previewFifo.readAll ([&] (const juce::MidiMessage& m) { taken.push_back (m); });
        return taken;
    }
    size_t undoSteps() { return processor.noteStore.getUndoStepCount(); }

    // One wheel event with a fresh timestamp; smooth marks a trackpad-style event, which the plain
    // wheel test shows travelling further for the same delta.
    void wheel (float x, float y, float dx, float dy, bool smooth = false)
    {
        juce::MouseWheelDetails details {};
        details.deltaX = dx;
        details.deltaY = dy;
        details.isSmooth = smooth;
        roll.getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, { x, y }, ++time, details);
    }
    // A pointer move with no mouse button held but with any held keys kept, which updates hover
    // hints and status texts.
    void move (float x, float y)
    {
        roll.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { x, y },
                                          juce::ModifierKeys::currentModifiers.withoutMouseButtons(),
                                          juce::MouseInputSource::defaultPressure,
                                          juce::MouseInputSource::defaultOrientation, ++time);
    }
    // Two clicks close in time and place, which the framework pairs up.
    void doubleClick (float x, float y)
    {
        // Jumping 5 s ahead keeps any earlier click too far back in time to pair with these two.
        time += 5000;
        const auto keys = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
        const auto left = keys.withFlags (juce::ModifierKeys::leftButtonModifier);
        // Up, down, up, down, up: two presses, each followed by a release, 40 ms apart at one
        // spot.
        for (const auto mods : { keys, left, keys, left, keys })
        {
            time += 40;
            roll.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { x, y }, mods,
                                              juce::MouseInputSource::defaultPressure,
                                              juce::MouseInputSource::defaultOrientation, time);
        }
    }
    // hint is the hover text for tool buttons and header controls; status is the message written
    // by pencil hover over the grid.
    juce::String hint() const { return roll.model.status.hoverStatusText; }
    juce::String status() const { return roll.model.status.statusMessage; }

    // A scale above 1 zooms in: 1.5 takes zoomX from 2 to 3 in the zoom test.
    void pinch (float x, float y, float scale)
    {
        roll.getPeer()->handleMagnifyGesture (juce::MouseInputSource::InputSourceType::mouse, { x, y }, ++time, scale);
    }

    NoctavelleAudioProcessor processor;
    PianoRollEditor roll { processor.noteStore };
    RollMouse mouse { roll };
    // Every sent event bumps this clock, so the framework receives events in time order.
    juce::int64 time = juce::Time::currentTimeMillis();
};

// X centre of tool button j in the 1000 px wide roll: buttons start 264 px from the right edge,
// sit 37 px apart and are centred 18 px in. For j = 2: 1000 - 264 + 74 + 18 = 828.
float toolButtonCentre (int j)
{
    return 1000.0f - 264.0f + 37.0f * (float) j + 18.0f;
}
} // namespace

TEST (RollInput, AToolButtonPressChoosesItsToolWithEitherButtonAndOnlyWithinItsHeight)
{
    InputRoll r;
    for (int j = 0; j < 7; ++j)
    {
        // Button 0 is the Pencil, so starting from Select for it, and from the Pencil otherwise,
        // makes the starting tool always differ from j; a press that chose nothing would fail the
        // check.
        r.roll.model.tools.currentTool = j == 0 ? selectTool : pencilTool;
        // Even buttons are pressed with the left button, odd ones with the right.
        r.mouse.click (toolButtonCentre (j), 20.0f, j % 2 == 0 ? juce::ModifierKeys::leftButtonModifier : right);
        EXPECT_EQ (r.roll.model.tools.currentTool, j) << "button " << j;
    }

    r.roll.model.tools.currentTool = pencilTool;
    // y 3 lies above the buttons and leaves the tool alone; y 5 lies within them and picks button
    // 2, the Select tool.
    r.mouse.click (toolButtonCentre (2), 3.0f);
    EXPECT_EQ (r.roll.model.tools.currentTool, pencilTool);
    r.mouse.click (toolButtonCentre (2), 5.0f);
    EXPECT_EQ (r.roll.model.tools.currentTool, selectTool);
    EXPECT_TRUE (r.processor.noteStore.copyNotes().empty());
}

TEST (RollInput, ARulerPressPlacesThePlayStartOnTheGridOrExactlyWithAltAndTheDragCarriesIt)
{
    InputRoll r;
    r.roll.model.view.zoomX = 4.0f; // 60 px a beat, a quarter-beat grid
    // Beat 0 sits at x 40, so beat 3.4 is x 244.
    const auto xOf = [] (double beat) { return 40.0f + 60.0f * (float) beat; };

    // y 57 is on the ruler; beat 3.4 snaps to the nearest quarter beat, 3.5, which is 0.1 away
    // where 3.25 is 0.15 away.
    r.mouse.click (xOf (3.4), 57.0f);
    EXPECT_DOUBLE_EQ (r.roll.model.playback.playStartBeat, 3.5);

    // With Alt held the beat is taken as pressed; the 0.02 tolerance covers the round trip through
    // float pixels.
    r.mouse.hold (alt);
    r.mouse.click (xOf (3.4), 57.0f);
    r.mouse.hold (0);
    EXPECT_NEAR (r.roll.model.playback.playStartBeat, 3.4, 0.02);

    // A drag begun anywhere on the ruler carries the play start with it: released at 6.1 it snaps
    // to 6.0, and the release clears the dragging flag.
    r.mouse.drag (xOf (2.0), 57.0f, xOf (6.1), 57.0f);
    EXPECT_DOUBLE_EQ (r.roll.model.playback.playStartBeat, 6.0);
    EXPECT_FALSE (r.roll.model.overlays.playStartDragging);
    EXPECT_TRUE (r.processor.noteStore.copyNotes().empty());
}

TEST (RollInput, TheLoopRangeIsDrawnOnTheRulerEitherWayRoundWithSelectOrARightPencilDrag)
{
    struct Case
    {
        int tool;
        int button;
        double from, to;
    };
    // Every case must leave the loop from 4 to 8: a backward drag is put in order, and a
    // right-button drag with the Pencil or Point tool draws the loop as a left drag with Select
    // does.
    const Case cases[] = {
        { selectTool, juce::ModifierKeys::leftButtonModifier, 4.0, 8.0 },
        { selectTool, juce::ModifierKeys::leftButtonModifier, 8.0, 4.0 },
        { pencilTool, right, 8.0, 4.0 },
        { pointTool, right, 4.0, 8.0 },
    };
    for (const auto& c : cases)
    {
        InputRoll r;
        r.roll.model.view.zoomX = 4.0f;
        r.roll.model.tools.currentTool = c.tool;
        const auto xOf = [] (double beat) { return 40.0f + 60.0f * (float) beat; };
        // y 60 lies on the ruler, as y 57 does in the play-start test.
        r.mouse.drag (xOf (c.from), 60.0f, xOf (c.to), 60.0f, c.button);
        const auto& loop = r.roll.model.overlays.loopRange;
        EXPECT_TRUE (loop.active) << c.tool;
        EXPECT_DOUBLE_EQ (loop.startBeat, 4.0) << c.tool;
        EXPECT_DOUBLE_EQ (loop.endBeat, 8.0) << c.tool;
        EXPECT_FALSE (r.roll.model.timelineDrags.loopRangeDragging);
    }
}

TEST (RollInput, TheLoopEndMarkerNearTheTimelineEndIsDraggedAndStaysWhereItIsPut)
{
    InputRoll r;
    r.roll.model.view.zoomX = 4.0f;
    r.add (60, 0.0, 6.0); // the timeline ends at beat 8
    const auto xOf = [] (double beat) { return 40.0f + 60.0f * (float) beat; };

    // The press lands 8 px right of the loop end at beat 8 (x 520 + 8) and still grabs the marker;
    // released at beat 10, the end moves there and loopEndManual records that it was placed by
    // hand.
    r.mouse.drag (xOf (8.0) + 8.0f, 60.0f, xOf (10.0), 60.0f);
    EXPECT_DOUBLE_EQ (r.roll.model.playback.loopEndBeat, 10.0);
    EXPECT_TRUE (r.roll.model.playback.loopEndManual);

    // Dragged back to x 60, a third of a beat, the end lands at beat 1 rather than at the pointer,
    // while the play start stays at 0.
    r.mouse.drag (xOf (10.0), 60.0f, 20.0f + 40.0f, 60.0f);
    EXPECT_DOUBLE_EQ (r.roll.model.playback.loopEndBeat, 1.0);
    EXPECT_DOUBLE_EQ (r.roll.model.playback.playStartBeat, 0.0);
}

TEST (RollInput, TheKeyStripSoundsTheKeysItSlidesOverOnChannel16AndTheReleaseStopsTheLast)
{
    InputRoll r;
    // x 20 is on the key strip left of the grid. A press sends a pitch wheel and then key 60's
    // note on, both on channel 16; a slide within the same key sends nothing.
    r.mouse.press (20.0f, centreOf (60));
    auto sent = r.takePreviews();
    ASSERT_GE (sent.size(), 2u);
    EXPECT_TRUE (sent[sent.size() - 2].isPitchWheel());
    EXPECT_TRUE (sent.back().isNoteOnOrOff() && sent.back().isNoteOn() && sent.back().getNoteNumber() == 60
                 && sent.back().getChannel() == 16);

    r.mouse.dragTo (20.0f, centreOf (60) - 3.0f);
    EXPECT_TRUE (r.takePreviews().empty()) << "the same key sounds on";

    r.mouse.dragTo (20.0f, centreOf (62));
    sent = r.takePreviews();
    // Three messages: the note off for 60, one between that the test does not inspect, and the
    // note on for 62.
    ASSERT_EQ (sent.size(), 3u);
    EXPECT_TRUE (sent[0].isNoteOff() && sent[0].getNoteNumber() == 60);
    EXPECT_TRUE (sent[2].isNoteOn() && sent[2].getNoteNumber() == 62);

    r.mouse.release (20.0f, centreOf (62));
    sent = r.takePreviews();
    ASSERT_FALSE (sent.empty());
    EXPECT_TRUE (sent[0].isNoteOff() && sent[0].getNoteNumber() == 62 && sent[0].getChannel() == 16);
    // The release stops the last key and resets keyStripNote to -1, the value for no key sounding.
    EXPECT_EQ (r.roll.model.overlays.keyStripNote, -1);
    EXPECT_TRUE (r.processor.noteStore.copyNotes().empty());
}

// Ctrl+wheel and the pinch keep the beat under the pointer within 1 px, Alt+wheel
// and the pinch keep the top of the pointer's row at it; where the scroll's
// limits stop that, the view rests at the limit.
TEST (RollInput, WheelAndPinchZoomKeepTheBeatAndRowUnderThePointer)
{
    enum Kind { ctrlWheel, altWheel, pinch };
    struct Case
    {
        Kind kind;
        float x, y;
        float amount;     // wheel delta or pinch scale
        float zoomX, scrollX, zoomY, scrollY;
        float expectZoomX, expectZoomY;
    };
    // Expected zooms follow zoom × (1 + 0.3 × delta) for the wheel and zoom × scale for the pinch.
    // For example, 2 × 1.3 = 2.6, 4 × 0.7 = 2.8 and 1 × 1.15 = 1.15, while 63 × 1.3 = 81.9 is held
    // at 64. Vertically, 5.12 × 1.3 = 6.656 and 7 × 1.9 = 13.3 is held at 8. Ctrl changes only
    // zoomX, Alt only zoomY, and the pinch both.
    const Case cases[] = {
        { ctrlWheel, 500.0f, 300.0f, 1.0f, 2.0f, 10.0f, 5.12f, 55.0f, 2.6f, 5.12f },
        { ctrlWheel, 700.0f, 300.0f, -1.0f, 4.0f, 20.0f, 5.12f, 55.0f, 2.8f, 5.12f },
        { ctrlWheel, 999.0f, 300.0f, 1.0f, 63.0f, 30.0f, 5.12f, 55.0f, 64.0f, 5.12f },
        { ctrlWheel, 41.0f, 300.0f, 0.5f, 1.0f, 0.0f, 5.12f, 55.0f, 1.15f, 5.12f },
        { altWheel, 500.0f, 300.0f, 1.0f, 2.0f, 10.0f, 5.12f, 55.0f, 2.0f, 6.656f },
        { altWheel, 500.0f, 600.0f, -1.0f, 2.0f, 10.0f, 4.0f, 40.0f, 2.0f, 2.8f },
        { altWheel, 300.0f, 100.0f, 3.0f, 2.0f, 10.0f, 7.0f, 80.0f, 2.0f, 8.0f },
        { pinch, 600.0f, 400.0f, 1.5f, 2.0f, 10.0f, 5.12f, 55.0f, 3.0f, 7.68f },
        { pinch, 300.0f, 200.0f, 0.8f, 8.0f, 30.0f, 4.0f, 50.0f, 6.4f, 3.2f },
    };
    for (const auto& c : cases)
    {
        InputRoll r;
        auto& view = r.roll.model.view;
        view.zoomX = c.zoomX;
        view.scrollX = c.scrollX;
        view.zoomY = c.zoomY;
        view.scrollY = c.scrollY;
        // Fixed at 64 beats so every case starts with the same content length.
        view.contentBeats = 64;
        // The beat and pitch under the pointer are read before the event, then mapped back to
        // pixels after it to check the anchor.
        const auto beat = r.roll.xToBeat (c.x);
        const auto pitch = r.roll.yToPitch (c.y);
        const auto scrollYBefore = view.scrollY;

        if (c.kind == pinch)
            r.pinch (c.x, c.y, c.amount);
        else
        {
            r.mouse.hold (c.kind == ctrlWheel ? ctrl : alt);
            r.wheel (c.x, c.y, 0.0f, c.amount);
            r.mouse.hold (0);
        }

        SCOPED_TRACE (testing::Message() << "case at " << c.x << "," << c.y << " amount " << c.amount);
        EXPECT_NEAR (view.zoomX, c.expectZoomX, 0.001f);
        EXPECT_NEAR (view.zoomY, c.expectZoomY, 0.001f);
        // A scroll resting at 0 or at its maximum also passes, since no scroll within the limits
        // could then keep the beat under the pointer.
        if (c.kind != altWheel)
        {
            const auto anchored = std::abs (r.roll.beatToX (beat) - c.x) <= 1.0f;
            const auto atLimit = view.scrollX == 0.0f || view.scrollX == view.getMaxScrollX();
            EXPECT_TRUE (anchored || atLimit) << "beat " << beat << " now at " << r.roll.beatToX (beat);
        }
        if (c.kind == altWheel || c.kind == pinch)
        {
            const auto anchored = std::abs (r.roll.pitchToY (pitch) - c.y) <= 1.0f;
            const auto atLimit = view.scrollY == 0.0f || view.scrollY == view.getMaxScrollY();
            EXPECT_TRUE (anchored || atLimit) << "row " << pitch << " top now at " << r.roll.pitchToY (pitch);
        }
        // Ctrl zooms only horizontally, so the vertical scroll must not move at all.
        if (c.kind == ctrlWheel)
        {
            EXPECT_FLOAT_EQ (view.scrollY, scrollYBefore);
        }
    }
}

TEST (RollInput, APlainWheelScrollsWithinTheLimitsAndATrackpadSwipeTravelsFurther)
{
    InputRoll r;
    auto& view = r.roll.model.view;
    view.scrollY = 55.0f;
    r.wheel (500.0f, 300.0f, 0.0f, 0.5f);
    // A plain wheel moves scrollY by 25 × 0.1 × delta: a delta of 0.5 moves it 1.25, from 55 to
    // 53.75.
    EXPECT_NEAR (view.scrollY, 55.0f - 25.0f * 0.1f * 0.5f, 0.001f) << "away from the user shows higher pitches";

    const auto before = view.scrollY;
    r.wheel (500.0f, 300.0f, 0.0f, 0.1f, true);
    // A smooth delta is first shaped to (15 × 0.1 + 1) × 0.1 × 4 = 1.0, so 0.1 moves scrollY by
    // 2.5 where a plain 0.1 would move it 0.25.
    const auto shaped = (15.0f * 0.1f + 1.0f) * 0.1f * 4.0f;
    EXPECT_NEAR (view.scrollY, before - 25.0f * 0.1f * shaped, 0.001f);

    // A huge upward delta stops at scrollY 0; a large negative deltaX drives scrollX to its
    // maximum and leaves scrollY where it was.
    r.wheel (500.0f, 300.0f, 0.0f, 100.0f);
    EXPECT_EQ (view.scrollY, 0.0f);
    r.wheel (500.0f, 300.0f, -100.0f, 0.0f);
    EXPECT_EQ (view.scrollX, view.getMaxScrollX());
    EXPECT_EQ (view.scrollY, 0.0f);
}

TEST (RollInput, TheSelectToolBoxSelectsTheNotesItTouchesAndShiftAddsToTheSelection)
{
    InputRoll r;
    r.roll.model.tools.currentTool = selectTool;
    const auto a = r.add (60, 1.0, 1.0);
    const auto b = r.add (62, 3.0, 1.0);
    const auto c = r.add (64, 10.0, 1.0);
    const auto xOf = rollTestSketch::xOf;

    // Drawn from bottom right to top left: the same box as the other way.
    r.mouse.drag (xOf (5.0), centreOf (58), xOf (0.5), centreOf (63));
    // Note c at beat 10 lies outside the box from beat 0.5 to 5, so only a and b are selected.
    EXPECT_EQ (r.roll.model.selection.selectedNotes, (std::set<int> { a, b }));

    r.mouse.hold (shift);
    // With Shift held, a second box around c adds it to the selection instead of replacing it.
    r.mouse.drag (xOf (9.5), centreOf (65), xOf (12.0), centreOf (63));
    r.mouse.hold (0);
    EXPECT_EQ (r.roll.model.selection.selectedNotes, (std::set<int> { a, b, c }));

    // A press on an unselected note starts a box; it does not pick the note.
    const auto steps = r.undoSteps();
    r.roll.model.selection.selectedNotes = { a };
    r.mouse.press (xOf (10.5), centreOf (64));
    EXPECT_TRUE (r.roll.model.selection.selectedNotes.empty());
    EXPECT_TRUE (r.roll.model.overlays.boxSelecting);
    r.mouse.release (xOf (10.5), centreOf (64));
    // Selecting and box drawing add no undo step.
    EXPECT_EQ (r.undoSteps(), steps);
}

TEST (RollInput, DraggingTheSelectionMovesItAsOneUndoStepAndShiftMovesACopyAfterFivePixels)
{
    InputRoll r;
    r.roll.model.tools.currentTool = selectTool;
    const auto a = r.add (60, 1.0, 1.0);
    // b starts at pitch 126, so a three-row move would pass 127, the top.
    const auto b = r.add (126, 3.0, 1.0);
    const auto xOf = rollTestSketch::xOf;
    r.roll.model.selection.selectedNotes = { a, b };
    const auto base = r.undoSteps();

    r.mouse.click (xOf (1.5), centreOf (60));
    EXPECT_EQ (r.undoSteps(), base) << "a press without a move changes nothing";

    // From beat 1.5 to 3.5 and up three rows: both notes move two beats, a rises to 63 and b stops
    // at 127, all as one undo step.
    r.mouse.drag (xOf (1.5), centreOf (60), xOf (3.5), centreOf (63));
    EXPECT_EQ (r.note (a).noteNumber, 63);
    EXPECT_DOUBLE_EQ (r.note (a).startBeat, 3.0);
    EXPECT_EQ (r.note (b).noteNumber, 127) << "stops at the top";
    EXPECT_DOUBLE_EQ (r.note (b).startBeat, 5.0);
    EXPECT_EQ (r.undoSteps(), base + 1);

    r.mouse.hold (shift);
    r.mouse.press (xOf (3.5), centreOf (63));
    // Under the 5 px threshold a shift drag has made no copies yet.
    r.mouse.dragTo (xOf (3.5) + 4.0f, centreOf (63));
    EXPECT_EQ (r.processor.noteStore.copyNotes().size(), 2u) << "4 px makes no copies";
    // From beat 3.5 to 7.5 and down two rows, the copy of a lands at pitch 61, beat 7.
    r.mouse.dragTo (xOf (7.5), centreOf (61));
    r.mouse.release (xOf (7.5), centreOf (61));
    r.mouse.hold (0);

    const auto all = r.processor.noteStore.copyNotes();
    ASSERT_EQ (all.size(), 4u);
    EXPECT_EQ (r.note (a).noteNumber, 63) << "the originals stay";
    EXPECT_DOUBLE_EQ (r.note (a).startBeat, 3.0);
    const auto& selected = r.roll.model.selection.selectedNotes;
    ASSERT_EQ (selected.size(), 2u);
    // With neither original selected, both selected ids are new copies; the test takes the lowest
    // of them, the set's first, as the copy of a.
    EXPECT_EQ (selected.count (a) + selected.count (b), 0u) << "the copies are selected";
    EXPECT_EQ (r.note (*selected.begin()).noteNumber, 61);
    EXPECT_DOUBLE_EQ (r.note (*selected.begin()).startBeat, 7.0);
    EXPECT_EQ (r.undoSteps(), base + 2);

    // Undoing the copy step removes both copies together.
    r.processor.noteStore.undo();
    EXPECT_EQ (r.processor.noteStore.copyNotes().size(), 2u);
}

TEST (RollInput, HoverOnAToolButtonShowsItsHintWithTheKeyAsBoundAndTheRightClickMode)
{
    InputRoll r;
    // The Stamp's hint names the chord it would place.
    r.roll.model.chords.selectFamily (2);
    r.roll.model.chords.selectChord (1);
    const auto key = [] (int tool) { return "(" + toolShortcutKey (tool, getKeyBindings()) + ") "; };
    // Right-click mode 1 swaps the pencil's right-button texts, so the expected hint follows the
    // current setting.
    const auto quickDelete = getAppSettings().getRightClickMode() == 1;
    const juce::String pencil = quickDelete
        ? "Pencil  |  LClick: Draw  |  DblClick: Pitch pt  |  RClick: Erase  |  Hold RClick: Menu  |  Esc: Stop all notes"
        : "Pencil  |  LClick: Draw  |  DblClick: Pitch pt  |  RDrag: Delete  |  RClick: Menu  |  Esc: Stop all notes";
    // The Perform hint carries its key, upper-cased, only when one is bound; otherwise it has no
    // key prefix.
    const juce::String perform = getKeyBindings().hasKey (KeyBindingAction::toolPerform)
        ? "(" + juce::String::charToString ((juce::juce_wchar) getKeyBindings().getShortcut (KeyBindingAction::toolPerform).key).toUpperCase() + ") "
        : juce::String();
    const juce::String expected[] = {
        key (pencilTool) + pencil,
        key (pointTool) + "Point  |  DblClick: Add pt  |  Shift: XY snap  |  Drag: Highlight  |  RClick: Menu",
        key (selectTool) + "Select  |  Drag: Select  |  Shift: Add  |  Ctrl+A: All  |  Del: Delete",
        key (cutTool) + "Cut  |  Drag: Slice  |  Shift: Snap  |  Alt: Free",
        key (brushTool) + "Brush  |  Click+Drag: Paint  |  +RClick: Note lock  |  Ctrl+Q: Reduce pts",
        key (stampTool) + "Stamp [Triads > Minor]  |  Shift+Space/Hold Space: Preview active chord  |  Scroll: Chord  |  "
                          "Ctrl+Scroll: Family  |  Shift+Scroll: Inversion",
        perform + "Perform  |  Play then click+drag to record sliding pitch",
    };
    // Button j shows expected[j], so the buttons run Pencil, Point, Select, Cut, Brush, Stamp and
    // Perform from left to right.
    for (int j = 0; j < 7; ++j)
    {
        r.move (toolButtonCentre (j), 20.0f);
        EXPECT_EQ (r.hint(), expected[j]) << "button " << j;
    }
    EXPECT_TRUE (key (pencilTool).length() > 3) << "the Pencil has a key by default";

    r.move (500.0f, 300.0f);
    EXPECT_TRUE (r.hint().isEmpty()) << "the hint shows only while the pointer rests on the button";
}

TEST (RollInput, HoverOnTheHeaderControlsAndTheRulerShowsTheirHintsAndTheLoopEndTooltip)
{
    InputRoll r;
    // The painted controls' bounds are set by hand, so each hover below lands on a known control.
    auto& controls = r.roll.paintedControls;
    controls.startBarPlusBounds = { 100.0f, 10.0f, 20.0f, 20.0f };
    controls.loopCountValueBounds = { 200.0f, 10.0f, 40.0f, 20.0f };
    controls.spaceSwitchBounds = { 300.0f, 10.0f, 40.0f, 20.0f };
    controls.toolsMenuButtonBounds = { 400.0f, 10.0f, 40.0f, 20.0f };
    // These two settings pick the texts the space switch and grid hints are expected to show.
    r.roll.model.playback.spaceBarToHost = false;
    r.roll.model.tools.tripletGrid = true;

    struct Case
    {
        float x, y;
        const char* hint;
    };
    // x 160 falls between the start bar and loop count controls, where no hint shows.
    const Case cases[] = {
        { 110.0f, 20.0f, "Start At Bar  |  Sets when Noctavelle's playback begins relative to the DAW timeline" },
        { 220.0f, 20.0f, "Loop Count  |  How many times Noctavelle loops during DAW playback" },
        { 320.0f, 20.0f, "PLUGIN: Space plays in-plugin preview  |  DAW: Space triggers DAW transport *MAY NOT WORK FOR ALL DAWS" },
        { 420.0f, 20.0f, "Grid settings  |  Current: Triplet (1/3)" },
        { 160.0f, 20.0f, "" },
    };
    for (const auto& c : cases)
    {
        r.move (c.x, c.y);
        EXPECT_EQ (r.hint(), juce::String (c.hint)) << c.x;
    }

    // No notes: the timeline ends at beat 16, x 520 at 30 px a beat.
    r.move (528.0f, 57.0f);
    EXPECT_EQ (r.roll.getTooltip(), "Loop End");
    // x 528 is 8 px past the end and shows the tooltip; x 535 is 15 px past it and x 520 at y 80
    // is below the ruler, and both show none.
    r.move (535.0f, 57.0f);
    EXPECT_TRUE (r.roll.getTooltip().isEmpty());
    r.move (520.0f, 80.0f);
    EXPECT_TRUE (r.roll.getTooltip().isEmpty());
}

TEST (RollInput, HoverWithThePencilTellsWhatAPressWouldDoThere)
{
    InputRoll r;
    const auto xOf = rollTestSketch::xOf;
    r.add (60, 2.0, 2.0);
    const auto key = "(" + toolShortcutKey (pencilTool, getKeyBindings()) + ") Pencil  |  ";

    // Over the note's middle, the status gives the pencil's note actions after its key prefix.
    r.move (xOf (3.0), centreOf (60));
    EXPECT_EQ (r.status(), key + "Note: Drag to move  |  Shift+Drag: Duplicate  |  DblClick: Add pitch point");
    // 1 px inside the note's end at beat 4, the resize text shows without the tool prefix.
    r.move (xOf (4.0) - 1.0f, centreOf (60));
    EXPECT_EQ (r.status(), "Drag: Extend/shorten  |  Alt+Drag: Unsnapped");
    // Over empty grid at beat 8, the status offers placing a note.
    r.move (xOf (8.0), centreOf (60));
    EXPECT_EQ (r.status(), key + "Click: Place note  |  DblClick note: Add pitch point");
    // Hovering alone adds no note.
    EXPECT_TRUE (r.processor.noteStore.copyNotes().size() == 1u);
}

TEST (RollInput, ADoubleClickRemovesTheLoopRangeOrAddsAPointOnTheCurveOrRemovesOne)
{
    InputRoll r;
    r.roll.model.view.zoomX = 4.0f; // 60 px a beat
    const auto xOf = [] (double beat) { return 40.0f + 60.0f * (float) beat; };

    r.roll.model.overlays.loopRange = { true, 4.0, 8.0 };
    // A double click on the ruler inside the loop range removes the range.
    r.doubleClick (xOf (6.0), 57.0f);
    EXPECT_FALSE (r.roll.model.overlays.loopRange.active);

    const auto id = r.add (60, 2.0, 4.0);
    r.roll.model.selection.focusNoteId = id;
    // Beat 4.1 snaps to 4, so t = (4 - 2) / 4 = 0.5 on a note from beat 2 to 6; 5 px above the
    // row's centre, the point still takes the curve's value there.
    r.doubleClick (xOf (4.1), centreOf (60) - 5.0f);
    auto points = r.note (id).pitchPoints;
    ASSERT_EQ (points.size(), 3u) << "the point and the ends that anchor a straight note";
    EXPECT_DOUBLE_EQ (points[1].t, 0.5) << "on the grid";
    EXPECT_DOUBLE_EQ (points[1].v, 0.0) << "on the curve as it was";

    // A double click on the existing point at beat 4 removes it, leaving the two end points.
    r.doubleClick (xOf (4.0), centreOf (60));
    EXPECT_EQ (r.note (id).pitchPoints.size(), 2u);
    r.processor.noteStore.undo();
    EXPECT_EQ (r.note (id).pitchPoints.size(), 3u) << "the removal was one undo step";

    // A note that is neither focused nor selected takes no point (the Cut
    // tool's clicks select nothing).
    const auto other = r.add (64, 8.0, 2.0);
    r.roll.model.tools.currentTool = cutTool;
    r.doubleClick (xOf (9.0), centreOf (64));
    EXPECT_TRUE (r.note (other).pitchPoints.empty());
}

TEST (RollInput, ACutStrokeSlicesTheNotesItCrossesOnTheGridAsOneUndoStep)
{
    InputRoll r;
    r.roll.model.tools.currentTool = cutTool;
    const auto xOf = rollTestSketch::xOf;
    r.add (60, 2.0, 4.0);
    r.add (59, 2.0, 4.0);
    const auto steps = r.undoSteps();

    // A 4 px vertical stroke is too short to cut and leaves both notes whole.
    r.mouse.drag (xOf (4.0), centreOf (60) - 2.0f, xOf (4.0), centreOf (60) + 2.0f);
    EXPECT_EQ (r.processor.noteStore.copyNotes().size(), 2u) << "a stroke of 5 px or less cuts nothing";
    EXPECT_EQ (r.undoSteps(), steps);

    // Crossing rows 62 down to 57 at beat 4.05, which snaps to 4, splits each note into 2 to 4 and
    // 4 to 6.
    r.mouse.drag (xOf (4.05), centreOf (62), xOf (4.05), centreOf (57));
    auto notes = r.processor.noteStore.copyNotes();
    ASSERT_EQ (notes.size(), 4u);
    std::vector<double> starts;
    for (const auto& n : notes)
        starts.push_back (n.startBeat);
    std::sort (starts.begin(), starts.end());
    EXPECT_EQ (starts, (std::vector<double> { 2.0, 2.0, 4.0, 4.0 }));
    EXPECT_EQ (r.undoSteps(), steps + 1);
    EXPECT_FALSE (r.roll.model.overlays.cutLineDragging);
}

TEST (RollInput, ABrushStrokeSoundsAsItIsPaintedAndBecomesOneSelectedNoteAsOneUndoStep)
{
    InputRoll r;
    r.roll.model.tools.currentTool = brushTool;
    const auto xOf = rollTestSketch::xOf;
    const auto steps = r.undoSteps();

    // Pressed 0.3 of a row above 60's centre, the first sample reads pitch 60.3, and the preview
    // sounds key 60 on channel 16.
    r.mouse.press (xOf (2.0), centreOf (60) - 0.3f * rollTestSketch::rowHeight);
    ASSERT_EQ (r.roll.model.brush.samples.size(), 1u);
    EXPECT_NEAR (r.roll.model.brush.samples[0].pitch, 60.3, 0.01);
    const auto ons = r.takePreviews();
    ASSERT_FALSE (ons.empty());
    EXPECT_TRUE (ons.back().isNoteOn() && ons.back().getNoteNumber() == 60 && ons.back().getChannel() == 16);

    // Twenty steps of 0.2 beats, each a tenth of a row higher, end two rows up at beat 6.
    for (int i = 1; i <= 20; ++i)
        r.mouse.dragTo (xOf (2.0 + 0.2 * i), centreOf (60) - rollTestSketch::rowHeight * (float) i / 10.0f);
    bool bent = false;
    for (const auto& m : r.takePreviews())
        bent = bent || (m.isPitchWheel() && m.getPitchWheelValue() > 8192);
    EXPECT_TRUE (bent) << "the preview follows the stroke";
    r.mouse.release (xOf (6.0), centreOf (62));

    const auto notes = r.processor.noteStore.copyNotes();
    ASSERT_EQ (notes.size(), 1u);
    // The stroke rising from 60.3 to 62 becomes one note on 61, four beats long, whose last point
    // is about a semitone above it.
    EXPECT_EQ (notes[0].noteNumber, 61);
    EXPECT_DOUBLE_EQ (notes[0].startBeat, 2.0);
    EXPECT_NEAR (notes[0].lengthBeats, 4.0, 0.05);
    EXPECT_GE (notes[0].pitchPoints.size(), 2u);
    EXPECT_NEAR (notes[0].pitchPoints.back().v, 1.0, 0.1);
    EXPECT_EQ (r.roll.model.selection.selectedNotes, (std::set<int> { notes[0].id }));
    EXPECT_EQ (r.undoSteps(), steps + 1);
    r.processor.noteStore.undo();
    EXPECT_TRUE (r.processor.noteStore.copyNotes().empty());
}

TEST (RollInput, DraggingASelectionHandleScalesTheNotesWithinTheBoxAsOneUndoStep)
{
    struct Case
    {
        double toBeat;
        double startA, lengthA, startB, lengthB;
    };
    // Two one-beat notes from beat 1 to 3; the right handle dragged.
    const Case cases[] = {
        { 5.0, 1.0, 2.0, 3.0, 2.0 },       // twice as wide
        { 0.0, 1.0, 0.125, 1.125, 0.125 }, // past the start: a quarter beat wide at least
    };
    // Dragging the right handle from beat 3 to 5 stretches the box from 1..3 to 1..5, doubling
    // starts and lengths measured from beat 1, so b moves from 2 to 3. Dragged to 0, the box is
    // held a quarter beat wide, a scale of 0.125: both lengths become 0.125 and b starts at 1.125.
    for (const auto& c : cases)
    {
        InputRoll r;
        r.roll.model.tools.currentTool = selectTool;
        const auto a = r.add (60, 1.0, 1.0);
        const auto b = r.add (62, 2.0, 1.0);
        r.roll.model.selection.selectedNotes = { a, b };
        const auto steps = r.undoSteps();
        const auto xOf = rollTestSketch::xOf;
        const auto rh = rollTestSketch::rowHeight;
        // Half way between 0.15 of a row into row 62 and 0.85 into row 60, the vertical middle of
        // the selection, level with the right handle at beat 3.
        const auto middleY = ((rollTestSketch::rowTopOf (62) + 0.15f * rh) + (rollTestSketch::rowTopOf (60) + 0.85f * rh)) / 2.0f;

        r.mouse.drag (xOf (3.0), middleY, xOf (c.toBeat), middleY);
        SCOPED_TRACE (c.toBeat);
        EXPECT_DOUBLE_EQ (r.note (a).startBeat, c.startA);
        EXPECT_DOUBLE_EQ (r.note (a).lengthBeats, c.lengthA);
        EXPECT_DOUBLE_EQ (r.note (b).startBeat, c.startB);
        EXPECT_DOUBLE_EQ (r.note (b).lengthBeats, c.lengthB);
        EXPECT_EQ (r.note (a).noteNumber, 60);
        EXPECT_EQ (r.note (b).noteNumber, 62);
        // Scaling both notes counts as one undo step.
        EXPECT_EQ (r.undoSteps(), steps + 1);
    }
}
