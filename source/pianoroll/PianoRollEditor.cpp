#include "pianoroll/PianoRollEditor.h"

#include "settings/AppSettings.h"
#include "editor/ThemeManager.h"
#include "engine/InstanceRegistry.h"
#include "engine/NoteStore.h"
#include "pianoroll/commands/ScaleHighlightCommand.h"
#include "pianoroll/input/RollPressOrder.h"
#include "pianoroll/model/RollFollowCamera.h"
#include "pianoroll/model/GridSnap.h"
#include "pianoroll/model/RollTimeline.h"
#include "pianoroll/model/ScaleTable.h"
#include "pianoroll/view/RollLayers.h"
#include "pianoroll/view/SpectrogramLayer.h"
#include "plugin/NoctavelleAudioProcessor.h"

PianoRollEditor::PianoRollEditor (NoteStore& store)
    : noteStore (&store),
      gestures (makeRollPressOrder())
{
    setWantsKeyboardFocus (true);
    loadImagesAndCursors();

    // The quick-start overlay animates, so only an open one needs ticks; the
    // other users start the timer when they arm something.
    model.panels.quickStartOpen = getAppSettings().getShowQuickStartOnOpen();
    if (model.panels.quickStartOpen)
        startTimer (timerIntervalMs);
}

PianoRollEditor::~PianoRollEditor()
{
    // A tick must not reach members that are being torn down.
    stopTimer();
}

void PianoRollEditor::paint (juce::Graphics& g)
{
    // The copy follows the store: taken again only when the notes changed
    // since the last one, so a frame costs nothing in proportion to the
    // sketch, and the hit tests that follow still see what was drawn.
    if (noteStore->getVersion() != copiedVersion)
        refreshFromStore();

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
    if (output != nullptr)
    {
        live.bypassed = output->bypassed.load();
        live.outputEnabled = output->outputEnabled.load();
    }
    if (processor != nullptr)
    {
        live.recordingPlays = live.playing && processor->mpeRecordEnabled.load();
        live.otherInstances = InstanceRegistry::instance().countOtherInstances (processor);
        // The synthesizer publishes its held keys as atomics each block;
        // a frame may show them one block late.
        if (processor->output.builtInActive.load())
            for (int key = 0; key < 128; ++key)
                live.builtInHeldKeys[(size_t) key] = processor->builtInSynth.isKeyHeld (key);
    }
    if (audioScanner != nullptr)
        live.scan = readScanView (*audioScanner);
    return live;
}

void PianoRollEditor::timerCallback()
{
}

void PianoRollEditor::refreshFromStore()
{
    // copyNotes holds the store lock only for the copy, and publishNotes
    // takes the registry lock only after it: never both at once.
    // Read before the copy: an edit during it moves the version again.
    copiedVersion = noteStore->getVersion();
    auto copy = noteStore->copyNotes();
    notes = std::move (copy);
    noteIndex.rebuild (notes);

    if (processor != nullptr)
        InstanceRegistry::instance().publishNotes (processor, notes);
}

void PianoRollEditor::setScaleHighlight (bool enabled, int root, int scaleIndex)
{
    applyScaleHighlight (model.scaleHighlight, enabled, root, scaleIndex);
    repaint();
}

void PianoRollEditor::postCall (std::function<void (PianoRollEditor&)> call)
{
    juce::MessageManager::callAsync (whileAlive (std::move (call)));
}

int PianoRollEditor::computeContentBeats()
{
    return ::computeContentBeats (notes, model.view, getAppSettings().getAutoExpandTimeline());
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

double PianoRollEditor::snapBeatToGridNonNegative (double beat, bool bypass) const noexcept
{
    return std::max (0.0, snapBeatToGrid (beat, bypass));
}

int PianoRollEditor::snapPitchToScale (int pitch) const noexcept
{
    return ::snapPitchToScale (pitch, model.scaleHighlight);
}

RollEditContext PianoRollEditor::makeEditContext()
{
    return { model, *noteStore, notes, getGeometry(), &noteIndex };
}

RollPaintContext PianoRollEditor::makePaintContext() const
{
    return { model, notes, noteIndex, getThemeManager(), images, getGeometry(), readLiveState() };
}
