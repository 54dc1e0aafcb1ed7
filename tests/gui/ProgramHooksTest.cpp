/*
 * Checks that the program wires every callback the editor and piano roll expose, then drives a
 * CreatedEditorRig through keys, pointer, wheel and menus to test what several of those callbacks
 * do: stamp-chord previews under Space, the audio-scan timer and its cancel button, the end of an
 * audio export, the quick note menu's copy, the debug dump of the plug-in state, unloading a
 * hosted plug-in from the synth tab, and reopening a stored pitch LFO. The rig owns the processor,
 * the editor, a simulated mouse and keyboard, and a clock that tests move forward before calling
 * the roll's timerCallback by hand. takePreviews collects and clears the preview MIDI, so most
 * tests call it once to throw away earlier messages before the step they check.
 */
#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include "support/ToneFile.h"
#include "engine/NoteStore.h"
#include "files/AudioScanner.h"
#include "gui/generators/LFODialog.h"
#include "gui/CreatedEditorRig.h"
#include "gui/OpenMenus.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/menus/SmallNoteMenuActions.h"
#include "platform/UserFolders.h"
#include "support/RecordingPluginInstance.h"
#include "support/TestEnvironment.h"
#include "support/StoreEdit.h"

namespace
{
// Modifier flags passed to rig.key.
constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;
#if JUCE_DEBUG
// Follows JUCE_DEBUG, so hooks that are wired only in debug builds are checked in both kinds of
// build.
constexpr bool debugBuild = true;
#else
constexpr bool debugBuild = false;
#endif

// Maps the component's bounds into editor coordinates, which is where the rig's mouse works, and
// clicks at their centre.
void clickOn (CreatedEditorRig& rig, juce::Component& c)
{
    const auto at = rig.editor->getLocalArea (&c, c.getLocalBounds()).getCentre().toFloat();
    rig.mouse->pause();
    rig.mouse->click (at.x, at.y);
}

// Whether a callback is set, or why it may not be.
enum class Expect
{
    set,
    debugOnly       // a diagnostic wired in debug builds only
};

struct Hook
{
    const char* name;
    bool isSet;
    Expect expect;
};

// Each entry turns a callback into a bool through its emptiness test. The check finds only the
// callbacks listed here, so a new callback needs a new row.
std::vector<Hook> hooksOf (NoctavelleAudioProcessorEditor& e)
{
    auto& roll = e.pianoRoll;
    const auto& d = roll.dialogs;
    const auto& k = roll.keyActions;
    const auto set = Expect::set;
    return {
        { "roll.chordPreviewSettings", (bool) roll.chordPreviewSettings, set },
        { "roll.onPlayFromBeat", (bool) roll.onPlayFromBeat, set },
        { "dialogs.showArpDialog", (bool) d.showArpDialog, set },
        { "dialogs.showTuneDialog", (bool) d.showTuneDialog, set },
        { "dialogs.showTunePointsDialog", (bool) d.showTunePointsDialog, set },
        { "dialogs.showUnisonDialog", (bool) d.showUnisonDialog, set },
        { "dialogs.showChopDialog", (bool) d.showChopDialog, set },
        { "dialogs.showStrumDialog", (bool) d.showStrumDialog, set },
        { "dialogs.showRampDialog", (bool) d.showRampDialog, set },
        { "dialogs.showJoinSettingsDialog", (bool) d.showJoinSettingsDialog, set },
        { "dialogs.showScaleHighlightDialog", (bool) d.showScaleHighlightDialog, set },
        { "dialogs.showKeyboardMidiDialog", (bool) d.showKeyboardMidiDialog, set },
        { "dialogs.showPitchLfoDialog", (bool) d.showPitchLfoDialog, set },
        { "dialogs.showExpressionLfoDialog", (bool) d.showExpressionLfoDialog, set },
        { "dialogs.openCustomColours", (bool) d.openCustomColours, set },
        { "dialogs.openExpressionDefaults", (bool) d.openExpressionDefaults, set },
        { "dialogs.simplifySelectedNotes", (bool) d.simplifySelectedNotes, set },
        { "dialogs.simplifyExpressionLane", (bool) d.simplifyExpressionLane, set },
        { "dialogs.copySelectedNotes", (bool) d.copySelectedNotes, set },
        { "dialogs.showPitchLfoMenu", (bool) d.showPitchLfoMenu, set },
        { "dialogs.showExpressionLfoMenu", (bool) d.showExpressionLfoMenu, set },
        { "keys.applyQuickRamp", (bool) k.applyQuickRamp, set },
        { "keys.showRampDialog", (bool) k.showRampDialog, set },
        { "keys.applyQuickStrum", (bool) k.applyQuickStrum, set },
        { "keys.showStrumDialog", (bool) k.showStrumDialog, set },
        { "keys.applyQuickChop", (bool) k.applyQuickChop, set },
        { "keys.showChopDialog", (bool) k.showChopDialog, set },
        { "keys.showUnisonDialog", (bool) k.showUnisonDialog, set },
        { "keys.simplifyExpressionLane", (bool) k.simplifyExpressionLane, set },
        { "keys.simplifySelectedNotes", (bool) k.simplifySelectedNotes, set },
        { "keys.joinNotesAtPoints", (bool) k.joinNotesAtPoints, set },
        { "keys.mergeSelectedNotes", (bool) k.mergeSelectedNotes, set },
        { "keys.showJoinSettingsDialog", (bool) k.showJoinSettingsDialog, set },
        { "keys.applyQuickLfo", (bool) k.applyQuickLfo, set },
        { "keys.showPitchLfoDialog", (bool) k.showPitchLfoDialog, set },
        { "keys.toggleOscilloscope", (bool) k.toggleOscilloscope, set },
        { "keys.pointOscilloscopeAt", (bool) k.pointOscilloscopeAt, set },
        { "keys.dumpPluginState", (bool) k.dumpPluginState, Expect::debugOnly },
        { "synthTab.onClick", (bool) e.synthTabButton.onClick, set },
        { "synthTab.onRightClick", (bool) e.synthTabButton.onRightClick, set },
        { "fileButton.onClick", (bool) e.fileButton.onClick, set },
        { "exportButton.getDragFile", (bool) e.exportButton.getDragFile, set },
        { "exportButton.canExportAudio", (bool) e.exportButton.canExportAudio, set },
        { "exportButton.onExportChoice", (bool) e.exportButton.onExportChoice, set },
        { "undoButton.onClick", (bool) e.undoButton.onClick, set },
        { "redoButton.onClick", (bool) e.redoButton.onClick, set },
        { "followButton.onClick", (bool) e.followButton.onClick, set },
        { "revealButton.onClick", (bool) e.revealButton.onClick, set },
        { "recordButton.onClick", (bool) e.recordButton.onClick, set },
        { "playButton.onClick", (bool) e.playButton.onClick, set },
        { "soundButton.onClick", (bool) e.soundButton.onClick, set },
        { "metronomeButton.onClick", (bool) e.metronomeButton.onClick, set },
        { "bpmDisplay.onTempoChange", (bool) e.bpmDisplay.onTempoChange, set },
        { "outputModePill.onClick", (bool) e.outputModePill.onClick, set },
        { "synthPanel.onSwitchToSampler", (bool) e.synthPanel.onSwitchToSampler, set },
        { "synthPanel.onParameterMoved", (bool) e.synthPanel.onParameterMoved, set },
        { "synthPanel.onGestureStarted", (bool) e.synthPanel.onGestureStarted, set },
        { "synthPanel.onGestureEnded", (bool) e.synthPanel.onGestureEnded, set },
        { "samplerPanel.onSwitchToSynth", (bool) e.samplerPanel.onSwitchToSynth, set },
        { "synthBrowser.onBrowse", (bool) e.synthBrowser.onBrowse, set },
        { "synthBrowser.onLoadPlugin", (bool) e.synthBrowser.onLoadPlugin, set },
        { "synthBrowser.onOpenScanPaths", (bool) e.synthBrowser.onOpenScanPaths, set },
        { "synthBrowser.onBuiltInSynth", (bool) e.synthBrowser.onBuiltInSynth, set },
        { "synthBrowser.onBuiltInSampler", (bool) e.synthBrowser.onBuiltInSampler, set },
        { "synthBrowser.onHelp", (bool) e.synthBrowser.onHelp, set },
        { "synthBrowser.onResetSize", (bool) e.synthBrowser.onResetSize, set },
        { "audioScan.onScanStarted", (bool) e.audioScan.onScanStarted, set },
        { "roll.fileHooks.promptAudioScan", (bool) roll.fileHooks.promptAudioScan, set },
        { "roll.fileHooks.replaceNotesFromFile", (bool) roll.fileHooks.replaceNotesFromFile, set },
        { "audioExport.timelineEnd", (bool) e.audioExport.timelineEnd, set },
    };
}

// Answers the "Scan Audio" box with its Scan button, as the user would.
bool pressScanInTheBox()
{
    // Returns false until an AlertWindow is modal, so waitFor keeps polling until the box appears.
    // The button is found by its text.
    auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    if (box == nullptr)
        return false;
    for (auto* child : box->getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == "Scan")
        {
            button->triggerClick();
            return true;
        }
    return false;
}

// ASSERT inside a void helper only returns from the helper, so a wrong tool still lets the calling
// test carry on.
void selectStampTool (CreatedEditorRig& rig)
{
    ASSERT_TRUE (rig.key ('s', 0, 's'));
    ASSERT_EQ (rig.roll().model.tools.currentTool, stampTool);
}

PitchPoint point (double t, double v)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    return p;
}

// Keeps the second value of each (channel, note) pair, the note number, for tests that do not care
// which channels were used.
std::vector<int> notesOf (const std::vector<std::pair<int, int>>& ons)
{
    std::vector<int> notes;
    for (const auto& on : ons)
        notes.push_back (on.second);
    return notes;
}
} // namespace

TEST (ProgramHooks, EveryCallbackTheEditorAndRollOfferIsSetByTheProgram)
{
    CreatedEditorRig rig;
    for (const auto& hook : hooksOf (*rig.editor))
    {
        // Names the failing hook in any failure message from the checks below.
        SCOPED_TRACE (hook.name);
        switch (hook.expect)
        {
            case Expect::set:        EXPECT_TRUE (hook.isSet) << "left empty"; break;
            // A debug-only hook must be set in debug builds and left empty in release builds.
            case Expect::debugOnly:  EXPECT_EQ (hook.isSet, debugBuild); break;
        }
    }
}

TEST (ProgramHooks, ShiftSpaceSoundsTheStampChordAsVoicedWithItsBass)
{
    CreatedEditorRig rig;
    selectStampTool (rig);
    auto& chords = rig.roll().model.chords;
    // Chord index 1 and inversion 1, with bass on, give the voicing whose four note-ons are
    // checked below.
    chords.selectChord (1); // Minor
    chords.selectInversion (1);
    chords.settings.bass = true;
    const auto over = rig.at (60, 2.0);
    rig.mouse->move (over.x, over.y);
    // Throws away whatever the pointer move sent, so that only the key's previews are counted.
    rig.takePreviews();

    // The rig's keyboard reports Space as held, so the roll treats the press as a hold and not as
    // a single tap.
    rig.keyboard->spaceDown = true;
    ASSERT_TRUE (rig.key (juce::KeyPress::spaceKey, shift, ' '));
    // C minor's first inversion, re-based on its lowest note, an octave above
    // the C bass.
    const auto ons = CreatedEditorRig::noteOns (rig.takePreviews());
    EXPECT_EQ (ons, (std::vector<std::pair<int, int>> { { 15, 72 }, { 14, 76 }, { 13, 81 }, { 11, 60 } }));
}

TEST (ProgramHooks, HeldSpaceSoundsTheChordOrItsArpeggio)
{
    for (const bool arp : { false, true })
    {
        SCOPED_TRACE (arp ? "arpeggio" : "block");
        CreatedEditorRig rig;
        selectStampTool (rig);
        rig.roll().model.chords.settings.arp = arp;
        const auto over = rig.at (60, 2.0);
        rig.mouse->move (over.x, over.y);
        rig.takePreviews();

        rig.keyboard->spaceDown = true;
        ASSERT_TRUE (rig.key (juce::KeyPress::spaceKey, 0, ' '));
        // Moves the clock 301 ms ahead before the timer tick that sounds the chord.
        rig.clock.advance (301);
        rig.roll().timerCallback();
        std::vector<int> sounded = notesOf (CreatedEditorRig::noteOns (rig.takePreviews()));
        // The arpeggio steps an eighth apart at 120 BPM.
        for (int step = 0; arp && step < 2; ++step)
        {
            // At 120 BPM an eighth lasts 60 / 120 / 2 = 0.25 s, so each 260 ms advance plus tick
            // brings exactly one more arpeggio note.
            rig.clock.advance (260);
            rig.roll().timerCallback();
            for (const auto note : notesOf (CreatedEditorRig::noteOns (rig.takePreviews())))
                sounded.push_back (note);
        }
        // The block chord sounds all three notes at once and the arpeggio one per step; either way
        // the default chord at C is 60, 64, 67.
        EXPECT_EQ (sounded, (std::vector<int> { 60, 64, 67 }));
        rig.keyboard->spaceDown = false;
        // Releasing Space and ticking once ends the sounding chord before the rig is destroyed.
        rig.roll().timerCallback();
    }
}

TEST (ProgramHooks, TheSoundingChordFollowsThePointerAndTheWheel)
{
    CreatedEditorRig rig;
    selectStampTool (rig);
    const auto c = rig.at (60, 2.0);
    rig.mouse->move (c.x, c.y);
    rig.keyboard->spaceDown = true;
    ASSERT_TRUE (rig.key (juce::KeyPress::spaceKey, shift, ' '));
    rig.takePreviews();

    // Onto D: the whole chord moves, voiced upwards from channel 2.
    const auto d = rig.at (62, 2.0);
    rig.mouse->move (d.x, d.y);
    auto sent = rig.takePreviews();
    // Moving onto D stops the three sounding notes and starts the chord again on channels 2 to 4.
    EXPECT_EQ (std::count_if (sent.begin(), sent.end(), [] (auto& m) { return m.isNoteOff(); }), 3);
    EXPECT_EQ (CreatedEditorRig::noteOns (sent), (std::vector<std::pair<int, int>> { { 2, 62 }, { 3, 66 }, { 4, 69 } }));

    // One wheel step: the next chord of the family (minor) sounds at once.
    rig.mouse->wheel (d.x, d.y, 0.2f);
    EXPECT_EQ (rig.roll().model.chords.currentName(), "Minor");
    sent = rig.takePreviews();
    EXPECT_EQ (std::count_if (sent.begin(), sent.end(), [] (auto& m) { return m.isNoteOff(); }), 3);
    EXPECT_EQ (notesOf (CreatedEditorRig::noteOns (sent)), (std::vector<int> { 62, 65, 69 }));

    // Silent, a wheel step sends nothing.
    rig.keyboard->spaceDown = false;
    rig.roll().timerCallback();
    rig.takePreviews();
    // The wheel still changes the chord, but with Space released it sends no MIDI.
    rig.mouse->wheel (d.x, d.y, 0.2f);
    EXPECT_TRUE (rig.takePreviews().empty());
}

TEST (ProgramHooks, AScanRepaintsTheRollUntilItEndsThenTheTimerStops)
{
    CreatedEditorRig rig;
    // A short tone, so the scan finishes and the timer can be seen stopping.
    const auto wav = writeTone ("program-hooks", "short.wav", 44100);
    rig.editor->audioScan.promptScan (wav);
    ASSERT_TRUE (waitFor (pressScanInTheBox, 20000));
    // The roll's timer carries the scan to its picture with no other event,
    // then stops: no ticks while idle.
    ASSERT_TRUE (waitFor ([&] { return rig.processor.audioScanner.hasScan(); }, 20000));
    // The timer has to stop on its own once the scan is done; if it kept running, the roll would
    // tick while idle.
    EXPECT_TRUE (waitFor ([&] { return ! rig.roll().isTimerRunning(); }, 2000)) << "idle, the timer must stop";
}

TEST (ProgramHooks, TheScanCancelXCancelsTheRunningScan)
{
    CreatedEditorRig rig;
    // 240 times as long as the first tone, so the scan is still busy when the X is pressed.
    const auto wav = writeTone ("program-hooks", "long.wav", 44100 * 240);
    rig.editor->audioScan.promptScan (wav);
    ASSERT_TRUE (waitFor (pressScanInTheBox, 20000));
    ASSERT_TRUE (waitFor ([&] { return rig.processor.audioScanner.isBusy(); }, 2000));
    EXPECT_TRUE (rig.roll().isTimerRunning());
    // The timer's repaints alone bring the X onto the screen.
    ASSERT_TRUE (waitFor ([&] { return ! rig.roll().paintedControls.scanCancelBounds.isEmpty(); }, 20000));

    const auto x = rig.roll().paintedControls.scanCancelBounds.getCentre();
    // The bounds are in roll coordinates; fromRoll converts them to the editor coordinates the
    // mouse uses.
    const auto at = rig.fromRoll (x.x, x.y);
    rig.mouse->click (at.x, at.y);
    EXPECT_TRUE (waitFor ([&] { return ! rig.processor.audioScanner.isBusy(); }, 5000));
    // Progress below 1 shows that the scan stopped before finishing instead of running to its end.
    EXPECT_LT (rig.processor.audioScanner.getProgress(), 1.0f);
    // An empty store shows the press was taken by the X and did not reach the current tool.
    EXPECT_TRUE (rig.processor.noteStore.copyNotes().empty()) << "the press reached no tool";
}

TEST (ProgramHooks, AudioExportEndsWhereTheRollsTimelineEnds)
{
    CreatedEditorRig rig;
    storeEdit (rig.processor.noteStore).createNote (60, 0.0, 1.0);
    auto& playback = rig.roll().model.playback;
    playback.loopEndBeat = 6.0;
    playback.loopEndManual = true;
    // With the manual flag set, the timeline ends at loopEndBeat, 6.
    EXPECT_DOUBLE_EQ (rig.editor->audioExport.timelineEnd(), 6.0);
    playback.loopEndManual = false;
    // With the flag cleared, the end follows from the notes; the single note from beat 0 to 1
    // gives 4.
    EXPECT_DOUBLE_EQ (rig.editor->audioExport.timelineEnd(), 4.0);
}

TEST (ProgramHooks, TheQuickNoteMenusCopyCopiesTheSelection)
{
    CreatedEditorRig rig;
    auto& store = rig.processor.noteStore;
    storeEdit (store).createNote (60, 1.0, 1.0);
    storeEdit (store).createNote (64, 2.0, 1.0);
    storeEdit (store).createNote (67, 3.0, 1.0);
    // Loads the store's notes into roll.notes, which the selection loop below reads.
    rig.roll().refreshFromStore();
    for (const auto& n : rig.roll().notes)
        if (n.noteNumber != 67)
            rig.roll().model.selection.selectedNotes.insert (n.id);

    showQuickNoteMenu (rig.roll());
    ASSERT_TRUE (waitFor ([] { return openmenus::itemTexts().contains ("Copy 2 notes"); }));
    ASSERT_TRUE (openmenus::choose ("Copy 2 notes"));
    ASSERT_TRUE (waitFor ([&] { return rig.roll().model.clipboards.notes.size() == 2; }, 2000));
    // The copied notes start at beats 1 and 2 and are stored relative to the earliest one, so 1.0
    // becomes 0.0 and 2.0 becomes 1.0.
    EXPECT_DOUBLE_EQ (rig.roll().model.clipboards.notes[0].startBeat, 0.0);
    EXPECT_DOUBLE_EQ (rig.roll().model.clipboards.notes[1].startBeat, 1.0);
}

TEST (ProgramHooks, CtrlShiftDDumpsTheHostedPluginsStateOnlyInDebugBuilds)
{
    CreatedEditorRig rig;
    auto instance = std::make_unique<RecordingPluginInstance>();
    instance->state.replaceAll ("abc", 3);
    const auto description = instance->describe();
    // Hands an instance straight to the host, with no scan or module, so its state is known to be
    // exactly "abc".
    rig.processor.pluginHost.onPluginInstantiated (std::move (instance), {}, description, [] (bool, const juce::String&) {});
    ASSERT_TRUE (rig.processor.pluginHost.isPluginLoaded());

    const auto dump = getUserFolders().getDesktopFolder().getChildFile ("noctavelle_plugin_state.bin");
    dump.deleteFile();
    // The key has to reach the roll's key actions, and it only does when the roll has focus.
    ASSERT_TRUE (rig.roll().hasKeyboardFocus (false));
    EXPECT_TRUE (rig.key ('d', ctrl | shift, 'D'));
    // The dump file appears only in debug builds, and it holds the raw plug-in state.
    EXPECT_EQ (dump.existsAsFile(), debugBuild);
    if (dump.existsAsFile())
    {
        EXPECT_EQ (dump.loadFileAsString(), "abc");
    }
    dump.deleteFile();
}

TEST (ProgramHooks, RightPressOnTheSynthTabOffersToUnloadTheHostedPlugin)
{
    CreatedEditorRig rig;
    auto& tab = rig.editor->synthTabButton;
    const auto centre = tab.getBounds().getCentre().toFloat();

    // Nothing hosted: nothing to offer, and the press is no click.
    rig.mouse->click (centre.x, centre.y, true);
    runMessageLoopFor (50);
    EXPECT_TRUE (openmenus::itemTexts().isEmpty());
    EXPECT_EQ (rig.editor->activeTab, NoctavelleAudioProcessorEditor::pianoRollTab);

    auto instance = std::make_unique<RecordingPluginInstance> ("Recorder");
    const auto description = instance->describe();
    rig.processor.pluginHost.onPluginInstantiated (std::move (instance), {}, description, [] (bool, const juce::String&) {});
    getAppSettings().showSynthQuickStart = false;
    rig.editor->setActiveTab (NoctavelleAudioProcessorEditor::soundSourceTab);
    rig.mouse->pause();
    rig.mouse->click (centre.x, centre.y, true);
    // With a plug-in hosted, the right press opens the menu and keeps the current tab.
    ASSERT_TRUE (waitFor ([] { return openmenus::itemTexts().contains ("Unload Synth"); }));
    EXPECT_EQ (rig.editor->activeTab, NoctavelleAudioProcessorEditor::soundSourceTab);
    ASSERT_TRUE (openmenus::choose ("Unload Synth"));
    ASSERT_TRUE (waitFor ([&] { return ! rig.processor.pluginHost.isPluginLoaded(); }, 2000));
    // Unloading also switches back to the piano roll.
    EXPECT_EQ (rig.editor->activeTab, NoctavelleAudioProcessorEditor::pianoRollTab);
    // The built-in synth plays after an unload, and the button names it.
    EXPECT_EQ (tab.label, "Built-in Synth");
}

TEST (ProgramHooks, TheNoteMenusEditLfoOpensTheStoredItemWhenItsPointsHaveMoved)
{
    CreatedEditorRig rig;
    auto& store = rig.processor.noteStore;
    const int id = storeEdit (store).createNote (60, 0.0, 4.0);
    storeEdit (store).setPitchPoints (id, { point (0.0, 0.0), point (0.5, 1.0), point (1.0, 0.0) });
    rig.roll().refreshFromStore();
    auto& lfo = rig.roll().lfoDialogs;
    rig.roll().keyActions.showPitchLfoDialog (id, 0, 2);
    ASSERT_NE (lfo.getDialog(), nullptr);
    // sendNotificationSync runs the slider listeners now, before Apply is pressed.
    lfo.getDialog()->cyclesSlider.setValue (6.0, juce::sendNotificationSync);
    lfo.getDialog()->depthSlider.setValue (3.0, juce::sendNotificationSync);
    clickOn (rig, lfo.getDialog()->applyButton);
    // Apply stores one pitch LFO item on the note; the wait covers the asynchronous write.
    ASSERT_TRUE (waitFor ([&] { return store.copyNotes().at (0).pitchLfos.size() == 1; }, 2000));
    runMessageLoopFor (30);
    // No point lies at the item's ends any more.
    storeEdit (store).setPitchPoints (id, { point (0.02, 0.0), point (0.5, 1.0), point (0.97, 0.0) });
    rig.roll().refreshFromStore();
    const auto steps = store.getUndoStepCount();

    // A right press on the note where the item lies, between two points and
    // on the curve as drawn (a curved note is hit there, not on its row),
    // then the note menu's own item.
    auto& roll = rig.roll();
    // The note runs over 4 beats from beat 0, so fraction 0.25 is beat 1.0. The y value starts
    // from the row's centre and moves by the curve's offset in rows, to hit the note where it is
    // drawn.
    const auto offset = roll.notes.at (0).pitchOffsetAt (0.25);
    const auto middle = rig.fromRoll (roll.beatToX (1.0),
                                      roll.pitchToY (60) + roll.getRowHeight() * (0.5f - (float) offset));
    rig.mouse->pause();
    rig.mouse->click (middle.x, middle.y, true);
    ASSERT_TRUE (waitFor ([] { return openmenus::itemTexts().contains ("Edit LFO..."); }, 2000));
    ASSERT_TRUE (openmenus::choose ("Edit LFO..."));
    ASSERT_TRUE (waitFor ([&] { return lfo.getDialog() != nullptr && lfo.getDialog()->isVisible(); }, 2000));
    // The dialog opens with the stored depth 3 and 6 cycles, not with defaults.
    EXPECT_DOUBLE_EQ (lfo.getDialog()->getDepth(), 3.0);
    EXPECT_DOUBLE_EQ (lfo.getDialog()->getCycles(), 6.0);

    clickOn (rig, lfo.getDialog()->applyButton);
    ASSERT_TRUE (waitFor ([&] { return lfo.getDialog() == nullptr || ! lfo.getDialog()->isVisible(); }, 2000));
    const auto items = store.copyNotes().at (0).pitchLfos;
    ASSERT_EQ (items.size(), 1u);
    EXPECT_DOUBLE_EQ (items[0].dp, 3.0);
    EXPECT_DOUBLE_EQ (items[0].cy, 6.0);
    // Applying the reopened item replaces the existing one, so there is still one item, and the
    // apply adds exactly one undo step.
    EXPECT_EQ (store.getUndoStepCount(), steps + 1);
}
