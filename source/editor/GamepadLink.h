#pragma once

class PianoRollEditor;

// An editor's use of the game controller: while it lives the controller is
// read and its ticks go to this editor's roll (the newest editor's, when
// several are open). In the standalone program and the plug-in alike; with
// no controller attached that costs one cheap device check a second.
class GamepadLink
{
public:
    explicit GamepadLink (PianoRollEditor& roll);
    ~GamepadLink();

    // SDL could not start its controller support: no controller input, no message.
    bool isReading() const noexcept { return reading; }

private:
    bool reading = false;

    GamepadLink (const GamepadLink&) = delete;
    GamepadLink& operator= (const GamepadLink&) = delete;
};
