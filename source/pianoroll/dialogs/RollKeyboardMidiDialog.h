#pragma once

#include <memory>

class KeyboardMidiDialog;
class PianoRollEditor;

// The roll's side of the computer-keyboard MIDI dialog: opens it over the
// roll's switch, octave and held keys, and carries its toggle and octave
// buttons back. Switching off or moving the octave silences the held keys
// first, each on the channel it sounds on, so no note is left hanging.
class RollKeyboardMidiDialog
{
public:
    explicit RollKeyboardMidiDialog (PianoRollEditor& roll);
    ~RollKeyboardMidiDialog();

    void showKeyboardMidiDialog();
    KeyboardMidiDialog* getDialog() const noexcept { return dialog.get(); }
    void repaintDialog();

private:
    void setEnabled (bool on);
    void setOctave (int octave);
    void close();

    PianoRollEditor& roll;
    std::unique_ptr<KeyboardMidiDialog> dialog;
};
