#include "pianoroll/PianoRollEditor.h"

#include "settings/AppSettings.h"
#include "editor/ThemeManager.h"
#include "engine/InstanceRegistry.h"
#include "engine/NoteStore.h"

PianoRollEditor::PianoRollEditor (NoteStore& store)
    : noteStore (&store)
{
    setWantsKeyboardFocus (true);

    // The quick-start overlay animates, so only an open one needs ticks; the
    // other users start the timer when they arm something.
    panels.quickStartOpen = getAppSettings().getShowQuickStartOnOpen();
    if (panels.quickStartOpen)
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
    g.fillAll (getRollBackground());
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

    if (processor != nullptr)
        InstanceRegistry::instance().publishNotes (processor, notes);
}

void PianoRollEditor::setScaleHighlight (bool enabled, int root, int scaleIndex)
{
    scaleHighlight.on = enabled;
    scaleHighlight.root = root;
    scaleHighlight.scaleIndex = scaleIndex;
    repaint();
}

void PianoRollEditor::postCall (std::function<void (PianoRollEditor&)> call)
{
    juce::MessageManager::callAsync (whileAlive (std::move (call)));
}
