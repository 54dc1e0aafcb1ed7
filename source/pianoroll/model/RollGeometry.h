#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/model/RollView.h"

// The view's transforms at one size of the roll: what the painters and the
// hit tests share, so that what is drawn and what is hit agree to the pixel.
// It follows the view it was made from; make a new one when the size changes.
class RollGeometry
{
public:
    // The playback settings panel, centred at the bottom of the roll.
    static constexpr int playbackPanelWidth = 280;

    RollGeometry (const RollView& rollView, int widthInPixels, int heightInPixels) noexcept
        : view (rollView), width (widthInPixels), height (heightInPixels)
    {
    }

    const RollView& getView() const noexcept { return view; }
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

    // Right of the key strip, below the header, above the expression lane's
    // block of laneTotalHeight pixels.
    juce::Rectangle<float> getNoteAreaBounds (int laneTotalHeight) const noexcept
    {
        return { RollView::keyStripWidth, RollView::headerHeight,
                 (float) width - RollView::keyStripWidth,
                 (float) (height - laneTotalHeight) - RollView::headerHeight };
    }

    // Open it shows its settings; closed only its 22-pixel tab.
    juce::Rectangle<int> getPlaybackPanelBounds (bool expanded) const noexcept
    {
        const auto x = (width - playbackPanelWidth) / 2;
        return expanded ? juce::Rectangle<int> { x, height - 168, playbackPanelWidth, 160 }
                        : juce::Rectangle<int> { x, height - 30, playbackPanelWidth, 22 };
    }

private:
    const RollView& view;
    int width;
    int height;
};
