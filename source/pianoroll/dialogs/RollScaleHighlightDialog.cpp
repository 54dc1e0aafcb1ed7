/*
 * Opens a scale highlight dialog over the roll, seeded from the roll's scale settings. Every
 * change in the dialog is copied straight back into those settings, and Done copies them once
 * more. Each copy repaints the roll. Opening it again discards the previous dialog without taking
 * its values.
 */
#include "pianoroll/dialogs/RollScaleHighlightDialog.h"

#include <algorithm>

#include "gui/generators/ScaleHighlightDialog.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/ScaleHighlightCommand.h"
#include "pianoroll/dialogs/DialogDisposal.h"

RollScaleHighlightDialog::RollScaleHighlightDialog (PianoRollEditor& owner) : roll (owner)
{
}

RollScaleHighlightDialog::~RollScaleHighlightDialog() = default;

void RollScaleHighlightDialog::showScaleHighlightDialog()
{
    roll.model.panels.quickStartOpen = false;
    // Any dialog already shown is detached and deleted on a later turn, so the new one always
    // starts from the model's current values.
    detachAndDeleteLater (roll, dialog);

    dialog = std::make_unique<ScaleHighlightDialog>();
    const auto& scale = roll.model.scaleHighlight;
    dialog->enabled = scale.on;
    dialog->root = scale.root;
    dialog->scale = scale.scaleIndex;
    dialog->predictor = scale.predictor;
    dialog->lockToScale = scale.lockToScale;
    dialog->onChange = [this] { takeValues(); };
    dialog->onDone = [this] { done(); };
    roll.addAndMakeVisible (*dialog);
    dialog->setBounds (std::max (10, roll.getWidth() - 360), std::max (30, roll.getHeight() - 450), 340, 380);
}

void RollScaleHighlightDialog::takeValues()
{
    if (dialog == nullptr)
        return;
    auto& scale = roll.model.scaleHighlight;
    // Enabled, root and scale go through applyScaleHighlight instead of plain assignment;
    // predictor and the lock are copied as they are.
    applyScaleHighlight (scale, dialog->enabled, dialog->root, dialog->scale);
    scale.predictor = dialog->predictor;
    scale.lockToScale = dialog->lockToScale;
    roll.repaint();
}

void RollScaleHighlightDialog::done()
{
    if (dialog == nullptr)
        return;
    // Values are taken before the dialog is released, while its fields can still be read.
    takeValues();
    // Done is the dialog's own button: it goes after its handler returns.
    detachAndDeleteLater (roll, dialog);
    roll.repaint();
}
