// The editor's tick: the one place where the editor reads the processor's
// live state. It mirrors the transport and routing flags into the header,
// drives the status line and the roll's timed steps, keeps the roll's
// persisted values and the processor's copy in step, moves the playhead, and
// moves audition clips and recorded notes into the note store.

#include <cmath>

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "editor/PersistedRollValues.h"
#include "editor/ThemeManager.h"
#include "generators/ChordShapes.h"
#include "pianoroll/commands/ReferenceImage.h"
#include "pianoroll/model/RollStatusTexts.h"
#include "pianoroll/model/TimelineEnd.h"
#include "platform/UserFolders.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "settings/AppSettings.h"
#include "settings/KeyBindings.h"

namespace
{
constexpr int headerStatusHeight = 40;
constexpr int keyStripWidth = 44;
constexpr float onboardingFadeStep = 0.08f;
constexpr const char* noAudioDeviceText = "No audio device is open: playback waits for one (Options > Audio/MIDI Settings)";

template <typename Widget, typename Value>
void setAndRepaint (Widget& widget, Value& member, Value value)
{
    if (member == value)
        return;
    member = value;
    widget.repaint();
}
} // namespace

void NoctavelleAudioProcessorEditor::timerCallback()
{
    stepStateDumpHook();
    stepPopupColours();
    stepHeaderWidgets();
    stepRoll();
    stepBuiltInKeys();

    const int follow = pianoRoll.model.follow.followMode;
    setAndRepaint (followButton, followButton.followMode, (follow >= 1 && follow <= 3) ? follow : 0);
    setAndRepaint (revealButton, revealButton.revealOn, pianoRoll.model.design.revealMode);

    stepStatusLine();
    stepHostedPlugin();
    stepUpdateBanner();
    stepTransport();
    takeAuditionClip();
    takeRecordedNotes();
}

// Once any check in this process found a newer version the banner shows,
// and stays while the editor lives.
void NoctavelleAudioProcessorEditor::stepUpdateBanner()
{
    if (updateBanner.isVisible() || ! getUpdateStatus().updateAvailable.load())
        return;
    updateBanner.setVisible (true);
    resized();
}

// A marker file on the desktop asks for the hosted plug-in's state, for
// diagnosing a plug-in's saved state. Only debug builds look, and only once
// per appearance of the marker, so a marker that cannot be deleted does not
// write the dump again on every tick.
void NoctavelleAudioProcessorEditor::stepStateDumpHook()
{
#if JUCE_DEBUG
    const auto desktop = getUserFolders().getDesktopFolder();
    const auto marker = desktop.getChildFile ("DUMP_STATE");
    const bool present = marker.existsAsFile();
    if (present && ! dumpMarkerSeen)
    {
        marker.deleteFile();
        processor.pluginHost.dumpPluginState (desktop.getChildFile ("noctavelle_plugin_state.bin"));
    }
    dumpMarkerSeen = present;
#endif
}

void NoctavelleAudioProcessorEditor::stepPopupColours()
{
    auto& themes = getThemeManager();
    if (themes.getCurrentIndex() == lastThemeIndex)
        return;
    lastThemeIndex = themes.getCurrentIndex();

    auto& look = getLookAndFeel();
    const bool light = themes.getBackgroundColour().getBrightness() > 0.5f;
    look.setColour (juce::PopupMenu::backgroundColourId, light ? juce::Colour (0xFFF0F0F0) : themes.getSurfaceColour());
    look.setColour (juce::PopupMenu::textColourId, light ? juce::Colour (0xFF111111) : themes.getTextColour());
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId,
                    light ? juce::Colour (0xFF333333) : themes.getAccentColour());
    look.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    look.setColour (juce::PopupMenu::headerTextColourId,
                    light ? juce::Colour (0xFF444444) : themes.getSecondaryTextColour());
}

void NoctavelleAudioProcessorEditor::stepHeaderWidgets()
{
    setAndRepaint (undoButton, undoButton.available, processor.noteStore.canUndo());
    setAndRepaint (redoButton, redoButton.available, processor.noteStore.canRedo());

    if (synthOnboardingVisible && synthOnboardingFade < 1.0f)
    {
        synthOnboardingFade = juce::jmin (1.0f, synthOnboardingFade + onboardingFadeStep);
        repaint();
    }

    const bool mpe = processor.mpeRecordEnabled.load();
    if (recordButton.mpeBadge != mpe)
    {
        recordButton.mpeBadge = mpe;
        recordButton.setTooltip (juce::String::fromUTF8 (mpe ? "Arm MPE recording \xe2\x80\x94 pitch, pressure & slide captured"
                                                             : "Arm MIDI recording \xe2\x80\x94 play your keyboard while transport runs"));
        recordButton.repaint();
        resized(); // the centre group moves
    }

    setAndRepaint (recordButton, recordButton.armed, processor.recordArmed.load());

    const bool pitchWheel = processor.output.midiOutputMode.load() == pitchWheelOutput;
    if (outputModePill.isPitchWheel != pitchWheel)
    {
        outputModePill.isPitchWheel = pitchWheel;
        outputModePill.repaint();
        resized();
    }

    // Only the header's playback status follows the transport.
    const bool playingNow = processor.transport.hostPlaying.load() || processor.transport.playing.load();
    if (playingNow != lastHeaderPlaying)
    {
        lastHeaderPlaying = playingNow;
        repaint (0, 0, getWidth(), headerStatusHeight);
    }

    const double bpm = processor.transport.hostBpm.load();
    if (bpm > 0.0 && bpmDisplay.linked)
        setAndRepaint (bpmDisplay, bpmDisplay.hostTempo, bpm);
}

void NoctavelleAudioProcessorEditor::stepRoll()
{
    pianoRoll.stepToast();
    pianoRoll.checkSegmentEditTimeout();
    pianoRoll.checkRightClickHold();
    pianoRoll.stepGifFrame();
    pianoRoll.pollLinkedInstances();

    const int slots = processor.output.midiOutputMode.load() == pitchWheelOutput ? MidiOutputRenderer::numWheelSlots
                                                                                 : MidiOutputRenderer::numMemberChannels;
    if (polyphonyWatch.step (processor.renderer.activeVoiceCount.load(), slots,
                             processor.renderer.stolenVoiceCount.load()))
        pianoRoll.showPolyphonyToast();
}

// The key strip shows the built-in synthesizer's held keys; it is repainted
// only when they change.
void NoctavelleAudioProcessorEditor::stepBuiltInKeys()
{
    if (! processor.output.builtInActive.load())
        return;

    std::array<std::uint64_t, 2> mask {};
    for (int key = 0; key < 128; ++key)
        if (processor.builtInSynth.isKeyHeld (key))
            mask[(size_t) (key / 64)] |= std::uint64_t { 1 } << (key % 64);

    if (mask != builtInKeyMask)
    {
        builtInKeyMask = mask;
        pianoRoll.repaint (0, 0, keyStripWidth, pianoRoll.getHeight());
    }
}

//==============================================================================
void NoctavelleAudioProcessorEditor::stepStatusLine()
{
    const bool silent = audioDeviceWatch.step (processor.transport.playing.load(),
                                               processor.transport.blocksProcessed.load());
    // The header's playback status says the same as the line.
    if (silent != playingWithoutDevice)
    {
        playingWithoutDevice = silent;
        repaint (0, 0, getWidth(), headerStatusHeight);
    }

    // Playback with no device wins: it shows right after the press on PLAY,
    // while the pointer still rests there. Then a header widget's help
    // line; the sound-source view has no status.
    if (notice.isNotEmpty() && juce::Time::getMillisecondCounter() >= noticeEndMs)
        notice.clear();

    if (silent)
    {
        statusBar.show ({}, noAudioDeviceText, {});
    }
    else if (notice.isNotEmpty())
    {
        statusBar.show ({}, notice, {});
    }
    else if (hoverHint.isNotEmpty())
    {
        statusBar.show ({}, hoverHint, {});
    }
    else if (activeTab != pianoRollTab)
    {
        statusBar.clear();
    }
    else if (const auto chord = playingChordText(); chord.isNotEmpty())
    {
        statusBar.show (juce::String::charToString ((juce::juce_wchar) 0x266B), chord, {});
    }
    else
    {
        const auto hint = makeStatusHint (pianoRoll.model.status, currentToolHintState());
        juce::Image icon;
        const auto& faces = pianoRoll.images.toolActive;
        if (hint.iconTool >= 0 && hint.iconTool < (int) faces.size())
            icon = faces[(size_t) hint.iconTool];
        statusBar.show ({}, hint.text, icon);
    }

    statusBar.stepFade();
    placeStatusLine();
    statusBar.setVisible (! isStatusLineCovered());
}

void NoctavelleAudioProcessorEditor::showNotice (const juce::String& text)
{
    constexpr juce::uint32 noticeMs = 8000;
    notice = text;
    noticeEndMs = juce::Time::getMillisecondCounter() + noticeMs;
    tickPace.noteActivity();
}

// While the host or the processor plays, the chord and keys at the playhead.
juce::String NoctavelleAudioProcessorEditor::playingChordText()
{
    const auto& transport = processor.transport;
    if (! transport.hostPlaying.load() && ! transport.playing.load())
        return {};
    return pianoRoll.getChordStatusText();
}

// What the current tool's own hint says: its key, the right-click mode, the
// Stamp's chord and the Perform take's lane.
ToolHintState NoctavelleAudioProcessorEditor::currentToolHintState() const
{
    const auto& model = pianoRoll.model;
    ToolHintState state;
    state.tool = model.tools.currentTool;
    state.rightClickMode = getAppSettings().getRightClickMode();
    state.key = toolShortcutKey (state.tool, getKeyBindings());
    state.chordFamily = chordFamilyName (model.chords.settings.familyIndex);
    state.chordName = model.chords.currentShape().name;
    state.performRecording = model.perform.recording;
    state.performLane = model.perform.lane;
    state.performLaneValue = model.perform.laneValue;
    return state;
}

// Beside the expression lane's tabs, just above the roll's bottom edge.
void NoctavelleAudioProcessorEditor::placeStatusLine()
{
    const auto& lane = pianoRoll.model.lane;
    const auto scale = (float) getAppSettings().uiScale / 100.0f;
    const int height = (int) (scale * 22.0f);
    const int left = ! lane.expanded ? 100 : (lane.isCurveTab() ? 452 : 572);
    const auto roll = pianoRoll.getBounds();
    // The line grows with its text, as far as the roll leaves room.
    const int widest = juce::jmax (700, (int) (700.0f * scale));
    const int width = juce::jlimit (100, widest, roll.getWidth() - left - 10);
    const int y = roll.getY() + roll.getHeight() + (34 - height) / 2 - lane.getLaneTotalHeight();
    statusBar.setBounds (roll.getX() + left, y, width, height);
}

// The roll's veiled panels and the editor's dialogs lie over the status
// line; a hint from the roll under them would describe what cannot be reached.
bool NoctavelleAudioProcessorEditor::isStatusLineCovered() const
{
    const auto& model = pianoRoll.model;
    const auto& panels = model.panels;
    const bool rollPanelOpen = panels.helpOpen || panels.designPanelOpen || panels.preferencesOpen
                               || panels.customColours.open || panels.cameraSettingsOpen || model.expressionDefaults.open
                               || pianoRoll.isToolDialogShowing();
    return rollPanelOpen || activeTab != pianoRollTab || isOverlayShown();
}

// A plug-in that has just appeared (restored with a state) names the page
// button and shows its editor on the page, and a loading card that the
// restore superseded goes. An editor whose plug-in has gone
// or been replaced meanwhile is closed first: it must never outlive it.
void NoctavelleAudioProcessorEditor::stepHostedPlugin()
{
    dropSupersededLoadingCard();
    auto* instance = processor.pluginHost.getPluginInstance();
    if (auto* shown = dynamic_cast<juce::AudioProcessorEditor*> (synthBrowser.getPluginWindow()))
        if (shown->getAudioProcessor() != instance)
            synthBrowser.closePluginWindow();

    const bool present = instance != nullptr;
    if (present && ! hostedPluginSeen)
    {
        if (activeTab == pianoRollTab)
            synthTabButton.setLabel (processor.pluginHost.getPluginName());
        if (synthBrowser.getPluginWindow() == nullptr)
            if (auto* window = showHostedPluginWindow())
                growForPluginEditor (*window);
        takeInHostedPlugin();
    }
    else if (! present && hostedPluginSeen)
    {
        // Gone without the synth selection (a sketch opened without it).
        setSynthInfo (builtInSourceInfo());
        showSoundPage();
    }
    hostedPluginSeen = present;
    updatePluginViewCover();
}

//==============================================================================
void NoctavelleAudioProcessorEditor::stepTransport()
{
    auto& transport = processor.transport;
    const bool hostPlaying = transport.hostPlaying.load();
    const bool playingNow = hostPlaying || transport.playing.load();
    const double position = hostPlaying ? transport.hostPpq.load() : transport.playPosition.load();

    // A state read while the editor is open (a host's restore, an opened
    // sketch) reaches the roll instead of being overwritten by it.
    if (processor.stateLoaded.exchange (false))
        copyViewStateIntoRoll();

    // Every tick, so that a host's save with the editor open finds the
    // current view.
    mirrorPersistedValuesIntoProcessor (pianoRoll.model, processor);
    const auto& loop = pianoRoll.model.overlays.loopRange;
    transport.sketchLengthBeats.store (getTimelineEndBeat (pianoRoll.model.playback, pianoRoll.notes.size(),
                                                           pianoRoll.noteIndex.lastNoteEnd(), pianoRoll.isPlaying && processor.recordArmed.load(),
                                                           pianoRoll.recordEndBeat));
    transport.loopRegionActive.store (loop.active);
    transport.loopRegionStart.store (loop.startBeat);
    transport.loopRegionEnd.store (loop.endBeat);

    placePlayhead (position);
    setAndRepaint (pianoRoll, pianoRoll.isPlaying, playingNow);

    setAndRepaint (playButton, playButton.playing, playingNow);
    setAndRepaint (soundButton, soundButton.audioOn, ! processor.output.muted.load());

    // Playback that waits for an audio device moves nothing: the roll is not
    // repainted and the tick keeps the pace of a stopped sketch until blocks
    // run (the status line says why).
    const bool moving = playingNow && ! audioDeviceWatch.isWaiting();
    if (moving && activeTab == pianoRollTab)
        pianoRoll.repaint();

    stepTimerRate (moving);
}

// The host's position counts from the first bar; the sketch starts at the
// start bar and repeats while looping. A triggered sketch keeps its own time.
void NoctavelleAudioProcessorEditor::placePlayhead (double position)
{
    const auto& transport = processor.transport;
    if (pianoRoll.model.playback.playbackMode != triggerPlayback)
    {
        if (transport.hostPlaying.load())
            position -= (transport.loopStartBar.load() - 1.0) * 4.0;

        const double length = transport.sketchLengthBeats.load();
        if (transport.loopCount.load() > 1.0 && length > 0.0 && position >= 0.0)
            position = std::fmod (position, length);
    }
    pianoRoll.playheadBeat = position;
}

void NoctavelleAudioProcessorEditor::stepTimerRate (bool playingNow)
{
    const int target = tickPace.nextInterval (playingNow, isAnimating());
    if (getTimerInterval() != target)
        startTimer (target);
}

// Whatever fades, runs or sounds keeps the tick at its working pace: a held
// note may steal voices, an armed take may start with the host.
bool NoctavelleAudioProcessorEditor::isAnimating() const
{
    return processor.recordArmed.load() || processor.renderer.activeVoiceCount.load() > 0
           || pianoRoll.isTimerRunning() || pianoRoll.model.toast.active || statusBar.isFading()
           || referenceImage::isAnimating (pianoRoll.model.imageOverlay)
           || (synthOnboardingVisible && synthOnboardingFade < 1.0f);
}

//==============================================================================
// A clip sent by another program replaces the sketch's notes, undoable in one step.
void NoctavelleAudioProcessorEditor::takeAuditionClip()
{
    std::vector<NoteData> notes;
    juce::String name;
    if (! processor.takeAuditionClip (notes, name) || notes.empty())
        return;

    {
        NoteStore::Transaction edit (processor.noteStore);
        edit.clear();
        edit.restartIds();
        for (auto& note : notes)
            edit.addNote (std::move (note));
    }
    pianoRoll.repaint();
}

// Notes finished by live or computer-keyboard recording since the last tick
// join the sketch as one undo step.
void NoctavelleAudioProcessorEditor::takeRecordedNotes()
{
    std::vector<NoteData> recorded;
    if (processor.rings.recordedNotes.popAll (recorded) == 0)
        return;

    {
        NoteStore::Transaction edit (processor.noteStore);
        for (auto& note : recorded)
            edit.addNote (std::move (note));
    }
    pianoRoll.repaint();
}
