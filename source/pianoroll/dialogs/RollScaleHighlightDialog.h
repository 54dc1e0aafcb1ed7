#pragma once

#include <memory>

class PianoRollEditor;
class ScaleHighlightDialog;

// The roll's side of the scale highlight dialog: opens it on a copy of the
// roll's scale settings and takes every change back at once, so the grid,
// the key strip and the scale lock follow each click. Opening it again
// starts afresh from the roll's values.
class RollScaleHighlightDialog
{
public:
    explicit RollScaleHighlightDialog (PianoRollEditor& roll);
    ~RollScaleHighlightDialog();

    void showScaleHighlightDialog();
    ScaleHighlightDialog* getDialog() const noexcept { return dialog.get(); }

private:
    void takeValues();
    void done();

    PianoRollEditor& roll;
    std::unique_ptr<ScaleHighlightDialog> dialog;
};
