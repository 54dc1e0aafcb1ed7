#include "pianoroll/PianoRollEditor.h"

#include "editor/Oscilloscope.h"

#include <algorithm>

#include "settings/AppSettings.h"
#include "settings/KeyBindings.h"
#include "editor/ThemeManager.h"
#include "engine/NoteStore.h"
#include "pianoroll/commands/JoinNotesAtPoints.h"
#include "pianoroll/commands/MergeSelectedNotes.h"
#include "pianoroll/input/RollPressOrder.h"
#include "pianoroll/menus/JoinSettingsOf.h"
#include "pianoroll/input/SegmentMoveGesture.h"
#include "pianoroll/input/RightClickPress.h"
#include "pianoroll/menus/RightClickMenus.h"
#include "pianoroll/input/EditorChordServices.h"
#include "pianoroll/input/EditorHeaderServices.h"
#include "pianoroll/model/RollFollowCamera.h"
#include "pianoroll/model/GridSnap.h"
#include "pianoroll/model/RollTimeline.h"
#include "pianoroll/model/ScaleTable.h"
#include "pianoroll/view/RollLayers.h"
#include "pianoroll/view/SpectrogramLayer.h"
#include "engine/OutputSettings.h"
#include "engine/TransportState.h"
#include "pianoroll/RollProcessor.h"
#include "pianoroll/model/OverlayPainters.h"
#include "pianoroll/commands/CustomColourDesign.h"

PianoRollEditor::PianoRollEditor (NoteStore& store)
    : noteStore (&store),
      gestures (makeRollPressOrder())
{
    setWantsKeyboardFocus (true);
    loadImagesAndCursors();
    bindInputServices();
    chordServices = std::make_unique<EditorChordServices> (*this);
    headerServices = std::make_unique<EditorHeaderServices> (*this);
    loadCustomChords();
    keyActions.showPitchLfoDialog = [this] (int noteId, int first, int second)
    {
        lfoDialogs.showPitchLfoDialog (noteId, std::min (first, second), std::max (first, second));
    };
    keyActions.applyQuickLfo = [this] { lfoDialogs.applyQuickLfo(); };
    // The menus' "Add LFO..." items open the same dialogs as the keys.
    dialogs.showPitchLfoDialog = keyActions.showPitchLfoDialog;
    dialogs.showExpressionLfoDialog = [this] (int noteId, Lane lane, int first, int last)
    {
        lfoDialogs.showExpressionLfoDialog (noteId, lane, std::min (first, last), std::max (first, last));
    };
    dialogs.showArpDialog = [this] { arpUnisonDialogs.showArpDialog(); };
    dialogs.showUnisonDialog = [this] { arpUnisonDialogs.showUnisonDialog(); };
    keyActions.showUnisonDialog = dialogs.showUnisonDialog;
    keyActions.showRampDialog = [this] { rampDialogs.showRampDialog(); };
    keyActions.applyQuickRamp = [this] { rampDialogs.applyQuickRamp(); };
    keyActions.showStrumDialog = [this] { strumDialogs.showStrumDialog(); };
    keyActions.applyQuickStrum = [this] { strumDialogs.applyQuickStrum(); };
    dialogs.showRampDialog = keyActions.showRampDialog;
    dialogs.showStrumDialog = keyActions.showStrumDialog;
    dialogs.showTuneDialog = [this] { tuneDialog.showTuneDialog(); };
    dialogs.showTunePointsDialog = [this] { tuneDialog.showTunePointsDialog(); };
    dialogs.showPitchLfoMenu = [this] (int noteId, int item, int x, int y) { lfoDialogs.showPitchLfoMenu (noteId, item, x, y); };
    dialogs.showExpressionLfoMenu = [this] (int noteId, int item, int x, int y) { lfoDialogs.showExpressionLfoMenu (noteId, item, x, y); };

    dialogs.simplifySelectedNotes = [this] { simplifyDialog.simplifySelectedNotes(); };
    dialogs.simplifyExpressionLane = [this] { simplifyDialog.simplifyExpressionLane(); };
    keyActions.simplifySelectedNotes = dialogs.simplifySelectedNotes;
    keyActions.simplifyExpressionLane = dialogs.simplifyExpressionLane;
    dialogs.showChopDialog = keyActions.showChopDialog = [this] { chopDialogs.showChopDialog(); };
    keyActions.applyQuickChop = [this] { chopDialogs.applyQuickChop(); };
    dialogs.showJoinSettingsDialog = keyActions.showJoinSettingsDialog = [this] { joinSettingsDialog.showJoinSettingsDialog(); };
    keyActions.mergeSelectedNotes = [this] { mergeSelectedNotes (*noteStore, model.selection, joinSettingsOf (*this)); };
    keyActions.joinNotesAtPoints = [this] { joinNotesAtPoints (*noteStore, model.selection); };
    dialogs.showKeyboardMidiDialog = [this] { keyboardMidiDialog.showKeyboardMidiDialog(); };
    dialogs.showScaleHighlightDialog = [this] { scaleHighlightDialog.showScaleHighlightDialog(); };
    keyActions.toggleOscilloscope = [this]
    {
        toggleOscilloscope();
        return oscilloscope.isOpen();
    };
    keyActions.pointOscilloscopeAt = [this] (int noteId, double frequency) { oscilloscope.pointAt (noteId, (float) frequency); };
    // The roll paints and drives these panels itself.
    dialogs.openCustomColours = [this] (int noteId)
    {
        ::openCustomColours (model, notes, noteId, getThemeManager().getAccentColour().getARGB());
        repaint();
    };
    dialogs.openExpressionDefaults = [this]
    {
        model.expressionDefaults.open = true;
        repaint();
    };

    // The card is still: open, it needs no ticks of the roll's timer.
    model.panels.quickStartOpen = overlayPainters::quickStart && getAppSettings().getShowQuickStartOnOpen();
}

PianoRollEditor::~PianoRollEditor()
{
    // A tick must not reach members that are being torn down.
    stopTimer();
    // A speed slider dragged when the roll went still owes its one save.
    if (model.panels.trackpadSliderDragging)
        getAppSettings().releaseSaves();
    // A window closed over the shortcut editor cancels a conflict the user
    // left there, as Esc does.
    if (model.panels.helpOpen && model.helpKeys.editorOpen)
        getKeyBindings().restoreKeptModifiers();
    // Only one menu tree is open at a time, so an open menu of this roll is
    // the one open now.
    if (openMenuCount > 0)
        juce::PopupMenu::dismissAllActiveMenus();
}

bool PianoRollEditor::isSketchPlaying() const noexcept
{
    if (transport == nullptr)
        return isPlaying;
    return transport->playing.load() || transport->hostPlaying.load();
}

void PianoRollEditor::paint (juce::Graphics& g)
{
    // The copy follows the store: taken again only when the notes changed
    // since the last one, so a frame costs nothing in proportion to the
    // sketch, and the hit tests that follow still see what was drawn.
    if (noteStore->getVersion() != copiedVersion)
        refreshFromStore();
    oscilloscope.followFocus();

    updateContentBeats();

    const auto live = readLiveState();
    FollowCameraInput follow;
    follow.playheadBeat = live.playheadBeat;
    follow.playing = live.playing;
    follow.smoothing = getAppSettings().getCameraFollowSmoothing();
    follow.shakeAmount = getAppSettings().getCameraShakeAmount();
    follow.nowSeconds = juce::Time::getMillisecondCounterHiRes() * 0.001;
    applyFollowCamera (model.view, model.follow, model.overlays.cameraPath, notes, follow);

    paintRollLayers (g, makePaintContext(), paintedControls);
}

void PianoRollEditor::loadImagesAndCursors()
{
    images.load (juce::Colour (getThemeManager().getCurrentTheme().header));
    setMouseCursor (images.pencilCursor);
}

RollLiveState PianoRollEditor::readLiveState() const
{
    RollLiveState live;
    live.playheadBeat = playheadBeat;
    live.playing = isPlaying;
    live.recordEndBeat = recordEndBeat;
    live.hideGhostsDuringPlayback = getAppSettings().getHideGhostsDuringPlayback();
    live.bound = processor != nullptr;
    live.pointer = getMouseXYRelative();
    live.nowMs = clock->nowMs();
    if (transport != nullptr)
        live.tempo = transport->hostBpm.load();
    if (output != nullptr)
    {
        live.bypassed = output->bypassed.load();
        live.outputEnabled = output->outputEnabled.load();
        live.pitchWheelOutput = output->midiOutputMode.load() == pitchWheelOutput;
    }
    if (processor != nullptr)
    {
        live.recordingPlays = live.playing && processor->isMpeRecording();
        live.otherInstances = processor->countOtherInstances();
        // The synthesizer publishes its held keys as atomics each block;
        // a frame may show them one block late.
        if (processor->isBuiltInActive())
            for (int key = 0; key < 128; ++key)
                live.builtInHeldKeys[(size_t) key] = processor->isBuiltInKeyHeld (key);
    }
    if (audioScanner != nullptr)
        live.scan = readScanView (*audioScanner);
    return live;
}

void PianoRollEditor::timerCallback()
{
    timerSteps.tick (*this);
}

void PianoRollEditor::refreshFromStore()
{
    // shareNotes holds the store lock only for the pointer copy, and
    // publishNotes takes the registry lock only after it: never both at once.
    // Read before the copy: an edit during it moves the version again.
    copiedVersion = noteStore->getVersion();
    auto shared = noteStore->shareNotes();

    // The store never changes a note in place: a slot holding the same
    // pointer as last time holds the same note. While the list keeps its
    // notes in their order, only the changed slots are copied.
    const auto sameNotes = shared.size() == sharedNotes.size() && notes.size() == shared.size()
                           && std::equal (shared.begin(), shared.end(), sharedNotes.begin(),
                                          [] (const SharedNote& a, const SharedNote& b) { return a->id == b->id; });
    if (sameNotes)
    {
        for (size_t i = 0; i < shared.size(); ++i)
            if (shared[i] != sharedNotes[i])
                notes[i] = *shared[i];
    }
    else
    {
        notes.clear();
        notes.reserve (shared.size());
        for (const auto& note : shared)
            notes.push_back (*note);
    }
    sharedNotes = std::move (shared);
    noteIndex.rebuild (notes);
    // Zoom to fit, the follow camera and the scroll limits read the length
    // before the next frame does.
    updateContentBeats();

    if (deferPublishing)
        publishPending = true;
    else
        publishNotes();
    simplifyDialog.noticeRefresh();
}

void PianoRollEditor::publishNotes()
{
    publishPending = false;
    if (processor != nullptr)
        processor->publishNotes (notes);
}

int PianoRollEditor::computeContentBeats()
{
    // The index measures the notes' end once per refresh, so this costs
    // nothing in proportion to the sketch on each frame.
    const auto lastEnd = noteIndex.holds (notes) ? noteIndex.lastNoteEnd() : -1.0;
    const auto autoExpand = getAppSettings().getAutoExpandTimeline();
    if (lastEnd < 0.0)
        return ::computeContentBeats (notes, model.view, autoExpand);
    return ::computeContentBeats (lastEnd, model.view, autoExpand);
}

int PianoRollEditor::settleContentBeats()
{
    if (! noteIndex.holds (notes))
        refreshFromStore();
    return ::settleContentBeats (noteIndex.lastNoteEnd(), model.view, getAppSettings().getAutoExpandTimeline());
}

juce::String PianoRollEditor::getChordStatusText()
{
    if (! isPlaying)
        return {};
    // The tick may come before the frame that takes a new edit in.
    if (noteStore->getVersion() != copiedVersion)
        refreshFromStore();
    return chordStatus.describe (notes, noteIndex, copiedVersion, playheadBeat);
}

void PianoRollEditor::updateContentBeats()
{
    if (! model.drags.noteMove.active && ! model.overlays.resizing)
        model.view.contentBeats = computeContentBeats();
}

void PianoRollEditor::autoScrollAtEdges (float x, float y)
{
    ::autoScrollAtEdges (model.view, x, y, getWidth(), getHeight(), model.lane.getLaneTotalHeight());
}

double PianoRollEditor::snapBeatToGrid (double beat, bool bypass) const noexcept
{
    if (bypass)
        return beat;
    return ::snapBeatToGrid (beat, getPixelsPerBeat(), model.tools.tripletGrid);
}

int PianoRollEditor::snapPitchToScale (int pitch) const noexcept
{
    return ::snapPitchToScale (pitch, model.scaleHighlight);
}

RollEditContext PianoRollEditor::makeEditContext()
{
    return { model, *noteStore, notes, getGeometry(), &noteIndex, &inputServices, clock, chordServices.get(),
             headerServices.get() };
}

RollPaintContext PianoRollEditor::makePaintContext() const
{
    auto live = readLiveState();
    // The registry's lists are the only safe view of another instance, which
    // may close at any moment. The notes' list is shared, never copied, and
    // read again only when another instance changed; it is read even with
    // none left, so the last one's leaving is seen once and then no more.
    if (processor != nullptr)
    {
        const auto& linked = linkedNotes.read (*processor);
        if (live.otherInstances > 0 || model.panels.linkPanelOpen)
        {
            live.linkedInstances = processor->listLinkedInstances();
            live.linkedNotes = linked.notes;
        }
    }
    return { model, notes, noteIndex, getThemeManager(), images, getGeometry(), std::move (live) };
}

void PianoRollEditor::bindInputServices()
{
    // Read at each call: the editor binds the processor after construction.
    inputServices.sendPreview = [this] (const juce::MidiMessage& message)
    {
        if (processor != nullptr)
            processor->pushPreviewMidi (message);
    };
    inputServices.previewBound = [this] { return processor != nullptr; };
    inputServices.linkedInstances = [this]
    {
        return processor != nullptr ? processor->listLinkedInstances() : std::vector<LinkedInstanceInfo> {};
    };
    inputServices.linkedNotes = [this]
    {
        return processor != nullptr ? processor->collectLinkedNotes ({}) : std::vector<LinkedNote> {};
    };
    inputServices.linkBound = [this] { return processor != nullptr; };
    inputServices.bendRange = [this]
    {
        if (output == nullptr)
            return 48;
        return output->midiOutputMode.load() == pitchWheelOutput ? output->monoBendRange.load()
                                                                 : output->mpePitchBendRange.load();
    };
    inputServices.refresh = [this] { refreshFromStore(); };
    // The gestures' double presses and timeouts read the roll's one clock.
}

void PianoRollEditor::checkSegmentEditTimeout()
{
    auto context = makeEditContext();
    if (SegmentMoveGesture::checkTimeout (context))
    {
        setMouseCursor (images.moveCursor);
        repaint();
        return;
    }
    // The ring beside the pointer fills while the press is held.
    const auto& edit = model.drags.segmentEdit;
    if (edit.pending && edit.noteId >= 0)
        repaint (juce::Rectangle<float> (28.0f, 28.0f).withCentre (edit.pressPos + juce::Point<float> (16.0f, -16.0f))
                     .getSmallestIntegerContainer());
}

void PianoRollEditor::checkRightClickHold()
{
    auto context = makeEditContext();
    if (RightClickPress::checkHold (context))
        openMenusRequestedByRelease (*this);
}

void PianoRollEditor::loadCustomChords()
{
    if (auto chords = customChordFile.load())
    {
        model.chords.customChords = std::move (*chords);
        model.chords.rebuildCustomShapes();
    }
}

bool PianoRollEditor::saveCustomChords()
{
    // A failed write leaves the chords in the list, and the next save
    // writes them too.
    juce::String why;
    const bool saved = customChordFile.save (model.chords.customChords, &why);
    model.chords.rebuildCustomShapes();
    if (! saved)
        showToast ("Custom chords not saved", "Could not write custom_chords.json" + (why.isEmpty() ? "" : ": " + why));
    return saved;
}

double PianoRollEditor::getBendRange() const noexcept
{
    return (double) inputServices.getBendRange();
}

bool PianoRollEditor::isToolDialogShowing() const
{
    const juce::Component* scope = oscilloscope.getScope();
    for (auto* child : getChildren())
        if (child != scope && child->isVisible())
            return true;
    return false;
}
