/*
 * Paints the note area's background, layer over layer, starting with row shading in 16-beat bands.
 * On top come the scale and predictor tints, then the row, beat and bar lines and the sub-beat
 * lines that fade in with zoom, and last the shade before the start bar. Each part reads one
 * VisibleSpan built from the context. Any piece falling inside the folded timeline-shade rectangle
 * is drawn in TimelineShade::darken of its colour, either by splitting fills with splitByShade or
 * lines with drawAcrossShade. getRowShadingArea reruns the same band walk without drawing, to
 * report the rectangle that the shading covers wholly with opaque colour.
 */
#include "pianoroll/view/GridLayer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "pianoroll/model/ScaleTable.h"
#include "pianoroll/view/RollColours.h"
#include "pianoroll/view/TimelineShade.h"
#include "pianoroll/view/VisibleSpan.h"

namespace
{
// Indexed by the upward distance in semitones from the focus note's pitch class to a row's pitch
// class; index 0, the focus note's own pitch class, gets the full weight 1.0.
constexpr std::array<float, 12> predictorWeights { 1.0f, 0.1f, 0.35f, 0.65f, 0.7f, 0.8f,
                                                   0.08f, 0.9f, 0.4f, 0.5f, 0.3f, 0.15f };

// One level of sub-beat lines: drawn above its pixels-per-beat threshold,
// fading from low to high alpha over the span that follows.
struct SubBeatLevel
{
    // At exactly threshold pixels per beat a level's alpha is low; it rises linearly to high at
    // threshold plus span and is held there. For example, the first straight level at 47 pixels
    // per beat gives 0.15 + 33 × 0.30 / 66 = 0.30.
    float threshold, span, low, high;
    bool shade;                               // grid.brighter (0.15) instead of the grid colour
    int division;                             // lines at k / division of the beat
    int step;                                 // every step-th k from the first
    int firstK;
};

// Each finer level draws only odd k, so it adds just the lines the coarser levels lack: quarters
// at k 1 to 3 of 4, then eighths at k 1, 3, 5 and 7 of 8, then the odd sixteenths.
constexpr std::array<SubBeatLevel, 3> straightLevels { { { 14.0f, 66.0f, 0.15f, 0.45f, true, 4, 1, 1 },
                                                         { 25.0f, 75.0f, 0.25f, 0.55f, false, 8, 2, 1 },
                                                         { 45.0f, 105.0f, 0.15f, 0.4f, false, 16, 2, 1 } } };
// The same scheme in thirds: 1 and 2 of 3, then the odd sixths, then the odd twelfths.
constexpr std::array<SubBeatLevel, 3> tripletLevels { { { 14.0f, 66.0f, 0.15f, 0.45f, true, 3, 1, 1 },
                                                        { 30.0f, 70.0f, 0.25f, 0.55f, false, 6, 2, 1 },
                                                        { 60.0f, 90.0f, 0.15f, 0.4f, false, 12, 2, 1 } } };

// Beats from one mark to the next when marks every `beats` would lie closer
// than `pixels`: a long sketch zoomed out shows marks at doubled spacings,
// so a frame costs what fits on the screen, not what the timeline holds.
int spacedStep (int beats, float ppb, float pixels) noexcept
{
    // Worked case: 16 beats at 0.1 pixels per beat span 1.6 pixels, so the step doubles to 32 (3.2
    // pixels) and then 64 (6.4 pixels), and 64 is returned. The cap ends the doubling when ppb is
    // zero or tiny, where the condition would never turn false.
    while ((float) beats * ppb < pixels && beats < (1 << 26))
        beats *= 2;
    return beats;
}

// A rectangle cut by the darkened part past the timeline's end: the pieces
// outside it, then the piece inside, each with whether it is darkened.
template <typename Use>
void splitByShade (juce::Rectangle<int> r, juce::Rectangle<int> shaded, Use&& use)
{
    const auto inside = r.getIntersection (shaded);
    if (inside.isEmpty())
    {
        use (r, false);
        return;
    }
    // The left and right strips run the full height, while the top and bottom strips span only
    // inside's columns, so no two pieces overlap and each pixel is filled once.
    const auto pieces = { r.withRight (inside.getX()), r.withLeft (inside.getRight()),
                          inside.withTop (r.getY()).withBottom (inside.getY()),
                          inside.withTop (inside.getBottom()).withBottom (r.getBottom()) };
    for (const auto& piece : pieces)
        if (! piece.isEmpty())
            use (piece, false);
    use (inside, true);
}

// One grid line's stretch along [from, to), its part across the darkened
// span [shadeFrom, shadeTo) in the darkened colour.
template <typename Draw>
void drawAcrossShade (juce::Graphics& g, juce::Colour colour, float from, float to, int shadeFrom, int shadeTo, Draw&& draw)
{
    // a and b are the shaded span clamped into the line. For a line from 0 to 100 with shade from
    // 60 to 200, a is 60 and b is 100, so 0 to 60 is drawn plain and 60 to 100 darkened.
    const auto a = std::clamp ((float) shadeFrom, from, to), b = std::clamp ((float) shadeTo, from, to);
    g.setColour (colour);
    if (a > from)
        draw (from, a);
    if (b < to)
        draw (b, to);
    if (b > a)
    {
        g.setColour (TimelineShade::darken (colour));
        draw (a, b);
    }
}

void drawGridHorizontal (juce::Graphics& g, juce::Colour colour, int y, float left, float right, juce::Rectangle<int> shaded)
{
    // A line whose y lies outside the shaded rows is drawn whole in one colour, with no split.
    if (y < shaded.getY() || y >= shaded.getBottom())
    {
        g.setColour (colour);
        g.drawHorizontalLine (y, left, right);
        return;
    }
    drawAcrossShade (g, colour, left, right, shaded.getX(), shaded.getRight(),
                     [&] (float a, float b) { g.drawHorizontalLine (y, a, b); });
}

void drawGridVertical (juce::Graphics& g, juce::Colour colour, int x, float top, float bottom, juce::Rectangle<int> shaded)
{
    if (x < shaded.getX() || x >= shaded.getRight())
    {
        g.setColour (colour);
        g.drawVerticalLine (x, top, bottom);
        return;
    }
    drawAcrossShade (g, colour, top, bottom, shaded.getY(), shaded.getBottom(),
                     [&] (float a, float b) { g.drawVerticalLine (x, a, b); });
}

juce::Colour bandColour (const RollColours& c, bool oddBlock, bool blackRow)
{
    // Four shades: alternate 16-beat blocks and black-key rows each shift the background's
    // brightness.
    if (oddBlock)
        return blackRow ? c.background.darker (0.02f)
                        : c.background.brighter (0.06f).withMultipliedSaturation (1.1f);
    return blackRow ? c.background.brighter (0.03f) : c.background.brighter (0.08f);
}

// Each row's shading in its 16-beat bands, with every edge on a whole pixel
// and taken from the same position as its neighbour's, so that rows and
// bands meet without a seam blended from both.
template <typename Use>
void forEachRowBand (const VisibleSpan& s, Use&& use)
{
    // The block doubles when 16 beats would span under 4 pixels. Blocks start at multiples of the
    // block size, so a band's odd or even shade stays with its beats as the view scrolls.
    const auto block = spacedStep (16, s.ppb, 4.0f);
    const auto firstBlock = block * (int) std::floor ((double) s.firstBeat / (double) block);
    for (int row = s.firstRow; row <= s.lastRow; ++row)
    {
        if (! s.isRowVisible (row))
            continue;
        const auto top = (int) std::floor (s.rowY (row));
        const auto bottom = (int) std::floor (s.rowY (row + 1));
        for (int k = firstBlock; k <= s.lastBeat; k += block)
        {
            // Bands are clipped between the key strip's right edge and the view's width.
            const auto left = (int) std::floor (std::max (RollView::keyStripWidth, s.beatX (k)));
            const auto right = (int) std::floor (std::min (s.width, s.beatX (k + block)));
            if (right > left && bottom > top)
                use (juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom), row, ((k / block) % 2) != 0);
        }
    }
}

void paintRowShading (juce::Graphics& g, const RollPaintContext& context, const VisibleSpan& s, const RollColours& c,
                      juce::Rectangle<int> shaded)
{
    const auto flat = context.model.design.flatBackground;
    forEachRowBand (s, [&] (juce::Rectangle<int> band, int row, bool oddBlock)
    {
        // Rows map to pitches from the top down, so row 0 is pitch 127; with a flat background
        // every row is shaded as a white key.
        const auto colour = bandColour (c, oddBlock, ! flat && isBlackKey (127 - row));
        splitByShade (band, shaded, [&] (juce::Rectangle<int> piece, bool dark)
        {
            g.setColour (dark ? TimelineShade::darken (colour) : colour);
            g.fillRect (piece);
        });
    });
}

void paintScaleRows (juce::Graphics& g, const RollPaintContext& context, const VisibleSpan& s, const RollColours& c)
{
    const auto& scale = context.model.scaleHighlight;
    const auto areaWidth = s.width - RollView::keyStripWidth;
    for (int row = s.firstRow; row <= s.lastRow; ++row)
    {
        if (! s.isRowVisible (row))
            continue;
        const auto pitch = 127 - row;
        const auto y = s.rowY (row);
        if (! isPitchInScale (pitch, scale))
        {
            // Out-of-scale rows are darkened across the whole note area. In-scale rows get a
            // 3-pixel accent edge, and root rows also get a faint full-width tint.
            g.setColour (juce::Colour (0xff0c1018u));
            g.fillRect (RollView::keyStripWidth, y, areaWidth, s.rh);
            continue;
        }
        g.setColour (c.accent.withAlpha ((juce::uint8) 0x2e));
        g.fillRect (RollView::keyStripWidth, y, 3.0f, s.rh);
        if (pitch % 12 == scale.root)
        {
            g.setColour (c.accent.withAlpha ((juce::uint8) 0x14));
            g.fillRect (RollView::keyStripWidth, y, areaWidth, s.rh);
        }
    }
}

void paintPredictor (juce::Graphics& g, const RollPaintContext& context, const VisibleSpan& s, const RollColours& c)
{
    const auto focusId = context.model.selection.focusNoteId;
    if (! context.model.scaleHighlight.predictor || focusId < 0)
        return;
    const auto found = std::find_if (context.notes.begin(), context.notes.end(),
                                     [focusId] (const NoteData& n) { return n.id == focusId; });
    // Nothing is drawn in any of these cases: the predictor is off, no note has focus, the focused
    // id is not among the notes, or that note's number is negative.
    if (found == context.notes.end() || found->noteNumber < 0)
        return;

    const auto base = found->hasColour ? juce::Colour (found->colA) : c.accent;
    const auto& scale = context.model.scaleHighlight;
    const auto areaWidth = s.width - RollView::keyStripWidth;
    for (int row = s.firstRow; row <= s.lastRow; ++row)
    {
        const auto pitch = 127 - row;
        // With the scale highlight on, rows outside the scale stay untinted.
        if (! s.isRowVisible (row) || (scale.on && ! isPitchInScale (pitch, scale)))
            continue;
        // Adding 12 keeps the interval non-negative. Focus pitch 64 and row pitch 60 give (0 - 4 +
        // 12) % 12 = 8, which is weight 0.4, so the row fill has alpha 0.06 and the edge 0.2.
        const auto w = predictorWeights[(size_t) ((pitch % 12 - found->noteNumber % 12 + 12) % 12)];
        const auto y = s.rowY (row);
        g.setColour (base.withAlpha (w * 0.15f));
        g.fillRect (RollView::keyStripWidth, y, areaWidth, s.rh);
        g.setColour (base.withAlpha (w * 0.5f));
        g.fillRect (RollView::keyStripWidth, y, 3.0f, s.rh);
    }
}

void paintLines (juce::Graphics& g, const RollPaintContext& context, const VisibleSpan& s, const RollColours& c,
                 juce::Rectangle<int> shaded)
{
    const auto& design = context.model.design;
    // The theme's grid alpha is scaled by the design's opacity and capped at 255: alpha 200 at
    // opacity 0.5 gives 100.
    const auto gridAlpha = (juce::uint8) std::min (255, juce::roundToInt ((float) c.grid.getAlpha() * design.gridOpacity));
    const auto noteBottom = context.getNoteBottom();

    const auto rowLine = c.grid.withAlpha (gridAlpha);
    const auto lastLine = s.lastRowApprox + 1 < 127 ? s.lastRowApprox + 2 : 128;
    for (int row = s.firstRow; row <= lastLine; ++row)
    {
        const auto y = s.rowY (row);
        if (y >= RollView::headerHeight && y <= s.height)
            drawGridHorizontal (g, rowLine, (int) y, RollView::keyStripWidth, s.width, shaded);
    }

    // Beat and bar lines are skipped when the note area has no height below the header.
    if (noteBottom <= RollView::headerHeight)
        return;
    // Every beat when beats are wide enough to tell apart, else bars only.
    const auto step = s.ppb < 15.0f ? spacedStep (4, s.ppb, 3.0f) : 1;
    // The first line is rounded down to a multiple of step, so b % 4 still lands on bars. At 0.5
    // pixels per beat, spacedStep (4, 0.5, 3) doubles 4 to 8, and lines fall every second bar.
    for (int b = step * (int) std::floor ((double) s.firstBeat / (double) step); b <= s.lastBeat; b += step)
    {
        const auto x = s.beatX (b);
        if (! s.isXShown (x))
            continue;
        const auto bar = b % 4 == 0;
        drawGridVertical (g, (bar ? c.gridLight() : c.gridShade()).withAlpha (gridAlpha), (int) x, RollView::headerHeight,
                          noteBottom, shaded);
    }
}

void paintSubBeatLines (juce::Graphics& g, const RollPaintContext& context, const VisibleSpan& s, const RollColours& c,
                        juce::Rectangle<int> shaded)
{
    const auto& levels = context.model.tools.tripletGrid ? tripletLevels : straightLevels;
    const auto noteBottom = context.getNoteBottom();
    if (noteBottom <= RollView::headerHeight)
        return;
    for (const auto& level : levels)
    {
        // The negated comparison also skips the level when pixels per beat is NaN.
        if (! (s.ppb > level.threshold))
            continue;
        const auto fade = std::clamp (level.low + (s.ppb - level.threshold) * (level.high - level.low) / level.span,
                                      level.low, level.high);
        const auto colour = (level.shade ? c.gridShade() : c.grid).withAlpha (fade * context.model.design.gridOpacity);
        for (int b = s.firstBeat; b < s.lastBeat; ++b)
            for (int k = level.firstK; k < level.division; k += level.step)
            {
                // Each whole beat in view gets the level's lines at b + k / division.
                const auto x = s.beatX ((double) b + (double) k / (double) level.division);
                if (s.isXShown (x))
                    drawGridVertical (g, colour, (int) x, RollView::headerHeight, noteBottom, shaded);
            }
    }
}

void paintBeforeStartBar (juce::Graphics& g, const RollPaintContext& context, const VisibleSpan& s)
{
    // Start bars count from 1 at four beats a bar. Start bar 3 gives k = 8, shading beats 0 to 8;
    // start bar 1 gives 0, and nothing is drawn.
    const auto k = (context.model.playback.loopStartBar - 1.0) * 4.0;
    if (! (k > 0.0))
        return;
    const auto left = std::max (RollView::keyStripWidth, s.beatX (0.0));
    const auto right = s.beatX (k);
    if (right <= left)
        return;
    g.setColour (juce::Colour (0x50000000u));
    g.fillRect (left, RollView::headerHeight, right - left, context.getNoteArea().getHeight());
}
} // namespace

void paintGridLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const VisibleSpan span (context);
    const RollColours colours (context.theme);
    const auto shaded = getTimelineShade (context, g).folded;

    // Each later step paints over the earlier ones, so the shading goes first and the before-start
    // shade last.
    paintRowShading (g, context, span, colours, shaded);
    if (context.model.scaleHighlight.on)
        paintScaleRows (g, context, span, colours);
    paintPredictor (g, context, span, colours);
    if (context.model.design.gridVisible)
    {
        paintLines (g, context, span, colours, shaded);
        paintSubBeatLines (g, context, span, colours, shaded);
    }
    paintBeforeStartBar (g, context, span);
}

juce::Rectangle<int> getRowShadingArea (const RollPaintContext& context)
{
    // A translucent background would let what lies beneath show through, so no area is claimed.
    if (! RollColours (context.theme).background.isOpaque())
        return {};
    juce::Rectangle<int> area;
    long long covered = 0;
    forEachRowBand (VisibleSpan (context), [&] (juce::Rectangle<int> band, int, bool)
    {
        // Summing in long long keeps the band areas from overflowing int on a large view.
        area = area.isEmpty() ? band : area.getUnion (band);
        covered += (long long) band.getWidth() * band.getHeight();
    });
    // The bands meet edge to edge; should they ever not, nothing is left out.
    return covered == (long long) area.getWidth() * area.getHeight() ? area : juce::Rectangle<int>();
}
