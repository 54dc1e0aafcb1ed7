#pragma once

#include <functional>

#include "pianoroll/model/RollModel.h"

// The wheel and the trackpad pinch on the roll: Ctrl+wheel zooms time and
// Alt+wheel zooms pitch about the pointer, a plain wheel scrolls (a
// trackpad's smooth deltas shaped so small swipes stay fine and fast ones
// travel; Shift turns a mouse wheel's vertical steps sideways, in time), and a pinch zooms both ways about the pointer. Over the open help
// overlay the wheel scrolls the overlay instead, and during a Perform take
// that records an extra lane it sets that lane's value.
struct RollWheelEvent
{
    juce::Point<float> position;
    float deltaX = 0.0f;
    float deltaY = 0.0f;
    bool isSmooth = false;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
};

class RollWheel
{
public:
    // The roll's size, the trackpad speed setting (1..5) and how the roll
    // measures its timeline after a horizontal zoom.
    RollWheel (int width, int height, float scrollSpeed, std::function<int()> contentBeats);

    // Whether anything changed (the roll then repaints).
    bool wheel (RollModel& model, const RollWheelEvent& event) const;
    void pinch (RollView& view, juce::Point<float> position, float scale) const;

private:
    bool zoomTime (RollView& view, const RollWheelEvent& event) const;
    bool zoomPitch (RollView& view, const RollWheelEvent& event) const;
    void scroll (RollView& view, const RollWheelEvent& event) const;
    float shaped (float delta, bool smooth) const noexcept;

    int width, height;
    float scrollSpeed;
    std::function<int()> contentBeats;
};
