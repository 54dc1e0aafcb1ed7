/*
 * Paints the current tool's overlays from the model's overlay state and the roll geometry. The
 * camera path is drawn as a curve across time, with its points and, while a path tool is active,
 * their handles. A box selection shows its rubber band, the selected notes get a dashed box with
 * eight square handles, and the Cut drag shows its stroke. Each paint function returns at once
 * when its state is inactive.
 */
#include "pianoroll/view/ToolOverlayLayers.h"

#include "editor/Fonts.h"
#include "pianoroll/RollTypes.h"

namespace
{
const juce::Colour cameraColour (0xffb36bffu);
const juce::Colour highlightedCameraColour (0xffe040fbu);
const juce::Colour selectionColour (0xcc52a0ffu);

// A camera point's t is a beat and its v an offset in rows above the note area's vertical centre:
// v = 2 with 12-px rows lies 24 px above it.
juce::Point<float> cameraPointAt (const RollPaintContext& context, const PitchPoint& p, float centreY)
{
    return { context.geometry.beatToX (p.t), centreY - context.geometry.getRowHeight() * (float) p.v };
}

// Joins neighbouring points with a straight line unless either point has a handle; then it uses a
// cubic whose controls are a's hix/hiy offset and b's hox/hoy offset, each in beats and rows from
// its own point.
juce::Path buildCameraPath (const RollPaintContext& context, const std::vector<PitchPoint>& points, float centreY)
{
    const auto ppb = context.geometry.getPixelsPerBeat();
    const auto rh = context.geometry.getRowHeight();
    juce::Path path;
    path.startNewSubPath (cameraPointAt (context, points.front(), centreY));
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const auto& a = points[i];
        const auto& b = points[i + 1];
        const auto pb = cameraPointAt (context, b, centreY);
        if (a.hasHandles() || b.hasHandles())
        {
            const auto pa = cameraPointAt (context, a, centreY);
            path.cubicTo (pa.x + ppb * (float) a.hix, pa.y - rh * (float) a.hiy, pb.x + ppb * (float) b.hox,
                          pb.y - rh * (float) b.hoy, pb.x, pb.y);
        }
        else
        {
            path.lineTo (pb);
        }
    }
    return path;
}

// Each of the point's two handles is drawn as a line ending in a filled dot with a white ring; a
// handle whose offsets are both zero is skipped.
void paintCameraHandles (juce::Graphics& g, const RollPaintContext& context, const PitchPoint& p, juce::Point<float> at)
{
    const auto ppb = context.geometry.getPixelsPerBeat();
    const auto rh = context.geometry.getRowHeight();
    const auto drawOne = [&] (double dx, double dy)
    {
        if (dx == 0.0 && dy == 0.0)
            return;
        const juce::Point<float> end (at.x + ppb * (float) dx, at.y - rh * (float) dy);
        g.setColour (juce::Colour (0x80e040fbu));
        g.drawLine ({ at, end }, 1.0f);
        g.setColour (juce::Colour (0xe6e040fbu));
        g.fillEllipse (end.x - 3.5f, end.y - 3.5f, 7.0f, 7.0f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x99));
        g.drawEllipse (end.x - 3.5f, end.y - 3.5f, 7.0f, 7.0f, 1.0f);
    };
    drawOne (p.hix, p.hiy);
    drawOne (p.hox, p.hoy);
}

// Draws 5-px dashes every 10 px from `from` to `to`, cutting the last one at `to`: 0 to 23 gives
// 0–5, 10–15 and 20–23.
void paintDashedEdge (juce::Graphics& g, float from, float to, bool horizontal, int at)
{
    for (auto v = from; v < to; v += 10.0f)
    {
        const auto end = std::min (v + 5.0f, to);
        if (horizontal)
            g.drawHorizontalLine (at, v, end);
        else
            g.drawVerticalLine (at, v, end);
    }
}
} // namespace

// Select and Stamp always show the box; Pencil shows it only while its selection box is active.
bool toolShowsSelectionBox (const RollModel& model) noexcept
{
    const auto tool = model.tools.currentTool;
    return tool == selectTool || tool == stampTool || (tool == pencilTool && model.overlays.selectionBoxActive);
}

void paintCameraPathLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto& overlays = context.model.overlays;
    const auto& points = overlays.cameraPath;
    if (points.empty() || context.live.playing)
        return;

    const auto tool = context.model.tools.currentTool;
    const auto editing = tool == pointTool || tool == cameraTool;
    // The path is strong under the Point and Camera tools and fades to 35% otherwise; every alpha
    // below is scaled by `a`.
    const auto a = editing ? 0.9f : 0.35f;
    const auto area = context.getNoteArea();
    const auto centreY = area.getY() + area.getHeight() / 2.0f;

    if (points.size() >= 2)
    {
        // A wide faint stroke under a narrow one gives the line a glow.
        const auto path = buildCameraPath (context, points, centreY);
        g.setColour (cameraColour.withAlpha (0.3f * a));
        g.strokePath (path, juce::PathStrokeType (5.0f, juce::PathStrokeType::curved));
        g.setColour (cameraColour.withAlpha (a));
        g.strokePath (path, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved));
    }

    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto& p = points[i];
        const auto at = cameraPointAt (context, p, centreY);
        // A point is highlighted when its index matches cameraPointIndex or cameraHandleIndex.
        // Highlighting grows its radius from 5.5 to 7 px and adds a 3-px halo.
        const auto highlighted = (int) i == overlays.cameraPointIndex || (int) i == overlays.cameraHandleIndex;
        const auto r = highlighted ? 7.0f : 5.5f;
        if (editing)
            paintCameraHandles (g, context, p, at);
        if (highlighted)
        {
            g.setColour (juce::Colour (0x66b36bffu));
            g.fillEllipse (at.x - r - 3.0f, at.y - r - 3.0f, 2.0f * (r + 3.0f), 2.0f * (r + 3.0f));
        }
        g.setColour (highlighted ? highlightedCameraColour : cameraColour.withAlpha (a));
        g.fillEllipse (at.x - r, at.y - r, 2.0f * r, 2.0f * r);
        g.setColour (juce::Colours::white.withAlpha (0.8f * a));
        g.drawEllipse (at.x - r, at.y - r, 2.0f * r, 2.0f * r, 1.5f);
        // Labels the point's beat to one decimal, such as "3.5b", in a 12-px strip above the dot.
        if (highlighted || tool == cameraTool)
        {
            g.setFont (makeRegularFont (9.0f));
            g.setColour (juce::Colours::white.withAlpha (0.7f * a));
            g.drawText (juce::String (p.t, 1) + "b", juce::Rectangle<float> (at.x - 18.0f, at.y - 18.0f, 36.0f, 12.0f),
                        juce::Justification::centred, true);
        }
    }
}

void paintMarqueeLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto& overlays = context.model.overlays;
    if (! overlays.boxSelecting)
        return;
    // The rectangle spans the two drag corners in whichever order they were dragged.
    const auto box = juce::Rectangle<float> (overlays.marqueeStart, overlays.marqueeEnd);
    g.setColour (juce::Colour (0x2052a0ffu));
    g.fillRect (box);
    g.setColour (juce::Colour (0xaa52a0ffu));
    g.drawRect (box, 1.5f);
}

void paintSelectionBoxLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto& model = context.model;
    // The box is hidden while a marquee is being dragged, so the rubber band and the box never
    // show together.
    if (model.selection.selectedNotes.empty() || model.overlays.boxSelecting || ! toolShowsSelectionBox (model))
        return;
    const auto bounds = model.selection.getSelectionBounds (context.notes);
    // Bounds that are all zero are taken as nothing to draw.
    if (bounds.startBeat == 0.0 && bounds.endBeat == 0.0 && bounds.minPitch == 0.0 && bounds.maxPitch == 0.0)
        return;

    const auto& geometry = context.geometry;
    const auto rh = geometry.getRowHeight();
    const auto x0 = geometry.beatToX (bounds.startBeat);
    const auto x1 = geometry.beatToX (bounds.endBeat);
    // The top and bottom edges are inset by 15% of a row height into the outer rows.
    const auto yt = geometry.pitchToY (bounds.maxPitch) + 0.15f * rh;
    const auto yb = geometry.pitchToY (bounds.minPitch) + 0.85f * rh;

    g.setColour (selectionColour);
    paintDashedEdge (g, x0, x1, true, (int) yt);
    paintDashedEdge (g, x0, x1, true, (int) yb);
    paintDashedEdge (g, yt, yb, false, (int) x0);
    paintDashedEdge (g, yt, yb, false, (int) x1);

    const auto xm = (x0 + x1) / 2.0f;
    const auto ym = (yt + yb) / 2.0f;
    // The handles go clockwise from the top-left corner, alternating corners and edge midpoints.
    const juce::Point<float> handles[] = { { x0, yt }, { xm, yt }, { x1, yt }, { x1, ym },
                                           { x1, yb }, { xm, yb }, { x0, yb }, { x0, ym } };
    for (const auto& h : handles)
    {
        const juce::Rectangle<float> square (h.x - 4.0f, h.y - 4.0f, 8.0f, 8.0f);
        g.setColour (juce::Colours::white);
        g.fillRect (square);
        g.setColour (juce::Colour (0xff52a0ffu));
        g.drawRect (square, 1.0f);
    }
}

void paintCutLineLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto& overlays = context.model.overlays;
    const juce::Line<float> stroke (overlays.cutLineStart, overlays.cutLinePos);
    // A stroke shorter than 3 px is not drawn, so a click without a drag shows nothing.
    if (! overlays.cutLineDragging || stroke.getLength() < 3.0f)
        return;
    const float dashes[] = { 6.0f, 4.0f };
    g.setColour (juce::Colour (0x73ff3333u));
    g.drawDashedLine (stroke, dashes, 2, 1.0f);
}
