#include <gtest/gtest.h>

#include <memory>

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "engine/NoteStore.h"
#include "generators/ChordShapes.h"
#include "gui/DisplayInput.h"
#include "gui/RollMouse.h"
#include "gui/WaitFor.h"
#include "pianoroll/RollTypes.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "settings/AppSettings.h"
#include "support/FakeHostKeyboard.h"
#include "support/ManualRollClock.h"
#include "support/StoreEdit.h"

// The roll inside the editor the processor builds, driven by real mouse,
// wheel and key events, with the editor's own timer feeding the status line.
namespace
{
struct CreatedEditor
{
    CreatedEditor()
    {
        getAppSettings().showModeOnboarding = false;
        getAppSettings().showSynthQuickStart = false;
        getAppSettings().setShowQuickStartOnOpen (false);
        editor.reset (dynamic_cast<NoctavelleAudioProcessorEditor*> (processor.createEditor()));
        roll = &editor->pianoRoll;
        mouse = std::make_unique<RollMouse> (*editor);
    }

    ~CreatedEditor()
    {
        mouse.reset();
        editor.reset();
    }

    // Roll coordinates to the editor's, where the mouse events arrive.
    juce::Point<float> onEditor (float x, float y) const { return roll->getPosition().toFloat() + juce::Point<float> (x, y); }
    void move (float x, float y) { const auto p = onEditor (x, y); mouse->move (p.x, p.y); }
    void press (float x, float y) { const auto p = onEditor (x, y); mouse->press (p.x, p.y); }
    void dragTo (float x, float y) { const auto p = onEditor (x, y); mouse->dragTo (p.x, p.y); }
    void release (float x, float y) { const auto p = onEditor (x, y); mouse->release (p.x, p.y); }

    void wheel (float x, float y, float deltaY, float deltaX = 0.0f)
    {
        juce::MouseWheelDetails details {};
        details.deltaX = deltaX;
        details.deltaY = deltaY;
        editor->getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, onEditor (x, y),
                                             juce::Time::currentTimeMillis(), details);
    }

    bool key (int keyCode, juce::juce_wchar typed = 0)
    {
        return roll->keyPressed (juce::KeyPress (keyCode, juce::ModifierKeys(), typed));
    }

    // The status line once the editor's timer has shown what it should.
    bool statusShows (const juce::String& part)
    {
        return waitFor ([&] { return editor->statusBar.message.contains (part); }, 2000);
    }

    juce::Image snapshot() { return roll->createComponentSnapshot (roll->getLocalBounds()); }

    int addNote (int pitch, double start, double length, std::vector<PitchPoint> points = {})
    {
        const auto id = storeEdit (processor.noteStore).createNote (pitch, start, length);
        if (! points.empty())
            storeEdit (processor.noteStore).setPitchPoints (id, points);
        roll->refreshFromStore();
        return id;
    }

    bool cursorIs (juce::MouseCursor::StandardCursorType type) const
    {
        return roll->getMouseCursor() == juce::MouseCursor (type);
    }

    NoctavelleAudioProcessor processor;
    std::unique_ptr<NoctavelleAudioProcessorEditor> editor;
    PianoRollEditor* roll = nullptr;
    std::unique_ptr<RollMouse> mouse;
};

bool isCyan (juce::Colour c)
{
    return c.getBlue() > 170 && c.getGreen() > 150 && c.getRed() < 120;
}

// A saved state holding a sketch whose last note ends at beat 200.
juce::MemoryBlock longSketch()
{
    NoctavelleAudioProcessor source;
    storeEdit (source.noteStore).createNote (60, 0.0, 4.0);
    storeEdit (source.noteStore).createNote (64, 196.0, 4.0);
    juce::MemoryBlock state;
    source.getStateInformation (state);
    return state;
}
} // namespace

// A sketch opened while the editor is open lengthens the timeline, so the
// playhead, the follow camera and the scroll reach its end.
TEST (RollViewStatus, ALongSketchOpenedInTheEditorReachesPastBeat64)
{
    CreatedEditor e;
    const auto state = longSketch();
    e.processor.setStateInformation (state.getData(), (int) state.getSize());
    ASSERT_TRUE (waitFor ([&] { return e.roll->notes.size() == 2; }));
    runMessageLoopFor (150); // the tick that takes the sketch's view values in
    EXPECT_GE (e.roll->model.view.contentBeats, 232);

    // The wheel scrolls on to the end of the sketch.
    for (int i = 0; i < 60; ++i)
        e.wheel (400.0f, 200.0f, 0.0f, -1.0f);
    EXPECT_GT (e.roll->model.view.scrollX + e.roll->getVisibleBeats(), 200.0f);

    // Playing at beat 150 with follow on: the view follows and draws the playhead.
    e.roll->model.follow.followMode = followPlayhead;
    e.processor.transport.playPosition.store (150.0);
    e.processor.transport.playing.store (true);
    ASSERT_TRUE (waitFor ([&] { return e.roll->isPlaying && e.roll->playheadBeat == 150.0; }));
    const auto image = e.snapshot();
    const auto x = (int) e.roll->beatToX (150.0);
    ASSERT_GT (x, 40);
    ASSERT_LT (x, e.roll->getWidth());
    const auto line = image.getPixelAt (x, (int) e.roll->getNoteAreaBounds().getCentreY());
    EXPECT_GT (line.getRed(), 200);
    EXPECT_LT (line.getBlue(), 120);
    e.processor.transport.playing.store (false);
}

// The timeline follows an edit, but not while the edited note is dragged.
TEST (RollViewStatus, TheTimelineGrowsAfterANoteDragNotDuringIt)
{
    CreatedEditor e;
    e.roll->model.view.scrollX = 0.0f;
    e.addNote (60, 1.0, 8.0);
    e.snapshot();
    const auto before = e.roll->model.view.contentBeats;
    const auto y = e.roll->pitchToY (60) + e.roll->getRowHeight() * 0.5f;
    const auto from = e.roll->beatToX (2.0);
    const auto to = std::min (e.roll->beatToX (2.0 + 0.9 * (e.roll->getVisibleBeats() - 2.0)),
                              (float) e.roll->getWidth() - 70.0f);
    e.press (from, y);
    e.dragTo ((from + to) * 0.5f, y);
    e.dragTo (to, y);
    e.snapshot();
    EXPECT_EQ (e.roll->model.view.contentBeats, before);
    e.release (to, y);
    e.snapshot();
    EXPECT_GT (e.roll->model.view.contentBeats, before);
}

TEST (RollViewStatus, WhilePlayingTheStatusLineNamesTheChordAndKey)
{
    CreatedEditor e;
    for (const auto pitch : { 60, 64, 67 })
        e.addNote (pitch, 0.0, 4.0);
    e.processor.transport.playPosition.store (1.0);
    e.processor.transport.playing.store (true);
    ASSERT_TRUE (e.statusShows ("Chord: Cmaj"));
    EXPECT_EQ (e.editor->statusBar.prefix, juce::String::charToString ((juce::juce_wchar) 0x266B));
    EXPECT_TRUE (e.editor->statusBar.message.contains ("Key: C maj"));

    // Stopped, the tool's own hint comes back without the symbol.
    e.processor.transport.playing.store (false);
    ASSERT_TRUE (e.statusShows ("Pencil"));
    EXPECT_TRUE (e.editor->statusBar.prefix.isEmpty());
}

TEST (RollViewStatus, ToolKeysAndTheStampAndPerformHintsReachTheStatusLine)
{
    CreatedEditor e;
    // The display's own pointer waits where the test's is: the window's
    // late enter or motion events (a slow build) are then no move at all.
    DisplayInput display;
    display.movePointer (e.editor->localPointToGlobal (e.onEditor (500.0f, 300.0f).toInt()));
    display.settle();
    e.move (500.0f, 300.0f);
    const auto chord = "[" + chordFamilyName (e.roll->model.chords.settings.familyIndex) + " > "
                       + e.roll->model.chords.currentShape().name + "]";

    // The key names the Stamp with its chord until the pointer moves.
    ASSERT_TRUE (e.key ('s', 's'));
    ASSERT_EQ (e.roll->model.tools.currentTool, stampTool);
    ASSERT_TRUE (e.statusShows ("Stamp " + chord));
    EXPECT_TRUE (e.editor->statusBar.message.contains ("Ctrl+Scroll: Family"));
    e.move (510.0f, 300.0f);
    ASSERT_TRUE (e.statusShows ("Scroll: Type " + chord));

    // The Perform tool names the lane its wheel would play.
    ASSERT_TRUE (e.key ('t', 't'));
    ASSERT_TRUE (e.key ('w', 'w'));
    e.move (520.0f, 300.0f);
    ASSERT_TRUE (e.statusShows ("Press Play, then click+drag to record sliding pitch  |  Scroll: Pressure"));
}

// During a Perform take on the pressure lane the wheel sets the value that
// is recorded, and the status line shows it.
TEST (RollViewStatus, TheWheelPlaysThePerformLaneIntoTheTake)
{
    CreatedEditor e;
    ASSERT_TRUE (e.key ('t', 't'));
    ASSERT_TRUE (e.key ('w', 'w'));
    ASSERT_EQ (e.roll->model.perform.lane, Lane::pressure);
    e.processor.transport.playPosition.store (1.0);
    e.processor.transport.playing.store (true);
    // The test moves the transport itself, with no audio device; blocks
    // counted as a device would deliver them keep the editor from showing
    // its no-device notice over the wheel's value on a slow machine.
    struct BlocksArrive : juce::Timer
    {
        explicit BlocksArrive (std::atomic<std::uint32_t>& c) : count (c) { startTimer (10); }
        ~BlocksArrive() override { stopTimer(); }
        void timerCallback() override { count.fetch_add (1); }
        std::atomic<std::uint32_t>& count;
    } blocks (e.processor.transport.blocksProcessed);
    ASSERT_TRUE (waitFor ([&] { return e.roll->isPlaying; }));

    const auto y = e.roll->pitchToY (60) + e.roll->getRowHeight() * 0.5f;
    // The take samples the pointer where the display has it: put it there
    // first, and let the window hear that move before the press. A move the
    // display reports after the press would come without the button, and
    // release it.
    struct MoveHeard : juce::MouseListener
    {
        juce::Point<int> at { -1, -1 };
        void mouseMove (const juce::MouseEvent& event) override { at = event.getPosition(); }
    } heard;
    e.roll->addMouseListener (&heard, false);
    const juce::Point<int> target (300, (int) y);
    juce::Desktop::setMousePosition (e.roll->localPointToGlobal (target.translated (5, 5)));
    juce::Desktop::setMousePosition (e.roll->localPointToGlobal (target));
    ASSERT_TRUE (waitFor ([&] { return heard.at == target; }, 4000));
    e.roll->removeMouseListener (&heard);
    e.press (300.0f, y);
    ASSERT_TRUE (e.roll->model.perform.recording);
    e.wheel (300.0f, y, 1.0f);
    e.wheel (300.0f, y, 1.0f);
    EXPECT_NEAR (e.roll->model.perform.laneValue, 0.3, 1e-9);
    ASSERT_TRUE (e.statusShows ("Wheel: 30%"));
    // Down again, never below 0.
    for (int i = 0; i < 4; ++i)
        e.wheel (300.0f, y, -1.0f);
    EXPECT_EQ (e.roll->model.perform.laneValue, 0.0);
    e.wheel (300.0f, y, 1.0f);
    e.wheel (300.0f, y, 1.0f);

    e.processor.transport.playPosition.store (3.0);
    ASSERT_TRUE (waitFor ([&] { return e.roll->model.perform.samples.size() > 1; }));
    EXPECT_NEAR (e.roll->model.perform.samples.back().value, 0.3, 1e-9);
    e.release (300.0f, y);
    e.processor.transport.playing.store (false);

    const auto notes = e.processor.noteStore.copyNotes();
    ASSERT_EQ (notes.size(), 1u);
    ASSERT_FALSE (notes[0].pressurePoints.empty());
    EXPECT_NEAR (notes[0].pressurePoints.back().v, 0.3, 1e-9);
}

TEST (RollViewStatus, ThePointToolMarksTheEndMarkerAndShowsItsSnapGuide)
{
    CreatedEditor e;
    const auto id = e.addNote (60, 4.0, 4.0, { { 0.0, 0.0 }, { 0.5, 1.0 } });
    ASSERT_TRUE (e.key ('p', 'p'));
    const auto& overlays = e.roll->model.overlays;

    // Just right of the curve's last point: the end marker is hot.
    const auto rh = e.roll->getRowHeight();
    const auto lastX = e.roll->beatToX (6.0);
    const auto lastY = e.roll->pitchToY (60) + rh * 0.5f - rh;
    e.move (lastX + 16.0f, lastY);
    EXPECT_EQ (overlays.hoverEndMarkerNoteId, id);
    EXPECT_TRUE (e.cursorIs (juce::MouseCursor::CrosshairCursor));
    EXPECT_FALSE (overlays.snapGuide.visible);

    // Away from it, Ctrl shows the guide on the nearest grid line, drawn in cyan.
    e.mouse->hold (juce::ModifierKeys::ctrlModifier);
    const auto beat = 12.3;
    e.move (e.roll->beatToX (beat), 200.0f);
    EXPECT_EQ (overlays.hoverEndMarkerNoteId, -1);
    ASSERT_TRUE (overlays.snapGuide.visible);
    const auto gridX = e.roll->beatToX (e.roll->snapBeatToGrid (beat, false));
    EXPECT_NEAR (overlays.snapGuide.x, gridX, 0.5f);
    const auto image = e.snapshot();
    EXPECT_TRUE (isCyan (image.getPixelAt ((int) overlays.snapGuide.x, 400)));
    EXPECT_FALSE (isCyan (image.getPixelAt ((int) overlays.snapGuide.x + 3, 400)));

    // Alt puts it on the centre of the pointer's row; letting go hides it.
    e.mouse->hold (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
    e.move (e.roll->beatToX (beat), e.roll->pitchToY (64) + 2.0f);
    EXPECT_NEAR (overlays.snapGuide.y, e.roll->pitchToY (64) + rh * 0.5f, 0.5f);
    e.mouse->hold (0);
    e.roll->modifierKeysChanged (juce::ModifierKeys());
    EXPECT_FALSE (overlays.snapGuide.visible);
}

TEST (RollViewStatus, TheCutGuideStandsOnTheGridUnlessAltFreesIt)
{
    CreatedEditor e;
    ASSERT_TRUE (e.key ('c', 'c'));
    const auto& guide = e.roll->model.overlays.snapGuide;
    const auto beat = 9.4;
    const auto gridX = e.roll->beatToX (e.roll->snapBeatToGrid (beat, false));

    struct Case
    {
        int mods;
        bool visible;
        bool onGrid;
        bool onRowCentre;
    };
    const Case cases[] = {
        { 0, true, true, false },
        { juce::ModifierKeys::altModifier, false, false, false },
        { juce::ModifierKeys::shiftModifier, true, true, true },
        { juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier, true, false, true },
    };
    const auto y = e.roll->pitchToY (62) + 3.0f;
    float nudge = 0.0f; // the framework drops a move that goes nowhere
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mods);
        e.mouse->hold (c.mods);
        nudge += 1.0f;
        e.move (e.roll->beatToX (beat) + nudge, y);
        ASSERT_EQ (guide.visible, c.visible);
        if (! c.visible)
            continue;
        EXPECT_NEAR (guide.x, c.onGrid ? gridX : (float) (int) (e.roll->beatToX (beat) + nudge), 1.0f);
        EXPECT_NEAR (guide.y, c.onRowCentre ? e.roll->pitchToY (62) + e.roll->getRowHeight() * 0.5f : (float) (int) y, 1.0f);
    }
    e.mouse->hold (0);
    EXPECT_TRUE (e.roll->getMouseCursor() == e.roll->images.cutCursor);
}

TEST (RollViewStatus, ThePencilHoversTheEndArrowAndTheLaneShowsItsCursorsAndHints)
{
    CreatedEditor e;
    const auto id = e.addNote (60, 4.0, 4.0, { { 0.0, 0.0 }, { 1.0, 2.0 } });
    e.roll->model.selection.focusNoteId = id;
    e.roll->model.selection.selectedNotes.insert (id);
    const auto rh = e.roll->getRowHeight();
    const auto side = std::min (rh - 2.0f, 20.0f);
    const auto arrowX = e.roll->beatToX (8.0) + 6.0f + side * 0.5f;
    const auto arrowY = e.roll->pitchToY (60) + rh * 0.5f - 2.0f * rh;
    e.move (arrowX, arrowY);
    EXPECT_TRUE (e.roll->model.overlays.endArrowHovered);
    EXPECT_TRUE (e.roll->getMouseCursor() == e.roll->images.moveCursor);
    e.move (arrowX + 40.0f, arrowY);
    EXPECT_FALSE (e.roll->model.overlays.endArrowHovered);

    // The open lane: its grip resizes, its content tells what a press does.
    auto& lane = e.roll->model.lane;
    lane.expanded = true;
    lane.expressionLane = ExpressionTab::velocity();
    // Hover reads the places the last paint left, as after a person's click.
    e.snapshot();
    const auto bottom = e.roll->getNoteAreaBounds().getBottom();
    e.move (500.0f, bottom + 2.0f);
    EXPECT_TRUE (e.cursorIs (juce::MouseCursor::UpDownResizeCursor));
    e.move (500.0f, (float) e.roll->getHeight() - 10.0f);
    ASSERT_TRUE (e.statusShows ("Velocity  |  Click/Drag: Set velocity  |  Ctrl+A: Select all"));

    lane.expressionLane = Lane::pressure;
    e.snapshot();
    e.move (502.0f, (float) e.roll->getHeight() - 10.0f);
    ASSERT_TRUE (e.statusShows ("Pressure (Z)  |  Click: Add point"));
}

// A held press on a curve segment shows a ring filling towards the grab of
// the whole note; a drag shows the two points it moves.
TEST (RollViewStatus, ASegmentPressShowsItsRingThenItsAnchors)
{
    CreatedEditor e;
    ManualRollClock clock;
    e.roll->clock = &clock;
    const auto id = e.addNote (60, 4.0, 8.0, { { 0.0, 0.0 }, { 0.5, 2.0 }, { 1.0, 2.0 } });
    e.roll->model.selection.focusNoteId = id;
    const auto rh = e.roll->getRowHeight();
    const auto centre = e.roll->pitchToY (60) + rh * 0.5f;
    // A quarter into the note, the curve is one semitone up.
    const juce::Point<float> at (e.roll->beatToX (6.0), centre - rh);
    e.press (at.x, at.y);
    ASSERT_TRUE (e.roll->model.drags.segmentEdit.pending);

    const juce::Point<int> ringTop ((int) at.x + 16, (int) (at.y - 16.0f - 10.0f));
    clock.advance (150);
    EXPECT_FALSE (isCyan (e.snapshot().getPixelAt (ringTop.x, ringTop.y)));
    clock.advance (200);
    EXPECT_TRUE (isCyan (e.snapshot().getPixelAt (ringTop.x, ringTop.y)));

    e.dragTo (at.x, at.y - 2.0f * rh);
    ASSERT_FALSE (e.roll->model.drags.segmentEdit.pending);
    const auto& note = e.roll->notes[(size_t) e.roll->noteIndex.find (id)];
    const auto& point = note.pitchPoints[0];
    const auto image = e.snapshot();
    EXPECT_TRUE (isCyan (image.getPixelAt ((int) (e.roll->beatToX (4.0 + 8.0 * point.t)),
                                           (int) (centre - (float) point.v * rh))));
    e.release (at.x, at.y - 2.0f * rh);
}

TEST (RollViewStatus, TheKeyStripLightsTheRowsOfTheAuditionedChord)
{
    CreatedEditor e;
    ScopedFakeHostKeyboard keyboard;
    ASSERT_TRUE (e.key ('s', 's'));
    e.move (400.0f, e.roll->pitchToY (60) + 2.0f);
    const auto rowPixel = [&] (const juce::Image& image, int pitch)
    {
        return image.getPixelAt (20, (int) (e.roll->pitchToY (pitch) + e.roll->getRowHeight() * 0.5f));
    };
    const auto before = e.snapshot();

    keyboard->spaceDown = true;
    ASSERT_TRUE (e.roll->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier, ' ')));
    const auto chord = e.roll->model.chordPreview.notes;
    ASSERT_FALSE (chord.empty());
    const auto lit = e.snapshot();
    for (const auto pitch : chord)
        EXPECT_NE (rowPixel (lit, pitch), rowPixel (before, pitch)) << pitch;
    const auto quiet = chord.front() - 1;
    EXPECT_EQ (rowPixel (lit, quiet), rowPixel (before, quiet));

    keyboard->spaceDown = false;
    ASSERT_TRUE (e.roll->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier, ' ')));
}
