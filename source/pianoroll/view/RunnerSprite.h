#pragma once

#include <vector>

#include <juce_graphics/juce_graphics.h>

// The running figure's 36 frames, cut once from the embedded sheet, and
// their copies in the colour last asked for: recolouring 36 frames happens
// only when the colour changes, so each frame of playback draws two images.
class RunnerSprite
{
public:
    static constexpr int numFrames = 36;
    static constexpr int frameSize = 64;

    // Empty while the sheet does not decode; tried again on the next call.
    const std::vector<juce::Image>& getFrames();
    // The frames recoloured by brightness with `tint` (its alpha ignored).
    const std::vector<juce::Image>& getTintedFrames (juce::Colour tint);

    // Running cycles per beat at a tempo: quicker the faster the music goes.
    static double cyclesPerBeat (double bpm) noexcept;
    static int frameAt (double bpm, double beat) noexcept;

private:
    std::vector<juce::Image> frames, tinted;
    juce::uint32 tintArgb = 0;
};
