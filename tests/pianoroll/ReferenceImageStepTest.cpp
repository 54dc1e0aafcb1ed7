#include <gtest/gtest.h>

#include "pianoroll/commands/ReferenceImage.h"

// The animated reference image's clock: one frame at most per tick, the
// rest of the time carried over, and no stepping while the image is hidden.

namespace
{
ImageOverlay animated (std::initializer_list<int> delays)
{
    ImageOverlay overlay;
    overlay.visible = true;
    for (const auto delay : delays)
        overlay.animation.frames.push_back ({ juce::Image (juce::Image::ARGB, 1, 1, true), delay });
    overlay.image = overlay.animation.frames.front().image;
    overlay.animation.lastTickMs = 0.0;
    return overlay;
}
} // namespace

TEST (ReferenceImageStep, FramesAdvanceOncePerTickAndCarryTheRemainder)
{
    // Ticks at these times, and the frame shown after each.
    const struct
    {
        double at;
        int frame;
    } ticks[] = { { 30, 0 }, { 50, 1 }, { 200, 2 }, { 210, 0 }, { 260, 1 }, { 300, 1 }, { 350, 2 } };
    // 50 ms, 0 (shown for 100 ms), 20 ms.
    auto overlay = animated ({ 50, 0, 20 });
    for (const auto& t : ticks)
    {
        referenceImage::step (overlay, t.at);
        EXPECT_EQ (overlay.animation.frameIndex, t.frame) << t.at;
        EXPECT_TRUE (overlay.image == overlay.animation.frames[(size_t) t.frame].image) << t.at;
    }
}

TEST (ReferenceImageStep, AHiddenOrStillImageDoesNotStep)
{
    auto hidden = animated ({ 20, 20 });
    hidden.visible = false;
    EXPECT_FALSE (referenceImage::step (hidden, 1000.0));
    EXPECT_EQ (hidden.animation.frameIndex, 0);

    auto still = animated ({ 20 });
    still.animation.frames.clear();
    EXPECT_FALSE (referenceImage::isAnimating (still));
    EXPECT_FALSE (referenceImage::step (still, 1000.0));

    auto cleared = animated ({ 20, 20 });
    referenceImage::clear (cleared);
    EXPECT_FALSE (cleared.image.isValid());
    EXPECT_FALSE (referenceImage::isAnimating (cleared));
}
