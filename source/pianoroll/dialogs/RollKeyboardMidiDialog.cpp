/*
 * Opens the computer-keyboard MIDI dialog as a child of the roll and points its controls straight
 * at the model's switch, octave and held-key set, so the dialog reads live state with no copy to
 * sync. The dialog's toggle, octave and close callbacks come back here. Each change is written to
 * the model and then the keyboard views are repainted.
 */
#include "pianoroll/dialogs/RollKeyboardMidiDialog.h"

#include <algorithm>

#include "gui/generators/KeyboardMidiDialog.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/dialogs/DialogDisposal.h"
#include "pianoroll/input/ComputerKeyboardKeys.h"

RollKeyboardMidiDialog::RollKeyboardMidiDialog (PianoRollEditor& owner) : roll (owner)
{
}

RollKeyboardMidiDialog::~RollKeyboardMidiDialog() = default;

void RollKeyboardMidiDialog::showKeyboardMidiDialog()
{
    roll.model.panels.quickStartOpen = false;
    // A second request only raises the open dialog, so there is never more than one.
    if (dialog != nullptr)
    {
        dialog->toFront (true);
        return;
    }

    dialog = std::make_unique<KeyboardMidiDialog>();
    auto& keys = roll.model.keyboardMidi;
    dialog->enabled = &keys.enabled;
    dialog->octave = &roll.model.generators.keyboardOctave;
    dialog->heldKeys = &keys.heldComputerKeys;
    dialog->onEnableChanged = [this] (bool on) { setEnabled (on); };
    dialog->onOctaveChanged = [this] (int octave) { setOctave (octave); };
    dialog->onClose = [this] { close(); };
    roll.addAndMakeVisible (*dialog);
    // Anchored near the bottom-right corner, with the 10 and 30 minimums keeping it inside a small
    // roll: a roll 300 wide puts it at x 10 instead of -90.
    dialog->setBounds (std::max (10, roll.getWidth() - 390), std::max (30, roll.getHeight() - 460), 370, 390);
    roll.repaint();
}

void RollKeyboardMidiDialog::repaintDialog()
{
    if (dialog != nullptr)
        dialog->repaint();
}

void RollKeyboardMidiDialog::setEnabled (bool on)
{
    auto& keys = roll.model.keyboardMidi;
    // Held keys are stopped only when switching from on to off. Switching on, or off while already
    // off, leaves them as they are.
    if (keys.enabled && ! on && roll.processor != nullptr)
        computerKeyboardKeys::stopHeldKeys (*roll.processor, keys);
    keys.enabled = on;
    computerKeyboardKeys::repaintViews (roll);
}

void RollKeyboardMidiDialog::setOctave (int octave)
{
    // Held keys are stopped before every octave change, even one that lands on the same octave.
    // The new octave is clamped to 0..8, so 11 becomes 8 and -2 becomes 0.
    if (roll.processor != nullptr)
        computerKeyboardKeys::stopHeldKeys (*roll.processor, roll.model.keyboardMidi);
    roll.model.generators.keyboardOctave = std::clamp (octave, 0, 8);
    computerKeyboardKeys::repaintViews (roll);
}

void RollKeyboardMidiDialog::close()
{
    if (dialog == nullptr)
        return;
    // The close cross is the dialog's own: it is deleted after its handler
    // returns, and hidden and detached until then, so it takes no more clicks.
    detachAndDeleteLater (roll, dialog);
    roll.repaint();
}
