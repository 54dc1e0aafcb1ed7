/*
 * Builds an editor directly on a processor, changes the roll's model or the processor's fields,
 * and runs the message loop for a couple of ticks. It then checks what crossed over: the saved
 * state, the transport's loop and playhead, undo steps for recorded notes and clips, header
 * widgets, the status line and the polyphony toast. PolyphonyWatch is tested on its own by
 * stepping it with voice counts, slot counts and a steal counter. The key tests call keyPressed or
 * the window's peer directly, and a FakeHostKeyboard counts the spaces posted to the host.
 */
#include <gtest/gtest.h>

#include <thread>

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "editor/PolyphonyWatch.h"
#include "gui/WaitFor.h"
#include "gui/platform/HostKeyboard.h"
#include "platform/UserFolders.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "settings/AppSettings.h"
#include "support/FakeHostKeyboard.h"
#include "support/StoreEdit.h"

namespace
{
// Two editor ticks at the stopped rate, with room for a slow machine.
void runTicks()
{
    runMessageLoopFor (120);
}

// An editor made on the processor without being added to the desktop; tests that need a window or
// focus add it themselves. Onboarding and synth quick start are switched off before construction.
struct OpenEditor
{
    OpenEditor()
    {
        getAppSettings().showModeOnboarding = false;
        getAppSettings().showSynthQuickStart = false;
        editor = std::make_unique<NoctavelleAudioProcessorEditor> (processor);
    }

    // Resetting here drops the editor while the processor it was built on still exists; the member
    // order, processor first, would give the same order on its own.
    ~OpenEditor() { editor.reset(); }

    RollModel& roll() { return editor->pianoRoll.model; }

    NoctavelleAudioProcessor processor;
    std::unique_ptr<NoctavelleAudioProcessorEditor> editor;
};

// A one-beat note; every field not set here keeps NoteData's default.
NoteData noteAt (int noteNumber, double start)
{
    NoteData note;
    note.noteNumber = noteNumber;
    note.startBeat = start;
    note.lengthBeats = 1.0;
    return note;
}
} // namespace

// A host's save (or "Save Sketch") while the editor is open writes what the
// roll shows, the values that used to wait for the editor to close included.
TEST (EditorTimer, EveryPersistedValueChangedInTheRollReachesTheSavedState)
{
    OpenEditor open;
    auto& m = open.roll();
    m.playback.loopStartBar = 3.0; m.playback.loopEndBeat = 28.0; m.playback.loopEndManual = true;
    m.playback.loopCount = 2.0; m.playback.playbackMode = triggerPlayback; m.playback.triggerNote = 61;
    m.playback.spaceBarToHost = true; m.playback.playStartBeat = 6.0;
    m.scaleHighlight.on = true; m.scaleHighlight.root = 7; m.scaleHighlight.scaleIndex = 4;
    m.scaleHighlight.lockToScale = true; m.scaleHighlight.predictor = true;
    m.view.scrollX = 9.0f; m.view.scrollY = 30.0f; m.view.zoomX = 4.0f; m.view.zoomY = 8.0f;
    m.generators.joinLen = 0.75; m.generators.joinRand = true; m.generators.joinRMin = 0.2; m.generators.joinRMax = 0.9;
    m.design.noteWidthFactor = 0.9f; m.design.pitchPointSize = 11.0f; m.design.playheadColour = 0xFF445566u;
    m.design.playheadOpacity = 0.6f; m.design.gridVisible = false; m.design.gridOpacity = 0.3f;
    m.design.cleanUi = true; m.design.revealMode = true;
    m.design.savedDesigns = { { "Moss", 0xFF00AA00, 0xFF003300, true } };
    m.tools.currentTool = 4; m.tools.tripletGrid = true; m.tools.lastNoteLength = 0.25;
    m.follow.followMode = 3; m.lane.laneHeight = 150;
    m.generators.lastRamp.depth = 5.0; m.generators.lastRamp.time = 0.5;
    m.generators.lastRamp.extendMidi = true; m.generators.lastRamp.atEnd = true;
    m.generators.lastStrum.amount = 0.5; m.generators.lastStrum.direction = 1; m.generators.lastStrum.keepEnd = false;
    m.generators.keyboardOctave = 5;
    // Only the model in memory was changed. The test relies on these ticks to hand every value to
    // the processor before getStateInformation reads it.
    runTicks();

    juce::MemoryBlock saved;
    open.processor.getStateInformation (saved);
    NoctavelleAudioProcessor restored;
    // The bytes go into a second processor, and an editor built on that processor brings the
    // values back into a RollModel for comparison.
    restored.setStateInformation (saved.getData(), (int) saved.getSize());

    RollModel back;
    {
        NoctavelleAudioProcessorEditor second (restored);
        // The second editor lives only in this scope; back is a copy of its model, taken before
        // the editor is destroyed.
        back = second.pianoRoll.model;
    }
    EXPECT_EQ (back.playback.loopStartBar, 3.0);
    EXPECT_EQ (back.playback.loopEndBeat, 28.0);
    EXPECT_TRUE (back.playback.loopEndManual);
    EXPECT_EQ (back.playback.loopCount, 2.0);
    EXPECT_EQ (back.playback.playbackMode, (int) normalPlayback) << "a loaded sketch never waits for a trigger";
    EXPECT_EQ (back.playback.triggerNote, 61);
    EXPECT_TRUE (back.playback.spaceBarToHost);
    EXPECT_EQ (back.playback.playStartBeat, 6.0);
    EXPECT_TRUE (back.scaleHighlight.on && back.scaleHighlight.lockToScale && back.scaleHighlight.predictor);
    EXPECT_EQ (back.scaleHighlight.root, 7);
    EXPECT_EQ (back.scaleHighlight.scaleIndex, 4);
    EXPECT_EQ (back.view.scrollX, 9.0f);
    EXPECT_EQ (back.view.scrollY, 30.0f);
    EXPECT_EQ (back.view.zoomX, 4.0f);
    EXPECT_EQ (back.view.zoomY, 8.0f);
    EXPECT_EQ (back.generators.joinLen, 0.75);
    EXPECT_TRUE (back.generators.joinRand);
    EXPECT_EQ (back.generators.joinRMin, 0.2);
    EXPECT_EQ (back.generators.joinRMax, 0.9);
    EXPECT_EQ (back.design.noteWidthFactor, 0.9f);
    EXPECT_EQ (back.design.pitchPointSize, 11.0f);
    EXPECT_EQ (back.design.playheadColour, 0xFF445566u);
    EXPECT_EQ (back.design.playheadOpacity, 0.6f);
    EXPECT_FALSE (back.design.gridVisible);
    EXPECT_EQ (back.design.gridOpacity, 0.3f);
    EXPECT_TRUE (back.design.cleanUi && back.design.revealMode);
    // m still holds the list set above, so the restored list must equal it item for item.
    EXPECT_EQ (back.design.savedDesigns, m.design.savedDesigns);
    EXPECT_EQ (back.tools.currentTool, 4);
    EXPECT_TRUE (back.tools.tripletGrid);
    EXPECT_EQ (back.tools.lastNoteLength, 0.25);
    EXPECT_EQ (back.follow.followMode, 3);
    EXPECT_EQ (back.lane.laneHeight, 150);
    EXPECT_EQ (back.generators.lastRamp.depth, 5.0);
    EXPECT_EQ (back.generators.lastRamp.time, 0.5);
    EXPECT_TRUE (back.generators.lastRamp.extendMidi && back.generators.lastRamp.atEnd);
    EXPECT_EQ (back.generators.lastStrum.amount, 0.5);
    EXPECT_EQ (back.generators.lastStrum.direction, 1);
    EXPECT_FALSE (back.generators.lastStrum.keepEnd);
    EXPECT_EQ (back.generators.keyboardOctave, 5);
}

TEST (EditorTimer, LoopRegionAndSketchLengthArePublishedEveryTick)
{
    OpenEditor open;
    open.roll().overlays.loopRange = { true, 4.0, 12.0 };
    // storeEdit adds the note directly, and refreshFromStore lets the roll see it before the tick
    // computes the sketch length.
    storeEdit (open.processor.noteStore).addNote (noteAt (60, 17.0));
    open.editor->pianoRoll.refreshFromStore();
    runTicks();

    const auto loop = open.processor.transport.loadLoop();
    EXPECT_TRUE (loop.regionActive);
    EXPECT_EQ (loop.regionStart, 4.0);
    EXPECT_EQ (loop.regionEnd, 12.0);
    // The note runs from beat 17 to 18, and the expected 20 is that end taken up to a whole bar.
    EXPECT_EQ (loop.sketchLengthBeats, 20.0) << "the last note's end in whole bars";
}

// Recorded notes join the sketch as one undo step per tick, whichever
// thread recorded them; a clip in the same tick replaces the sketch first.
TEST (EditorTimer, ClipThenRecordedNotesOfOneTickAreTwoUndoSteps)
{
    OpenEditor open;
    auto& store = open.processor.noteStore;
    storeEdit (store).addNote (noteAt (40, 0.0));

    open.processor.receiveAuditionClip ({ noteAt (50, 0.0), noteAt (52, 1.0) }, "clip");
    // One recorded note comes through the audio-thread ring from another thread and one through
    // pushRecordedNote on this thread; both must land in the same tick's step.
    std::thread audio ([&] { open.processor.rings.recordedNotes.pushFromAudioThread (noteAt (70, 2.0)); });
    audio.join();
    open.processor.pushRecordedNote (noteAt (72, 3.0));
    // Nothing has reached the store yet: the clip and both recorded notes wait for the editor's
    // tick, and the direct addNote made no undo step.
    ASSERT_EQ (store.getUndoStepCount(), 0u);

    // The four notes are the clip's 50 and 52, which replace note 40, plus 70 and 72 recorded on
    // top.
    ASSERT_TRUE (waitFor ([&] { return store.copyNotes().size() == 4; }));
    EXPECT_EQ (store.getUndoStepCount(), 2u);
    store.undo();
    auto notes = store.copyNotes();
    ASSERT_EQ (notes.size(), 2u) << "one step back is the clip alone";
    EXPECT_EQ (notes[0].noteNumber, 50);
    // Undoing the clip step brings back note 40 alone, as stored before the tick.
    store.undo();
    notes = store.copyNotes();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].noteNumber, 40);
}

TEST (EditorTimer, RecordedNotesAloneAreOneUndoStep)
{
    OpenEditor open;
    auto& store = open.processor.noteStore;
    for (int i = 0; i < 3; ++i)
        open.processor.pushRecordedNote (noteAt (60 + i, i));

    // All three notes are pushed before any tick runs, so they are expected to arrive together as
    // one step; undoing it leaves the empty store the test began with.
    ASSERT_TRUE (waitFor ([&] { return store.copyNotes().size() == 3; }));
    EXPECT_EQ (store.getUndoStepCount(), 1u);
    store.undo();
    EXPECT_TRUE (store.copyNotes().empty());
}

// The playhead shows the sketch's own time: the host's position less the
// bars before the start bar, wrapped while looping; a triggered sketch keeps
// its time.
TEST (EditorTimer, PlayheadFollowsTheHostWithTheStartBarAndTheLoop)
{
    struct Case
    {
        const char* name;
        double startBar, loopCount;
        int playbackMode;
        double hostPpq, expected;
    };
    // In the first case, host ppq 20 less the beats of the two bars before bar 3 gives 12. In the
    // second, 28 gives 20, and looping takes that back by the sketch length to 4. In the third,
    // trigger mode leaves 28 as it is.
    const Case cases[] = {
        { "start bar 3", 3.0, 1.0, normalPlayback, 20.0, 12.0 },
        { "looping wraps at the sketch length", 3.0, 2.0, normalPlayback, 28.0, 4.0 },
        { "trigger mode keeps the position", 3.0, 2.0, triggerPlayback, 28.0, 28.0 },
    };

    for (const auto& c : cases)
    {
        // A fresh editor for each case, so no playhead, loop or transport state carries over from
        // the case before.
        OpenEditor open;
        auto& playback = open.roll().playback;
        playback.loopStartBar = c.startBar;
        playback.loopCount = c.loopCount;
        playback.playbackMode = c.playbackMode;
        auto& transport = open.processor.transport;
        transport.hostPpq = c.hostPpq;
        transport.hostPlaying = true;
        runTicks();
        EXPECT_DOUBLE_EQ (open.editor->pianoRoll.playheadBeat, c.expected) << c.name;
        EXPECT_TRUE (open.editor->pianoRoll.isPlaying) << c.name;
        EXPECT_TRUE (open.editor->playButton.playing) << c.name;
        transport.hostPlaying = false;
    }
}

TEST (EditorTimer, HeaderWidgetsFollowTheProcessor)
{
    OpenEditor open;
    auto& p = open.processor;
    auto& e = *open.editor;
    // A lone pushUndo gives one undo step and nothing to redo, which the buttons must show after
    // the ticks.
    p.noteStore.pushUndo();
    p.recordArmed = true;
    p.mpeRecordEnabled = true;
    p.output.midiOutputMode = pitchWheelOutput;
    p.output.muted = true;
    p.transport.hostBpm = 97.0;
    runTicks();

    EXPECT_TRUE (e.undoButton.available);
    EXPECT_FALSE (e.redoButton.available);
    EXPECT_TRUE (e.recordButton.armed);
    EXPECT_TRUE (e.recordButton.mpeBadge);
    EXPECT_TRUE (e.recordButton.getTooltip().startsWith ("Arm MPE recording"));
    EXPECT_TRUE (e.outputModePill.isPitchWheel);
    EXPECT_FALSE (e.soundButton.audioOn);
    EXPECT_EQ (e.bpmDisplay.hostTempo, 97.0);

    // Once unlinked, the display must ignore the new host tempo on the following ticks and keep
    // the 97 it took before.
    e.bpmDisplay.linked = false;
    p.transport.hostBpm = 140.0;
    runTicks();
    EXPECT_EQ (e.bpmDisplay.hostTempo, 97.0) << "an unlinked display keeps its own tempo";
}

TEST (EditorTimer, StatusLineShowsTheToolHintAndHidesOnTheSoundPage)
{
    OpenEditor open;
    auto& e = *open.editor;
    // The size gives the editor a layout before the status bar's position is compared with the
    // roll's.
    e.setSize (1200, 750);
    open.roll().tools.currentTool = 0;
    runTicks();
    EXPECT_TRUE (e.statusBar.requestedMessage.isNotEmpty());
    EXPECT_TRUE (e.statusBar.isVisible());
    EXPECT_EQ (e.statusBar.getX(), e.pianoRoll.getX() + 100) << "beside the collapsed lane's tabs";

    // A hover hint takes the status line's place from the tool hint on the next tick.
    e.hoverHint = "hint of a widget";
    runTicks();
    EXPECT_EQ (e.statusBar.requestedMessage, "hint of a widget");

    e.hoverHint = {};
    // With the hover hint cleared and the sound page active, the status line asks for nothing and
    // is hidden.
    e.setActiveTab (NoctavelleAudioProcessorEditor::soundSourceTab);
    runTicks();
    EXPECT_TRUE (e.statusBar.requestedMessage.isEmpty());
    EXPECT_FALSE (e.statusBar.isVisible());
}

#if ! JUCE_DEBUG
// The state-dump marker is a developer's hook: a release build never polls
// the desktop for it.
TEST (EditorTimer, AReleaseBuildLeavesTheStateDumpMarkerAlone)
{
    // An empty marker file is made on the user's desktop folder. A release build's tick must leave
    // it in place and write no state dump beside it.
    const auto desktop = getUserFolders().getDesktopFolder();
    ASSERT_TRUE (desktop.createDirectory());
    const auto marker = desktop.getChildFile ("DUMP_STATE");
    ASSERT_TRUE (marker.replaceWithText ({}));

    OpenEditor open;
    runTicks();
    EXPECT_TRUE (marker.existsAsFile());
    EXPECT_FALSE (desktop.getChildFile ("noctavelle_plugin_state.bin").exists());
    marker.deleteFile();
}
#endif

//==============================================================================
TEST (PolyphonyWatch, WarnsOnASteal)
{
    // The watch starts at a steal count of 7. A step with the same count does not warn; one with 8
    // does, although 13 of 14 slots is not full.
    PolyphonyWatch watch (7);
    EXPECT_FALSE (watch.step (3, 14, 7)) << "steals before the editor opened are old news";
    EXPECT_TRUE (watch.step (13, 14, 8));
}

TEST (PolyphonyWatch, WarnsWhenEverySlotOfTheModeSounds)
{
    struct Case { int voices, slots; bool warns; };
    // A warning comes only when the voices fill every slot: 14 of 14 and 16 of 16 warn, 13 of 14
    // and 14 of 16 do not. A steal count of 0 keeps steals out of it.
    for (const auto& c : { Case { 14, 14, true }, Case { 13, 14, false }, Case { 14, 16, false }, Case { 16, 16, true } })
    {
        PolyphonyWatch watch;
        EXPECT_EQ (watch.step (c.voices, c.slots, 0), c.warns) << c.voices << " of " << c.slots;
    }
}

TEST (PolyphonyWatch, AnOverloadWarnsOnceEvery180Ticks)
{
    PolyphonyWatch watch;
    int warnings = 0;
    int firstRepeat = -1;
    // The steal count rises on every tick and the pool stays full. Warnings come at tick 0, at
    // cooldownTicks and at twice that, so three fall within 400 ticks when cooldownTicks is 180.
    for (int tick = 0; tick < 400; ++tick)
        if (watch.step (14, 14, (std::uint32_t) tick)) // stealing all along
        {
            if (warnings == 1)
                firstRepeat = tick;
            ++warnings;
        }
    EXPECT_EQ (firstRepeat, PolyphonyWatch::cooldownTicks);
    EXPECT_EQ (warnings, 3);
}

TEST (EditorTimer, AFullVoicePoolShowsThePolyphonyToastWhichFades)
{
    OpenEditor open;
    auto& toast = open.roll().toast;
    // The voice count is set on the renderer directly; with no audio running, only the editor's
    // tick can raise the toast.
    open.processor.renderer.activeVoiceCount = 14;
    ASSERT_TRUE (waitFor ([&] { return toast.active; }));
    EXPECT_EQ (toast.title, "Max polyphony reached (15 voices)");
    EXPECT_EQ (toast.subtitle, "Some notes may be cut off -- reduce overlapping notes at the playhead");

    // Once the pool empties, two more ticks start the fade: alpha drops below 1 and the toast
    // moves by a positive offset.
    open.processor.renderer.activeVoiceCount = 0;
    runTicks();
    EXPECT_LT (toast.alpha, 1.0f);
    EXPECT_GT (toast.yOffset, 0.0f);
}

TEST (EditorTimer, FourteenWheelNotesAreNoOverload)
{
    OpenEditor open;
    // The same 14 active voices as the toast test, here with pitch-wheel output, must leave the
    // toast inactive.
    open.processor.output.midiOutputMode = pitchWheelOutput;
    open.processor.renderer.activeVoiceCount = 14;
    runTicks();
    EXPECT_FALSE (open.roll().toast.active);
}

//==============================================================================
TEST (EditorKeys, SpaceGoesToTheHostTheToastsOrPlayback)
{
    using Loop = RollToolOverlays::LoopRange;
    struct Case
    {
        const char* name;
        bool toHost, outputEnabled, hostPlaying;
        Loop loop;
        int posts;
        const char* toast;
        bool plays;
        double from;
    };
    // The play marker is at beat 5 in every case. An active loop from 2 to 6 makes play start at
    // 2, while a loop whose end comes before its start is passed over and play starts at the
    // marker.
    const Case cases[] = {
        { "to the host", true, true, false, {}, 1, "", false, 0.0 },
        { "output off", false, false, false, {}, 0, "Output is disabled", false, 0.0 },
        { "host plays", false, true, true, {}, 0, "Pause the DAW to use plugin playback", false, 0.0 },
        { "from the marker", false, true, false, {}, 0, "", true, 5.0 },
        { "from the loop start", false, true, false, { true, 2.0, 6.0 }, 0, "", true, 2.0 },
        { "a loop ending before it starts", false, true, false, { true, 8.0, 4.0 }, 0, "", true, 5.0 },
    };

    // The fake stands in for the host keyboard for all cases and is removed after the loop, so
    // spacesPosted counts only spaces forwarded to the host.
    auto keyboard = std::make_shared<FakeHostKeyboard>();
    setHostKeyboardOverride (keyboard);
    for (const auto& c : cases)
    {
        // The fake outlives each case's editor, so its count is reset before each one.
        keyboard->spacesPosted = 0;
        OpenEditor open;
        auto& m = open.roll();
        m.playback.spaceBarToHost = c.toHost;
        m.playback.playStartBeat = 5.0;
        m.overlays.loopRange = c.loop;
        open.processor.output.outputEnabled = c.outputEnabled;
        open.processor.transport.hostPlaying = c.hostPlaying;

        // keyPressed is called on the editor itself, not through a peer, and must report the space
        // as taken in every case, even when nothing plays.
        EXPECT_TRUE (open.editor->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey))) << c.name;
        EXPECT_EQ (keyboard->spacesPosted, c.posts) << c.name;
        EXPECT_EQ (m.toast.title, juce::String (c.toast)) << c.name;
        EXPECT_EQ (open.processor.transport.playing.load(), c.plays) << c.name;
        if (c.plays)
        {
            EXPECT_EQ (open.processor.transport.playPosition.load(), c.from) << c.name;
        }
        open.processor.transport.hostPlaying = false;
    }
    setHostKeyboardOverride (nullptr);
}

TEST (EditorKeys, OffTheRollsPageOnlySpaceIsTaken)
{
    OpenEditor open;
    open.editor->addToDesktop (0);
    open.editor->setVisible (true);
    open.editor->setActiveTab (NoctavelleAudioProcessorEditor::soundSourceTab);
    // On the roll's page 't' would pick the perform tool; here the key is refused and the tool
    // stays as it was.
    EXPECT_FALSE (open.editor->keyPressed (juce::KeyPress ('t', {}, 't')));
    EXPECT_NE (open.roll().tools.currentTool, (int) performTool);
    // Return is refused as well and starts no playback.
    EXPECT_FALSE (open.editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (open.processor.transport.playing.load());
}

TEST (EditorKeys, ASpaceKeyEventOnTheFocusedEditorStartsAndStopsPlayback)
{
    OpenEditor open;
    auto& e = *open.editor;
    e.addToDesktop (0);
    e.setVisible (true);
    // On the roll's page the focus goes on to the roll; on the sound page
    // the editor keeps it.
    e.setActiveTab (NoctavelleAudioProcessorEditor::soundSourceTab);
    e.grabKeyboardFocus();
    // Focus arrives through the message loop, so the keys are sent only once the editor holds it.
    ASSERT_TRUE (waitFor ([&] { return e.hasKeyboardFocus (false); }));

    auto* peer = e.getPeer();
    ASSERT_NE (peer, nullptr);
    // The key goes through the peer, which hands it to the focused editor. The second press stops
    // playback and leaves a stop request for the processor to act on.
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::spaceKey));
    EXPECT_TRUE (open.processor.transport.playing.load());
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::spaceKey));
    EXPECT_FALSE (open.processor.transport.playing.load());
    EXPECT_TRUE (open.processor.transport.stopRequested.load());
    e.removeFromDesktop();
}

TEST (EditorActions, PlayingFromABeatWhileArmedKeepsTheTimelineOfTheTake)
{
    OpenEditor open;
    auto& e = *open.editor;
    storeEdit (open.processor.noteStore).addNote (noteAt (60, 9.0));
    e.pianoRoll.refreshFromStore();
    open.processor.recordArmed = true;

    // While armed, playing from beat 3 sets a record end of 12 for a sketch holding a note at beat
    // 9. A second call with the same beat turns playback off and clears the record end to 0.
    e.playFromBeat (3.0);
    EXPECT_TRUE (open.processor.transport.playing.load());
    EXPECT_EQ (open.processor.transport.playPosition.load(), 3.0);
    EXPECT_EQ (e.pianoRoll.recordEndBeat, 12.0);

    e.playFromBeat (3.0);
    EXPECT_FALSE (open.processor.transport.playing.load());
    EXPECT_EQ (e.pianoRoll.recordEndBeat, 0.0);
}
