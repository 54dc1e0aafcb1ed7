#include "pianoroll/PianoRollEditor.h"

#include "settings/AppSettings.h"
#include "editor/ThemeManager.h"
#include "engine/InstanceRegistry.h"
#include "engine/NoteStore.h"
#include "pianoroll/commands/ScaleHighlightCommand.h"
#include "pianoroll/input/RollPressOrder.h"
#include "pianoroll/model/GridSnap.h"
#include "pianoroll/model/RollTimeline.h"
#include "pianoroll/model/ScaleTable.h"
#include "pianoroll/view/RollLayers.h"

PianoRollEditor::PianoRollEditor (NoteStore& store)
    : noteStore (&store),
      gestures (makeRollPressOrder())
{
    setWantsKeyboardFocus (true);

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
    // Every frame draws from a fresh copy, so the hit tests that follow it
    // see what was drawn.
    refreshFromStore();
    paintRollLayers (g, makePaintContext());
}

void PianoRollEditor::timerCallback()
{
}

void PianoRollEditor::refreshFromStore()
{
    // copyNotes holds the store lock only for the copy, and publishNotes
    // takes the registry lock only after it: never both at once.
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
    return { model, notes, getThemeManager(), getGeometry() };
}
