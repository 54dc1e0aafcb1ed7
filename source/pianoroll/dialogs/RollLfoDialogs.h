#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ExprLfo.h"
#include "engine/NoteStore.h"
#include "engine/PitchLfo.h"
#include "engine/PitchPoint.h"
#include "pianoroll/input/LfoDialogAnchors.h"
#include "pianoroll/menus/RollMenuItem.h"

class LFODialog;
class PianoRollEditor;

// The roll's side of the LFO dialog: opens it on a segment of a note's pitch
// curve or expression lane, writes each preview into the store (so the roll
// draws it and playback plays it), and on Apply stores an LFO item in one
// undo step or on Cancel puts the curve back. One dialog at a time: opening
// another first cancels the open one, so no half-applied preview stays.
class RollLfoDialogs : private LfoDialogAnchors
{
public:
    // The anchor slot is where the pitch drags look for an open dialog.
    RollLfoDialogs (PianoRollEditor& roll, LfoDialogAnchors*& anchorSlot);
    ~RollLfoDialogs() override;

    void showPitchLfoDialog (int noteId, int startIndex, int endIndex);
    void showExpressionLfoDialog (int noteId, Lane lane, int startIndex, int endIndex);
    // The last applied pitch LFO over every selected note, one undo step.
    void applyQuickLfo();
    // Runs the open dialog's Cancel; nothing when none is open.
    void cancelOpenDialog();

    // The small menu on a stored LFO item: "Edit LFO", "Bake LFO to Points",
    // "Delete LFO". The answer arrives later with the note and item captured
    // when the menu was shown.
    static RollMenuItems lfoItemMenu();
    void showPitchLfoMenu (int noteId, int itemIndex, int screenX, int screenY);
    void handlePitchLfoMenuResult (int result, int noteId, int itemIndex);
    void showExpressionLfoMenu (int noteId, int itemIndex, int screenX, int screenY);
    void handleExpressionLfoMenuResult (int result, int noteId, int itemIndex);

    LFODialog* getDialog() const noexcept { return dialog.get(); }
    const PitchLfo& getLastLfo() const noexcept { return lastLfo; }
    bool hasLastLfo() const noexcept { return hasLast; }

private:
    // LfoDialogAnchors, while a pitch dialog is open
    int getEditedNoteId() const override { return noteId; }
    std::vector<PitchPoint>& getBasePoints() override { return curveAtOpen; }
    int getStartIndex() const override { return startIndex; }
    int getEndIndex() const override { return endIndex; }
    void setBaseCopy (const std::vector<PitchPoint>& points) override { baseCurve = points; }
    void setBaseCurve (std::function<double (double)> curve) override;
    void setSegment (double startT, double startV, double endT, double endV) override;

    // edited: the item Edit LFO took out of the note, put back on Cancel.
    void openExpressionLfo (int noteId, Lane lane, int startIndex, int endIndex, const std::optional<ExprLfo>& edited);
    void editExpressionLfo (int noteId, int itemIndex);
    std::unique_ptr<LFODialog> makeDialog();
    void placeDialog();
    void previewPitch (std::vector<PitchPoint> generated);
    void applyPitch();
    void cancelPitch();
    void restorePitchNote (NoteStore::Transaction& edit, int id);
    // "Edit LFO" on pitch item `index`: the dialog shows its settings and
    // the item goes inert while the preview stands in for it.
    void beginPitchEdit (int index, PitchLfo item);
    // True while the open dialog's controls read as they did on the item
    // being edited: its own points stand, exactly as they sounded.
    bool showsEditedItem() const;
    void giveQuickLfos (NoteStore::Transaction& edit);
    // Hides the dialog and deletes it on a later turn: its own button
    // handler is still running.
    void closeDialog();
    void refresh();

    PianoRollEditor& roll;
    LfoDialogAnchors*& anchors;
    std::unique_ptr<LFODialog> dialog;

    int noteId = -1, startIndex = -1, endIndex = -1, editIndex = -1;
    std::vector<PitchPoint> curveAtOpen, savedGenerated, previewPoints, baseCurve;
    double segT0 = 0, segT1 = 1, segP0 = 0, segP1 = 0;
    // The edited item's settings as the dialog read them, and (pitch) the
    // item itself with its points.
    std::optional<PitchLfo> editedSettings;
    PitchLfo editedPitchItem;
    PitchLfo lastLfo;
    bool hasLast = false;
    bool closing = false;
};
