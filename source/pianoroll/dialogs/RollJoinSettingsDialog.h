#pragma once

#include <memory>

class JoinSettingsDialog;
class PianoRollEditor;

// The roll's side of the join settings dialog: opens it bound to the roll's
// fixed transition length, takes its randomize range on Join and Done, runs
// the join on Join and closes on Done (deleting the dialog on a later turn,
// since Done is its own button). Independent of the generator dialogs.
class RollJoinSettingsDialog
{
public:
    explicit RollJoinSettingsDialog (PianoRollEditor& roll);
    ~RollJoinSettingsDialog();

    void showJoinSettingsDialog();
    JoinSettingsDialog* getDialog() const noexcept { return dialog.get(); }

private:
    void takeSettings();
    void join();
    void done();
    void detachDialog();

    PianoRollEditor& roll;
    std::unique_ptr<JoinSettingsDialog> dialog;
};
