#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "settings/AppSettings.h"
#include "editor/ThemeManager.h"
#include "engine/InstanceRegistry.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "gui/WaitFor.h"
#include "pianoroll/PianoRollEditor.h"


namespace
{
// Sets the quick-start setting for one test and puts it back.
class ScopedQuickStartSetting
{
public:
    explicit ScopedQuickStartSetting (bool show) : previous (getAppSettings().getShowQuickStartOnOpen())
    {
        getAppSettings().setShowQuickStartOnOpen (show);
    }
    ~ScopedQuickStartSetting() { getAppSettings().setShowQuickStartOnOpen (previous); }

private:
    bool previous;
};

// One row of a defaults table.
struct Expected
{
    template <typename Value>
    Expected (const char* name, Value value, double wanted)
        : member (name), actual (static_cast<double> (value)), expected (wanted)
    {
    }

    const char* member;
    double actual;
    double expected;
};

// The notes the registry holds for one processor.
std::vector<NoteData> publishedNotesOf (const NoctavelleAudioProcessor& processor)
{
    std::vector<NoteData> published;
    for (auto& linked : InstanceRegistry::instance().collectLinkedNotes (nullptr, {}))
        published.push_back (linked.note);

    for (auto& row : InstanceRegistry::instance().listInstances (&processor))
        if (row.isSelf)
            EXPECT_EQ (row.numNotes, (int) published.size());
    return published;
}
} // namespace

TEST (PianoRollEditor, ConstructionSetsEveryDefault)
{
    NoctavelleAudioProcessor processor;
    PianoRollEditor roll (processor.noteStore);

    const Expected table[] = {
        { "zoomX", roll.view.zoomX, 2.0 },
        { "zoomY", roll.view.zoomY, 5.12 },
        { "scrollX", roll.view.scrollX, 0.0 },
        { "scrollY", roll.view.scrollY, 55.0 },
        { "contentBeats", roll.view.contentBeats, 64 },
        { "maxContentBeats", roll.view.maxContentBeats, 64 },
        { "focusNoteId", roll.focusNoteId, -1 },
        { "currentTool", roll.currentTool, pencilTool },
        { "tripletGrid", roll.tripletGrid, 0 },
        { "lastNoteLength", roll.lastNoteLength, 1.0 },
        { "gridVisible", roll.design.gridVisible, 1 },
        { "gridOpacity", roll.design.gridOpacity, 0.5 },
        { "noteWidthFactor", roll.design.noteWidthFactor, 0.35 },
        { "pitchPointSize", roll.design.pitchPointSize, 14.0 },
        { "playheadColour", roll.design.playheadColour, 0xFFFBBF24u },
        { "playheadOpacity", roll.design.playheadOpacity, 1.0 },
        { "cleanUi", roll.design.cleanUi, 0 },
        { "revealMode", roll.design.revealMode, 0 },
        { "loopStartBar", roll.playback.loopStartBar, 1.0 },
        { "loopEndBeat", roll.playback.loopEndBeat, -1.0 },
        { "loopEndManual", roll.playback.loopEndManual, 0 },
        { "loopCount", roll.playback.loopCount, 1.0 },
        { "playbackMode", roll.playback.playbackMode, normalPlayback },
        { "triggerNote", roll.playback.triggerNote, -1 },
        { "spaceBarToHost", roll.playback.spaceBarToHost, 0 },
        { "playStartBeat", roll.playback.playStartBeat, 0.0 },
        { "loopRange.active", roll.playback.loopRange.active, 0 },
        { "followMode", roll.followMode, followOff },
        { "followNoteId", roll.followNoteId, -1 },
        { "scaleHighlight.on", roll.scaleHighlight.on, 0 },
        { "scaleRoot", roll.scaleHighlight.root, 0 },
        { "scaleIndex", roll.scaleHighlight.scaleIndex, 0 },
        { "lockToScale", roll.scaleHighlight.lockToScale, 0 },
        { "scalePredictor", roll.scaleHighlight.predictor, 0 },
        { "laneExpanded", roll.laneExpanded, 0 },
        { "laneHeight", roll.laneHeight, 120 },
        { "expressionLane", roll.expressionLane, velocityLane },
        { "velocitySubTab", roll.velocitySubTab, 0 },
        { "expressionDefaults.mode", roll.expressionDefaults.mode, 0 },
        { "manual pressure", roll.expressionDefaults.manual.pressure, 1.0 },
        { "manual slide", roll.expressionDefaults.manual.slide, 0.5 },
        { "manual pan", roll.expressionDefaults.manual.pan, 0.5 },
        { "lastEdited pressure", roll.expressionDefaults.lastEdited.pressure, 1.0 },
        { "lastEdited slide", roll.expressionDefaults.lastEdited.slide, 0.5 },
        { "lastEdited pan", roll.expressionDefaults.lastEdited.pan, 0.5 },
        { "ramp depth", roll.lastRamp.depth, 7.0 },
        { "ramp time", roll.lastRamp.time, 0.25 },
        { "ramp extendMidi", roll.lastRamp.extendMidi, 0 },
        { "ramp atEnd", roll.lastRamp.atEnd, 0 },
        { "strum amount", roll.lastStrum.amount, 0.125 },
        { "strum direction", roll.lastStrum.direction, 0 },
        { "strum keepEnd", roll.lastStrum.keepEnd, 1 },
        { "joinLen", roll.joinLen, 0.5 },
        { "joinRand", roll.joinRand, 0 },
        { "joinRMin", roll.joinRMin, 0.01 },
        { "joinRMax", roll.joinRMax, 1.0 },
        { "keyboardOctave", roll.keyboardOctave, 3 },
        { "keyboardMidiEnabled", roll.keyboardMidiEnabled, 0 },
        { "chordFamily", roll.chordStamp.chordFamily, triadsFamily },
        { "chordIndex", roll.chordStamp.chordIndex, 0 },
        { "chordInversion", roll.chordStamp.chordInversion, 0 },
        { "stampLength", roll.chordStamp.stampLength, 4.0 },
        { "chordBass", roll.chordStamp.chordBass, 0 },
        { "arpEnabled", roll.chordStamp.arpEnabled, 0 },
        { "includeBassInArp", roll.chordStamp.includeBassInArp, 0 },
        { "arpRateIndex", roll.chordStamp.arpRateIndex, 3 },
        { "arpFeel", roll.chordStamp.arpFeel, 0 },
        { "arpPattern", roll.chordStamp.arpPattern, 0 },
        { "arpGate", roll.chordStamp.arpGate, 0.8 },
        { "toast.active", roll.toast.active, 0 },
        { "toast.alpha", roll.toast.alpha, 0.0 },
        { "toast.yOffset", roll.toast.yOffset, 0.0 },
        { "noteMenuPending", roll.menuTarget.pending, 0 },
        { "menuTargetNoteId", roll.menuTarget.noteId, -1 },
        { "menuTargetX", roll.menuTarget.x, 0.0 },
        { "quick delete note id", roll.quickDeleteNote.noteId, -1 },
        { "quick delete point note", roll.quickDeletePoint.noteId, -1 },
        { "quick delete point index", roll.quickDeletePoint.pointIndex, -1 },
        { "segment edit pending", roll.segmentEdit.pending, 0 },
        { "segment edit note", roll.segmentEdit.noteId, -1 },
        { "segment edit point A", roll.segmentEdit.pointA, -1 },
        { "segment edit point B", roll.segmentEdit.pointB, -1 },
        { "countInActive", roll.countIn.active, 0 },
        { "countInStepsLeft", roll.countIn.stepsLeft, 0 },
        { "countInStartBeat", roll.countIn.startBeat, 0.0 },
        { "countInIntervalMs", roll.countIn.intervalMs, 500.0 },
        { "countInSpaceToHost", roll.countIn.spaceToHost, 0 },
        { "imageOpacity", roll.imageOverlay.opacity, 0.5 },
        { "imagePosX", roll.imageOverlay.posX, 0.0 },
        { "imagePosY", roll.imageOverlay.posY, 60.0 },
        { "imageScaleW", roll.imageOverlay.scaleW, 1.0 },
        { "imageScaleH", roll.imageOverlay.scaleH, 1.0 },
        { "imageLocked", roll.imageOverlay.locked, 1 },
        { "customHsv hue", roll.customColours.customHsv.hue, 0.33 },
        { "customHsv saturation", roll.customColours.customHsv.saturation, 0.7 },
        { "customHsv brightness", roll.customColours.customHsv.brightness, 0.75 },
        { "designColourA", roll.customColours.designColourA, 0xFF22C55Eu },
        { "designColourB", roll.customColours.designColourB, 0xFF16A34Au },
        { "designGradient", roll.customColours.designGradient, 0 },
        { "flatBackground", roll.flatBackground, 0 },
        { "runnerVisible", roll.runnerVisible, 0 },
        { "pitchClipboard", roll.clipboards.pitch, -1.0 },
        { "laneValueClipboard", roll.clipboards.laneValue, -1.0 },
        { "lastPointerX", roll.gestures.hover.lastPointerX, -1.0 },
        { "lastPointerY", roll.gestures.hover.lastPointerY, -1.0 },
        { "previewNote", roll.gestures.preview.previewNote, -1 },
        { "keyStripNote", roll.gestures.preview.keyStripNote, -1 },
        { "cameraPointIndex", roll.gestures.camera.cameraPointIndex, -1 },
        { "cameraHandleIndex", roll.gestures.camera.cameraHandleIndex, -1 },
        { "selectedLanePointsNoteId", roll.gestures.lane.selectedLanePointsNoteId, -1 },
        { "chordPreviewRoot", roll.gestures.chordPreview.chordPreviewRoot, -1 },
        { "playheadBeat", roll.playheadBeat, 0.0 },
        { "isPlaying", roll.isPlaying, 0 },
    };

    for (const auto& row : table)
        EXPECT_NEAR (row.actual, row.expected, 1.0e-6) << row.member;

    // Bound to the store it was built with, and to nothing else yet.
    EXPECT_EQ (roll.noteStore, &processor.noteStore);
    EXPECT_EQ (roll.processor, nullptr);
    EXPECT_EQ (roll.audioScanner, nullptr);
    EXPECT_EQ (roll.transport, nullptr);
    EXPECT_EQ (roll.output, nullptr);
    EXPECT_FALSE (roll.onPlayFromBeat);

    EXPECT_TRUE (roll.notes.empty());
    EXPECT_TRUE (roll.selectedNotes.empty());
    EXPECT_TRUE (roll.selectedPoints.empty());
    EXPECT_TRUE (roll.gestures.hover.hoveredPoint.isNone());
    EXPECT_TRUE (roll.savedDesigns.empty());
    EXPECT_TRUE (roll.customChordShapes.empty());
    EXPECT_TRUE (roll.toast.title.isEmpty());
    EXPECT_EQ (roll.rampDialog, nullptr);
    EXPECT_EQ (roll.lfoDialog, nullptr);
    EXPECT_EQ (roll.oscilloscope, nullptr);

    EXPECT_TRUE (roll.getWantsKeyboardFocus());
    EXPECT_TRUE (roll.getTooltip().isEmpty());
    EXPECT_EQ (roll.getNumChildComponents(), 0);
}

TEST (PianoRollEditor, OnlyAnOpenQuickStartStartsTheTimer)
{
    NoctavelleAudioProcessor processor;

    for (const bool show : { false, true })
    {
        ScopedQuickStartSetting setting (show);
        PianoRollEditor roll (processor.noteStore);

        EXPECT_EQ (roll.panels.quickStartOpen, show);
        EXPECT_EQ (roll.isTimerRunning(), show);
        if (show)
            EXPECT_EQ (roll.getTimerInterval(), 33);
    }
}

TEST (PianoRollEditor, RefreshCopiesTheStoreAndPublishesIt)
{
    NoctavelleAudioProcessor processor;
    auto& store = processor.noteStore;
    const auto first = store.createNote (60, 0.0, 1.0);
    const auto second = store.createNote (67, 2.0, 0.5);

    PianoRollEditor roll (store);

    // Unbound: the roll copies, the registry keeps the instance's old notes.
    roll.refreshFromStore();
    ASSERT_EQ (roll.notes.size(), 2u);
    EXPECT_TRUE (publishedNotesOf (processor).empty());

    roll.processor = &processor;
    roll.refreshFromStore();
    auto published = publishedNotesOf (processor);
    ASSERT_EQ (published.size(), 2u);
    EXPECT_EQ (published[0].id, first);
    EXPECT_EQ (published[1].id, second);
    EXPECT_EQ (published[1].noteNumber, 67);
    EXPECT_DOUBLE_EQ (published[1].startBeat, 2.0);

    // A later edit reaches the copy and the registry only through a refresh.
    store.removeNote (first);
    EXPECT_EQ (roll.notes.size(), 2u);
    roll.refreshFromStore();
    ASSERT_EQ (roll.notes.size(), 1u);
    EXPECT_EQ (roll.notes[0].id, second);
    published = publishedNotesOf (processor);
    ASSERT_EQ (published.size(), 1u);
    EXPECT_EQ (published[0].id, second);
}

TEST (PianoRollEditor, PaintDrawsFromAFreshCopy)
{
    NoctavelleAudioProcessor processor;
    processor.noteStore.createNote (60, 0.0, 1.0);

    PianoRollEditor roll (processor.noteStore);
    roll.processor = &processor;
    roll.setSize (1000, 650);

    const auto image = roll.createComponentSnapshot (roll.getLocalBounds(), true, 1.0f);

    EXPECT_EQ (roll.notes.size(), 1u);
    EXPECT_EQ (publishedNotesOf (processor).size(), 1u);
    EXPECT_EQ (image.getPixelAt (500, 300), getRollBackground());
}

TEST (PianoRollEditor, PostedCallsRunOnlyWhileTheRollLives)
{
    NoctavelleAudioProcessor processor;
    ScopedQuickStartSetting setting (true); // a ticking timer must not outlive the roll either

    auto window = std::make_unique<juce::DocumentWindow> ("Roll", juce::Colours::black, 0);
    auto roll = std::make_unique<PianoRollEditor> (processor.noteStore);
    roll->setSize (800, 500);
    window->setContentNonOwned (roll.get(), true);
    window->setVisible (true);
    runMessageLoopFor (50);
    ASSERT_TRUE (roll->isShowing());

    int runs = 0;
    roll->postCall ([&runs] (PianoRollEditor& r) { runs += r.isShowing() ? 1 : 100; });
    runMessageLoopFor (50);
    EXPECT_EQ (runs, 1);

    // A menu whose result arrives after the roll is gone, and a posted call
    // still waiting in the queue.
    int menuResults = 0;
    juce::PopupMenu menu;
    menu.addItem (1, "Delete");
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (roll.get()),
                        roll->whileAlive ([&menuResults] (PianoRollEditor&, int) { ++menuResults; }));
    runMessageLoopFor (50);

    roll->postCall ([&runs] (PianoRollEditor&) { ++runs; });
    roll->postCall ([&runs] (PianoRollEditor& r) { runs += r.getWidth(); });
    window->clearContentComponent();
    roll.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    window.reset();
    runMessageLoopFor (100);

    EXPECT_EQ (runs, 1);
    EXPECT_EQ (menuResults, 0);
}

TEST (PianoRollEditor, DeferredCallbacksPassTheirArgumentsOn)
{
    NoctavelleAudioProcessor processor;
    auto roll = std::make_unique<PianoRollEditor> (processor.noteStore);

    std::vector<std::pair<int, juce::String>> results;
    std::function<void (int, const juce::String&)> onResult = roll->whileAlive (
        [&results] (PianoRollEditor&, int result, const juce::String& text) { results.emplace_back (result, text); });

    onResult (1, "C5 +20");
    roll.reset();
    onResult (0, "after");

    ASSERT_EQ (results.size(), 1u);
    EXPECT_EQ (results[0].first, 1);
    EXPECT_EQ (results[0].second, "C5 +20");
}

TEST (PianoRollEditor, GeometryMatchesTheViewAtTheDefaults)
{
    NoctavelleAudioProcessor processor;
    PianoRollEditor roll (processor.noteStore);
    roll.setSize (1000, 650);

    EXPECT_FLOAT_EQ (roll.getVisibleBeats(), 32.0f);
    EXPECT_FLOAT_EQ (roll.getPixelsPerBeat(), 30.0f);
    EXPECT_FLOAT_EQ (roll.getVisibleRows(), 25.0f);
    EXPECT_NEAR (roll.getRowHeight(), 23.2f, 1.0e-4f);
    EXPECT_FLOAT_EQ (roll.beatToX (4.0), 160.0f);
    EXPECT_NEAR (roll.pitchToY (72), 70.0f, 1.0e-4f);
    EXPECT_EQ (roll.yToPitch (70.0f), 72);
    EXPECT_EQ (roll.yToPitch (100.0f), 71);
    EXPECT_EQ (roll.yToPitch (-5000.0f), 127);
    EXPECT_EQ (roll.yToPitch (50000.0f), 0);
    EXPECT_NEAR (roll.dyFromPitchDelta (2.0), -46.4f, 1.0e-3f);

    // A y less than a row above the note area lands on the top row.
    roll.view.scrollY = 0.0f;
    EXPECT_EQ (roll.yToPitch (60.0f), 127);
}

TEST (PianoRollEditor, GeometryRoundTrips)
{
    NoctavelleAudioProcessor processor;
    PianoRollEditor roll (processor.noteStore);

    struct ViewCase
    {
        int width, height;
        float zoomX, zoomY, scrollX, scrollY;
        int contentBeats;
    };

    const ViewCase cases[] = {
        { 1000, 650, 2.0f, 5.12f, 0.0f, 55.0f, 64 },
        { 1200, 750, 1.0f, 0.5f, 0.0f, 0.0f, 64 },
        { 1200, 750, 64.0f, 8.0f, 317.25f, 100.0f, 512 },
        { 600, 400, 0.25f, 1.5f, 3.5f, 20.0f, 132 },
        { 2000, 1200, 12.0f, 3.0f, 1500.0f, 70.5f, 2048 },
    };

    for (const auto& c : cases)
    {
        roll.setSize (c.width, c.height);
        roll.view.zoomX = c.zoomX;
        roll.view.zoomY = c.zoomY;
        roll.view.scrollX = c.scrollX;
        roll.view.scrollY = c.scrollY;
        roll.view.contentBeats = c.contentBeats;
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height) + " zoom " + juce::String (c.zoomX));

        const auto beatsPerPixel = 1.0 / roll.getPixelsPerBeat();
        for (double beat = c.scrollX - 3.0; beat < c.scrollX + roll.getVisibleBeats() + 3.0; beat += 0.37)
            EXPECT_NEAR (roll.xToBeat (roll.beatToX (beat)), beat, std::max (1.0e-3, beatsPerPixel * 0.01));

        // The middle of every row maps back to its pitch.
        const auto rowHeight = roll.getRowHeight();
        for (int pitch = 0; pitch < 128; ++pitch)
        {
            const auto middle = roll.pitchToY (pitch) + rowHeight * 0.5f;
            if (middle >= 70.0f) // rows scrolled above the header clamp to the top row instead
                EXPECT_EQ (roll.yToPitch (middle), pitch);
        }

        for (const double semitones : { -48.0, -1.5, 0.0, 0.25, 12.0 })
            EXPECT_NEAR (roll.pitchDeltaFromDy (roll.dyFromPitchDelta (semitones)), semitones, 1.0e-4);

        // Row tops are one row height apart, up the screen as the pitch rises.
        EXPECT_NEAR (roll.pitchToY (59) - roll.pitchToY (60), rowHeight, 1.0e-3f);
        EXPECT_NEAR (roll.pitchToY (60.5), roll.pitchToY (60) - rowHeight * 0.5f, 1.0e-3f);
    }
}

TEST (PianoRollEditorConcurrency, RefreshesWhileOtherThreadsEditTheStoreAndReadTheRegistry)
{
    NoctavelleAudioProcessor processor;
    PianoRollEditor roll (processor.noteStore);
    roll.processor = &processor;

    std::atomic<bool> done { false };
    std::thread editor ([&]
    {
        for (int i = 0; i < 400; ++i)
        {
            const auto id = processor.noteStore.createNote (60 + i % 12, i * 0.5, 1.0);
            if (i % 2 == 1)
                processor.noteStore.removeNote (id);
        }
        done = true;
    });
    std::thread linkPanel ([&]
    {
        while (! done)
            for (auto& linked : InstanceRegistry::instance().collectLinkedNotes (nullptr, {}))
                EXPECT_GE (linked.note.id, 1);
    });

    size_t previous = 0;
    while (! done)
    {
        roll.refreshFromStore();
        EXPECT_GE (roll.notes.size() + 1, previous); // at most one odd note is removed again
        previous = roll.notes.size();
    }

    editor.join();
    linkPanel.join();

    roll.refreshFromStore();
    EXPECT_EQ (roll.notes.size(), 200u);
    EXPECT_EQ (publishedNotesOf (processor).size(), 200u);
}
