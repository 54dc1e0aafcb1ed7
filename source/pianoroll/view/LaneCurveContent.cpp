/*
 * Paints the expression lane's content: a background, a horizontal value grid and a vertical beat
 * grid. Then, clipped to the content, it paints the curves of the selected notes and the focus
 * note, the box selection, the time-range marks, and a prompt when nothing is chosen. Values map
 * to height through (v + 0.1) / 1.1, so 0 sits one eleventh above the bottom and the shaded band
 * below it reaches down to -0.1. Curves, points and handles all come from whichever curve lane the
 * lane state picks, placed through the lane geometry's spans.
 */
#include "pianoroll/view/LaneCurveContent.h"

#include <algorithm>
#include <cmath>

#include "editor/Fonts.h"
#include "pianoroll/view/LaneColours.h"

namespace
{
// Selected points use these fills in place of the tab colour.
constexpr juce::uint32 selectedPointFill = 0xfffbbf24u;
constexpr juce::uint32 selectedPointRing = 0xe6fbbf24u;

// The rows of the value grid and their labels.
void paintValueGrid (juce::Graphics& g, const LaneColours& c, juce::Rectangle<float> r)
{
    const auto bottom = r.getBottom();
    // The geometry's value step is turned into whole percent, so a step of 0.05 becomes 5.
    const auto step = (int) std::lround (LaneGeometry::valueStep (r.getHeight()) * 100.0);
    // Fine steps label every 10%, coarser ones every 25%. A line is labelled only when its
    // percentage is a multiple of that.
    const auto labelEvery = step <= 10 ? 10 : 25;
    g.setFont (makeRegularFont (9.0f));
    for (int f = 0; f <= 100; f += step)
    {
        // The same (f + 0.1) / 1.1 mapping as the curves: 0% lands at 0.0909 of the height and
        // 100% at the top.
        const auto fraction = (float) std::clamp ((f / 100.0 + 0.1) / 1.1, 0.0, 1.0);
        const auto y = (int) (bottom - fraction * r.getHeight());
        // Lines on multiples of 25% are drawn stronger than the in-between ones.
        g.setColour (c.border.withAlpha (f % 25 == 0 ? 0.5f : 0.2f));
        g.drawHorizontalLine (y, r.getX(), r.getRight());
        if (f % labelEvery == 0)
        {
            g.setColour (c.raised);
            g.drawText (juce::String (f) + "%", juce::Rectangle<int> (2, y - 6, 36, 12),
                        juce::Justification::centredRight, false);
        }
    }

    g.setColour (c.border.withAlpha (0.7f));
    // 0.54545456 is (0.5 + 0.1) / 1.1, which makes this the 50% line.
    g.drawHorizontalLine ((int) (bottom - r.getHeight() * 0.54545456f), r.getX(), r.getRight());
    // 0.09090909 is 0.1 / 1.1, the zero line; the band below it, left for values under zero, is
    // darkened.
    const auto zeroY = bottom - r.getHeight() * 0.09090909f;
    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.fillRect (r.getX(), zeroY, r.getWidth(), bottom - zeroY);
    g.setColour (c.border.withAlpha (0.8f));
    g.drawHorizontalLine ((int) zeroY, r.getX(), r.getRight());
}

// Picks the grid step in beats from the zoom. At 70 px per beat the step is 0.5, and with triplets
// it becomes 2/3. Triplets turn 0.25 into 1/3 and every step above 0.5, including 4, into 1.
double beatStep (float pixelsPerBeat, bool triplet) noexcept
{
    auto step = pixelsPerBeat >= 120.0f ? 0.25 : pixelsPerBeat >= 60.0f ? 0.5 : pixelsPerBeat >= 20.0f ? 1.0 : 4.0;
    if (triplet)
        step = step <= 0.25 ? 1.0 / 3.0 : step <= 0.5 ? 2.0 / 3.0 : 1.0;
    return step;
}

void paintBeatGrid (juce::Graphics& g, const RollPaintContext& context, const LaneColours& c, juce::Rectangle<float> r)
{
    const auto& roll = context.geometry;
    const auto step = beatStep (roll.getPixelsPerBeat(), context.model.tools.tripletGrid);
    const auto end = roll.xToBeat (r.getRight());
    // k counts whole steps from the one at or before the left edge and runs until the beat passes
    // the right edge. Beats before 0 and positions outside the content are skipped.
    for (auto k = std::floor (roll.xToBeat (r.getX()) / step); k * step <= end; k += 1.0)
    {
        const auto beat = k * step;
        const auto x = roll.beatToX (beat);
        if (beat < 0.0 || x < r.getX() || x > r.getRight())
            continue;
        // A beat within 0.001 of an integer counts as whole. Every fourth whole beat is drawn as
        // the strongest line.
        const auto whole = std::abs (beat - std::round (beat)) < 0.001;
        const auto bar = whole && ((long long) std::llround (beat)) % 4 == 0;
        g.setColour (c.border.withAlpha (bar ? 0.5f : whole ? 0.3f : 0.12f));
        g.drawVerticalLine ((int) x, r.getY(), r.getBottom());
    }
}

// Paints point k of the note's current curve: its handle lines and diamonds, then the dot, then a
// value label while the point is hovered.
void paintPoint (juce::Graphics& g, const RollPaintContext& context, const LaneColours& c, const LaneGeometry& lane,
                 const LaneGeometry::NoteSpan& span, const NoteData& note, int k, juce::Colour tab)
{
    const auto& state = context.model.lane;
    const auto& p = laneOf (note, state.curveLane())[(size_t) k];
    const auto at = lane.pointPosition (span, p);

    if (p.hasHandles())
    {
        const auto paintHandle = [&] (juce::Point<float> end)
        {
            g.setColour (tab.withAlpha (0.5f));
            g.drawLine ({ at, end }, 1.0f);
            juce::Path diamond;
            diamond.addQuadrilateral (end.x, end.y - 3.5f, end.x + 3.5f, end.y, end.x, end.y + 3.5f, end.x - 3.5f, end.y);
            g.setColour (tab.withAlpha ((juce::uint8) 0xcc));
            g.fillPath (diamond);
        };
        // A handle is drawn only when one of its offsets is non-zero, so a point can show just its
        // in or its out handle.
        if (p.hix != 0.0 || p.hiy != 0.0)
            paintHandle (lane.inHandleEnd (span, p));
        if (p.hox != 0.0 || p.hoy != 0.0)
            paintHandle (lane.outHandleEnd (span, p));
    }

    // Hover and selection both need the note id to match; selection then checks the index against
    // the selected set.
    const auto hovered = state.hoverPointNoteId == note.id && state.hoverPointIndex == k;
    const auto selected = state.selectedPointsNoteId == note.id && state.selectedPoints.count (k) > 0;
    const auto radius = hovered ? 6.0f : 4.5f;
    const juce::Rectangle<float> dot (at.x - radius, at.y - radius, radius * 2.0f, radius * 2.0f);
    g.setColour (selected ? juce::Colour (selectedPointFill) : tab);
    g.fillEllipse (dot);
    g.setColour (selected ? juce::Colour (selectedPointRing) : c.outline().withAlpha ((juce::uint8) 0xcc));
    g.drawEllipse (dot, selected ? 2.0f : 1.0f);

    if (hovered)
    {
        g.setFont (makeRegularFont (10.0f));
        g.setColour (c.outline().withAlpha ((juce::uint8) 0xe6));
        // Shows the value on a 0 to 127 scale, rounded, so 0.5 reads 64.
        g.drawText (juce::String ((int) std::lround (p.v * 127.0)),
                    juce::Rectangle<int> ((int) (at.x - 15.0f), (int) (at.y - 16.0f), 30, 12),
                    juce::Justification::centred, false);
    }
}

// About one sample every two pixels of the note, at least three.
void paintCurve (juce::Graphics& g, const RollPaintContext& context, const LaneColours& c, const LaneGeometry& lane,
                 const NoteData& note, bool focus)
{
    const auto& state = context.model.lane;
    const auto span = lane.spanOf (note);
    // Notes with an empty curve are skipped. So are spans narrower than 1 px; the negated test
    // also catches a NaN width.
    if (laneOf (note, state.curveLane()).empty() || ! (span.width >= 1.0f))
        return;

    const auto r = lane.getContentBounds();
    const auto bottom = r.getBottom();
    const auto strength = focus ? 1.0f : 0.4f;
    const auto tab = LaneColours::ofLane (state.curveLane());

    // Uses width / 2 segments: a 100 px note gets 50 segments and 51 samples, and anything under 6
    // px gets 2 segments.
    auto n = (int) (span.width * 0.5f);
    if (n < 3)
        n = 2;
    juce::Path curve;
    for (int i = 0; i <= n; ++i)
    {
        const auto t = (double) i / (double) n;
        const auto x = span.x0 + span.width * (float) i / (float) n;
        const auto value = laneValueAt (note, state.curveLane(), t);
        const auto y = bottom - (float) std::clamp ((value + 0.1) / 1.1, 0.0, 1.0) * r.getHeight();
        if (i == 0)
            curve.startNewSubPath (x, y);
        else
            curve.lineTo (x, y);
    }
    // The fill copies the curve and closes it down to the bottom at both span ends; the stroke
    // still uses the open curve.
    auto area = curve;
    area.lineTo (span.x1(), bottom);
    area.lineTo (span.x0, bottom);
    area.closeSubPath();
    g.setColour (tab.withAlpha (0.12f * strength));
    g.fillPath (area);
    g.setColour (tab.withAlpha (0.8f * strength));
    g.strokePath (curve, juce::PathStrokeType (1.5f));

    // Only the focus note shows its points, drawn over its fill and stroke.
    if (focus)
        for (int k = 0; k < (int) laneOf (note, state.curveLane()).size(); ++k)
            paintPoint (g, context, c, lane, span, note, k, tab);

    g.setColour (tab.withAlpha (0.3f * strength));
    g.drawVerticalLine ((int) span.x0, r.getY(), bottom);
    g.drawVerticalLine ((int) span.x1(), r.getY(), bottom);
}

// The focus note and the selected ones, in list order.
std::vector<int> shownNotePositions (const RollPaintContext& context)
{
    // Returns nothing when the index does not hold the context's notes, so no curve is painted
    // from a mismatched index. Sorting and removing duplicates drops the focus note when it is
    // also selected, and makes later positions paint on top.
    std::vector<int> positions;
    if (! context.noteIndex.holds (context.notes))
        return positions;
    const auto& selection = context.model.selection;
    for (const auto id : selection.selectedNotes)
        if (const auto position = context.noteIndex.find (id); position >= 0)
            positions.push_back (position);
    if (const auto position = context.noteIndex.find (selection.focusNoteId); position >= 0)
        positions.push_back (position);
    std::sort (positions.begin(), positions.end());
    positions.erase (std::unique (positions.begin(), positions.end()), positions.end());
    return positions;
}

void paintBoxAndRange (juce::Graphics& g, const RollPaintContext& context, const LaneGeometry& lane)
{
    const auto& state = context.model.lane;
    const auto r = lane.getContentBounds();
    if (state.drags.boxSelecting)
    {
        // The box is normalised, so dragging in any direction gives the same rectangle.
        const auto box = juce::Rectangle<float>::leftTopRightBottom (
            std::min (state.drags.boxX0, state.drags.boxX1), std::min (state.drags.boxY0, state.drags.boxY1),
            std::max (state.drags.boxX0, state.drags.boxX1), std::max (state.drags.boxY0, state.drags.boxY1));
        g.setColour (juce::Colour (0x30fbbf24u));
        g.fillRect (box);
        g.setColour (juce::Colour (0x90fbbf24u));
        g.drawRect (box, 1.0f);
    }

    // The range's t0 and t1 are fractions of the note's span and may come in either order. The
    // marks are clipped to the content, and nothing is drawn when the clipped width is empty.
    if (! state.range.active || ! context.noteIndex.holds (context.notes))
        return;
    const auto position = context.noteIndex.find (state.range.noteId);
    if (position < 0)
        return;
    const auto span = lane.spanOf (context.notes[(size_t) position]);
    // For a span at x 100 with width 200, t values of 0.75 and 0.25 give 150 to 250.
    const auto a = span.x0 + (float) std::min (state.range.t0, state.range.t1) * span.width;
    const auto b = span.x0 + (float) std::max (state.range.t0, state.range.t1) * span.width;
    const auto x0 = std::max (a, r.getX());
    const auto x1 = std::min (b, r.getRight());
    if (! (x1 > x0))
        return;
    g.setColour (juce::Colour (0x18ff3333u));
    g.fillRect (x0, r.getY(), x1 - x0, r.getHeight());
    g.setColour (juce::Colour (0x66ff3333u));
    g.drawVerticalLine ((int) x0, r.getY(), r.getBottom());
    g.drawVerticalLine ((int) x1, r.getY(), r.getBottom());
}
} // namespace

void paintLaneCurveContent (juce::Graphics& g, const RollPaintContext& context, const LaneGeometry& lane)
{
    const LaneColours c (context.theme);
    const auto r = lane.getContentBounds();
    g.setColour (c.header);
    // The background starts at x 0, so it also covers the label column left of the content.
    g.fillRect (0.0f, r.getY(), r.getRight(), r.getHeight());
    paintValueGrid (g, c, r);
    paintBeatGrid (g, context, c, r);

    // The clip keeps curves and range marks that reach past the content inside it; restoreState
    // below undoes it.
    g.saveState();
    g.reduceClipRegion (r.toNearestInt());
    const auto focusId = context.model.selection.focusNoteId;
    for (const auto position : shownNotePositions (context))
    {
        const auto& note = context.notes[(size_t) position];
        paintCurve (g, context, c, lane, note, note.id == focusId);
    }
    paintBoxAndRange (g, context, lane);

    // The prompt appears only with no selected notes and a negative focus id.
    if (context.model.selection.selectedNotes.empty() && focusId < 0)
    {
        g.setFont (makeRegularFont (12.0f));
        g.setColour (c.label().withAlpha (0.5f));
        g.drawText ("Select a note to edit expression", r, juce::Justification::centred, false);
    }
    g.restoreState();
}
