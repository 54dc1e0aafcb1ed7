/*
 * Drives the LFO dialog over one segment of a note's pitch curve or expression lane. Opening
 * snapshots the curve or lane. Each dialog preview splices generated points between the segment's
 * anchors and writes the note through an undo-less transaction, so the roll shows it. Apply first
 * restores the snapshot, then pushes one undo step, then stores the item; Cancel only restores.
 * While an existing item is being edited it is made inert (pitch) or taken out (expression), and
 * showsEditedItem keeps its stored points while the controls are untouched. The last applied pitch
 * item can be reapplied to selected notes, and a small menu edits, bakes or deletes stored items.
 */
#include "pianoroll/dialogs/RollLfoDialogs.h"

#include <algorithm>
#include <cmath>

#include "engine/CurveEvaluation.h"
#include "engine/NoteStore.h"
#include "generators/LfoRenderer.h"
#include "gui/generators/LFODialog.h"
#include "pianoroll/dialogs/DialogDisposal.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/LfoItemCommands.h"
#include "pianoroll/menus/RollMenuPopup.h"
#include "engine/TransportState.h"

namespace
{
// Linear search by id. The pointer points into roll.notes and can go stale when the roll refreshes
// its copy, so callers look the note up again after any such refresh.
const NoteData* findNote (const std::vector<NoteData>& notes, int id)
{
    for (const auto& n : notes)
        if (n.id == id)
            return &n;
    return nullptr;
}

void setLane (NoteStore::Transaction& edit, int id, Lane lane, const std::vector<PitchPoint>& points)
{
    edit.setLanePoints (lane, id, points);
}

// While a dialog is open its preview lives in the note, outside any undo
// step: the step is the one its Apply takes.
NoteStore::Transaction previewEdit (NoteStore& store)
{
    return NoteStore::Transaction (store, NoteStore::UndoStep::none);
}

// The dialog works in -6..6 on a lane, so that its depth reads in the same
// "semitones" as on a pitch curve; a lane runs 0..1.
double laneToDialog (double v) { return v * 12.0 - 6.0; }
// Inverse of laneToDialog, clamped to the lane's range: dialog 0 gives 0.5, dialog 6 gives 1, and
// dialog 9 would give 1.25 but is clamped to 1.
double dialogToLane (double v) { return juce::jlimit (0.0, 1.0, (v + 6.0) / 12.0); }

bool samePoints (const std::vector<PitchPoint>& a, const std::vector<PitchPoint>& b)
{
    // The four-iterator form also compares lengths, so curves of different sizes never match.
    // Every field must be exactly equal.
    return std::equal (a.begin(), a.end(), b.begin(), b.end(), [] (const PitchPoint& x, const PitchPoint& y)
                       { return x.t == y.t && x.v == y.v && x.hix == y.hix && x.hiy == y.hiy && x.hox == y.hox
                                && x.hoy == y.hoy && x.broken == y.broken; });
}

// Everything the dialog sets; the rendered points aside.
bool sameSettings (const PitchLfo& a, const PitchLfo& b)
{
    // Exact floating comparison, so any nudge of a control counts as a change. The generated
    // points (GP) are deliberately not compared.
    return a.t0 == b.t0 && a.t1 == b.t1 && a.p0 == b.p0 && a.p1 == b.p1 && a.cy == b.cy && a.dp == b.dp
           && a.tied == b.tied && a.perp == b.perp && a.startPhase == b.startPhase && samePoints (a.SP, b.SP)
           && samePoints (a.DP, b.DP) && samePoints (a.EP, b.EP);
}

// The value is mapped as a position, but handle offsets are deltas, so they are only scaled by
// 1/12 with no +6 shift: a handle y of 3 becomes 0.25.
PitchPoint generatedToLane (PitchPoint p)
{
    p.v = dialogToLane (p.v);
    p.hiy /= 12.0;
    p.hoy /= 12.0;
    return p;
}
} // namespace

RollLfoDialogs::RollLfoDialogs (PianoRollEditor& owner, LfoDialogAnchors*& anchorSlot)
    : roll (owner), anchors (anchorSlot)
{
}

// closing is set first so that the refresh at the end of the cancel path does not redraw a roll
// that is being destroyed.
RollLfoDialogs::~RollLfoDialogs()
{
    // A roll closed with a dialog open must not leave its preview in the
    // sketch: the store outlives the roll.
    closing = true;
    cancelOpenDialog();
    anchors = nullptr;
}

void RollLfoDialogs::refresh()
{
    if (closing)
        return;
    roll.refreshFromStore();
    roll.repaint();
}

// Cancelling first restores any open preview before the new dialog reads the note. editedSettings
// is cleared so the new dialog counts as showing no edited item until an edit path sets it. The
// dialog is returned, not stored: callers keep it only once their checks pass.
std::unique_ptr<LFODialog> RollLfoDialogs::makeDialog()
{
    cancelOpenDialog();
    roll.model.panels.quickStartOpen = false;
    editedSettings.reset();
    return std::make_unique<LFODialog>();
}

bool RollLfoDialogs::showsEditedItem() const
{
    return dialog != nullptr && editedSettings.has_value() && sameSettings (dialog->buildLfo(), *editedSettings);
}

void RollLfoDialogs::placeDialog()
{
    roll.addAndMakeVisible (*dialog);
    dialog->toFront (false);
    // Placed near the bottom-right corner, 340 by 440, with minimums that keep it inside a small
    // roll.
    dialog->setBounds (std::max (10, roll.getWidth() - 360), std::max (30, roll.getHeight() - 510), 340, 440);
}

void RollLfoDialogs::cancelOpenDialog()
{
    // onCancel is the pitch or expression cancel handler, which restores the note and ends in
    // closeDialog.
    if (dialog != nullptr && dialog->onCancel)
        dialog->onCancel();
}

void RollLfoDialogs::closeDialog()
{
    if (dialog == nullptr)
        return;
    // Clearing the slot stops pitch drags from treating this as an open dialog.
    anchors = nullptr;
    // A slider notice may still be posted to the closing dialog; its preview
    // must not write into the note after Apply or Cancel. (Apply and Cancel
    // themselves are running: they stay.)
    dialog->onPreview = nullptr;
    detachAndDeleteLater (roll, dialog);
}

void RollLfoDialogs::setBaseCurve (std::function<double (double)> curve)
{
    if (dialog != nullptr)
        dialog->setBaseCurve (std::move (curve));
}

void RollLfoDialogs::setSegment (double startT, double startV, double endT, double endV)
{
    if (dialog != nullptr)
        dialog->setSegment (startT, startV, endT, endV);
}

//==============================================================================
void RollLfoDialogs::showPitchLfoDialog (int id, int start, int end)
{
    roll.model.panels.quickStartOpen = false;
    const auto* note = findNote (roll.notes, id);
    if (note == nullptr)
        return;
    // The indices are checked before makeDialog, so a bad request leaves an already open dialog
    // untouched.
    const int count = (int) note->pitchPoints.size();
    if (start < 0 || end < 0 || start >= count || end >= count)
        return;
    auto fresh = makeDialog();
    // Cancelling an open dialog may have refreshed the roll's copy.
    note = findNote (roll.notes, id);
    if (note == nullptr)
        return;
    noteId = id;
    startIndex = start;
    endIndex = end;
    curveAtOpen = note->pitchPoints;
    editIndex = -1;
    const auto& a = curveAtOpen[(size_t) start];
    const auto& b = curveAtOpen[(size_t) end];
    // An existing item whose t0 and t1 both lie within 0.005 of the segment's ends is taken as the
    // item being edited. For example, anchors at 0.25 and 0.75 match an item spanning
    // 0.252..0.748. The first match wins.
    for (size_t i = 0; i < note->pitchLfos.size(); ++i)
        if (std::abs (note->pitchLfos[i].t0 - a.t) < 0.005 && std::abs (note->pitchLfos[i].t1 - b.t) < 0.005)
        {
            editIndex = (int) i;
            break;
        }
    dialog = std::move (fresh);
    dialog->setSegment (a.t, a.v, b.t, b.v);
    // Apply places the item on these anchor values as they were at opening.
    segT0 = a.t; segT1 = b.t; segP0 = a.v; segP1 = b.v;
    baseCurve = note->pitchPoints;
    dialog->setSpanBeats (note->lengthBeats);
    if (roll.transport != nullptr)
        dialog->setTempo (roll.transport->hostBpm.load());
    dialog->updateRateLabel (1.0);
    // The curve is captured by value, so later preview writes to the store do not change the base
    // the dialog draws over.
    dialog->setBaseCurve ([curve = baseCurve] (double t) { return evaluatePitchCurve (curve, t); });
    savedGenerated.clear();
    if (editIndex >= 0)
        beginPitchEdit (editIndex, note->pitchLfos[(size_t) editIndex]);
    dialog->onPreview = [this] (std::vector<PitchPoint> g) { previewPitch (std::move (g)); };
    dialog->onApply = [this] { applyPitch(); };
    dialog->onCancel = [this] { cancelPitch(); };
    anchors = this;
    placeDialog();
    // Produces the first preview through onPreview, which was wired just above.
    dialog->generateAndPreview();
}

void RollLfoDialogs::beginPitchEdit (int index, PitchLfo item)
{
    editIndex = index;
    dialog->loadFromLfo (item);
    // Read back from the dialog after loading, so later comparisons are made against the dialog's
    // own reading of the item, not the raw stored values.
    editedSettings = dialog->buildLfo();
    savedGenerated = item.GP;
    editedPitchItem = item;
    // The stored item goes inert while the dialog is open, so what is drawn
    // and heard is the preview.
    item.GP.clear();
    // The store gets the item with its points cleared; savedGenerated keeps those points for
    // Cancel and Apply to restore.
    previewEdit (*roll.noteStore).replacePitchLfo (noteId, index, item);
}

void RollLfoDialogs::previewPitch (std::vector<PitchPoint> g)
{
    // While the controls are untouched, the edited item's own points replace the freshly generated
    // ones.
    if (showsEditedItem())
        g = editedPitchItem.GP;
    if (noteId < 0 || startIndex >= (int) curveAtOpen.size() || endIndex >= (int) curveAtOpen.size())
        return;
    const double a = curveAtOpen[(size_t) startIndex].t;
    const double b = curveAtOpen[(size_t) endIndex].t;
    const bool tied = dialog == nullptr || dialog->shapeCanvas.tiedEnds;
    // The new curve is built as: points before start, then the segment, then points after end.
    std::vector<PitchPoint> curve (curveAtOpen.begin(), curveAtOpen.begin() + startIndex);
    // Tied ends keep the original anchors at their times and values and only take the generated
    // ends' handles. Interior points within 0.001 of either anchor are dropped: with anchors at
    // 0.2 and 0.6, a generated point at 0.2005 is left out.
    if (tied)
    {
        auto first = curveAtOpen[(size_t) startIndex];
        auto last = curveAtOpen[(size_t) endIndex];
        if (! g.empty())
        {
            first.hox = g.front().hox;
            first.hoy = g.front().hoy;
            // An anchor is marked broken whenever the generated end it joins carries handles.
            first.broken = first.broken || g.front().hasHandles();
            last.hix = g.back().hix;
            last.hiy = g.back().hiy;
            last.broken = last.broken || g.back().hasHandles();
        }
        curve.push_back (first);
        for (const auto& p : g)
            if (p.t > a + 0.001 && p.t < b - 0.001)
                curve.push_back (p);
        curve.push_back (last);
    }
    else
        curve.insert (curve.end(), g.begin(), g.end());
    curve.insert (curve.end(), curveAtOpen.begin() + endIndex + 1, curveAtOpen.end());
    previewEdit (*roll.noteStore).setPitchPoints (noteId, curve);
    // Kept as the item's points for Apply.
    previewPoints = std::move (g);
    refresh();
}

void RollLfoDialogs::applyPitch()
{
    // The id is taken before closeDialog and the reset below clear the state.
    const int n = noteId;
    auto item = dialog->buildLfo();
    // The item's settings come from the dialog, but its span is always the segment as it was at
    // opening.
    item.t0 = segT0; item.t1 = segT1; item.p0 = segP0; item.p1 = segP1;
    item.GP = previewPoints;
    // Nothing changed: the item stays as it sounded.
    if (showsEditedItem())
        item = editedPitchItem;
    // Closing first also clears onPreview, so a late slider notice cannot overwrite the result.
    closeDialog();
    noteId = -1;
    previewPoints.clear();
    if (n >= 0)
    {
        auto edit = previewEdit (*roll.noteStore);
        // Undo must find the note as it was before the dialog opened.
        restorePitchNote (edit, n);
        edit.pushUndo();
        // The item at editIndex is the edited one that restorePitchNote just put back, so it is
        // replaced rather than duplicated.
        if (editIndex >= 0)
            edit.removePitchLfo (n, editIndex);
        edit.setPitchLfo (n, item);
        // Remembered for applyQuickLfo.
        lastLfo = item;
        hasLast = true;
        roll.keyActions.hasQuickLfo = true;
    }
    roll.model.selection.focusNoteId = -1;
    roll.model.selection.selectedNotes.clear();
    roll.model.selection.selectedPoints.clear();
    refresh();
}

// The curve as it was at the opening, and the edited item with its
// generated points again.
void RollLfoDialogs::restorePitchNote (NoteStore::Transaction& edit, int id)
{
    // Uses the roll's copy of the note, which still holds the inert item set by beginPitchEdit. An
    // item that had no points to begin with needs nothing put back.
    edit.setPitchPoints (id, curveAtOpen);
    const auto* note = findNote (roll.notes, id);
    if (editIndex >= 0 && ! savedGenerated.empty() && note != nullptr && editIndex < (int) note->pitchLfos.size())
    {
        auto restored = note->pitchLfos[(size_t) editIndex];
        restored.GP = savedGenerated;
        edit.replacePitchLfo (id, editIndex, restored);
    }
}

void RollLfoDialogs::cancelPitch()
{
    // Restores without an undo step, so Cancel leaves the undo history as it was.
    if (noteId >= 0)
    {
        auto edit = previewEdit (*roll.noteStore);
        restorePitchNote (edit, noteId);
    }
    closeDialog();
    noteId = -1;
    previewPoints.clear();
    savedGenerated.clear();
    refresh();
}

//==============================================================================
void RollLfoDialogs::showExpressionLfoDialog (int id, Lane lane, int start, int end)
{
    openExpressionLfo (id, lane, start, end, std::nullopt);
}

void RollLfoDialogs::openExpressionLfo (int id, Lane lane, int start, int end, const std::optional<ExprLfo>& edited)
{
    roll.model.panels.quickStartOpen = false;
    {
        const auto* note = findNote (roll.notes, id);
        if (note == nullptr)
            return;
        const auto count = (int) laneOf (*note, lane).size();
        // Unlike the pitch dialog, this one needs start before end, so the segment has at least
        // two distinct anchors.
        if (start < 0 || end >= count || start >= end)
            return;
    }
    auto fresh = makeDialog();
    const auto* found = findNote (roll.notes, id);
    if (found == nullptr)
        return;
    // The note and lane are copied so the handlers below hold a snapshot that later refreshes
    // cannot change.
    auto copyOfNote = *found;
    const auto laneCopy = laneOf (copyOfNote, lane);
    // Checked again, because the refresh in makeDialog may have changed the lane.
    if (end >= (int) laneCopy.size())
        return;
    const double t0 = laneCopy[(size_t) start].t, s = laneCopy[(size_t) start].v;
    const double t1 = laneCopy[(size_t) end].t, e = laneCopy[(size_t) end].v;
    dialog = std::move (fresh);
    // Converted to the dialog's -6..6 range: a lane value of 0.75 shows as 3.
    dialog->setSegment (t0, laneToDialog (s), t1, laneToDialog (e));
    dialog->setSpanBeats (copyOfNote.lengthBeats);
    if (roll.transport != nullptr)
        dialog->setTempo (roll.transport->hostBpm.load());
    dialog->updateRateLabel (1.0);
    // A straight line between the anchors, in dialog units. For example, with t0 1, t1 3, s 0.5
    // and e 1, t 2 gives lane 0.75, which shows as 3. A zero or reversed span gives the start
    // value.
    const auto base = [t0, t1, s, e] (double t)
    {
        if (t0 >= t1)
            return laneToDialog (s);
        return laneToDialog (s + (e - s) * juce::jlimit (0.0, 1.0, (t - t0) / (t1 - t0)));
    };
    dialog->setBaseCurve (base);
    auto& store = *roll.noteStore;
    dialog->onPreview = [this, &store, id, lane, start, end, laneCopy, edited] (std::vector<PitchPoint> g)
    {
        std::vector<PitchPoint> points (laneCopy.begin(), laneCopy.begin() + start);
        // An unchanged edited item puts its stored points in place of both anchors and everything
        // between them.
        if (edited && showsEditedItem())
            points.insert (points.end(), edited->EAP.begin(), edited->EAP.end());
        else if (g.size() < 2)
        {
            points.push_back (laneCopy[(size_t) start]);
            points.push_back (laneCopy[(size_t) end]);
        }
        else
            for (const auto& p : g)
                points.push_back (generatedToLane (p));
        points.insert (points.end(), laneCopy.begin() + end + 1, laneCopy.end());
        {
            auto edit = previewEdit (store);
            setLane (edit, id, lane, points);
        }
        refresh();
    };
    dialog->onApply = [this, &store, id, lane, start, end, laneCopy, t0, t1, s, e, base, edited]
    {
        // The item's points are rendered here from the dialog's settings, not taken from the last
        // preview.
        const auto lfo = dialog->buildLfo();
        ExprLfo item;
        item.lane = lane;
        item.t0 = t0; item.t1 = t1; item.v0 = s; item.v1 = e;
        item.ai0 = start; item.ai1 = end;
        item.cy = lfo.cy; item.dp = lfo.dp; item.tied = lfo.tied; item.perp = lfo.perp;
        item.startPhase = lfo.startPhase;
        item.ESP = lfo.SP; item.EDP = lfo.DP; item.EEP = lfo.EP;
        auto rendered = lfo;
        // p0 and p1 are in dialog units, to match the base line the renderer is given.
        rendered.t0 = t0; rendered.t1 = t1; rendered.p0 = laneToDialog (s); rendered.p1 = laneToDialog (e);
        for (const auto& p : renderLfoPoints (rendered, base))
            item.EAP.push_back (generatedToLane (p));
        // Nothing changed: the item stays as it sounded, on the points it
        // was opened on.
        if (edited && showsEditedItem())
        {
            item = *edited;
            item.ai0 = start;
            item.ai1 = end;
        }
        {
            // The lane is restored and the edited item put back before pushUndo, then the note's
            // last expression item (taken as the one just put back) is removed and the new item
            // stored.
            auto edit = previewEdit (store);
            setLane (edit, id, lane, laneCopy);
            // The edited item is back for the moment of the undo step, so that
            // Undo finds the note as it was before the dialog opened.
            if (edited)
                edit.setExprLfo (id, *edited);
            edit.pushUndo();
            if (edited)
                if (const auto* note = edit.findNote (id); note != nullptr && ! note->exprLfos.empty())
                    edit.removeExprLfo (id, (int) note->exprLfos.size() - 1);
            edit.setExprLfo (id, item);
        }
        closeDialog();
        // Lane point indices may have shifted, so the lane selection is dropped.
        roll.model.lane.selectedPoints.clear();
        roll.model.lane.selectedPointsNoteId = -1;
        refresh();
    };
    dialog->onCancel = [this, &store, id, lane, laneCopy, edited]
    {
        {
            // Puts back the snapshot and the edited item, with no undo step.
            auto edit = previewEdit (store);
            setLane (edit, id, lane, laneCopy);
            if (edited)
                edit.setExprLfo (id, *edited);
        }
        closeDialog();
        refresh();
    };
    placeDialog();
    dialog->generateAndPreview();
}

//==============================================================================
void RollLfoDialogs::applyQuickLfo()
{
    auto& selection = roll.model.selection;
    // Does nothing without a selection or a previously applied pitch item.
    if (selection.selectedNotes.empty() || ! hasLast)
        return;
    // Refreshed first so giveQuickLfos reads current notes.
    roll.refreshFromStore();
    {
        // A transaction with the default undo step, so the whole batch is undone at once.
        NoteStore::Transaction edit (*roll.noteStore);
        giveQuickLfos (edit);
    }
    refresh();
}

// A selected note with fewer than two points gets its ends first, so that
// every selected note has a span for the item.
void RollLfoDialogs::giveQuickLfos (NoteStore::Transaction& edit)
{
    const auto& selection = roll.model.selection;
    // This first pass only adds end points; notes with two or more points are skipped. With a
    // single point at 0.5, a point at 0 is added; with a single point at 0.005, a point at 1 is
    // added.
    for (const auto& note : roll.notes)
    {
        if (selection.selectedNotes.count (note.id) == 0 || note.pitchPoints.size() >= 2)
            continue;
        if (note.pitchPoints.empty())
        {
            edit.addPitchPoint (note.id, 0.0, 0.0);
            edit.addPitchPoint (note.id, 1.0, 0.0);
        }
        else if (note.pitchPoints.front().t > 0.01)
            edit.addPitchPoint (note.id, 0.0, 0.0);
        else
            edit.addPitchPoint (note.id, 1.0, 0.0);
    }
    for (const auto& listed : roll.notes)
    {
        // Read back through the transaction so that points added in the first pass are seen.
        const auto* found = selection.selectedNotes.count (listed.id) > 0 ? edit.findNote (listed.id) : nullptr;
        if (found == nullptr || found->pitchPoints.size() < 2)
            continue;
        const auto& note = *found;
        std::vector<int> chosen;
        for (const auto& ref : selection.selectedPoints)
            if (ref.noteId == note.id && ref.index >= 0 && ref.index < (int) note.pitchPoints.size())
                chosen.push_back (ref.index);
        std::sort (chosen.begin(), chosen.end());
        // Exactly two selected points on the note bound the span, in sorted order: points 4 and 1
        // give 1..4. Any other count uses the whole curve.
        const int start = chosen.size() == 2 ? chosen[0] : 0;
        const int end = chosen.size() == 2 ? chosen[1] : (int) note.pitchPoints.size() - 1;
        auto item = lastLfo;
        item.t0 = note.pitchPoints[(size_t) start].t;
        item.p0 = note.pitchPoints[(size_t) start].v;
        item.t1 = note.pitchPoints[(size_t) end].t;
        item.p1 = note.pitchPoints[(size_t) end].v;
        // Rendered against the note's curve as it is now.
        item.GP = renderLfoPoints (item, [curve = note.pitchPoints] (double t) { return evaluatePitchCurve (curve, t); });
        // Open-interval test: items that only touch, such as 0..0.5 and 0.5..1, do not overlap.
        // Notes where the new item would overlap an existing one are skipped without notice.
        const bool overlaps = std::any_of (note.pitchLfos.begin(), note.pitchLfos.end(), [&item] (const PitchLfo& other)
                                           { return item.t1 > other.t0 && other.t1 > item.t0; });
        if (! overlaps)
            edit.setPitchLfo (note.id, item);
    }
}

//==============================================================================
RollMenuItems RollLfoDialogs::lfoItemMenu()
{
    // The handlers act on ids 1 (edit), 2 (bake) and 3 (delete).
    return { RollMenuItem::item ("Edit LFO", 1), RollMenuItem::item ("Bake LFO to Points", 2), RollMenuItem::line(),
             RollMenuItem::item ("Delete LFO", 3) };
}

void RollLfoDialogs::showPitchLfoMenu (int id, int index, int screenX, int screenY)
{
    // The note id and item index are captured by value; the answer arrives later with the roll.
    showRollMenu (roll, lfoItemMenu(), [id, index] (PianoRollEditor& r, int result)
                  { r.lfoDialogs.handlePitchLfoMenuResult (result, id, index); },
                  { screenX, screenY, 1, 1 });
}

void RollLfoDialogs::showExpressionLfoMenu (int id, int index, int screenX, int screenY)
{
    showRollMenu (roll, lfoItemMenu(), [id, index] (PianoRollEditor& r, int result)
                  { r.lfoDialogs.handleExpressionLfoMenuResult (result, id, index); },
                  { screenX, screenY, 1, 1 });
}

void RollLfoDialogs::handlePitchLfoMenuResult (int result, int id, int index)
{
    // Bake and Delete act at once and refresh; only Edit goes on to open the dialog.
    if (result == 2)
        bakePitchLfoItem (*roll.noteStore, id, index);
    else if (result == 3)
        deletePitchLfoItem (*roll.noteStore, id, index);
    if (result == 2 || result == 3)
        refresh();
    if (result != 1)
        return;
    // An open dialog ends first: its preview must not be read as the curve.
    cancelOpenDialog();
    roll.refreshFromStore();
    const auto* note = findNote (roll.notes, id);
    if (note == nullptr || index < 0 || index >= (int) note->pitchLfos.size())
        return;
    const auto item = note->pitchLfos[(size_t) index];
    const auto& points = note->pitchPoints;
    int start = -1, end = -1;
    // start is the first point at or after t0 - 0.001, and end is the last point at or before t1 +
    // 0.001. With points at 0, 0.3, 0.6 and 1 and an item spanning 0.3..0.6, this gives 1..2. When
    // nothing is found, the whole curve is used.
    for (int i = 0; i < (int) points.size(); ++i)
    {
        if (start < 0 && points[(size_t) i].t >= item.t0 - 0.001)
            start = i;
        if (points[(size_t) i].t <= item.t1 + 0.001)
            end = i;
    }
    showPitchLfoDialog (id, std::max (0, start), end < 0 ? (int) points.size() - 1 : end);
    // Only when the dialog did open on this note: a refused opening must not
    // retarget a dialog that is open on another. Points moved off the
    // item's span leave the opening without the item: it is named here.
    if (dialog == nullptr || noteId != id || editIndex == index)
        return;
    // The first preview ran before the settings were loaded, so it is generated again.
    beginPitchEdit (index, item);
    dialog->generateAndPreview();
}

void RollLfoDialogs::handleExpressionLfoMenuResult (int result, int id, int index)
{
    if (result == 1)
        editExpressionLfo (id, index);
    else if (result == 2)
        bakeExpressionLfoItem (*roll.noteStore, id, index);
    else if (result == 3)
        deleteExpressionLfoItem (*roll.noteStore, id, index);
    if (result == 2 || result == 3)
        refresh();
}

void RollLfoDialogs::editExpressionLfo (int id, int index)
{
    // An open dialog ends first: its preview must not be read as the lane.
    cancelOpenDialog();
    roll.refreshFromStore();
    const auto* found = findNote (roll.notes, id);
    if (found == nullptr || index < 0 || index >= (int) found->exprLfos.size())
        return;
    // Copied, because the removal and refresh below change roll.notes.
    auto note = *found;
    const auto item = note.exprLfos[(size_t) index];
    const auto lane = item.lane;
    const auto& points = laneOf (note, lane);
    const int count = (int) points.size();
    if (count == 0)
        return;
    // The stored anchor indices are preferred when they still fit the lane.
    int start = item.ai0, end = item.ai1;
    if (start < 0 || start >= count || end < 0 || end >= count)
    {
        // The stored anchors no longer fit the lane: find them by time.
        start = -1;
        end = -1;
        // Here both ends are the last points at or before t0 and t1: a lane at 0, 0.4 and 0.8 with
        // an item spanning 0.4..0.8 gives 1..2.
        for (int i = 0; i < count; ++i)
        {
            if (points[(size_t) i].t <= item.t0 + 0.001)
                start = i;
            if (points[(size_t) i].t <= item.t1 + 0.001)
                end = i;
        }
        start = std::max (0, start);
        end = end < 0 ? count - 1 : end;
    }
    if (start >= end)
        return;
    // Taken out of the note while the dialog is open, so the preview stands in for it; Cancel puts
    // it back.
    previewEdit (*roll.noteStore).removeExprLfo (id, index);
    roll.refreshFromStore();
    openExpressionLfo (id, lane, start, end, item);
    // A refused opening puts the item back at once.
    if (dialog == nullptr)
    {
        previewEdit (*roll.noteStore).setExprLfo (id, item);
        refresh();
        return;
    }
    // Converted to the dialog's settings form, with the values mapped to dialog units.
    PitchLfo settings;
    settings.t0 = item.t0;
    settings.t1 = item.t1;
    settings.p0 = laneToDialog (item.v0);
    settings.p1 = laneToDialog (item.v1);
    settings.cy = item.cy;
    settings.dp = item.dp;
    settings.tied = item.tied;
    settings.perp = item.perp;
    settings.startPhase = item.startPhase;
    settings.SP = item.ESP;
    settings.DP = item.EDP;
    settings.EP = item.EEP;
    dialog->loadFromLfo (settings);
    // Set after opening, because makeDialog clears it.
    editedSettings = dialog->buildLfo();
    dialog->generateAndPreview();
}
