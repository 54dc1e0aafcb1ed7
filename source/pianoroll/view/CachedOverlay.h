#pragma once

#include <cstdint>
#include <functional>

#include <juce_graphics/juce_graphics.h>

struct ThemeColours;

// What a cached overlay looks like, folded into one number: the values its
// painter reads. Two frames with the same key paint the same pixels.
class OverlayKey
{
public:
    OverlayKey& add (std::uint64_t v) noexcept;
    OverlayKey& add (int v) noexcept { return add ((std::uint64_t) (std::uint32_t) v); }
    OverlayKey& add (bool v) noexcept { return add ((std::uint64_t) (v ? 1 : 0)); }
    OverlayKey& add (float v) noexcept;
    OverlayKey& add (juce::Rectangle<float> r) noexcept;
    OverlayKey& add (const juce::String& s) noexcept;
    OverlayKey& add (const ThemeColours& theme) noexcept;

    std::uint64_t value() const noexcept { return hash; }

private:
    std::uint64_t hash = 14695981039346656037ull;
};

// A panel whose pixels change far less often than the roll under it repaints:
// drawn once into an image with its own transparency and then blitted, which
// composites exactly as painting it in place would. The image is drawn again
// only when the key or the area changes. Contexts that are scaled or not on
// whole pixels paint in place, so the cache never blurs.
//
// Where the painter covers a part of its area whole (`opaque`), that part is
// copied from an opaque twin of the image, which costs half of blending it.
class CachedOverlay
{
public:
    template <typename Paint>
    void draw (juce::Graphics& g, juce::Rectangle<int> area, std::uint64_t key, Paint&& paint,
               const juce::RectangleList<int>& opaque = {})
    {
        if (! canBlit (g) || area.isEmpty())
        {
            paint (g);
            return;
        }
        if (image.isNull() || key != cachedKey || area != cachedArea)
        {
            render (area, [&paint] (juce::Graphics& into) { paint (into); }, ! opaque.isEmpty());
            cachedKey = key;
        }
        blit (g, opaque);
    }

    void clear() noexcept { image = opaqueTwin = {}; }

private:
    static bool canBlit (juce::Graphics& g);
    void render (juce::Rectangle<int> area, const std::function<void (juce::Graphics&)>& paint, bool withTwin);
    void blit (juce::Graphics& g, const juce::RectangleList<int>& opaque) const;

    juce::Image image, opaqueTwin;
    std::uint64_t cachedKey = 0;
    juce::Rectangle<int> cachedArea;
};
