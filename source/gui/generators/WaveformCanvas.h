#pragma once

#include <functional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/PitchPoint.h"

// The curve editor of the generator dialogs. Left click adds or drags a
// point, right click deletes an inner one, a middle click (or Alt with the
// left button) pulls out Bezier handles or, released in place, straightens
// the point; Shift snaps. The first and last points move only vertically.
class WaveformCanvas : public juce::Component
{
public:
    WaveformCanvas();

    std::function<void()> onChange;
    std::function<void (int index, double t, double v)> onPointDragged;

    double minValue = -1.0, maxValue = 1.0;
    juce::Colour curveColour { 0xff22c55e };
    bool tiedEnds = false;
    int snapStepsX = 16, snapStepsY = 16;

    void setPoints (std::vector<PitchPoint> newPoints);
    const std::vector<PitchPoint>& getPoints() const noexcept { return points; }
    void mirrorCurve();
    int getSelectedPoint() const noexcept { return selected; }
    // Where the padlock was last painted; empty before the first paint.
    juce::Rectangle<float> getPadlockBox() const noexcept { return padlockBox; }

    // The canvas's pixel position of a point, and back.
    juce::Point<float> toPixels (double t, double v) const noexcept;
    double xToT (float x) const noexcept;
    double yToV (float y) const noexcept;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    int nearestPoint (juce::Point<float> at, float radius, bool fromLast) const;
    void changed();
    void dragHandle (const juce::MouseEvent&);
    void dragPoint (const juce::MouseEvent&);
    bool startHandleDrag (juce::Point<float> at);
    void paintHandles (juce::Graphics&);
    void paintPadlock (juce::Graphics&);

    std::vector<PitchPoint> points;
    int selected = -1;
    bool dragging = false;
    int handleSide = 0;
    bool handleDragFromMiddle = false, handleMoved = false;
    bool axisLocked = false, axisHorizontal = false;
    juce::Point<float> downAt;
    juce::Rectangle<float> padlockBox;
};
