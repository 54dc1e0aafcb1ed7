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
    // The copy follows the store: taken again only when the notes changed
    // since the last one, so a frame costs nothing in proportion to the
    // sketch, and the hit tests that follow still see what was drawn.
    if (noteStore->getVersion() != copiedVersion)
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
    // Read before the copy: an edit during it moves the version again.
    copiedVersion = noteStore->getVersion();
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
