#include "pianoroll/input/ComputerKeyboardKeys.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "gui/platform/HostKeyboard.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/RollProcessor.h"
#include "pianoroll/input/ChordPreviewPlayer.h"
#include "pianoroll/model/ComputerKeyboard.h"

namespace
{
constexpr int previewChannel = 16;
constexpr int noteVelocity = 100;
constexpr int highestOctave = 8;
// A key held this long or longer is taken for a stuck key, not a note.
constexpr double longestRecordedNote = 64.0;
constexpr double shortestRecordedNote = 0.03125;

void noteOff (RollProcessor& processor, int note, int channel)
{
    processor.pushPreviewMidi (juce::MidiMessage::noteOff (channel, note, (juce::uint8) 0));
}

void bendCentre (RollProcessor& processor, int channel)
{
    processor.pushPreviewMidi (juce::MidiMessage::pitchWheel (channel, 8192));
}

bool isOctaveUp (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    return code == '+' || code == '=' || code == juce::KeyPress::numberPadAdd;
}

bool isOctaveDown (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    return code == '-' || code == juce::KeyPress::numberPadSubtract;
}

bool shiftOctave (PianoRollEditor& roll, int step)
{
    auto& octave = roll.model.generators.keyboardOctave;
    if (octave + step < 0 || octave + step > highestOctave)
        return true;
    computerKeyboardKeys::stopHeldKeys (*roll.processor, roll.model.keyboardMidi);
    octave += step;
    computerKeyboardKeys::repaintViews (roll);
    return true;
}

// The board key a press came from: a key held down that sounds nothing yet
// is the one just pressed; failing that, a key that already sounds and
// types this character too is repeating. The framework names a repeat by
// what the key types at that moment, which changes when Shift is let go
// (on French keyboards the 6 key then types '-', the octave key). A busy
// window reads a key's queued repeats after the key was let go, and its
// note ended: they are repeats still, not new presses.
struct PressedKey
{
    int boardKey = 0;
    bool repeat = false;
};

PressedKey pressedKeyOf (const juce::KeyPress& key, ComputerKeyboardMidi& keys)
{
    const auto typing = getHostKeyboard().keysTyping (key.getKeyCode());
    for (const auto& board : typing)
        if (! board.down && keys.releasedAheadOfEvents.count (board.number) > 0)
            return { board.number, true };
    for (const auto& board : typing)
        if (board.down && ! keys.soundsOnBoardKey (board.number))
        {
            // Pressed again since: a new press, whatever the events say.
            keys.releasedAheadOfEvents.erase (board.number);
            return { board.number, false };
        }
    for (const auto& board : typing)
        if (keys.soundsOnBoardKey (board.number))
            return { board.number, true };
    return {};
}

// Keys let go of ahead of the window's events are forgotten once the events
// have read their release.
void forgetReleasesRead (ComputerKeyboardMidi& keys)
{
    auto& platform = getHostKeyboard();
    for (auto it = keys.releasedAheadOfEvents.begin(); it != keys.releasedAheadOfEvents.end();)
        it = platform.isKeyDownInEvents (it->second) ? std::next (it) : keys.releasedAheadOfEvents.erase (it);
}

void startNote (PianoRollEditor& roll, int keyCode, int note, int boardKey)
{
    auto& keys = roll.model.keyboardMidi;
    // Auto-repeat presses the held key again: it already sounds.
    if (keys.heldComputerKeys.count (keyCode) > 0)
        return;

    const auto channel = keys.takeChannel();
    keys.heldComputerKeys[keyCode] = note;
    keys.heldComputerKeyChannels[keyCode] = channel;
    if (boardKey != 0)
        keys.heldComputerBoardKeys[keyCode] = boardKey;
    bendCentre (*roll.processor, channel);
    roll.processor->pushPreviewMidi (juce::MidiMessage::noteOn (channel, note, (juce::uint8) noteVelocity));
    if (roll.processor->isRecordArmed())
        keys.computerKeyRecordStarts[keyCode] = roll.playheadBeat;
    computerKeyboardKeys::repaintViews (roll);
    // The roll's timer watches the key from now on: its release may go to a
    // menu open over the roll, which the roll never hears of.
    if (! roll.isTimerRunning())
        roll.startTimer (PianoRollEditor::timerIntervalMs);
}

void recordNote (PianoRollEditor& roll, int note, double start)
{
    const auto length = std::max (roll.playheadBeat - start, shortestRecordedNote);
    if (length >= longestRecordedNote)
        return;
    NoteData recorded;
    recorded.noteNumber = note;
    recorded.startBeat = start;
    recorded.lengthBeats = length;
    recorded.velocity = noteVelocity;
    roll.processor->pushRecordedNote (recorded);
}

// The note comes from the key, so Shift does not keep a key from playing:
// Shift+2 arrives as '@' and plays the 2 key's note. Where the digits are
// the shifted characters (French and Belgian keyboards), the same key types
// 'é' unshifted, which plays nothing: the digit it delivered plays instead.
int noteKeyCode (const juce::KeyPress& key, int octave)
{
    const auto delivered = key.getKeyCode();
    if (! key.getModifiers().isShiftDown())
        return delivered;
    const auto unshifted = getHostKeyboard().unshiftedKeyCode (delivered);
    return computerKeyToNote (unshifted, octave) >= 0 ? unshifted : delivered;
}

void releaseKey (PianoRollEditor& roll, int keyCode, int note)
{
    auto& keys = roll.model.keyboardMidi;
    const auto channel = keys.channelOf (keyCode);
    noteOff (*roll.processor, note, channel);
    bendCentre (*roll.processor, channel);

    const auto start = keys.computerKeyRecordStarts.find (keyCode);
    if (start != keys.computerKeyRecordStarts.end())
    {
        recordNote (roll, note, start->second);
        keys.computerKeyRecordStarts.erase (start);
    }
}
} // namespace

namespace computerKeyboardKeys
{
bool keyPressed (PianoRollEditor& roll, const juce::KeyPress& key)
{
    if (! roll.model.keyboardMidi.enabled || roll.processor == nullptr || key.getModifiers().isCtrlDown())
        return false;
    forgetReleasesRead (roll.model.keyboardMidi);
    const auto pressed = pressedKeyOf (key, roll.model.keyboardMidi);
    if (pressed.repeat)
        return true;
    if (isOctaveUp (key))
        return shiftOctave (roll, 1);
    if (isOctaveDown (key))
        return shiftOctave (roll, -1);

    const auto keyCode = noteKeyCode (key, roll.model.generators.keyboardOctave);
    const auto note = computerKeyToNote (keyCode, roll.model.generators.keyboardOctave);
    if (note >= 0 && note <= 127)
    {
        startNote (roll, computerKeyboardKeyCode (keyCode), note, pressed.boardKey);
        return true;
    }
    // Tool and action keys stay quiet while the keyboard plays.
    const auto typed = key.getTextCharacter();
    return (typed >= 'a' && typed <= 'z') || (typed >= '0' && typed <= '9');
}

bool keysReleased (PianoRollEditor& roll)
{
    auto& keys = roll.model.keyboardMidi;
    forgetReleasesRead (keys);
    if (! keys.enabled || roll.processor == nullptr || keys.heldComputerKeys.empty())
        return false;

    // A note ends as its key is let go, even while the window's events lag
    // behind the keyboard.
    auto& platform = getHostKeyboard();
    std::vector<int> released;
    for (const auto& [keyCode, note] : keys.heldComputerKeys)
    {
        if (platform.isKeyDown (keyCode))
            continue;
        releaseKey (roll, keyCode, note);
        released.push_back (keyCode);
        if (const auto board = keys.heldComputerBoardKeys.find (keyCode);
            board != keys.heldComputerBoardKeys.end() && platform.isKeyDownInEvents (keyCode))
            keys.releasedAheadOfEvents[board->second] = keyCode;
    }
    for (const auto keyCode : released)
    {
        keys.heldComputerKeys.erase (keyCode);
        keys.heldComputerKeyChannels.erase (keyCode);
        keys.heldComputerBoardKeys.erase (keyCode);
    }
    if (released.empty())
        return false;
    repaintViews (roll);
    return true;
}

void stopHeldKeys (RollProcessor& processor, ComputerKeyboardMidi& keys)
{
    for (const auto& [keyCode, note] : keys.heldComputerKeys)
        noteOff (processor, note, keys.channelOf (keyCode));
    keys.forgetHeldKeys();
}

void silenceEverything (PianoRollEditor& roll)
{
    auto& model = roll.model;
    const bool keysLit = ! model.keyboardMidi.heldComputerKeys.empty();
    if (roll.processor != nullptr)
    {
        // The chord, its bass, then all-notes-off and a centred bend on every
        // member channel, which also ends an arpeggio's note; while the
        // sketch plays (a menu opened over it takes the focus) only the
        // preview's own notes, so the sketch keeps sounding.
        ChordPreviewPlayer (roll.processor, model.chordPreview).releaseChord (false, roll.isSketchPlaying());
        if (model.overlays.keyStripNote >= 0)
            noteOff (*roll.processor, model.overlays.keyStripNote, previewChannel);
        // Held keys are not recorded: their releases were never seen.
        stopHeldKeys (*roll.processor, model.keyboardMidi);
    }
    model.chordPreview.forget();
    model.overlays.keyStripNote = -1;
    model.keyboardMidi.forgetHeldKeys();
    // The roll and the dialog show the silenced keys lit until they repaint.
    if (keysLit)
        repaintViews (roll);
}

void repaintViews (PianoRollEditor& roll)
{
    roll.repaint();
    roll.keyboardMidiDialog.repaintDialog();
}
} // namespace computerKeyboardKeys
