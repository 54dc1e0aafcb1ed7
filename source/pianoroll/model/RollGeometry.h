#pragma once

#include "pianoroll/model/RollView.h"

// The view's transforms at one size of the roll: what the painters and the
// hit tests share, so that what is drawn and what is hit agree to the pixel.
// It follows the view it was made from; make a new one when the size changes.
class RollGeometry
{
public:
    RollGeometry (const RollView& rollView, int widthInPixels, int heightInPixels) noexcept
        : view (rollView), width (widthInPixels), height (heightInPixels)
    {
    }

    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }

    float getVisibleBeats() const noexcept { return view.getVisibleBeats(); }
    float getVisibleRows() const noexcept { return view.getVisibleRows(); }
    float getPixelsPerBeat() const noexcept { return view.getPixelsPerBeat (width); }
    float getRowHeight() const noexcept { return view.getRowHeight (height); }
    float beatToX (double beat) const noexcept { return view.beatToX (beat, width); }
    double xToBeat (float x) const noexcept { return view.xToBeat (x, width); }
    float pitchToY (double pitch) const noexcept { return view.pitchToY (pitch, height); }
    int yToPitch (float y) const noexcept { return view.yToPitch (y, height); }
    double pitchDeltaFromDy (float dy) const noexcept { return view.pitchDeltaFromDy (dy, height); }
    float dyFromPitchDelta (double semitones) const noexcept { return view.dyFromPitchDelta (semitones, height); }

private:
    const RollView& view;
    int width;
    int height;
};
