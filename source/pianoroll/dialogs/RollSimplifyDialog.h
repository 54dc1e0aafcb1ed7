#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/NoteData.h"
#include "engine/PitchPoint.h"

class PianoRollEditor;
class SimplifyDialog;

// The roll's side of the simplify dialog: for the pitch curves of the
// selected notes, or for one expression lane of the selected notes and the
// focus note. Opening pushes the one undo step and keeps the curves as they
// were; every slider move previews anew from those curves into the store;
// Apply keeps the preview, Cancel writes the kept curves back.
//
// While it is open the roll stays usable. An edit to one of its notes'
// curves from anywhere else (a drag, a key, an undo) ends the dialog as if
// Apply had been pressed just before, with a toast saying so: a later
// slider move or Cancel would otherwise write the kept curves over that
// edit.
class RollSimplifyDialog
{
public:
    explicit RollSimplifyDialog (PianoRollEditor& roll);
    ~RollSimplifyDialog();

    void simplifySelectedNotes();
    void simplifyExpressionLane();

    // The roll calls this after each refresh of its notes.
    void noticeRefresh();

    SimplifyDialog* getDialog() const noexcept { return dialog.get(); }

    // Which curve of a note a dialog works on: the pitch curve, or a lane.
    static const std::vector<PitchPoint>& curveOf (const NoteData& note, std::optional<Lane> curve) noexcept;

private:
    void open (int noteCount, int maxPoints, int totalPoints);
    void preview (int points);
    void apply();
    void cancel();
    // Writes curves into the store, then refreshes the roll and remembers
    // what the store now holds for each kept note.
    void write (const std::map<int, std::vector<PitchPoint>>& curves);
    bool wasEditedElsewhere() const;
    void endAfterOutsideEdit();
    // Hides the dialog and deletes it on a later turn: its own button
    // handler may still be running.
    void close();

    PianoRollEditor& roll;
    std::unique_ptr<SimplifyDialog> dialog;
    std::optional<Lane> curve;                        // empty: the pitch curve
    std::map<int, std::vector<PitchPoint>> kept;      // the curves at opening
    std::map<int, std::vector<PitchPoint>> written;   // as the store held them after the last write
    bool writing = false;
};
