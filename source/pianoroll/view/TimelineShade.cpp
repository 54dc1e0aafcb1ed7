#include "pianoroll/view/TimelineShade.h"

#include <algorithm>
#include <cmath>

#include "pianoroll/model/TimelineEnd.h"
#include "pianoroll/view/GridLayer.h"

namespace
{
juce::Rectangle<float> shadedArea (const RollPaintContext& context)
{
    const auto width = (double) context.geometry.getWidth();
    const auto end = getTimelineEndBeat (context.model.playback, context.notes.size(), context.noteIndex.lastNoteEnd(),
                                         context.live.recordingPlays, context.live.recordEndBeat);
    const auto ex = (end - (double) context.model.view.scrollX) * (double) context.geometry.getPixelsPerBeat() + 40.0;
    const auto left = std::max (40.0, ex);
    if (! (width > ex) || ! (width - left > 0.0))
        return {};
    return { (float) left, RollView::headerHeight, (float) (width - left), context.getNoteArea().getHeight() };
}

bool xLiesIn (float x, juce::Rectangle<int> r) noexcept
{
    return (int) x >= r.getX() && (int) x < r.getRight();
}

// Whether a layer between the grid and the darkening paints inside `r`: the
// linked ghosts, the spectrogram, the reference image and, of the loop strip,
// the loop range and the start marker's line. The ruler, the playback strip
// and the rest of the loop strip lie in the header, above the note area.
bool anythingOverGridIn (const RollPaintContext& context, juce::Rectangle<int> r)
{
    const auto& live = context.live;
    if (live.bound && ! live.getLinkedNotes().empty())
        return true;
    if (live.scan.rows != nullptr && ! live.scan.rows->empty())
        return true;
    if (context.model.imageOverlay.visible && context.model.imageOverlay.image.isValid())
        return true;

    const auto& geometry = context.geometry;
    const auto& range = context.model.overlays.loopRange;
    if (range.active && range.startBeat < range.endBeat && geometry.beatToX (range.endBeat) >= (float) r.getX())
        return true;
    return xLiesIn (geometry.beatToX (context.model.playback.playStartBeat), r);
}

// Whether the grid paints every pixel of `r` with its own colours and no
// translucent fill of its own over them.
bool gridOwns (const RollPaintContext& context, juce::Rectangle<int> r)
{
    const auto& scale = context.model.scaleHighlight;
    if (scale.on || scale.predictor)
        return false;
    const auto startBar = context.model.playback.loopStartBar;
    if (startBar > 1.0 && context.geometry.beatToX ((startBar - 1.0) * 4.0) > (float) r.getX())
        return false;
    return getRowShadingArea (context).contains (r);
}
} // namespace

juce::Colour TimelineShade::darken (juce::Colour c) noexcept
{
    // The renderer's blend of the black: each channel times (256 - alpha) / 256.
    constexpr auto keep = 256u - (colour >> 24);
    const auto scaled = [] (juce::uint8 v) { return (juce::uint8) (((juce::uint32) v * keep) >> 8); };
    return juce::Colour (scaled (c.getRed()), scaled (c.getGreen()), scaled (c.getBlue()), c.getAlpha());
}

TimelineShade getTimelineShade (const RollPaintContext& context, juce::Graphics& g)
{
    TimelineShade shade;
    shade.area = shadedArea (context);
    const auto& a = shade.area;
    const auto whole = juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (a.getX()), (int) std::ceil (a.getY()),
                                                                 (int) std::floor (a.getRight()),
                                                                 (int) std::floor (a.getBottom()));
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto wholeDevicePixels = scale == std::round (scale);
    if (wholeDevicePixels && ! whole.isEmpty() && gridOwns (context, whole) && ! anythingOverGridIn (context, whole))
        shade.folded = whole;
    return shade;
}
