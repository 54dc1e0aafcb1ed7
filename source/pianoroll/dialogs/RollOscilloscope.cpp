/*
 * Opens an oscilloscope over the roll, fed by the processor's scope feed, which is enabled only
 * while the scope is open. The scope calls back for a note's frequency (its note number plus its
 * pitch offset at the playhead) and for the note to follow (the focused note, else the first
 * selected one). toggle opens and closes the scope; pointAt and followFocus change what it
 * targets.
 */
#include "pianoroll/dialogs/RollOscilloscope.h"

#include <algorithm>
#include <cmath>

#include "editor/Oscilloscope.h"
#include "engine/ScopeFeed.h"
#include "engine/TransportState.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/RollProcessor.h"

namespace
{
float frequencyOf (double pitch)
{
    // Equal temperament with note 69 at 440 Hz: 81 gives 880 Hz and 60 about 261.6 Hz.
    return 440.0f * std::pow (2.0f, (float) (pitch - 69.0) / 12.0f);
}
} // namespace

RollOscilloscope::RollOscilloscope (PianoRollEditor& owner) : roll (owner)
{
}

RollOscilloscope::~RollOscilloscope()
{
    // The roll goes first: the processor stays and must stop copying.
    if (scope != nullptr)
        close();
}

bool RollOscilloscope::isOpen() const noexcept
{
    return scope != nullptr && scope->isVisible();
}

void RollOscilloscope::toggle()
{
    if (isOpen())
    {
        close();
        roll.repaint();
        return;
    }
    // Without a processor there is no feed, so nothing opens.
    if (roll.processor == nullptr)
        return;
    open();
    roll.repaint();
}

// Requires an open scope; every caller checks first.
void RollOscilloscope::close()
{
    // Capture stops before the window goes, so nothing fills a ring no one reads.
    if (roll.processor != nullptr)
        roll.processor->getScopeFeed().enabled.store (false);
    scope->stopRunning();
    scope->setVisible (false);
    roll.removeChildComponent (scope.get());
    scope.reset();
}

void RollOscilloscope::open()
{
    auto& processor = *roll.processor;
    scope = std::make_unique<Oscilloscope> (processor);
    scope->scopeSampleRate = processor.getScopeSampleRate();
    scope->tempoBpm = roll.transport != nullptr ? roll.transport->hostBpm.load() : 120.0;

    // At most 420 wide, centred over the note area, which starts 40 pixels in.
    const float area = (float) roll.getWidth() - 40.0f;
    // For a roll 800 wide: area is 760, width is min(720, 420) = 420, and x is 380 + 40 - 210 =
    // 210.
    const int width = std::min ((int) area - 40, 420);
    scope->setBounds ((int) (area * 0.5f + 40.0f) - width / 2, 100, width, 220);

    // The close button goes through toggle, which closes the scope because it is open.
    scope->onClose = roll.whileAlive ([] (PianoRollEditor& r) { r.oscilloscope.toggle(); });
    scope->noteFrequency = [this] (int noteId) { return noteFrequency (noteId); };
    scope->noteToFollow = [this] { return noteToFollow(); };

    // The focused note is targeted at opening, from its note number alone, without its pitch
    // offset.
    const int focus = roll.model.selection.focusNoteId;
    if (focus >= 0)
    {
        scope->setTargetNoteId (focus);
        if (const auto* note = findNote (focus))
            scope->setTargetFrequency (frequencyOf (note->noteNumber));
    }

    roll.addAndMakeVisible (*scope);
    processor.getScopeFeed().enabled.store (true);
    scope->startRunning();
    scope->toFront (false);
}

void RollOscilloscope::pointAt (int noteId, float frequency)
{
    if (! isOpen())
        return;
    scope->setTargetNoteId (noteId);
    scope->setTargetFrequency (frequency);
}

void RollOscilloscope::followFocus()
{
    const int focus = roll.model.selection.focusNoteId;
    // The scope follows focus only in scopeMidi mode.
    if (isOpen() && scope->getNoteSourceMode() == scopeMidi && focus >= 0)
        scope->setTargetNoteId (focus);
}

const NoteData* RollOscilloscope::findNote (int id) const
{
    const auto found = std::find_if (roll.notes.begin(), roll.notes.end(), [id] (const NoteData& n) { return n.id == id; });
    return found != roll.notes.end() ? &*found : nullptr;
}

float RollOscilloscope::noteFrequency (int noteId) const
{
    const auto* note = findNote (noteId);
    if (note == nullptr)
        return 0.0f;
    // Follows the note's pitch curve at the playhead; an unknown note gives 0.
    return frequencyOf (note->noteNumber + note->pitchOffsetAtBeat (roll.playheadBeat));
}

std::pair<int, int> RollOscilloscope::noteToFollow() const
{
    const auto& selection = roll.model.selection;
    if (selection.focusNoteId >= 0)
        if (const auto* note = findNote (selection.focusNoteId))
            return { note->id, note->noteNumber };
    // The selection is kept in ascending order: its first is the smallest id.
    if (! selection.selectedNotes.empty())
        if (const auto* note = findNote (*selection.selectedNotes.begin()))
            return { note->id, note->noteNumber };
    // No focused or selected note is found.
    return { -1, -1 };
}
