#pragma once

#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RasterLanes.h"

#if NOCTAVELLE_RASTER_SSE2
 #include <xmmintrin.h>
#endif

// A shape whose every vertical cut is one span: a thick stroke along a curve
// that runs left to right, a rounded rectangle, a short line. It is kept as
// the top and bottom of that span at four sample positions per pixel
// column, in the pixels of the layer it is painted into, so that filling it
// (see NoteCanvas) costs one pass down each column instead of the
// framework's edge tables. Reused between notes and frames: building one
// allocates only while it grows.
class CoverageProfile
{
public:
    static constexpr int samplesPerPixel = 2;

    // Forgets the shape and prepares the columns from `left` to `right`.
    void reset (float left, float right);

    // Every point within `radius` of the polyline, whose x must not decrease:
    // round ends and round joints, as a stroke with curved joints would be.
    void addStroke (const juce::Point<float>* points, int count, float radius);

    // Every point within `radius` of the line from a to b, in any direction.
    void addSegment (juce::Point<float> a, juce::Point<float> b, float radius);

    void addRoundedRectangle (juce::Rectangle<float> area, float corner);

    // Every point from `above` over to `below` under the polyline, whose x
    // must not decrease: a band of fixed height that follows it.
    void addVerticalBand (const juce::Point<float>* points, int count, float above, float below);

    int getFirstColumn() const noexcept { return firstColumn; }
    int getNumSamples() const noexcept { return (int) top.size(); }
    float getTop() const noexcept { return minTop; }
    float getBottom() const noexcept { return maxBottom; }
    // The span at sample i; empty when top > bottom.
    float topAt (int i) const noexcept { return top[(size_t) i]; }
    float bottomAt (int i) const noexcept { return bottom[(size_t) i]; }
    const float* tops() const noexcept { return top.data(); }
    const float* bottoms() const noexcept { return bottom.data(); }

private:
    float sampleX (int i) const noexcept;
    int firstSampleFrom (float x) const noexcept;
    int lastSampleTo (float x) const noexcept;
    void include (int i, float t, float b) noexcept;
    void includeTop (int i, float t) noexcept;
    void includeBottom (int i, float b) noexcept;
    void addDiscTop (juce::Point<float> c, float radius, float from, float to) noexcept;
    void addDiscBottom (juce::Point<float> c, float radius, float from, float to) noexcept;
    void addBand (juce::Point<float> a, juce::Point<float> b, float radius) noexcept;
    void addCapsule (juce::Point<float> a, juce::Point<float> b, float radius) noexcept;
    // Samples first..last reach the arc of the circle around c (its upper
    // half for tops, lower for bottoms), or the line through a of the given
    // slope moved up (tops) or down (bottoms) by offset, where that reaches
    // further.
    void extendToArc (int first, int last, juce::Point<float> c, float radius, bool tops) noexcept;
    void extendToLine (int first, int last, juce::Point<float> a, float slope, float offset, bool tops) noexcept;
#if NOCTAVELLE_RASTER_SSE2
    __m128 sampleXs (int i) const noexcept;
    void extendTops (int i, __m128 y) noexcept;
    void extendBottoms (int i, __m128 y) noexcept;
#endif

    int firstColumn = 0;
    std::vector<float> top, bottom;
    float minTop = 0.0f, maxBottom = 0.0f;
};
