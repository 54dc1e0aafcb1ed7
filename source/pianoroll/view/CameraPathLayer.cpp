/*
 * Paints the camera path over the roll. Each point in the model's overlays is mapped from its beat
 * and value to the screen and joined to the next one. The join is a straight segment, or a cubic
 * curve when either end has handles, and each point is drawn as a dot. Heights are measured upward
 * from the vertical centre of the note area, one row height per unit of value. Nothing is drawn
 * when there are no points or during playback. The Point and Camera tools raise the shared alpha
 * from 0.35 to 0.9 and show the handles.
 */
#include "pianoroll/view/CameraPathLayer.h"

#include "editor/Fonts.h"
#include "pianoroll/RollTypes.h"

namespace
{
const juce::Colour cameraColour (0xffb36bffu);
const juce::Colour highlightedCameraColour (0xffe040fbu);

// x comes from the beat t, and y rises from centreY by v row heights. For example, v = 2 with
// 12-pixel rows lands 24 pixels above the centre.
juce::Point<float> cameraPointAt (const RollPaintContext& context, const PitchPoint& p, float centreY)
{
    return { context.geometry.beatToX (p.t), centreY - context.geometry.getRowHeight() * (float) p.v };
}

// Reads points.front(), so the list must not be empty. The only caller passes two or more points.
juce::Path buildCameraPath (const RollPaintContext& context, const std::vector<PitchPoint>& points, float centreY)
{
    const auto ppb = context.geometry.getPixelsPerBeat();
    const auto rh = context.geometry.getRowHeight();
    juce::Path path;
    path.startNewSubPath (cameraPointAt (context, points.front(), centreY));
    // Writing the test as i + 1 < size avoids unsigned underflow and visits each consecutive pair
    // exactly once.
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const auto& a = points[i];
        const auto& b = points[i + 1];
        const auto pb = cameraPointAt (context, b, centreY);
        // The first control point is a offset by its (hix, hiy) and the second is b offset by its
        // (hox, hoy). Both offsets are scaled by pixels per beat and row height, and y is
        // subtracted because screen y grows downward.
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

// Draws up to two handle stems with round knobs. The offsets are scaled exactly as the path's
// control points are, so each knob sits on its control point.
void paintCameraHandles (juce::Graphics& g, const RollPaintContext& context, const PitchPoint& p, juce::Point<float> at)
{
    const auto ppb = context.geometry.getPixelsPerBeat();
    const auto rh = context.geometry.getRowHeight();
    const auto drawOne = [&] (double dx, double dy)
    {
        // A zero offset means that side has no handle, so nothing is drawn for it.
        if (dx == 0.0 && dy == 0.0)
            return;
        const juce::Point<float> end (at.x + ppb * (float) dx, at.y - rh * (float) dy);
        g.setColour (juce::Colour (0x80e040fbu));
        g.drawLine ({ at, end }, 1.0f);
        g.setColour (juce::Colour (0xe6e040fbu));
        // The knob is a 7-pixel circle centred on the handle's end.
        g.fillEllipse (end.x - 3.5f, end.y - 3.5f, 7.0f, 7.0f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x99));
        g.drawEllipse (end.x - 3.5f, end.y - 3.5f, 7.0f, 7.0f, 1.0f);
    };
    drawOne (p.hix, p.hiy);
    drawOne (p.hox, p.hoy);
}
} // namespace

void paintCameraPathLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto& overlays = context.model.overlays;
    const auto& points = overlays.cameraPath;
    // An empty path or playback hides the whole layer, handles and labels included.
    if (points.empty() || context.live.playing)
        return;

    const auto tool = context.model.tools.currentTool;
    const auto editing = tool == pointTool || tool == cameraTool;
    // a is the base alpha shared by the path strokes, the dot fills, the outlines and the labels.
    const auto a = editing ? 0.9f : 0.35f;
    const auto area = context.getNoteArea();
    const auto centreY = area.getY() + area.getHeight() / 2.0f;

    // A single point gets only its dot, because a path needs two.
    if (points.size() >= 2)
    {
        const auto path = buildCameraPath (context, points, centreY);
        // Two strokes of the same path: a 5-pixel glow at 30% of a, then a 2-pixel line at full a.
        g.setColour (cameraColour.withAlpha (0.3f * a));
        g.strokePath (path, juce::PathStrokeType (5.0f, juce::PathStrokeType::curved));
        g.setColour (cameraColour.withAlpha (a));
        g.strokePath (path, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved));
    }

    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto& p = points[i];
        const auto at = cameraPointAt (context, p, centreY);
        // A point is highlighted when its index equals either the point index or the handle index
        // in the overlays. Comparing as int means a negative index matches no point.
        const auto highlighted = (int) i == overlays.cameraPointIndex || (int) i == overlays.cameraHandleIndex;
        // Highlighted dots grow from a 5.5 to a 7 pixel radius and get a halo 3 pixels wider than
        // the dot.
        const auto r = highlighted ? 7.0f : 5.5f;
        if (editing)
            paintCameraHandles (g, context, p, at);
        if (highlighted)
        {
            g.setColour (juce::Colour (0x66b36bffu));
            g.fillEllipse (at.x - r - 3.0f, at.y - r - 3.0f, 2.0f * (r + 3.0f), 2.0f * (r + 3.0f));
        }
        // The highlighted colour is drawn at full opacity, ignoring a.
        g.setColour (highlighted ? highlightedCameraColour : cameraColour.withAlpha (a));
        g.fillEllipse (at.x - r, at.y - r, 2.0f * r, 2.0f * r);
        g.setColour (juce::Colours::white.withAlpha (0.8f * a));
        g.drawEllipse (at.x - r, at.y - r, 2.0f * r, 2.0f * r, 1.5f);
        // The beat is shown to one decimal place followed by "b", so 3.5 reads "3.5b". It sits in
        // a 36 by 12 box centred just above the dot.
        if (highlighted || tool == cameraTool)
        {
            g.setFont (makeRegularFont (9.0f));
            g.setColour (juce::Colours::white.withAlpha (0.7f * a));
            g.drawText (juce::String (p.t, 1) + "b", juce::Rectangle<float> (at.x - 18.0f, at.y - 18.0f, 36.0f, 12.0f),
                        juce::Justification::centred, true);
        }
    }
}
