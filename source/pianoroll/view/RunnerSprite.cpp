/*
 * Cuts the embedded sprite sheet into square frames on first use, keeps a recoloured copy of them
 * for the last tint asked for, and maps tempo and beat to a frame index. getFrames fills its cache
 * lazily. getTintedFrames builds on getFrames and rebuilds its own cache only when the tint's ARGB
 * value changes. cyclesPerBeat and frameAt are pure and need no instance.
 */
#include "pianoroll/view/RunnerSprite.h"

#include <algorithm>
#include <cmath>

#include "BinaryData.h"

namespace
{
// Keeps each visible pixel's alpha and replaces its colour with the tint scaled by the pixel's
// brightest channel, so a white pixel takes the full tint and a black one stays black. Pixels with
// alpha under 5 are left as they are. The work is done on a copy, so the cached frame is not
// touched.
juce::Image recoloured (const juce::Image& frame, juce::Colour tint)
{
    auto copy = frame.createCopy();
    const juce::Image::BitmapData pixels (copy, juce::Image::BitmapData::readWrite);
    const auto r = tint.getFloatRed(), g = tint.getFloatGreen(), b = tint.getFloatBlue();
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto pixel = pixels.getPixelColour (x, y);
            if (pixel.getAlpha() < 5)
                continue;
            const auto bright = (float) std::max ({ pixel.getRed(), pixel.getGreen(), pixel.getBlue() }) / 255.0f;
            pixels.setPixelColour (x, y, juce::Colour::fromFloatRGBA (bright * r, bright * g, bright * b, pixel.getFloatAlpha()));
        }
    return copy;
}
} // namespace

const std::vector<juce::Image>& RunnerSprite::getFrames()
{
    // The filled cache doubles as the done flag, so the sheet is cut at most once after a
    // successful decode.
    if (! frames.empty())
        return frames;
    const auto sheet = juce::ImageCache::getFromMemory (BinaryData::runner_spritesheet_png,
                                                        BinaryData::runner_spritesheet_pngSize);
    // A sheet that fails to decode leaves frames empty, so the next call tries again.
    if (! sheet.isValid())
        return frames;
    const auto argb = sheet.convertedToFormat (juce::Image::ARGB);
    // Frames lie in a single row: frame k is the square starting at x = k * frameSize, so frame 3
    // is read from x 192 to 255.
    for (int k = 0; k < numFrames; ++k)
    {
        juce::Image frame (juce::Image::ARGB, frameSize, frameSize, true);
        juce::Graphics g (frame);
        g.drawImageAt (argb.getClippedImage ({ k * frameSize, 0, frameSize, frameSize }), 0, 0);
        frames.push_back (frame);
    }
    return frames;
}

const std::vector<juce::Image>& RunnerSprite::getTintedFrames (juce::Colour tint)
{
    const auto argb = tint.getARGB();
    // The emptiness check makes the first call, and any call while the sheet is undecoded, build
    // the list even when the tint matches the stored value.
    if (argb == tintArgb && ! tinted.empty())
        return tinted;
    tintArgb = argb;
    tinted.clear();
    for (const auto& frame : getFrames())
        tinted.push_back (recoloured (frame, tint));
    return tinted;
}

double RunnerSprite::cyclesPerBeat (double bpm) noexcept
{
    // This is linear in tempo: 0.5 cycles per beat at 90 bpm, plus 0.00625 per bpm, held between
    // 0.4 and 1.2. So 120 bpm gives 0.6875, and 250 bpm would give 1.5 and is clamped to 1.2.
    return std::clamp ((bpm - 90.0) * 0.00625 + 0.5, 0.4, 1.2);
}

int RunnerSprite::frameAt (double bpm, double beat) noexcept
{
    // fmod keeps the sign of a negative beat, so phase lies in (-1, 1), and the correction below
    // brings the index into 0 .. numFrames-1. At 90 bpm, beat 1.5 gives phase 0.75 and frame 27,
    // and beat -0.5 gives -9, corrected to 27.
    const auto phase = std::fmod (cyclesPerBeat (bpm) * beat, 1.0);
    const auto k = (int) (phase * numFrames) % numFrames;
    return k < 0 ? k + numFrames : k;
}
