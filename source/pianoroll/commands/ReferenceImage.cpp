#include "pianoroll/commands/ReferenceImage.h"

#include <utility>

#include "files/images/GifDecoder.h"

namespace
{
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

// The frames of a GIF that animates; empty for anything else. Files over the
// size limit are refused before they are read.
referenceImage::LoadResult readGifFrames (const juce::File& file, std::vector<GifFrame>& frames, juce::String& refusal)
{
    if (file.getSize() > maxGifFileBytes)
    {
        refusal = "The file is larger than " + juce::String (maxGifFileBytes >> 20) + " MB.";
        return referenceImage::LoadResult::refused;
    }
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        return referenceImage::LoadResult::notAnImage;
    juce::String why;
    if (! decodeGif (frames, data.getData(), data.getSize(), &why) && why.isNotEmpty())
    {
        refusal = why;
        return referenceImage::LoadResult::refused;
    }
    if (frames.size() < 2)
        frames.clear();
    return referenceImage::LoadResult::shown;
}
} // namespace

namespace referenceImage
{
LoadResult load (ImageOverlay& overlay, const RollView& view, const juce::File& file, double nowMs, juce::String& refusal)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return LoadResult::notAnImage;

    std::vector<GifFrame> frames;
    if (file.getFileExtension().equalsIgnoreCase (".gif"))
        if (readGifFrames (file, frames, refusal) == LoadResult::refused)
            return LoadResult::refused;

    if (! frames.empty())
    {
        place (overlay, view, frames.front().image);
        overlay.animation = { std::move (frames), 0, 0.0, nowMs };
        return LoadResult::shown;
    }

    // A still image, or a GIF of one frame or one our decoder gives up on.
    auto image = juce::ImageFileFormat::loadFrom (file);
    if (! image.isValid())
        return LoadResult::notAnImage;
    place (overlay, view, std::move (image));
    overlay.animation = {};
    return LoadResult::shown;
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
    a.elapsedMs += nowMs - a.lastTickMs;
    a.lastTickMs = nowMs;
    const auto& current = a.frames[(size_t) a.frameIndex];
    const double delay = current.delayMs > 0 ? current.delayMs : 100.0;
    if (a.elapsedMs < delay)
        return false;
    a.elapsedMs -= delay;
    a.frameIndex = (a.frameIndex + 1) % (int) a.frames.size();
    overlay.image = a.frames[(size_t) a.frameIndex].image;
    return true;
}
} // namespace referenceImage
