/*
 * Runs the simplify dialog on pitch curves or on one expression lane of chosen notes. Opening
 * gathers each note's curve into kept, pushes one undo step, and previews at half the largest
 * point count. Each preview rebuilds from kept and goes through write, which records in written
 * what the store then holds. Apply drops the backup and Cancel writes kept back. A mismatch
 * between written and the store ends the dialog through endAfterOutsideEdit; it is checked at a
 * preview, a Cancel or a roll refresh.
 */
#include "pianoroll/dialogs/RollSimplifyDialog.h"

#include <algorithm>

#include "engine/NoteStore.h"
#include "generators/CurveSimplification.h"
#include "gui/generators/SimplifyDialog.h"
#include "pianoroll/dialogs/DialogDisposal.h"
#include "pianoroll/PianoRollEditor.h"

namespace
{
// Compares every field: time, value, both handles and the broken flag. Curves of different lengths
// never match.
bool samePoints (const std::vector<PitchPoint>& a, const std::vector<PitchPoint>& b)
{
    return std::equal (a.begin(), a.end(), b.begin(), b.end(), [] (const PitchPoint& p, const PitchPoint& q)
    {
        return p.t == q.t && p.v == q.v && p.hix == q.hix && p.hiy == q.hiy && p.hox == q.hox && p.hoy == q.hoy
               && p.broken == q.broken;
    });
}

void writeCurve (NoteStore::Transaction& edit, std::optional<Lane> curve, int id, const std::vector<PitchPoint>& points)
{
    if (curve.has_value())
        edit.setLanePoints (*curve, id, points);
    else
        edit.setPitchPoints (id, points);
}
} // namespace

RollSimplifyDialog::RollSimplifyDialog (PianoRollEditor& owner) : roll (owner) {}

RollSimplifyDialog::~RollSimplifyDialog() = default;

const std::vector<PitchPoint>& RollSimplifyDialog::curveOf (const NoteData& note, std::optional<Lane> which) noexcept
{
    return which.has_value() ? laneOf (note, *which) : note.pitchPoints;
}

void RollSimplifyDialog::simplifySelectedNotes()
{
    const auto& selected = roll.model.selection.selectedNotes;
    int noteCount = 0, maxPoints = 0, totalPoints = 0;
    std::map<int, std::vector<PitchPoint>> curves;
    for (const auto& note : roll.notes)
    {
        // Only selected notes that have a pitch curve count.
        if (selected.count (note.id) == 0 || note.pitchPoints.empty())
            continue;
        ++noteCount;
        maxPoints = std::max (maxPoints, (int) note.pitchPoints.size());
        totalPoints += (int) note.pitchPoints.size();
        curves[note.id] = note.pitchPoints;
    }
    // Nothing opens unless some selected curve has three or more points. For example, curves of 2
    // and 5 points give maxPoints 5 and open.
    if (noteCount == 0 || maxPoints <= 2)
        return;
    // The step is pushed before any preview write, so one undo after Apply brings every kept curve
    // back; previews push nothing.
    roll.noteStore->pushUndo();
    curve.reset();
    kept = std::move (curves);
    open (noteCount, maxPoints, totalPoints);
}

void RollSimplifyDialog::simplifyExpressionLane()
{
    const auto lane = roll.model.lane.expressionLane.lane;
    if (! lane.has_value())
        return;
    const auto& selection = roll.model.selection;
    int noteCount = 0, maxPoints = 0, totalPoints = 0;
    std::map<int, std::vector<PitchPoint>> curves;
    for (const auto& note : roll.notes)
    {
        const auto& points = curveOf (note, lane);
        // Unlike the pitch path, the focus note counts here even when it is not selected, and each
        // curve needs three or more points to be taken at all.
        if ((selection.selectedNotes.count (note.id) == 0 && note.id != selection.focusNoteId) || points.size() < 3)
            continue;
        ++noteCount;
        maxPoints = std::max (maxPoints, (int) points.size());
        totalPoints += (int) points.size();
        curves[note.id] = points;
    }
    if (noteCount == 0)
        return;
    roll.noteStore->pushUndo();
    curve = lane;
    kept = std::move (curves);
    open (noteCount, maxPoints, totalPoints);
}

void RollSimplifyDialog::open (int noteCount, int maxPoints, int totalPoints)
{
    // A dialog already open goes without Apply or Cancel: its preview stays.
    close();
    // Cleared before the first preview, so the outside-edit check never compares against the
    // previous dialog's notes.
    written.clear();
    dialog = std::make_unique<SimplifyDialog>();
    dialog->setMaxPoints (maxPoints);
    dialog->setSummary (noteCount, totalPoints);
    // A closed dialog lingers until a later turn, and its slider may still
    // report a pending change: only the open dialog reaches the roll.
    const auto isOpen = [this, shown = dialog.get(), safeRoll = juce::Component::SafePointer<PianoRollEditor> (&roll)]
    { return safeRoll != nullptr && dialog.get() == shown; };
    dialog->onPointsChanged = [this, isOpen] (int n) { if (isOpen()) preview (n); };
    dialog->onApply = [this, isOpen] { if (isOpen()) apply(); };
    dialog->onCancel = [this, isOpen] { if (isOpen()) cancel(); };
    dialog->setBounds ((roll.getWidth() - 280) / 2, (roll.getHeight() - 130) / 2, 280, 130);
    roll.addAndMakeVisible (*dialog);
    dialog->toFront (false);
    // Starts at half the largest count and never below 2. For example, maxPoints 7 asks for 3
    // points per curve.
    preview (std::max (2, maxPoints / 2));
}

void RollSimplifyDialog::preview (int points)
{
    if (dialog == nullptr)
        return;
    // Checked before writing, because a preview written over an outside edit would erase it.
    if (wasEditedElsewhere())
    {
        endAfterOutsideEdit();
        return;
    }
    std::map<int, std::vector<PitchPoint>> curves;
    for (const auto& [id, saved] : kept)
    {
        const auto found = std::find_if (roll.notes.begin(), roll.notes.end(), [id = id] (const NoteData& n) { return n.id == id; });
        // Notes deleted since opening are skipped and get nothing written.
        if (found == roll.notes.end())
            continue;
        if (! curve.has_value())
        {
            // The simplifier gets a copy of the current note that carries the curve from opening,
            // so the note's other fields are as they are now.
            auto copy = *found;
            copy.pitchPoints = saved;
            curves[id] = simplifyPitchCurve (copy, points);
        }
        else
            curves[id] = reducePointsToCount (saved, points);
    }
    write (curves);
}

void RollSimplifyDialog::apply()
{
    kept.clear();
    written.clear();
    close();
    roll.repaint();
}

void RollSimplifyDialog::cancel()
{
    if (wasEditedElsewhere())
    {
        endAfterOutsideEdit();
        return;
    }
    // Kept curves go back only while the store still matches the last preview.
    write (kept);
    kept.clear();
    written.clear();
    close();
    roll.repaint();
}

void RollSimplifyDialog::write (const std::map<int, std::vector<PitchPoint>>& curves)
{
    {
        // Opening the dialog took the undo step.
        NoteStore::Transaction edit (*roll.noteStore, NoteStore::UndoStep::none);
        for (const auto& [id, points] : curves)
            writeCurve (edit, curve, id, points);
    }
    // The flag stops noticeRefresh, which this refresh reaches, from checking against written
    // before it is rebuilt below.
    writing = true;
    roll.refreshFromStore();
    writing = false;
    written.clear();
    // Rebuilt from the refreshed roll, not from curves, so it holds exactly what the store kept;
    // notes deleted since opening drop out of the check.
    for (const auto& note : roll.notes)
        if (kept.count (note.id) != 0)
            written[note.id] = curveOf (note, curve);
    roll.repaint();
}

bool RollSimplifyDialog::wasEditedElsewhere() const
{
    for (const auto& note : roll.notes)
        if (const auto w = written.find (note.id); w != written.end() && ! samePoints (w->second, curveOf (note, curve)))
            return true;
    return false;
}

void RollSimplifyDialog::endAfterOutsideEdit()
{
    // What the store holds now (the preview with the edit on top) is kept,
    // as Apply would keep it.
    kept.clear();
    written.clear();
    close();
    roll.showToast ("Simplify applied", "A simplified curve was edited");
}

void RollSimplifyDialog::noticeRefresh()
{
    // Skipped while no dialog is open and while write is itself refreshing.
    if (dialog != nullptr && ! writing && wasEditedElsewhere())
        endAfterOutsideEdit();
}

void RollSimplifyDialog::close()
{
    detachAndDeleteLater (roll, dialog);
}
