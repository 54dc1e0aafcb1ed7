#pragma once

#include <map>

// The computer keyboard played as a small MPE keyboard: whether it is on and
// what each held key sounds. Every held key has its own member channel, so
// that a released key silences exactly its own note whatever else sounds.
// Not persisted (the octave is, with the generator settings).
struct ComputerKeyboardMidi
{
    static constexpr int firstChannel = 2;
    static constexpr int lastChannel = 15;

    bool enabled = false;
    std::map<int, int> heldComputerKeys;               // key code -> sounding note
    std::map<int, int> heldComputerKeyChannels;        // key code -> MIDI channel 1..16
    std::map<int, double> computerKeyRecordStarts;     // key code -> playhead beat at its note-on, while recording
    std::map<int, int> heldComputerBoardKeys;          // key code -> the platform's number of the key pressed, when known
    // Board keys let go of while the window's events still held them down:
    // their queued repeats are no new presses. Board key -> key code, until
    // the events read the release.
    std::map<int, int> releasedAheadOfEvents;
    int nextKeyboardChannel = firstChannel;

    // The channel for the next new note; the rotation runs 2 .. 15, 2, ...
    int takeChannel() noexcept
    {
        const auto channel = nextKeyboardChannel;
        nextKeyboardChannel = channel >= lastChannel ? firstChannel : channel + 1;
        return channel;
    }

    // The channel a held key's note went out on; 16 when none was noted.
    int channelOf (int keyCode) const
    {
        const auto found = heldComputerKeyChannels.find (keyCode);
        return found != heldComputerKeyChannels.end() ? found->second : 16;
    }

    void forgetHeldKeys()
    {
        heldComputerKeys.clear();
        heldComputerKeyChannels.clear();
        computerKeyRecordStarts.clear();
        heldComputerBoardKeys.clear();
        releasedAheadOfEvents.clear();
    }

    // Whether a held key was pressed on board key `number`.
    bool soundsOnBoardKey (int number) const
    {
        for (const auto& [keyCode, boardKey] : heldComputerBoardKeys)
            if (boardKey == number && heldComputerKeys.count (keyCode) > 0)
                return true;
        return false;
    }
};
