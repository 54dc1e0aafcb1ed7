/*
 * These tests build a processor with its editor and drive the editor through sizes, mouse moves,
 * clicks and state loads. They check the header layout, the status line, what the buttons write
 * into the processor, the two onboarding overlays, and the view state that goes from processor to
 * roll and back when the editor closes. App settings are global, so each test sets
 * showModeOnboarding before it builds an editor. Several results come from calls the editor posts
 * to the message loop, so tests run the loop through runPostedCalls or waitFor before they check.
 */
#include <gtest/gtest.h>

#include "settings/AppSettings.h"
#include "editor/Fonts.h"
#include "editor/NoctavelleAudioProcessorEditor.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "gui/DesktopMouse.h"
#include "gui/WaitFor.h"
#include "support/StoreEdit.h"

namespace
{
using Rect = juce::Rectangle<int>;

// A processor with its editor, as the host builds them.
struct EditorFixture
{
    // Defaults to no mode onboarding, so most tests get an editor with no dialog on top of it.
    explicit EditorFixture (bool onboarding = false)
    {
        // The setting is global and outlives each test, so it is set again on every build instead
        // of being left to an earlier test.
        getAppSettings().showModeOnboarding = onboarding;
        // Kept true so the synth tab test finds the quick-start overlay on the first visit.
        getAppSettings().showSynthQuickStart = true;
        editor = std::make_unique<NoctavelleAudioProcessorEditor> (processor);
    }

    // The editor goes first, before any member is destroyed; declaration order would already do
    // this, and reset on an editor a test already released does nothing.
    ~EditorFixture() { editor.reset(); }

    // Declared before the editor so it is built first and destroyed last, since the editor's roll
    // points into this processor's transport and output.
    NoctavelleAudioProcessor processor;
    std::unique_ptr<NoctavelleAudioProcessorEditor> editor;
};

// Reads the settings file back from disk, so a test can see that a choice was written out and not
// only set in memory.
juce::var savedSettings()
{
    return juce::JSON::parse (getSettingsFile().loadFileAsString());
}

// Gives the message loop a short run so calls the editor posted from its constructor, such as the
// deferred resize and the onboarding dialog, get their turn.
void runPostedCalls()
{
    runMessageLoopFor (50);
}
} // namespace

// Checks exact header and content bounds at three sizes, then looser spacing rules at narrow
// widths where the layout has to squeeze.
TEST (EditorWindow, HeaderAndContentFollowTheWidth)
{
    EditorFixture f;
    auto& e = *f.editor;

    // badge gives the record button its MPE badge, which widens it from 28 to 56 px; pitchWheel
    // switches the pill to its longer pitch-wheel text.
    struct Case { int width, height; bool badge, pitchWheel; };
    const Case cases[] = {
        { 1200, 750, false, false },
        { 1201, 751, false, true },   // odd width: W / 2 truncates
        { 2000, 1200, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " x " << c.height << " badge " << c.badge
                                         << " pitch wheel " << c.pitchWheel);
        // Both flags are set before the resize so that the layout pass below reads them.
        e.recordButton.mpeBadge = c.badge;
        e.outputModePill.isPitchWheel = c.pitchWheel;
        e.setSize (c.width, c.height);
        // Called directly because setSize lays out only when the size changes; the first case
        // matches the 1200 x 750 the editor opens at, so without this call nothing would be laid
        // out again.
        e.resized();

        const int W = c.width, H = c.height;
        // Each resize is written into the processor's view state, which is what the next editor
        // opens at.
        EXPECT_EQ (f.processor.viewState.editorW, W);
        EXPECT_EQ (f.processor.viewState.editorH, H);

        // Right-aligned from W: the synth tab ends 10 px from the edge, file ends at W - 114 (4 px
        // gap), redo at W - 166, undo at W - 194 (2 px before redo), export at W - 224 (4 px
        // before undo).
        EXPECT_EQ (e.synthTabButton.getBounds(), Rect (W - 110, 10, 100, 28));
        EXPECT_EQ (e.fileButton.getBounds(), Rect (W - 162, 10, 48, 28));
        EXPECT_EQ (e.undoButton.getBounds(), Rect (W - 220, 10, 26, 28));
        EXPECT_EQ (e.redoButton.getBounds(), Rect (W - 192, 10, 26, 28));
        EXPECT_EQ (e.exportButton.getBounds(), Rect (W - 290, 10, 66, 28));

        // The badge adds 28 px to the group and moves its start 14 px further left. With 1201 and
        // no badge, 1201 / 2 = 600 and x0 = 426; with 2000 and the badge, x0 = 812.
        const int x0 = W / 2 - (c.badge ? 188 : 174);
        // The tempo display lands 6 px past the group either way: without the badge it is x0 - 28
        // + 146 = x0 + 118, after a 112 px group; with the badge it is x0 + 146, after a 140 px
        // group.
        const int shifted = c.badge ? x0 : x0 - 28;
        EXPECT_EQ (e.soundButton.getBounds(), Rect (x0, 10, 28, 28));
        EXPECT_EQ (e.playButton.getBounds(), Rect (x0 + 28, 10, 28, 28));
        EXPECT_EQ (e.recordButton.getBounds(), Rect (x0 + 56, 10, c.badge ? 56 : 28, 28));
        EXPECT_EQ (e.metronomeButton.getBounds(), Rect (c.badge ? x0 + 112 : x0 + 84, 10, 28, 28));
        EXPECT_EQ (e.transportGroupBounds, Rect (x0, 10, c.badge ? 140 : 112, 28).toFloat());
        EXPECT_EQ (e.bpmDisplay.getBounds(), Rect (shifted + 146, 10, 80, 28));
        // FOLLOW ends at shifted + 304, where REVEAL begins. Both sit 1 px higher and 2 px taller
        // than the 28 px buttons.
        EXPECT_EQ (e.followButton.getBounds(), Rect (shifted + 232, 9, 72, 30));
        EXPECT_EQ (e.revealButton.getBounds(), Rect (shifted + 304, 9, 72, 30));
        // The four transport buttons are marked as one group, which is what transportGroupBounds
        // outlines.
        EXPECT_TRUE (e.soundButton.grouped && e.playButton.grouped && e.recordButton.grouped
                     && e.metronomeButton.grouped);

        // The pill's width follows its text; its right edge stays 8 px left of the group.
        const int pillWidth = e.outputModePill.getPreferredWidth();
        // y 15 with height 18 centres the pill on the 28 px header row, which runs from 10 to 38.
        EXPECT_EQ (e.outputModePill.getBounds(), Rect (x0 - 8 - pillWidth, 15, pillWidth, 18));

        // The roll fills the window below the 48 px header with a 6 px margin on the sides and
        // bottom; at 1200 x 750 that gives Rect (6, 48, 1188, 696).
        const int h = H - 48 - 6;
        EXPECT_EQ (e.pianoRoll.getBounds(), Rect (6, 48, W - 12, h));
        // The status bar's bottom sits 2 px above the roll's bottom. Its width is W - 132, capped
        // at 700: 700 at 1200, and it is 668 at 800.
        EXPECT_EQ (e.statusBar.getBounds(), Rect (106, 48 + h - 24, std::min (W - 132, 700), 22));
    }

    // Narrower, the group keeps clear of the header's texts and of EXPORT
    // down to the width "Reset Size" picks (at 1040, beside the pitch-wheel
    // pill, the badge decides whether the header is narrow), and the labels
    // of the buttons it narrows still fit with a margin.
    const auto labelFits = [] (const juce::Component& button, const char* label)
    {
        // A label fits if the button is at least its bold 11 pt text width plus 12 px.
        return (float) button.getWidth() >= makeBoldFont (11.0f).getStringWidthFloat (label) + 12.0f;
    };
    // Twelve combinations; at 1040 the badge alone switches the header between its narrow and wide
    // layouts.
    for (const bool badge : { false, true })
        for (const bool pitchWheel : { false, true })
            for (const int W : { 900, 1000, 1040 })
            {
                SCOPED_TRACE (testing::Message() << W << " badge " << badge << " pitch wheel " << pitchWheel);
                e.recordButton.mpeBadge = badge;
                e.outputModePill.isPitchWheel = pitchWheel;
                // The height differs from the cases above, so setSize lays out too; the call below
                // keeps the pass certain.
                e.setSize (W, 700);
                e.resized();
                // headerTextEnd is the editor's own measure of where the left-hand header text
                // ends; the pill must start 8 px past it.
                EXPECT_GE (e.outputModePill.getX(), e.headerTextEnd() + 8) << "the status text runs into the pill";
                EXPECT_LE (e.outputModePill.getRight() + 8, e.soundButton.getX());
                EXPECT_LE (e.metronomeButton.getRight(), e.bpmDisplay.getX());
                EXPECT_LE (e.bpmDisplay.getRight(), e.followButton.getX());
                EXPECT_EQ (e.followButton.getRight(), e.revealButton.getX());
                EXPECT_LE (e.revealButton.getRight() + 8, e.exportButton.getX()) << "REVEAL runs over EXPORT";
                // Unlike the gaps above, this one stays exactly 4 px at every width tried.
                EXPECT_EQ (e.exportButton.getRight() + 4, e.undoButton.getX());
                EXPECT_TRUE (labelFits (e.followButton, "FOLLOW"));
                EXPECT_TRUE (labelFits (e.revealButton, "REVEAL"));
                EXPECT_TRUE (labelFits (e.exportButton, "EXPORT"));
            }

    // This runs after the loop, which left the pill set to pitch wheel; the MPE width is measured
    // first and then compared.
    e.outputModePill.isPitchWheel = false;
    const int mpeWidth = e.outputModePill.getPreferredWidth();
    e.outputModePill.isPitchWheel = true;
    EXPECT_GT (e.outputModePill.getPreferredWidth(), mpeWidth);
}

// A default editor opens at 1200 x 750 and can be resized within 600..2000 by 400..1200.
TEST (EditorWindow, OpensAtTheStoredSizeWithinTheLimits)
{
    {
        EditorFixture f;
        EXPECT_EQ (f.editor->getWidth(), 1200);
        EXPECT_EQ (f.editor->getHeight(), 750);
        EXPECT_TRUE (f.editor->isResizable());
        auto* constrainer = f.editor->getConstrainer();
        ASSERT_NE (constrainer, nullptr);
        EXPECT_EQ (constrainer->getMinimumWidth(), 600);
        EXPECT_EQ (constrainer->getMinimumHeight(), 400);
        EXPECT_EQ (constrainer->getMaximumWidth(), 2000);
        EXPECT_EQ (constrainer->getMaximumHeight(), 1200);
    }

    // Each axis is clamped on its own: 2500 x 300 becomes 2000 x 400, and 100 x 5000 becomes 600 x
    // 1200.
    struct Case { int storedW, storedH, expectedW, expectedH; };
    const Case cases[] = {
        { 1000, 650, 1000, 650 },
        { 2500, 300, 2000, 400 },
        { 100, 5000, 600, 1200 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.storedW << " x " << c.storedH);
        NoctavelleAudioProcessor processor;
        processor.viewState.editorW = c.storedW;
        processor.viewState.editorH = c.storedH;
        // Built by hand instead of through the fixture, so the global setting is cleared here.
        getAppSettings().showModeOnboarding = false;
        NoctavelleAudioProcessorEditor editor (processor);
        EXPECT_EQ (editor.getWidth(), c.expectedW);
        EXPECT_EQ (editor.getHeight(), c.expectedH);

        // The posted second resize asks again and is kept inside again.
        runPostedCalls();
        EXPECT_EQ (editor.getWidth(), c.expectedW);
        EXPECT_EQ (editor.getHeight(), c.expectedH);
        // After the posted resize the processor holds the clamped width, not the stored one: 2000,
        // not 2500.
        EXPECT_EQ (processor.viewState.editorW, c.expectedW);
    }
}

// The editor is created and destroyed before the loop runs, so anything it posted finds it already
// gone.
TEST (EditorWindowLifetime, PostedCallsDoNothingOnceTheEditorIsGone)
{
    NoctavelleAudioProcessor processor;
    getAppSettings().showModeOnboarding = true;
    processor.viewState.editorW = 900;
    processor.viewState.editorH = 600;
    {
        NoctavelleAudioProcessorEditor editor (processor);
    }
    // A marker value: if the deferred resize still ran, it would write 900 over it.
    processor.viewState.editorW = 1111;
    runPostedCalls(); // the deferred resize and the onboarding find no editor
    EXPECT_EQ (processor.viewState.editorW, 1111);
    // Nothing cleared the setting, so no onboarding choice ran against the dead editor.
    EXPECT_TRUE (getAppSettings().showModeOnboarding);
}

TEST (EditorWindow, HoverHintsReplaceTheStatusLine)
{
    EditorFixture f;
    auto& e = *f.editor;
    // The display's own pointer rests outside the window, so that the window
    // system reports no pointer of its own inside it between the moves below.
    juce::Desktop::setMousePosition ({ 0, 0 });
    // Lets the system pointer move settle before simulated moves start.
    runMessageLoopFor (20);
    DesktopMouse mouse (e);
    // Hit targets are given in screen coordinates and turned into editor coordinates, which is
    // what the simulated mouse moves in.
    auto pointAt = [&] (juce::Point<int> screenPos)
    {
        const auto local = e.getLocalPoint (nullptr, screenPos).toFloat();
        mouse.move (local.x, local.y);
    };

    const std::pair<juce::Component*, const char*> hints[] = {
        { &e.recordButton, "Record - enables midi in recording" },
        { &e.followButton, "Follow mode - click to cycle: Off > Playhead > Camera" },
        { &e.revealButton, "Reveal mode - highlights active notes during playback" },
        { &e.fileButton, "File menu - load, save, import, undo/redo" },
        { &e.undoButton, "Undo last action (Ctrl+Z)" },
        { &e.redoButton, "Redo last undone action (Ctrl+Shift+Z)" },
        { &e.synthTabButton, "Switch between Piano Roll and Synth view - right-click to unload" },
        { &e.playButton, "Play/Pause - toggle local playback from the playhead marker" },
        { &e.soundButton, "Mute/unmute audio output" },
        { &e.metronomeButton, "Metronome - toggle click track during playback" },
        { &e.exportButton, "Export - click for options, or drag directly into your DAW" },
    };
    // For each widget the test waits until the editor holds the hint, the status bar shows the
    // same text, and its fade has reached full opacity.
    for (const auto& [widget, hint] : hints)
    {
        SCOPED_TRACE (hint);
        pointAt (widget->getScreenBounds().getCentre());
        EXPECT_TRUE (waitFor ([&] { return e.hoverHint == hint && e.statusBar.message == hint
                                           && e.statusBar.alpha >= 1.0f; }))
            << e.statusBar.message << " " << e.statusBar.alpha << " " << e.hoverHint;
    }

    // Off the widgets, over the roll, the line goes back to the tool's hint.
    pointAt (e.getScreenPosition() + juce::Point<int> (20, 300));
    // An empty hover hint hands the line back to the current tool's hint, which for a new editor
    // mentions the pencil.
    EXPECT_TRUE (waitFor ([&] { return e.hoverHint.isEmpty() && e.statusBar.message.contains ("Pencil"); }))
        << e.statusBar.message;

    // The tempo display and the pill carry no help line.
    for (auto* widget : { (juce::Component*) &e.bpmDisplay, (juce::Component*) &e.outputModePill })
    {
        // These are checked right away, without waiting, so they only show that the hint did not
        // get set at once.
        pointAt (widget->getScreenBounds().getCentre());
        EXPECT_TRUE (e.hoverHint.isEmpty());
    }
}

TEST (EditorWindow, TransportButtonsDriveTheProcessor)
{
    EditorFixture f;
    auto& e = *f.editor;
    auto& p = f.processor;
    DesktopMouse mouse (e);

    // getBounds is in the editor's coordinates because the buttons are its direct children, which
    // is what the mouse clicks in.
    auto clickOn = [&] (juce::Component& c)
    {
        const auto centre = c.getBounds().getCentre().toFloat();
        mouse.pause();
        mouse.click (centre.x, centre.y);
    };

    // Play starts from the roll's start marker, so the processor's position becomes 6.0.
    e.pianoRoll.model.playback.playStartBeat = 6.0;
    clickOn (e.playButton);
    EXPECT_TRUE (p.transport.playing.load());
    EXPECT_DOUBLE_EQ (p.transport.playPosition.load(), 6.0);
    // A second click stops playback and also raises stopRequested for the processor to act on.
    clickOn (e.playButton);
    EXPECT_FALSE (p.transport.playing.load());
    EXPECT_TRUE (p.transport.stopRequested.load());

    clickOn (e.soundButton);
    EXPECT_TRUE (p.output.muted.load());
    EXPECT_FALSE (e.soundButton.audioOn);

    clickOn (e.metronomeButton);
    EXPECT_TRUE (p.transport.metronomeEnabled.load());
    EXPECT_TRUE (e.metronomeButton.on);

    // Set beforehand so the disarm click can be seen stopping the free-running record clock.
    p.recorder.freeClockRunning = true;
    clickOn (e.recordButton);
    EXPECT_TRUE (p.recordArmed.load());
    EXPECT_TRUE (e.recordButton.armed);
    clickOn (e.recordButton);
    EXPECT_FALSE (p.recordArmed.load());
    EXPECT_FALSE (p.recorder.freeClockRunning.load());

    // From Off, one click gives Playhead (mode 1). Below, a click from the one-note mode goes back
    // to Off and clears the followed note to -1.
    clickOn (e.followButton);
    EXPECT_EQ (e.pianoRoll.model.follow.followMode, followPlayhead);
    EXPECT_EQ (e.followButton.followMode, 1);
    e.pianoRoll.model.follow.followMode = followOneNote;
    e.pianoRoll.model.follow.followNoteId = 7;
    clickOn (e.followButton);
    EXPECT_EQ (e.pianoRoll.model.follow.followMode, followOff);
    EXPECT_EQ (e.pianoRoll.model.follow.followNoteId, -1);

    clickOn (e.revealButton);
    EXPECT_TRUE (e.pianoRoll.model.design.revealMode);
    EXPECT_TRUE (e.revealButton.revealOn);

    // The tempo display's own changes become the processor's tempo.
    e.bpmDisplay.applyPromptText ("133");
    EXPECT_DOUBLE_EQ (p.transport.hostBpm.load(), 133.0);

    // The roll reads the same transport and routing the buttons wrote.
    ASSERT_EQ (e.pianoRoll.transport, &p.transport);
    ASSERT_EQ (e.pianoRoll.output, &p.output);
    EXPECT_TRUE (e.pianoRoll.output->muted.load());
    EXPECT_DOUBLE_EQ (e.pianoRoll.transport->hostBpm.load(), 133.0);

    // The roll's play-from-beat reaches the processor through the editor.
    ASSERT_TRUE (e.pianoRoll.onPlayFromBeat != nullptr);
    e.pianoRoll.recordEndBeat = 9.0;
    e.pianoRoll.onPlayFromBeat (2.0);
    EXPECT_TRUE (p.transport.playing.load());
    EXPECT_DOUBLE_EQ (p.transport.playPosition.load(), 2.0);
    e.pianoRoll.onPlayFromBeat (2.0);
    EXPECT_FALSE (p.transport.playing.load());
    EXPECT_EQ (e.pianoRoll.recordEndBeat, 0.0);
}

TEST (EditorWindow, UndoAndRedoButtonsStepTheNoteStore)
{
    EditorFixture f;
    auto& e = *f.editor;
    auto& store = f.processor.noteStore;
    DesktopMouse mouse (e);

    // The snapshot is taken while the store is empty, so one undo returns it to no notes and redo
    // brings the note back.
    store.pushUndo();
    NoteData note;
    note.noteNumber = 60;
    storeEdit (store).addNote (note);
    ASSERT_EQ (store.copyNotes().size(), 1u);

    auto clickOn = [&] (juce::Component& c)
    {
        const auto centre = c.getBounds().getCentre().toFloat();
        mouse.pause();
        mouse.click (centre.x, centre.y);
    };
    clickOn (e.undoButton);
    EXPECT_TRUE (store.copyNotes().empty());
    clickOn (e.redoButton);
    EXPECT_EQ (store.copyNotes().size(), 1u);
}

TEST (EditorWindow, OnboardingChoiceSetsTheOutputModeAndIsRemembered)
{
    EditorFixture f (true);
    auto& e = *f.editor;
    // The dialog is posted, so it only exists after the message loop runs.
    EXPECT_EQ (e.modeOnboardingDialog, nullptr); // posted, not shown in the constructor
    ASSERT_TRUE (waitFor ([&] { return e.modeOnboardingDialog != nullptr; }));

    auto& dialog = *e.modeOnboardingDialog;
    // The dialog covers the whole editor as its child.
    EXPECT_EQ (dialog.getBounds(), e.getLocalBounds());
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.getParentComponent(), &e);

    // Taken while the pill still shows the MPE text, to compare after the choice.
    const int mpePillWidth = e.outputModePill.getWidth();
    {
        DesktopMouse mouse (e);
        e.createComponentSnapshot (e.getLocalBounds()); // the cards' hit areas come from painting
        const auto card = dialog.pitchWheelCardBounds.getCentre();
        mouse.click (card.x, card.y);
    }

    // One click on the pitch-wheel card sets the processor's output mode and the pill, widens the
    // pill, removes the dialog, and clears the setting in memory and on disk.
    EXPECT_EQ (f.processor.output.midiOutputMode.load(), (int) pitchWheelOutput);
    EXPECT_TRUE (e.outputModePill.isPitchWheel);
    EXPECT_GT (e.outputModePill.getWidth(), mpePillWidth);
    EXPECT_EQ (e.modeOnboardingDialog, nullptr);
    EXPECT_EQ (e.getIndexOfChildComponent (&dialog), -1);
    EXPECT_FALSE (getAppSettings().showModeOnboarding);
    EXPECT_FALSE ((bool) savedSettings()["showModeOnboarding"]);

    // The next editor does not ask again.
    f.editor.reset();
    NoctavelleAudioProcessorEditor next (f.processor);
    runPostedCalls();
    EXPECT_EQ (next.modeOnboardingDialog, nullptr);
    EXPECT_TRUE (next.outputModePill.isPitchWheel);
}

TEST (EditorWindow, SynthTabOpensTheOverlayOncePerEditor)
{
    EditorFixture f;
    auto& e = *f.editor;
    DesktopMouse mouse (e);
    auto clickTab = [&]
    {
        const auto centre = e.synthTabButton.getBounds().getCentre().toFloat();
        mouse.pause();
        mouse.click (centre.x, centre.y);
    };

    // The tab button names the view it switches to.
    EXPECT_EQ (e.synthTabButton.label, "Synth");
    clickTab();
    EXPECT_EQ (e.activeTab, NoctavelleAudioProcessorEditor::soundSourceTab);
    EXPECT_FALSE (e.pianoRoll.isVisible());
    EXPECT_EQ (e.synthTabButton.label, "Piano Roll");
    EXPECT_TRUE (e.synthOnboardingVisible);
    ASSERT_NE (e.modalOverlay, nullptr);
    // Nine repaints of the whole window: slow under a sanitizer.
    EXPECT_TRUE (waitFor ([&] { return e.synthOnboardingFade >= 1.0f; }, 30000));

    // A click on the panel away from its controls keeps it; outside closes it.
    mouse.pause();
    mouse.click (e.getWidth() * 0.5f, e.getHeight() * 0.5f);
    EXPECT_TRUE (e.synthOnboardingVisible);
    mouse.pause();
    // The point (20, 100) lies outside the panel, so this click closes the overlay, while the
    // quick-start setting stays on.
    mouse.click (20, 100);
    EXPECT_FALSE (e.synthOnboardingVisible);
    EXPECT_EQ (e.modalOverlay, nullptr);
    EXPECT_TRUE (getAppSettings().showSynthQuickStart);

    clickTab();
    EXPECT_EQ (e.activeTab, NoctavelleAudioProcessorEditor::pianoRollTab);
    EXPECT_TRUE (e.pianoRoll.isVisible());
    // Back on the roll, the label names the processor's current sound source.
    EXPECT_EQ (e.synthTabButton.label, "Built-in Synth"); // the new processor's sound source
    clickTab();
    // The setting is still true, but the overlay is offered only once per editor instance.
    EXPECT_FALSE (e.synthOnboardingVisible); // offered once per editor
}

TEST (EditorWindow, ViewStateGoesIntoTheRollAndBackOnClose)
{
    NoctavelleAudioProcessor processor;
    getAppSettings().showModeOnboarding = false;
    // Loop start, count, mode and trigger note live on the transport; loop end and its manual flag
    // live in the view state. The roll gets all of them on creation.
    processor.transport.loopStartBar = 3.0;
    processor.viewState.loopEndBeat = 24.0;
    processor.viewState.loopEndManual = true;
    processor.transport.loopCount = 2.0;
    processor.transport.playbackMode = triggerPlayback;
    processor.transport.triggerNote = 60;

    auto editor = std::make_unique<NoctavelleAudioProcessorEditor> (processor);
    auto& playback = editor->pianoRoll.model.playback;
    EXPECT_EQ (playback.loopStartBar, 3.0);
    EXPECT_EQ (playback.loopEndBeat, 24.0);
    EXPECT_TRUE (playback.loopEndManual);
    EXPECT_EQ (playback.loopCount, 2.0);
    EXPECT_EQ (playback.playbackMode, (int) triggerPlayback);
    EXPECT_EQ (playback.triggerNote, 60);

    playback.loopStartBar = 5.0;
    playback.loopEndBeat = 40.0;
    playback.loopEndManual = false;
    playback.loopCount = 4.0;
    playback.playbackMode = normalPlayback;
    playback.triggerNote = -1;
    // Destroying the editor copies the roll's playback values back into the transport and view
    // state.
    editor.reset();

    EXPECT_EQ (processor.transport.loopStartBar, 5.0);
    EXPECT_EQ (processor.viewState.loopEndBeat, 40.0);
    EXPECT_FALSE (processor.viewState.loopEndManual);
    EXPECT_EQ (processor.transport.loopCount, 4.0);
    EXPECT_EQ (processor.transport.playbackMode.load(), (int) normalPlayback);
    EXPECT_EQ (processor.transport.triggerNote.load(), -1);
}

TEST (EditorWindow, EveryViewValueReachesTheRollAndComesBack)
{
    NoctavelleAudioProcessor processor;
    getAppSettings().showModeOnboarding = false;
    auto& v = processor.viewState;
    // Every field gets a value different from its default, so a value that is dropped or swapped
    // on the way shows up.
    v.scaleHighlight = true; v.scaleRoot = 5; v.scaleMode = 3; v.scaleLock = true; v.scalePredictor = true;
    v.viewScrollX = 12.0f; v.viewScrollY = 40.0f; v.viewZoomX = 3.0f; v.viewZoomY = 7.0f;
    v.joinLen = 0.25; v.joinRand = true; v.joinRMin = 0.1; v.joinRMax = 0.5;
    v.noteWidthFactor = 0.6f; v.pitchPointSize = 9.0f; v.playheadColor = 0xFF112233; v.playheadOpacity = 0.4f;
    v.spaceBarDAW = true;
    v.uiTool = 3; v.uiTriplet = true; v.uiGridVis = false; v.uiGridOp = 0.2f; v.uiClean = true; v.uiReveal = true;
    v.uiFollow = 2; v.uiMarker = 8.0; v.uiExprH = 200;
    v.uiRampD = 3.0; v.uiRampT = 0.5; v.uiRampExt = true; v.uiRampEnd = true;
    v.uiStrumAmt = 0.3; v.uiStrumDir = 2; v.uiStrumKeep = false; v.uiNoteLen = 0.5; v.uiKbOctave = 6;
    v.savedDesigns = { { "Ember", 0xFFFF0000, 0xFF00FF00, true }, { "Ice", 0xFF0000FF, 0xFFFFFFFF, false } };
    // A copy to compare against after the processor's view state has been wiped.
    const auto stored = v;

    auto editor = std::make_unique<NoctavelleAudioProcessorEditor> (processor);
    const auto& roll = editor->pianoRoll.model;
    EXPECT_TRUE (roll.scaleHighlight.on);
    EXPECT_EQ (roll.scaleHighlight.root, 5);
    EXPECT_EQ (roll.scaleHighlight.scaleIndex, 3);
    EXPECT_TRUE (roll.scaleHighlight.lockToScale && roll.scaleHighlight.predictor);
    EXPECT_EQ (roll.view.scrollX, 12.0f);
    EXPECT_EQ (roll.view.scrollY, 40.0f);
    EXPECT_EQ (roll.view.zoomX, 3.0f);
    EXPECT_EQ (roll.view.zoomY, 7.0f);
    EXPECT_EQ (roll.generators.joinLen, 0.25);
    EXPECT_TRUE (roll.generators.joinRand);
    EXPECT_EQ (roll.generators.joinRMin, 0.1);
    EXPECT_EQ (roll.generators.joinRMax, 0.5);
    EXPECT_EQ (roll.design.noteWidthFactor, 0.6f);
    EXPECT_EQ (roll.design.pitchPointSize, 9.0f);
    EXPECT_EQ (roll.design.playheadColour, 0xFF112233u);
    EXPECT_EQ (roll.design.playheadOpacity, 0.4f);
    EXPECT_TRUE (roll.playback.spaceBarToHost);
    EXPECT_EQ (roll.tools.currentTool, 3);
    EXPECT_TRUE (roll.tools.tripletGrid);
    EXPECT_FALSE (roll.design.gridVisible);
    EXPECT_EQ (roll.design.gridOpacity, 0.2f);
    EXPECT_TRUE (roll.design.cleanUi && roll.design.revealMode);
    EXPECT_EQ (roll.follow.followMode, 2);
    // uiMarker becomes the roll's play start beat, the marker that play starts from.
    EXPECT_EQ (roll.playback.playStartBeat, 8.0);
    EXPECT_EQ (roll.lane.laneHeight, 200);
    EXPECT_EQ (roll.generators.lastRamp.depth, 3.0);
    EXPECT_EQ (roll.generators.lastRamp.time, 0.5);
    EXPECT_TRUE (roll.generators.lastRamp.extendMidi && roll.generators.lastRamp.atEnd);
    EXPECT_EQ (roll.generators.lastStrum.amount, 0.3);
    EXPECT_EQ (roll.generators.lastStrum.direction, 2);
    EXPECT_FALSE (roll.generators.lastStrum.keepEnd);
    EXPECT_EQ (roll.tools.lastNoteLength, 0.5);
    EXPECT_EQ (roll.generators.keyboardOctave, 6);
    EXPECT_EQ (roll.design.savedDesigns, stored.savedDesigns);

    // Nothing was lost on the way: closing writes back what came in.
    processor.viewState = {};
    editor.reset();
    const auto back = processor.viewState;
    auto sameAsStored = [&] (const ProcessorViewState& x)
    {
        return x.scaleHighlight == stored.scaleHighlight && x.scaleRoot == stored.scaleRoot
            && x.scaleMode == stored.scaleMode && x.scaleLock == stored.scaleLock
            && x.scalePredictor == stored.scalePredictor && x.viewScrollX == stored.viewScrollX
            && x.viewScrollY == stored.viewScrollY && x.viewZoomX == stored.viewZoomX
            && x.viewZoomY == stored.viewZoomY && x.joinLen == stored.joinLen && x.joinRand == stored.joinRand
            && x.joinRMin == stored.joinRMin && x.joinRMax == stored.joinRMax
            && x.noteWidthFactor == stored.noteWidthFactor && x.pitchPointSize == stored.pitchPointSize
            && x.playheadColor == stored.playheadColor && x.playheadOpacity == stored.playheadOpacity
            && x.spaceBarDAW == stored.spaceBarDAW && x.uiTool == stored.uiTool
            && x.uiTriplet == stored.uiTriplet && x.uiGridVis == stored.uiGridVis
            && x.uiGridOp == stored.uiGridOp && x.uiClean == stored.uiClean && x.uiReveal == stored.uiReveal
            && x.uiFollow == stored.uiFollow && x.uiMarker == stored.uiMarker && x.uiExprH == stored.uiExprH
            && x.uiRampD == stored.uiRampD && x.uiRampT == stored.uiRampT && x.uiRampExt == stored.uiRampExt
            && x.uiRampEnd == stored.uiRampEnd && x.uiStrumAmt == stored.uiStrumAmt
            && x.uiStrumDir == stored.uiStrumDir && x.uiStrumKeep == stored.uiStrumKeep
            && x.uiNoteLen == stored.uiNoteLen && x.uiKbOctave == stored.uiKbOctave
            && x.savedDesigns == stored.savedDesigns;
    };
    EXPECT_TRUE (sameAsStored (back));

    // A second editor starts from what the first wrote back.
    NoctavelleAudioProcessorEditor second (processor);
    EXPECT_EQ (second.pianoRoll.model.view.zoomX, 3.0f);
    EXPECT_EQ (second.pianoRoll.model.tools.currentTool, 3);
    EXPECT_EQ (second.pianoRoll.model.design.savedDesigns, stored.savedDesigns);
}

TEST (EditorWindow, StateReadWhileOpenReachesTheRollAndSurvivesClosing)
{
    // The state of another session, with its own loop end and designs.
    juce::MemoryBlock saved;
    {
        // A separate processor serialises its state so it can be loaded into the open editor's
        // processor.
        NoctavelleAudioProcessor other;
        other.viewState.loopEndBeat = 32.0;
        other.viewState.loopEndManual = true;
        other.transport.loopStartBar = 2.0;
        other.viewState.spaceBarDAW = true;
        other.viewState.noteWidthFactor = 0.8f;
        other.viewState.savedDesigns = { { "Dusk", 0xFF800080, 0xFF000080, true } };
        other.getStateInformation (saved);
    }

    EditorFixture f;
    auto& p = f.processor;
    auto& roll = f.editor->pianoRoll.model;
    // A design the loaded state must replace, not merge with.
    roll.design.savedDesigns = { { "Old", 0xFF000000, 0xFF000000, false } };

    p.setStateInformation (saved.getData(), (int) saved.getSize());
    // stateLoaded goes back to false once the loaded state has been handed on; the roll's values
    // are checked after that.
    ASSERT_TRUE (waitFor ([&] { return ! p.stateLoaded.load(); }));
    EXPECT_EQ (roll.playback.loopEndBeat, 32.0);
    EXPECT_TRUE (roll.playback.loopEndManual);
    EXPECT_EQ (roll.playback.loopStartBar, 2.0);
    EXPECT_TRUE (roll.playback.spaceBarToHost);
    EXPECT_EQ (roll.design.noteWidthFactor, 0.8f);
    ASSERT_EQ (roll.design.savedDesigns.size(), 1u);
    EXPECT_EQ (roll.design.savedDesigns[0].name, "Dusk");

    // Closing writes the loaded values back, not the roll's old ones.
    f.editor.reset();
    EXPECT_EQ (p.viewState.loopEndBeat, 32.0);
    EXPECT_TRUE (p.viewState.loopEndManual);
    EXPECT_TRUE (p.viewState.spaceBarDAW);
    ASSERT_EQ (p.viewState.savedDesigns.size(), 1u);
    EXPECT_EQ (p.viewState.savedDesigns[0].name, "Dusk");
}

TEST (EditorWindow, SnapshotShowsHeaderStatusAndOnboardingCard)
{
    EditorFixture f (true);
    auto& e = *f.editor;
    ASSERT_TRUE (waitFor ([&] { return e.modeOnboardingDialog != nullptr; }));
    // Set directly instead of by hovering, so the status bar fades in the mute hint.
    e.hoverHint = "Mute/unmute audio output";
    ASSERT_TRUE (waitFor ([&] { return e.statusBar.alpha >= 1.0f; }));

    const auto image = e.createComponentSnapshot (e.getLocalBounds());
    ASSERT_EQ (image.getWidth(), 1200);
    ASSERT_EQ (image.getHeight(), 750);

    // The onboarding veil darkens the header; the card itself is lighter
    // than the veil around it.
    const auto veil = image.getPixelAt (5, 5);
    // (5, 5) lies in the header under the veil; (600, 90) lies on the onboarding card in the 1200
    // x 750 window.
    const auto card = image.getPixelAt (600, 90);
    EXPECT_LT (veil.getBrightness(), 0.2f);
    EXPECT_NE (card, veil);

    // Only when the environment variable names a folder: writes PNG snapshots there and asserts
    // nothing more.
    if (auto dir = juce::SystemStats::getEnvironmentVariable ("NOCTAVELLE_SNAPSHOT_DIR", {}); dir.isNotEmpty())
    {
        juce::PNGImageFormat png;
        auto write = [&] (const juce::Image& img, const char* name)
        {
            juce::File file (juce::File (dir).getChildFile (name));
            // Deleted first because FileOutputStream appends to an existing file, which would
            // leave old bytes in place.
            file.deleteFile();
            juce::FileOutputStream out (file);
            png.writeImageToStream (img, out);
        };
        write (image, "editor_onboarding.png");
        const auto card2 = e.modeOnboardingDialog->pitchWheelCardBounds.getCentre();
        DesktopMouse mouse (e);
        // Clicking the card closes the onboarding, so the next snapshot shows the plain editor.
        mouse.click (card2.x, card2.y);
        write (e.createComponentSnapshot (e.getLocalBounds()), "editor.png");
        e.setActiveTab (NoctavelleAudioProcessorEditor::soundSourceTab);
        // The wait's result is not checked; the snapshot is taken either way.
        waitFor ([&] { return e.synthOnboardingFade >= 1.0f; });
        write (e.createComponentSnapshot (e.getLocalBounds()), "editor_synth_onboarding.png");
    }
}
