/*
 * Tests controller input on the piano roll at three depths: the pure rules of the radial dead
 * zone, the step size and the tool cycle; each button and stick mapping, fed as GamepadState
 * snapshots through GamepadManager::deliver into the receiver the editor installs; and the whole
 * path from a virtual SDL controller. A press is a tick with the control set followed by a tick
 * without it, because the manager finds edges against the previous snapshot. Each case builds its
 * own StandaloneEditorRig, and the last tests check the crosshair's drawing and that an idle
 * controller causes no repaints.
 */
#include <functional>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "gui/CreatedEditorRig.h"
#include "gui/RepaintCounter.h"
#include "gui/StandaloneEditorRig.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/input/GamepadInput.h"
#include "editor/ThemeManager.h"
#include "platform/GamepadManager.h"

namespace
{
using Tick = std::function<void (GamepadState&)>;

// A snapshot with every control at rest but connected set, so a tick that changes nothing still
// counts as a controller being present; the disconnect checks deliver a default-built state
// instead.
GamepadState connected()
{
    GamepadState s;
    s.connected = true;
    s.name = "Test Pad";
    return s;
}

// One tick through the manager's own path: edges against the previous
// snapshot, then whatever receiver the editor installed.
void tick (const Tick& change = {})
{
    // The change runs on top of connected(), so it can only add pressed controls while the name
    // stays the same.
    auto s = connected();
    if (change)
        change (s);
    GamepadManager::getInstance().deliver (s);
}

void ticks (int count, const Tick& change = {})
{
    // The same change is applied on every tick, so a control stays held across all of them; 12
    // ticks with A set is the hold that the move and lengthen cases rely on.
    for (int i = 0; i < count; ++i)
        tick (change);
}

// The cursor shown at the view's centre (a D-pad press wakes it), then `rows`
// semitones up.
void wakeCursor (int up = 0)
{
    // The release tick between presses matters: with dpadUp set on two ticks in a row, the second
    // would bring no new edge and so count as no press.
    tick ([] (GamepadState& s) { s.dpadUp = true; });
    tick();
    for (int i = 0; i < up; ++i)
    {
        tick ([] (GamepadState& s) { s.dpadUp = true; });
        tick();
    }
}

// The roll's notes are counted, and the undo checks call refreshFromStore before they count again.
int storeCount (CreatedEditorRig& rig) { return (int) rig.roll().notes.size(); }
} // namespace

TEST (GamepadDeadZone, TheRadialDeadZoneKeepsTheDirectionAndRescalesTheMagnitude)
{
    struct Case
    {
        float x, y, magnitude;
    };
    // The zone is radial with a 0.15 radius, and the part beyond it is rescaled over 0.85. A
    // length of 0.5 becomes (0.5 − 0.15) / 0.85 ≈ 0.4118, and the diagonal (0.3535534, 0.3535534),
    // which also has length 0.5, gets the same value. A length of 0.149 gives 0, and −32768/32767,
    // just past full deflection, stays at 1.
    const Case cases[] = {
        { 0.149f, 0.0f, 0.0f },
        { 0.0f, -0.149f, 0.0f },
        { 0.5f, 0.0f, (0.5f - 0.15f) / 0.85f },
        { 0.3535534f, 0.3535534f, (0.5f - 0.15f) / 0.85f },
        { 1.0f, 0.0f, 1.0f },
        { -32768.0f / 32767.0f, 0.0f, 1.0f },     // beyond full deflection stays at 1
    };
    for (const auto& c : cases)
    {
        const auto [x, y] = GamepadManager::applyRadialDeadZone (c.x, c.y);
        EXPECT_NEAR (std::sqrt (x * x + y * y), c.magnitude, 1e-5f) << c.x << ", " << c.y;
        // Direction is only checked where the result is not zero, since atan2 of a zero vector
        // says nothing.
        if (c.magnitude > 0.0f)
        {
            EXPECT_NEAR (std::atan2 (y, x), std::atan2 (c.y, c.x), 1e-5f);
        }
    }
}

TEST (GamepadInput, StepAndToolCycleFollowTheRules)
{
    // Steps grow finer as the zoom grows: 250 pixels per beat gives a sixteenth, 150 an eighth, 50
    // a quarter, 6 a whole beat and 5 four beats.
    EXPECT_DOUBLE_EQ (GamepadInput::stepFor (150.0f), 1.0 / 8.0);
    EXPECT_DOUBLE_EQ (GamepadInput::stepFor (250.0f), 1.0 / 16.0);
    EXPECT_DOUBLE_EQ (GamepadInput::stepFor (50.0f), 1.0 / 4.0);
    EXPECT_DOUBLE_EQ (GamepadInput::stepFor (6.0f), 1.0);
    EXPECT_DOUBLE_EQ (GamepadInput::stepFor (5.0f), 4.0);

    // Each pair fixes one neighbour in the cycle; stampTool +1 and pencilTool −1 are inverse
    // steps.
    EXPECT_EQ (GamepadInput::cycledTool (performTool, -1), stampTool);
    EXPECT_EQ (GamepadInput::cycledTool (performTool, +1), pointTool);
    EXPECT_EQ (GamepadInput::cycledTool (stampTool, +1), pencilTool);
    EXPECT_EQ (GamepadInput::cycledTool (pencilTool, -1), stampTool);
}

// Each mapping, on the editor that createEditor builds, through the receiver
// the editor installs in the process's controller manager.
TEST (GamepadOnTheEditor, EveryButtonAndStickDoesWhatItIsMappedTo)
{
    struct Case
    {
        // act drives the pad and check inspects the rig afterwards; both get the same rig.
        const char* name;
        std::function<void (CreatedEditorRig&)> act;
        std::function<void (CreatedEditorRig&)> check;
    };

    const Case cases[] = {
        { "the D-pad moves the cursor one row and one step",
          [] (CreatedEditorRig&) { wakeCursor(); tick ([] (GamepadState& s) { s.dpadRight = true; }); },
          [] (CreatedEditorRig& rig)
          {
              const auto& cursor = rig.roll().model.gamepadCursor;
              const auto step = GamepadInput::stepFor (rig.roll().getPixelsPerBeat());
              const auto& g = rig.roll().getGeometry();
              // The centre is the midpoint of the beats at the view's left and right edges. The
              // cursor ends exactly one step past it, so the waking press does not move the cursor
              // along the beats.
              const auto centre = (g.xToBeat (0.0f) + g.xToBeat ((float) g.getWidth())) / 2.0;
              EXPECT_TRUE (cursor.active);
              EXPECT_NEAR (cursor.beat, centre + step, 1e-9);
              EXPECT_TRUE (rig.roll().model.gamepad.controllerInUse);
          } },
        { "the left stick moves the cursor",
          [] (CreatedEditorRig&) { ticks (20, [] (GamepadState& s) { s.leftX = 1.0f; }); },
          [] (CreatedEditorRig& rig)
          {
              // Twenty ticks at full right deflection; only the direction is checked, not the
              // distance.
              const auto& g = rig.roll().getGeometry();
              const auto centre = (g.xToBeat (0.0f) + g.xToBeat ((float) g.getWidth())) / 2.0;
              EXPECT_GT (rig.roll().model.gamepadCursor.beat, centre);
          } },
        { "a tap of A on an empty cell places one selected note of the last length",
          [] (CreatedEditorRig& rig)
          {
              // A last length of 0 must give a note of 0.125 beats, as the check expects.
              rig.roll().model.tools.lastNoteLength = 0.0;
              wakeCursor();
              // A tap is A on a single tick; holding it for 12 ticks would be a hold instead.
              tick ([] (GamepadState& s) { s.a = true; });
              tick();
          },
          [] (CreatedEditorRig& rig)
          {
              const auto& roll = rig.roll();
              ASSERT_EQ (storeCount (rig), 1);
              const auto& note = roll.notes[0];
              EXPECT_EQ (note.noteNumber, roll.model.gamepadCursor.roundedPitch);
              EXPECT_DOUBLE_EQ (note.startBeat, roll.model.gamepadCursor.snappedBeat);
              EXPECT_DOUBLE_EQ (note.lengthBeats, 0.125);
              EXPECT_EQ (roll.model.selection.selectedNotes, std::set<int> { note.id });
              EXPECT_EQ (roll.model.selection.focusNoteId, note.id);
              // One undo removes the placed note.
              rig.processor.noteStore.undo();
              rig.roll().refreshFromStore();
              EXPECT_EQ (storeCount (rig), 0);
          } },
        { "A held 12 ticks after placing lengthens with the D-pad, one undo step",
          [] (CreatedEditorRig& rig)
          {
              // The first A tick places a note of length 1.0 and the hold lengthens it. Each
              // dpadRight is a separate press, kept apart by an A-only tick, so two presses give
              // 1.0 + 2 × step. Releasing A returns to cursor mode, and lastNoteLength keeps the
              // new length.
              rig.roll().model.tools.lastNoteLength = 1.0;
              wakeCursor();
              ticks (12, [] (GamepadState& s) { s.a = true; });
              tick ([] (GamepadState& s) { s.a = true; s.dpadRight = true; });
              tick ([] (GamepadState& s) { s.a = true; });
              tick ([] (GamepadState& s) { s.a = true; s.dpadRight = true; });
              tick();
          },
          [] (CreatedEditorRig& rig)
          {
              const auto step = GamepadInput::stepFor (rig.roll().getPixelsPerBeat());
              ASSERT_EQ (storeCount (rig), 1);
              EXPECT_DOUBLE_EQ (rig.roll().notes[0].lengthBeats, 1.0 + 2 * step);
              EXPECT_DOUBLE_EQ (rig.roll().model.tools.lastNoteLength, 1.0 + 2 * step);
              EXPECT_EQ (rig.roll().model.gamepad.gamepadEditMode, RollGamepad::cursorMode);
              rig.processor.noteStore.undo();
              rig.roll().refreshFromStore();
              EXPECT_EQ (storeCount (rig), 0);
          } },
        { "A held on a note moves it up and back one step in one undo step",
          [] (CreatedEditorRig& rig)
          {
              wakeCursor();
              const auto& cursor = rig.roll().model.gamepadCursor;
              // The note sits under the cursor so that holding A picks it up, entering move mode
              // after 12 ticks as checked below.
              rig.addNote (cursor.roundedPitch, cursor.snappedBeat, 1.0);
              ticks (12, [] (GamepadState& s) { s.a = true; });
              EXPECT_EQ (rig.roll().model.gamepad.gamepadEditMode, RollGamepad::moveMode);
              tick ([] (GamepadState& s) { s.a = true; s.dpadUp = true; });
              tick ([] (GamepadState& s) { s.a = true; });
              tick ([] (GamepadState& s) { s.a = true; s.dpadLeft = true; });
              tick();
          },
          [] (CreatedEditorRig& rig)
          {
              auto& store = rig.processor.noteStore;
              ASSERT_EQ (storeCount (rig), 1);
              const auto step = GamepadInput::stepFor (rig.roll().getPixelsPerBeat());
              const auto moved = rig.roll().notes[0];
              store.undo();
              rig.roll().refreshFromStore();
              const auto original = rig.roll().notes[0];
              EXPECT_EQ (moved.noteNumber, original.noteNumber + 1);
              // One undo restores the note's original pitch and beat, so the up and left moves
              // form a single undo step: the pitch is up by 1 and the start earlier by one step.
              EXPECT_DOUBLE_EQ (moved.startBeat, original.startBeat - step);
          } },
        { "B deletes the selection",
          [] (CreatedEditorRig& rig)
          {
              // Two notes share a beat and only the first is selected; B on one tick deletes just
              // that note and leaves nothing selected.
              const auto id = rig.addNote (60, 1.0, 1.0);
              rig.addNote (64, 1.0, 1.0);
              rig.roll().model.selection.selectedNotes = { id };
              tick ([] (GamepadState& s) { s.b = true; });
          },
          [] (CreatedEditorRig& rig)
          {
              ASSERT_EQ (storeCount (rig), 1);
              EXPECT_EQ (rig.roll().notes[0].noteNumber, 64);
              EXPECT_TRUE (rig.roll().model.selection.selectedNotes.empty());
          } },
        { "the left trigger boxes notes and its release opens the small note menu",
          [] (CreatedEditorRig& rig)
          {
              // Notes at the cursor's pitch p, at p + 1 and at p + 5. Holding the trigger draws a
              // box and dpadUp stretches it one row, so 2 notes are boxed and p + 5 is left out.
              // No menu opens while the trigger is held; the release opens one, which is waited
              // for because it appears asynchronously.
              wakeCursor();
              const auto& cursor = rig.roll().model.gamepadCursor;
              rig.addNote (cursor.roundedPitch, cursor.snappedBeat, 1.0);
              rig.addNote (cursor.roundedPitch + 1, cursor.snappedBeat, 1.0);
              rig.addNote (cursor.roundedPitch + 5, cursor.snappedBeat, 1.0);
              tick ([] (GamepadState& s) { s.leftTrigger = 1.0f; });
              tick ([] (GamepadState& s) { s.leftTrigger = 1.0f; s.dpadUp = true; });
              tick ([] (GamepadState& s) { s.leftTrigger = 1.0f; });
              EXPECT_EQ (openPopupMenus(), 0);
              tick();
          },
          [] (CreatedEditorRig& rig)
          {
              EXPECT_EQ (rig.roll().model.selection.selectedNotes.size(), 2u);
              EXPECT_TRUE (waitFor ([] { return openPopupMenus() == 1; }, 2000));
          } },
        { "a box around nothing opens no menu",
          [] (CreatedEditorRig&)
          {
              wakeCursor();
              tick ([] (GamepadState& s) { s.leftTrigger = 1.0f; });
              tick ([] (GamepadState& s) { s.leftTrigger = 1.0f; s.dpadRight = true; });
              tick();
          },
          [] (CreatedEditorRig& rig)
          {
              EXPECT_FALSE (rig.roll().model.gamepad.gamepadBoxActive);
              // The message loop runs for 100 ms so that a menu would have had time to open before
              // none is asserted.
              runMessageLoopFor (100);
              EXPECT_EQ (openPopupMenus(), 0);
          } },
        { "Y opens the small note menu for the selection",
          [] (CreatedEditorRig& rig)
          {
              rig.roll().model.selection.selectedNotes = { rig.addNote (60, 1.0, 1.0) };
              tick ([] (GamepadState& s) { s.y = true; });
          },
          [] (CreatedEditorRig&) { EXPECT_TRUE (waitFor ([] { return openPopupMenus() == 1; }, 2000)); } },
        { "X is Space: playback starts, and a second press stops it",
          [] (CreatedEditorRig& rig)
          {
              // Playback is checked on the pressing tick itself; the empty tick releases X so that
              // the second press is a new edge and stops playback.
              rig.addNote (60, 0.0, 1.0);
              tick ([] (GamepadState& s) { s.x = true; });
              EXPECT_TRUE (rig.processor.transport.playing.load());
              tick();
              tick ([] (GamepadState& s) { s.x = true; });
          },
          [] (CreatedEditorRig& rig) { EXPECT_FALSE (rig.processor.transport.playing.load()); } },
        { "the shoulders step through the tools",
          [] (CreatedEditorRig& rig)
          {
              rig.roll().model.tools.currentTool = performTool;
              // The left shoulder moves from performTool to stampTool and the right one from
              // stampTool to pencilTool, matching cycledTool.
              tick ([] (GamepadState& s) { s.leftShoulder = true; });
              EXPECT_EQ (rig.roll().model.tools.currentTool, stampTool);
              tick();
              tick ([] (GamepadState& s) { s.rightShoulder = true; });
          },
          [] (CreatedEditorRig& rig) { EXPECT_EQ (rig.roll().model.tools.currentTool, pencilTool); } },
        { "the stick buttons undo and redo",
          [] (CreatedEditorRig& rig)
          {
              wakeCursor();
              // A places a note, the left stick undoes it (0 notes) and the right stick redoes it
              // (1 note), each press released before the next.
              tick ([] (GamepadState& s) { s.a = true; });
              tick();
              tick ([] (GamepadState& s) { s.leftStick = true; });
              EXPECT_EQ (storeCount (rig), 0);
              tick();
              tick ([] (GamepadState& s) { s.rightStick = true; });
          },
          [] (CreatedEditorRig& rig) { EXPECT_EQ (storeCount (rig), 1); } },
        { "the right stick zooms",
          [] (CreatedEditorRig& rig)
          {
              rig.roll().model.view.zoomX = 2.0f;
              rig.roll().model.view.zoomY = 5.0f;
              // One tick at full right and full down deflection: zoomX goes from 2.0 to 2.04 and
              // zoomY from 5.0 to 4.925.
              tick ([] (GamepadState& s) { s.rightX = 1.0f; s.rightY = 1.0f; });
          },
          [] (CreatedEditorRig& rig)
          {
              EXPECT_FLOAT_EQ (rig.roll().model.view.zoomX, 2.0f * 1.02f);
              EXPECT_FLOAT_EQ (rig.roll().model.view.zoomY, 5.0f * 0.985f);
          } },
        { "disconnecting leaves the move mode and the box",
          [] (CreatedEditorRig& rig)
          {
              wakeCursor();
              const auto& cursor = rig.roll().model.gamepadCursor;
              rig.addNote (cursor.roundedPitch, cursor.snappedBeat, 1.0);
              // Holding A and the trigger over a note for 12 ticks enters move mode with a box;
              // the default state delivered next stands for unplugging and must clear both and
              // controllerInUse.
              ticks (12, [] (GamepadState& s) { s.a = true; s.leftTrigger = 1.0f; });
              GamepadManager::getInstance().deliver ({});
          },
          [] (CreatedEditorRig& rig)
          {
              const auto& pad = rig.roll().model.gamepad;
              EXPECT_FALSE (pad.controllerInUse);
              EXPECT_EQ (pad.gamepadEditMode, RollGamepad::cursorMode);
              EXPECT_FALSE (pad.gamepadBoxActive);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StandaloneEditorRig rig;
        // The link must be reading before ticks are delivered, or they would not reach the roll.
        ASSERT_TRUE (rig.editor->gamepadLink.isReading());
        c.act (rig);
        c.check (rig);
    }
}

namespace
{
// A controller that exists only inside SDL, so the tests need no device.
struct VirtualPad
{
    VirtualPad()
    {
        // The hint is set before the subsystems start so that SDL installs no signal handlers in
        // the test process; initialised records whether starting them worked, and the destructor
        // only shuts them down then.
        SDL_SetHint (SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        initialised = SDL_InitSubSystem (SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;
    }

    ~VirtualPad()
    {
        detach();
        if (initialised)
            SDL_QuitSubSystem (SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    }

    bool attach()
    {
        SDL_VirtualJoystickDesc desc;
        // The description is zeroed and then its version set; axis and button counts are the game
        // controller maxima, so every SDL_GameControllerAxis and SDL_GameControllerButton value is
        // a valid index for axis and button.
        SDL_zero (desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Virtual Test Pad";
        index = SDL_JoystickAttachVirtualEx (&desc);
        if (index < 0)
            return false;
        // attach gives the virtual device's index, and opening it yields the handle that the
        // button and axis setters write to.
        joystick = SDL_JoystickOpen (index);
        return joystick != nullptr;
    }

    void detach()
    {
        // The joystick is closed before the virtual device is detached, and the handle is reset,
        // so a second call does nothing and the destructor can follow an explicit detach.
        if (joystick != nullptr)
        {
            SDL_JoystickClose (joystick);
            joystick = nullptr;
            SDL_JoystickDetachVirtual (index);
        }
    }

    void button (SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton (joystick, b, down ? 1 : 0); }
    // Values are cast to Sint16, whose range is −32768 to 32767.
    void axis (SDL_GameControllerAxis a, int value) { SDL_JoystickSetVirtualAxis (joystick, a, (Sint16) value); }

    bool initialised = false;
    int index = -1;
    SDL_Joystick* joystick = nullptr;
};
} // namespace

// The whole road from SDL: a controller attached before the editor opens is
// read at once, its buttons and sticks reach the roll, the sticks' dead zone
// holds, and unplugging it hides the roll's cursor.
TEST (GamepadOnTheEditor, AVirtualControllerDrivesTheRollThroughSdl)
{
    VirtualPad pad;
    ASSERT_TRUE (pad.initialised) << SDL_GetError();
    ASSERT_TRUE (pad.attach()) << SDL_GetError();

    StandaloneEditorRig rig;
    auto& roll = rig.roll();
    ASSERT_TRUE (rig.editor->gamepadLink.isReading());
    // The pad was attached before the editor opened, so it should be read at once; this waits up
    // to 2 s for the manager to report it.
    ASSERT_TRUE (waitFor ([] { return GamepadManager::getInstance().getState().connected; }, 2000));
    EXPECT_EQ (GamepadManager::getInstance().getState().name, "Virtual Test Pad");

    // Inside the dead zone the cursor stays hidden; a resting trigger draws no box.
    pad.axis (SDL_CONTROLLER_AXIS_LEFTX, 4000);
    // 4000 of 32767 is about 0.12, inside the 0.15 dead zone.
    pad.axis (SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    runMessageLoopFor (100);
    EXPECT_FALSE (roll.model.gamepadCursor.active);
    EXPECT_FALSE (roll.model.gamepad.gamepadBoxActive);

    // 16384 is about 0.5, past the dead zone, so it wakes the cursor; setting it back to 0 stops
    // the cursor drifting.
    pad.axis (SDL_CONTROLLER_AXIS_LEFTX, 16384);
    EXPECT_TRUE (waitFor ([&] { return roll.model.gamepadCursor.active; }, 2000));
    pad.axis (SDL_CONTROLLER_AXIS_LEFTX, 0);

    roll.model.tools.currentTool = pencilTool;
    pad.button (SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    EXPECT_TRUE (waitFor ([&] { return roll.model.tools.currentTool == pointTool; }, 2000));
    // Held across many ticks, it is one press.
    runMessageLoopFor (100);
    // The shoulder has stayed down for 100 ms of ticks, yet the tool has moved only once.
    EXPECT_EQ (roll.model.tools.currentTool, pointTool);
    pad.button (SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);

    pad.button (SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE (waitFor ([&] { return roll.notes.size() == 1; }, 2000));
    pad.button (SDL_CONTROLLER_BUTTON_A, false);

    pad.detach();
    EXPECT_TRUE (waitFor ([&] { return ! roll.model.gamepad.controllerInUse; }, 3000));
}

TEST (GamepadOnTheEditor, AControllerPluggedInLaterIsFoundByTheDeviceCheck)
{
    VirtualPad pad;
    ASSERT_TRUE (pad.initialised) << SDL_GetError();

    StandaloneEditorRig rig;
    auto& roll = rig.roll();
    // Only the subsystems are up here; no pad is attached yet, so none is reported after 50 ms.
    runMessageLoopFor (50);
    EXPECT_FALSE (GamepadManager::getInstance().getState().connected);

    ASSERT_TRUE (pad.attach()) << SDL_GetError();
    pad.button (SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    // The tool is set after the shoulder is pressed, but the pad is not found until a device check
    // runs, so the press cannot be seen first; the wait allows three check intervals.
    roll.model.tools.currentTool = pencilTool;
    // Found within the slow device check, then read every 16 ms.
    EXPECT_TRUE (waitFor ([&] { return roll.model.tools.currentTool == stampTool; },
                          GamepadManager::hotPlugIntervalMs * 3));
}

// The crosshair is drawn only while the controller is in use: an arm of it
// left of the cursor takes the theme's accent, and goes when the controller does.
TEST (GamepadOnTheEditor, TheCrosshairShowsWhileTheControllerIsInUse)
{
    StandaloneEditorRig rig;
    auto& roll = rig.roll();
    const auto accent = getThemeManager().getAccentColour();
    const auto armPixel = [&]
    {
        const auto& cursor = roll.model.gamepadCursor;
        const auto rowHeight = roll.getRowHeight();
        // The sampled point is left of the cursor on its row's centre line, 0.6 of a row height
        // plus 9 px away; with a 20 px row that is 21 px left of the cursor's beat.
        const auto x = roll.beatToX (cursor.beat) - rowHeight * 0.6f - 9.0f;
        const auto y = roll.pitchToY (cursor.roundedPitch) + rowHeight * 0.5f;
        return roll.createComponentSnapshot (roll.getLocalBounds()).getPixelAt ((int) x, (int) y);
    };
    const auto isAccent = [&] (juce::Colour c)
    {
        // A colour counts as the accent when the three channel differences add up to less than 90.
        return std::abs (c.getRed() - accent.getRed()) + std::abs (c.getGreen() - accent.getGreen())
                   + std::abs (c.getBlue() - accent.getBlue()) < 90;
    };

    wakeCursor();
    EXPECT_TRUE (isAccent (armPixel()));

    // A default state stands for unplugging, after which the arm must no longer be drawn.
    GamepadManager::getInstance().deliver ({});
    EXPECT_FALSE (isAccent (armPixel()));
}

// 60 ticks a second reach the roll while a controller is attached: one lying
// untouched must not repaint it each time, nor must its cursor once faded.
TEST (GamepadOnTheEditor, AnUntouchedControllerRepaintsNothing)
{
    StandaloneEditorRig rig;
    auto& roll = rig.roll();
    {
        // The counter lives in its own block so that it counts only these 30 idle ticks, before
        // the cursor has ever been shown.
        RepaintCounter counter (roll);
        ticks (30);
        EXPECT_EQ (counter.count(), 0);
    }

    wakeCursor();
    // Advancing the rig's clock by 6000 lets the cursor fade, and one tick applies that. The
    // second counter is made only after this, so the repaint caused by the fade is not counted.
    rig.clock.advance (6000);
    tick();
    EXPECT_FALSE (roll.model.gamepadCursor.active);
    RepaintCounter counter (roll);
    ticks (30);
    EXPECT_EQ (counter.count(), 0);
}
