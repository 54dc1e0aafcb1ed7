#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <juce_events/juce_events.h>

#include "platform/GamepadState.h"

struct _SDL_GameController;

// The process's one game-controller reader, over SDL2's game-controller
// interface. While at least one editor uses it, it keeps one controller open
// and, every 16 ms, turns its sticks and buttons into a GamepadState, works
// out the button edges and hands both to the newest receiver.
//
// With no controller attached there is no 16 ms poll: only a hot-plug check
// once a second, which looks for devices and nothing else. Only the
// standalone program uses it (a plug-in's host may run SDL itself): only the
// two subsystems are started, without SDL's signal handlers, and they stay
// up for the process's life (see startSdl).
//
// Everything runs on the message thread.
class GamepadManager : private juce::Timer
{
public:
    using Receiver = std::function<void (const GamepadState&, const ButtonEdges&)>;

    static constexpr int pollIntervalMs = 16;
    static constexpr int hotPlugIntervalMs = 1000;
    static constexpr float deadZone = 0.15f;

    static GamepadManager& getInstance();

    // Counted per user: the first starts the reading, and SDL's controller
    // subsystems unless they run already; false (and nothing polls) when SDL
    // cannot start them.
    bool startPolling();
    // The last user's call stops the reading and closes the controller; SDL
    // stays up.
    void stopPolling();
    bool isPolling() const noexcept { return users > 0; }

    // Snapshots go to the newest receiver; each user (an editor) sets its
    // own and removes it when it goes, whatever the order of closing.
    void setReceiver (const void* owner, Receiver receiver);
    void removeReceiver (const void* owner);

    const GamepadState& getState() const noexcept { return state; }

    // Keeps the direction and lets the magnitude rise from 0 at the dead
    // zone's edge to 1 at full deflection.
    static std::pair<float, float> applyRadialDeadZone (float x, float y) noexcept;

    // Takes one snapshot: edges against the previous one, then the receiver.
    void deliver (const GamepadState& next);

private:
    GamepadManager() = default;
    ~GamepadManager() override;

    bool startSdl();
    void timerCallback() override;
    void takeDeviceEvents();
    void openFirstController();
    void closeController();
    GamepadState readController() const;
    void pace();

    int users = 0;
    bool sdlStarted = false;
    _SDL_GameController* controller = nullptr;
    GamepadState state;
    ButtonEdges edges;
    std::vector<std::pair<const void*, Receiver>> receivers;

    JUCE_DECLARE_NON_COPYABLE (GamepadManager)
};
