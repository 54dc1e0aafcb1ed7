/*
 * Holds one controller snapshot and the changes to its buttons between two snapshots. `between`
 * compares a previous and a current GamepadState field by field, so a button held across both
 * gives no edge. The sticks, triggers, guide, touchpad, connected and name are never compared, so
 * they never produce an edge.
 */
#pragma once

#include <juce_core/juce_core.h>

// One game-controller snapshot, after the sticks' dead zone. Buttons follow
// the common controller layout (A bottom, B right, X left, Y top).
struct GamepadState
{
    float leftX = 0.0f, leftY = 0.0f;                  // -1 .. 1, down and right positive
    float rightX = 0.0f, rightY = 0.0f;                // -1 .. 1
    float leftTrigger = 0.0f, rightTrigger = 0.0f;     // 0 .. 1
    bool a = false, b = false, x = false, y = false;
    bool dpadUp = false, dpadDown = false, dpadLeft = false, dpadRight = false;
    bool leftShoulder = false, rightShoulder = false;
    bool leftStick = false, rightStick = false;
    bool start = false, back = false, guide = false, touchpad = false;
    // False in a default-constructed state, so a snapshot of `{}` reads as no controller attached,
    // while every snapshot read from an open controller sets it true.
    bool connected = false;
    juce::String name;
};

// The buttons that went down (and, for A, B, X and Y, up) since the
// previous snapshot.
struct ButtonEdges
{
    bool aPressed = false, aReleased = false;
    bool bPressed = false, bReleased = false;
    bool xPressed = false, xReleased = false;
    bool yPressed = false, yReleased = false;
    bool dpadUpPressed = false, dpadDownPressed = false, dpadLeftPressed = false, dpadRightPressed = false;
    bool leftShoulderPressed = false, rightShoulderPressed = false;
    bool leftStickPressed = false, rightStickPressed = false;
    bool startPressed = false, backPressed = false;

    // Example: with before.a true and now.a false, aPressed is false and aReleased is true; with
    // both true or both false, neither is set, so a held button gives one pressed edge at its
    // first snapshot only.
    static ButtonEdges between (const GamepadState& before, const GamepadState& now) noexcept
    {
        const auto down = [] (bool was, bool is) { return is && ! was; };
        const auto up = [] (bool was, bool is) { return was && ! is; };
        ButtonEdges e;
        e.aPressed = down (before.a, now.a);
        e.aReleased = up (before.a, now.a);
        e.bPressed = down (before.b, now.b);
        e.bReleased = up (before.b, now.b);
        e.xPressed = down (before.x, now.x);
        e.xReleased = up (before.x, now.x);
        e.yPressed = down (before.y, now.y);
        e.yReleased = up (before.y, now.y);
        e.dpadUpPressed = down (before.dpadUp, now.dpadUp);
        e.dpadDownPressed = down (before.dpadDown, now.dpadDown);
        e.dpadLeftPressed = down (before.dpadLeft, now.dpadLeft);
        e.dpadRightPressed = down (before.dpadRight, now.dpadRight);
        e.leftShoulderPressed = down (before.leftShoulder, now.leftShoulder);
        e.rightShoulderPressed = down (before.rightShoulder, now.rightShoulder);
        e.leftStickPressed = down (before.leftStick, now.leftStick);
        e.rightStickPressed = down (before.rightStick, now.rightStick);
        e.startPressed = down (before.start, now.start);
        e.backPressed = down (before.back, now.back);
        return e;
    }
};
