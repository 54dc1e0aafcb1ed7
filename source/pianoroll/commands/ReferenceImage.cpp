/*
 * Manages the reference image drawn over the roll. read decodes a file into an OutsideImage, and
 * show places it in the overlay and sets up frame animation. step advances that animation on a
 * millisecond clock, and clear hides the image. The overlay is the shared state, and step only
 * acts while isAnimating sees it visible with frames.
 */
#include "pianoroll/commands/ReferenceImage.h"

#include <utility>


namespace
{
// Placed at the current scroll position at scale 1; the zoom at placement is kept in refZoomX and
// refZoomY.
void place (ImageOverlay& overlay, const RollView& view, juce::Image image)
{
    overlay.image = std::move (image);
    overlay.visible = true;
    overlay.opacity = 0.5f;
    overlay.beat = view.scrollX;
    overlay.pitch = 60.0f;
    overlay.scaleW = overlay.scaleH = 1.0f;
    overlay.refZoomX = view.zoomX;
    overlay.refZoomY = view.zoomY;
}
} // namespace

namespace referenceImage
{
LoadResult read (const juce::File& file, OutsideImage& read, const ImageStop& stop)
{
    // An empty path or a missing file reports notAnImage and leaves `read` untouched.
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return LoadResult::notAnImage;
    read = readOutsideImage (file, stop);
    return read.image.isValid() ? LoadResult::shown : LoadResult::refused;
}

void show (ImageOverlay& overlay, const RollView& view, OutsideImage read, double nowMs)
{
    place (overlay, view, std::move (read.image));
    overlay.animation = {};
    if (! read.frames.empty())
        overlay.animation = { std::move (read.frames), 0, 0.0, nowMs };
}

void clear (ImageOverlay& overlay)
{
    overlay.visible = false;
    overlay.image = {};
    overlay.animation = {};
}

bool isAnimating (const ImageOverlay& overlay)
{
    return overlay.visible && ! overlay.animation.frames.empty();
}

bool step (ImageOverlay& overlay, double nowMs)
{
    if (! isAnimating (overlay))
        return false;
    auto& a = overlay.animation;
    // Time since the last call accumulates. With 100 ms frames shown at 0, calls at 60 and 130
    // give 60 (no change) and then 130, which advances and carries 30.
    a.elapsedMs += nowMs - a.lastTickMs;
    a.lastTickMs = nowMs;
    const auto& current = a.frames[(size_t) a.frameIndex];
    const double delay = current.delayMs > 0 ? current.delayMs : 100.0;
    if (a.elapsedMs < delay)
        return false;
    a.elapsedMs -= delay;
    // Wraps back to frame 0 after the last, so the animation loops.
    a.frameIndex = (a.frameIndex + 1) % (int) a.frames.size();
    overlay.image = a.frames[(size_t) a.frameIndex].image;
    return true;
}
} // namespace referenceImage
