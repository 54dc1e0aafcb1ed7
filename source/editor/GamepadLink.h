#pragma once

class PianoRollEditor;

// An editor's use of the game controller: while it lives the controller is
// read and its ticks go to this editor's roll (the newest editor's, when
// several are open); with no controller attached that costs one cheap device
// check a second. Only in the standalone program: a plug-in lives in a host
// that may run SDL itself, so there it leaves SDL alone entirely (no hint,
// no subsystem, no event taken off its queue).
class GamepadLink
{
public:
    GamepadLink (PianoRollEditor& roll, bool inStandaloneProgram);
    ~GamepadLink();

    // False in a plug-in, or when SDL could not start its controller
    // support: no controller input, no message.
    bool isReading() const noexcept { return reading; }

private:
    bool reading = false;

    GamepadLink (const GamepadLink&) = delete;
    GamepadLink& operator= (const GamepadLink&) = delete;
};
