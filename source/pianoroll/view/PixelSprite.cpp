#include "pianoroll/view/PixelSprite.h"

PixelSprite::PixelSprite (const juce::Image& picture)
    : width (picture.getWidth()), height (picture.getHeight())
{
    const auto argb = picture.convertedToFormat (juce::Image::ARGB);
    const juce::Image::BitmapData data (argb, juce::Image::BitmapData::readOnly);
    pixels.resize ((size_t) (width * height));
    keep.resize ((size_t) (width * height) * 4);
    rowSpans.assign ((size_t) height, { 0, 0 });
    for (int y = 0; y < height; ++y)
    {
        auto first = width, end = 0;
        for (int x = 0; x < width; ++x)
        {
            const auto p = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y))->getNativeARGB();
            pixels[(size_t) (y * width + x)] = p;
            for (int channel = 0; channel < 4; ++channel)
                keep[(size_t) (y * width + x) * 4 + (size_t) channel] = (std::uint16_t) (256u - (p >> 24));
            if ((p >> 24) != 0)
            {
                first = std::min (first, x);
                end = x + 1;
            }
        }
        // Widened to whole groups of four where the picture allows, so a
        // stamp blends every pixel of the span four at a time (transparent
        // pixels leave the layer as it is).
        while (end > first && (end - first) % 4 != 0 && end < width)
            ++end;
        while (end > first && (end - first) % 4 != 0 && first > 0)
            --first;
        if (end > first)
            rowSpans[(size_t) y] = { first, end };
    }
}
