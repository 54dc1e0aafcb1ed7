/*
 * Implements the overlay key's hashing and the cache's three steps. canBlit decides whether the
 * cache may be used at all. render repaints the image at the area's size. blit draws it back,
 * copying from the opaque twin where the painter covers its area whole and blending the rest.
 * Every add folds eight bytes into the hash, so smaller values are widened first.
 */
#include "pianoroll/view/CachedOverlay.h"

#include <cstring>

#include "editor/ThemeColours.h"

OverlayKey& OverlayKey::add (std::uint64_t v) noexcept
{
    // FNV-1a over the value's bytes.
    for (int i = 0; i < 8; ++i)
    {
        // Takes the bytes from the lowest up, so a value always folds in the same order.
        hash ^= (v >> (8 * i)) & 0xffu;
        hash *= 1099511628211ull;
    }
    return *this;
}

OverlayKey& OverlayKey::add (float v) noexcept
{
    std::uint32_t bits = 0;
    // The float's bit pattern is hashed, not its value, so 0.0f and -0.0f give different keys.
    std::memcpy (&bits, &v, sizeof (bits));
    return add ((std::uint64_t) bits);
}

OverlayKey& OverlayKey::add (juce::Rectangle<float> r) noexcept
{
    return add (r.getX()).add (r.getY()).add (r.getWidth()).add (r.getHeight());
}

OverlayKey& OverlayKey::add (const juce::String& s) noexcept
{
    return add ((std::uint64_t) s.hashCode64()).add (s.length());
}

OverlayKey& OverlayKey::add (const ThemeColours& theme) noexcept
{
    return add ((std::uint64_t) theme.background).add ((std::uint64_t) theme.header).add ((std::uint64_t) theme.accent)
        .add ((std::uint64_t) theme.note).add ((std::uint64_t) theme.grid);
}

bool CachedOverlay::canBlit (juce::Graphics& g)
{
    auto& context = g.getInternalContext();
    // Only an unscaled raster context gets the cache; a scale other than 1 or a vector device
    // paints in place.
    return context.getPhysicalPixelScaleFactor() == 1.0f && ! context.isVectorDevice();
}

void CachedOverlay::render (juce::Rectangle<int> area, const std::function<void (juce::Graphics&)>& paint,
                            bool withTwin)
{
    // A new image is made only when the size changes. Otherwise the old one is cleared to
    // transparent, because the painter draws over it with alpha.
    if (image.isNull() || image.getBounds() != area.withZeroOrigin())
        image = juce::Image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    else
        image.clear (image.getBounds());
    juce::Graphics into (image);
    // Shifting the origin lets the painter use the same coordinates as on screen.
    into.setOrigin (-area.getPosition());
    paint (into);
    cachedArea = area;
    // Where the image is opaque its twin holds the same pixels without alpha.
    opaqueTwin = withTwin ? image.convertedToFormat (juce::Image::RGB) : juce::Image();
}

void CachedOverlay::blit (juce::Graphics& g, const juce::RectangleList<int>& opaque) const
{
    if (opaque.isEmpty() || opaqueTwin.isNull())
    {
        // With no opaque parts or no twin, the whole image is blended in one draw.
        g.drawImageAt (image, cachedArea.getX(), cachedArea.getY());
        return;
    }
    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (opaque);
        g.drawImageAt (opaqueTwin, cachedArea.getX(), cachedArea.getY());
    }
    // The second pass blends only what lies outside the opaque rectangles, so no pixel is drawn
    // twice.
    const juce::Graphics::ScopedSaveState saved (g);
    for (const auto& r : opaque)
        g.excludeClipRegion (r);
    g.drawImageAt (image, cachedArea.getX(), cachedArea.getY());
}
