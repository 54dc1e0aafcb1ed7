#include "platform/GamepadManager.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/OutsideText.h"

namespace
{
constexpr float axisScale = 1.0f / 32767.0f;

float axisOf (SDL_GameController* c, SDL_GameControllerAxis axis) noexcept
{
    return (float) SDL_GameControllerGetAxis (c, axis) * axisScale;
}

bool buttonOf (SDL_GameController* c, SDL_GameControllerButton button) noexcept
{
    return SDL_GameControllerGetButton (c, button) != 0;
}
} // namespace

GamepadManager& GamepadManager::getInstance()
{
    static GamepadManager manager;
    return manager;
}

GamepadManager::~GamepadManager()
{
    // Users stop polling before the message loop ends; this only catches
    // one that did not.
    jassert (users == 0);
}

bool GamepadManager::startPolling()
{
    if (users > 0)
    {
        ++users;
        return true;
    }
    if (! startSdl())
        return false;

    users = 1;
    openFirstController();
    pace();
    return true;
}

// Once started, SDL's controller support stays up until the process ends:
// stopping it unloads the device libraries it loaded (dlclose), which waits
// for the dynamic linker's lock, and so would an editor's close or a reset
// while another thread's module load is held by a share that stopped
// answering.
bool GamepadManager::startSdl()
{
    if (sdlStarted)
    {
        // Devices plugged in or out meanwhile are listed before the next
        // editor opens its controller.
        SDL_PumpEvents();
        return true;
    }

    // A host may have SDL loaded already: it keeps its own signal handling.
    SDL_SetHint (SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem (SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) < 0)
        return false;
    SDL_GameControllerEventState (SDL_ENABLE);
    sdlStarted = true;
    return true;
}

void GamepadManager::stopPolling()
{
    if (users <= 0 || --users > 0)
        return;

    stopTimer();
    closeController();
    state = {};
    edges = {};
}

void GamepadManager::setReceiver (const void* owner, Receiver receiver)
{
    removeReceiver (owner);
    receivers.emplace_back (owner, std::move (receiver));
}

void GamepadManager::removeReceiver (const void* owner)
{
    receivers.erase (std::remove_if (receivers.begin(), receivers.end(),
                                     [owner] (const auto& r) { return r.first == owner; }),
                     receivers.end());
}

std::pair<float, float> GamepadManager::applyRadialDeadZone (float x, float y) noexcept
{
    const auto magnitude = std::sqrt (x * x + y * y);
    if (! (magnitude >= deadZone))
        return { 0.0f, 0.0f };
    const auto scaled = std::min (1.0f, (magnitude - deadZone) / (1.0f - deadZone));
    return { x / magnitude * scaled, y / magnitude * scaled };
}

void GamepadManager::deliver (const GamepadState& next)
{
    edges = ButtonEdges::between (state, next);
    state = next;
    if (! receivers.empty())
    {
        // The receiver may remove itself (its editor closing from a menu it opened).
        const auto receiver = receivers.back().second;
        receiver (state, edges);
    }
}

void GamepadManager::timerCallback()
{
    if (users <= 0)
        return;

    takeDeviceEvents();
    pace();
    if (controller != nullptr)
        deliver (readController());
}

void GamepadManager::pace()
{
    const auto interval = controller != nullptr ? pollIntervalMs : hotPlugIntervalMs;
    if (getTimerInterval() != interval)
        startTimer (interval);
}

void GamepadManager::takeDeviceEvents()
{
    SDL_PumpEvents();

    SDL_Event event;
    while (SDL_PeepEvents (&event, 1, SDL_GETEVENT, SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERDEVICEREMOVED) > 0)
    {
        if (event.type == SDL_CONTROLLERDEVICEADDED)
        {
            // The scan picks the first controller, whichever was added.
            if (controller == nullptr)
                openFirstController();
        }
        else if (controller != nullptr
                 && event.cdevice.which == SDL_JoystickInstanceID (SDL_GameControllerGetJoystick (controller)))
        {
            closeController();
            openFirstController();
            // The roll hears of the loss (it hides its cursor and leaves its
            // modes) unless another controller took over; one that did gives
            // pressed edges for the buttons already held on it.
            if (controller == nullptr)
                deliver ({});
            else
                state = {};
        }
    }

    // The sticks and buttons are read directly; their events would only pile up.
    SDL_FlushEvents (SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
}

void GamepadManager::openFirstController()
{
    if (controller != nullptr)
        return;

    for (int index = 0; index < SDL_NumJoysticks(); ++index)
    {
        if (! SDL_IsGameController (index))
            continue;
        if (auto* opened = SDL_GameControllerOpen (index))
        {
            controller = opened;
            return;
        }
    }
}

void GamepadManager::closeController()
{
    if (controller != nullptr)
        SDL_GameControllerClose (controller);
    controller = nullptr;
}

GamepadState GamepadManager::readController() const
{
    auto* c = controller;
    GamepadState s;
    std::tie (s.leftX, s.leftY) = applyRadialDeadZone (axisOf (c, SDL_CONTROLLER_AXIS_LEFTX),
                                                       axisOf (c, SDL_CONTROLLER_AXIS_LEFTY));
    std::tie (s.rightX, s.rightY) = applyRadialDeadZone (axisOf (c, SDL_CONTROLLER_AXIS_RIGHTX),
                                                         axisOf (c, SDL_CONTROLLER_AXIS_RIGHTY));
    s.leftTrigger = std::clamp (axisOf (c, SDL_CONTROLLER_AXIS_TRIGGERLEFT), 0.0f, 1.0f);
    s.rightTrigger = std::clamp (axisOf (c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 0.0f, 1.0f);

    s.a = buttonOf (c, SDL_CONTROLLER_BUTTON_A);
    s.b = buttonOf (c, SDL_CONTROLLER_BUTTON_B);
    s.x = buttonOf (c, SDL_CONTROLLER_BUTTON_X);
    s.y = buttonOf (c, SDL_CONTROLLER_BUTTON_Y);
    s.back = buttonOf (c, SDL_CONTROLLER_BUTTON_BACK);
    s.guide = buttonOf (c, SDL_CONTROLLER_BUTTON_GUIDE);
    s.start = buttonOf (c, SDL_CONTROLLER_BUTTON_START);
    s.leftStick = buttonOf (c, SDL_CONTROLLER_BUTTON_LEFTSTICK);
    s.rightStick = buttonOf (c, SDL_CONTROLLER_BUTTON_RIGHTSTICK);
    s.leftShoulder = buttonOf (c, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    s.rightShoulder = buttonOf (c, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    s.dpadUp = buttonOf (c, SDL_CONTROLLER_BUTTON_DPAD_UP);
    s.dpadDown = buttonOf (c, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    s.dpadLeft = buttonOf (c, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    s.dpadRight = buttonOf (c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    s.touchpad = buttonOf (c, SDL_CONTROLLER_BUTTON_TOUCHPAD);

    s.connected = true;
    if (const char* name = SDL_GameControllerName (c))
        s.name = textFromOutside (std::string_view (name));
    return s;
}
