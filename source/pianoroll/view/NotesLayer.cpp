/*
 * Paints every note of the roll's note area in one frame of the shared NoteCanvas. The note index
 * yields the candidates; the canvas starts over the rounded note area and takes the baselines, the
 * bend overlay, the notes, the pitch-point dots, the end markers and the end arrows, in that
 * order. Then it is put onto `g` under the note area's clip and, in reveal mode during playback,
 * only left of the playhead. The dashed parent curves of chopped notes are drawn straight with `g`
 * afterwards, clipped to the area alone.
 */
#include "pianoroll/view/NotesLayer.h"

#include <algorithm>

#include "engine/CurveEvaluation.h"
#include "pianoroll/view/BendOverlayLayer.h"
#include "pianoroll/model/NoteGeometry.h"
#include "pianoroll/view/NoteCanvas.h"
#include "pianoroll/view/NotePainter.h"
#include "pianoroll/view/PitchPointMarks.h"
#include "pianoroll/view/VisibleSamples.h"

namespace
{
// Rounds x, y, width and height separately, so begin and both clips get the same rectangle.
juce::Rectangle<int> roundedArea (const juce::Rectangle<float>& area)
{
    return { juce::roundToInt (area.getX()), juce::roundToInt (area.getY()), juce::roundToInt (area.getWidth()),
             juce::roundToInt (area.getHeight()) };
}

void clipLeftOfPlayhead (juce::Graphics& g, const RollPaintContext& context, const juce::Rectangle<float>& area)
{
    // Only in reveal mode, while playing, with a non-negative playhead.
    if (! context.model.design.revealMode || ! context.live.playing || context.live.playheadBeat < 0.0)
        return;
    // The width runs from the area's left edge to the playhead's x.
    const auto clipWidth = (int) (context.geometry.beatToX (context.live.playheadBeat) - area.getX());
    if (clipWidth > 0)
        g.reduceClipRegion ((int) area.getX(), (int) area.getY(), clipWidth, (int) area.getHeight());
}

void paintBaselines (NoteCanvas& canvas, const RollPaintContext& context, const std::vector<int>& visible,
                     const juce::Rectangle<float>& area)
{
    const auto colour = juce::Colour (0xff334155u).withAlpha (0.65f);
    for (const auto i : visible)
    {
        const auto& note = context.notes[(size_t) i];
        // Only curved notes get a baseline; hidden ghosts get none.
        if (isHiddenGhost (context, note) || note.pitchPoints.empty())
            continue;
        const NoteGeometry n (note, context.geometry);
        if (! isPaintableGeometry (n.x0, n.width, n.rowTop) || n.x1() < area.getX() || n.x0 > area.getRight())
            continue;
        const auto y = (int) n.rowCentre();
        const auto xs = n.pointX (note.pitchPoints.front().t);
        const auto length = n.x1() - xs;
        // Dashes every 8 px from the curve's start, only those that show.
        const auto window = visibleSamples (xs, 8.0, std::floor (length / 8.0f), area.getX(), area.getRight(), 0.0);
        for (auto k = window.first; k <= window.last && k * 8.0 < (double) length; k += 1.0)
        {
            const auto s = k * 8.0;
            canvas.fillRectangle ({ (float) ((double) xs + s), (float) y, (float) (std::min (s + 4.0, (double) length) - s), 1.0f },
                                  colour);
        }
    }
}

void paintNotesInOrder (NoteCanvas& canvas, const RollPaintContext& context, const std::vector<int>& visible)
{
    const auto& selection = context.model.selection;
    // Unselected notes are painted first, so selected ones lie on top of them.
    for (const auto i : visible)
        if (! selection.isNoteSelected (context.notes[(size_t) i].id))
            paintNote (canvas, context, context.notes[(size_t) i], false);
    for (const auto i : visible)
        if (selection.isNoteSelected (context.notes[(size_t) i].id))
            paintNote (canvas, context, context.notes[(size_t) i], true);
}

// Chopped notes are few; the index already holds every note that can show.
void paintChopParents (juce::Graphics& g, const RollPaintContext& context, const std::vector<int>& visible)
{
    const float dashes[] = { 4.0f, 3.0f };
    g.setColour (juce::Colour (0x40fbbf24u));
    for (const auto position : visible)
    {
        const auto& note = context.notes[(size_t) position];
        if (! note.hasChop || note.pitchPoints.empty())
            continue;
        const NoteGeometry n (note, context.geometry);
        if (! isPaintableGeometry (n.x0, n.width, n.rowTop))
            continue;
        // Same step rule as the pitch line, one per 4 px and at least 16, but over the whole note
        // from t 0, with an 8 px margin.
        const auto steps = std::max (16.0, std::floor ((double) n.width * 0.25));
        const auto window = visibleSamples (n.x0, (double) n.width / steps, steps, RollView::keyStripWidth,
                                            (double) context.geometry.getWidth(), 8.0);
        juce::Path curve;
        for (auto i = window.first; i <= window.last; i += 1.0)
        {
            const auto t = i / steps;
            const auto x = n.x0 + n.width * (float) t;
            // y is clamped to ±16384 to keep the path finite far off the screen.
            const auto y = std::clamp (n.pointY (evaluatePitchCurve (note.pitchPoints, t)), -16384.0f, 16384.0f);
            if (i == window.first)
                curve.startNewSubPath (x, y);
            else
                curve.lineTo (x, y);
        }
        juce::Path dashed;
        juce::PathStrokeType (1.0f).createDashedStroke (dashed, curve, dashes, 2);
        g.fillPath (dashed);
    }
}
} // namespace

void paintNotesLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto area = context.getNoteArea();
    const auto& geometry = context.geometry;

    // The notes whose span meets the component's width; the painters cull
    // each of them again by its pixels. A copy: the bend overlay asks the
    // index again.
    const auto visible = context.noteIndex.notesNear (geometry.xToBeat (RollView::keyStripWidth),
                                                       geometry.xToBeat ((float) geometry.getWidth()),
                                                       RollNoteIndex::anyPitchLow, RollNoteIndex::anyPitchHigh);

    juce::SharedResourcePointer<NoteCanvas> canvas;
    // begin must come before any painter and end after all of them.
    canvas->begin (g, roundedArea (area));
    if (! context.model.design.cleanUi)
        paintBaselines (*canvas, context, visible, area);
    paintBendOverlayLayer (*canvas, context, visible);
    paintNotesInOrder (*canvas, context, visible);
    paintPitchPointDots (*canvas, context, visible);
    paintEndMarkers (*canvas, context, visible);
    paintEndArrows (*canvas, context, visible);

    // The clips are set only for end and are then restored, so they don't reach the chop curves or
    // later painting.
    g.saveState();
    g.reduceClipRegion (roundedArea (area));
    clipLeftOfPlayhead (g, context, area);
    canvas->end (g);
    g.restoreState();

    g.saveState();
    g.reduceClipRegion (roundedArea (area));
    // Drawn over the canvas's output, and not cut at the playhead.
    paintChopParents (g, context, visible);
    g.restoreState();
}
