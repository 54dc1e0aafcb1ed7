/*
 * Edits a curve of PitchPoints with t from 0 to 1 and v from minValue to maxValue, drawn in the
 * middle 90 percent of the height. mouseDown decides what a press does and records it in selected,
 * dragging and handleSide. mouseDrag then moves a point or one of its Bezier handles, and mouseUp
 * clears that state. Every edit goes through changed, which repaints and fires onChange. paint
 * records padlockBox, which mouseDown tests, so the padlock reacts only after a first paint.
 */
#include "gui/generators/WaveformCanvas.h"

#include <algorithm>
#include <cmath>

#include "generators/GeneratorCurves.h"

WaveformCanvas::WaveformCanvas() : points (makeSineShape()) {}

void WaveformCanvas::changed()
{
    repaint();
    if (onChange)
        onChange();
}

void WaveformCanvas::setPoints (std::vector<PitchPoint> newPoints)
{
    points = std::move (newPoints);
    selected = -1;
    dragging = false;
    changed();
}

void WaveformCanvas::mirrorCurve()
{
    points = mirroredCurve (std::move (points));
    selected = -1;
    changed();
}

// minValue lands at 95 percent of the height and maxValue at 5 percent: with height 100 and range
// -1 to 1, v = 0 gives y 50.
juce::Point<float> WaveformCanvas::toPixels (double t, double v) const noexcept
{
    const auto w = (double) getWidth(), h = (double) getHeight();
    const auto range = maxValue - minValue;
    return { (float) (w * t), (float) (h - 0.9 * h * (v - minValue) / range - 0.05 * h) };
}

double WaveformCanvas::xToT (float x) const noexcept { return x / (double) std::max (1, getWidth()); }

// This inverts toPixels, with width and height floored at 1 so an unsized canvas still gives
// finite values; y 95 on a 100 px canvas gives minValue.
double WaveformCanvas::yToV (float y) const noexcept
{
    const auto h = (double) std::max (1, getHeight());
    return (h - 0.05 * h - y) / (0.9 * h) * (maxValue - minValue) + minValue;
}

// Returns the first point within radius in search order, or -1; searching from the last prefers
// points painted later, which lie on top.
int WaveformCanvas::nearestPoint (juce::Point<float> at, float radius, bool fromLast) const
{
    const int n = (int) points.size();
    for (int k = 0; k < n; ++k)
    {
        const int i = fromLast ? n - 1 - k : k;
        if (toPixels (points[(size_t) i].t, points[(size_t) i].v).getDistanceFrom (at) <= radius)
            return i;
    }
    return -1;
}

void WaveformCanvas::mouseDown (const juce::MouseEvent& e)
{
    const auto at = e.position;
    const auto& mods = e.mods;
    // A middle press, or Alt with the left button, arms a handle pull on the point under the
    // cursor. A point without handles gets a tiny pair, and handleSide 1 pulls the out-handle.
    // handleMoved starts false, so mouseUp straightens the point if the mouse never moves.
    if (mods.isMiddleButtonDown() || (mods.isLeftButtonDown() && mods.isAltDown()))
    {
        const int i = nearestPoint (at, 10.0f, false);
        if (i < 0)
            return;
        selected = i;
        auto& p = points[(size_t) i];
        if (! p.hasHandles())
        {
            p.hix = -0.001; p.hiy = 0.0; p.hox = 0.001; p.hoy = 0.0;
        }
        dragging = true;
        handleSide = 1;
        downAt = at;
        axisLocked = false;
        handleDragFromMiddle = true;
        handleMoved = false;
        repaint();
        return;
    }
    // Right presses delete only inner points, taking the last one within 12 px. The first and last
    // points are never deleted, and nothing is deleted when two or fewer exist.
    if (mods.isRightButtonDown() && points.size() > 2)
    {
        for (int i = (int) points.size() - 2; i >= 1; --i)
            if (toPixels (points[(size_t) i].t, points[(size_t) i].v).getDistanceFrom (at) <= 12.0f)
            {
                points.erase (points.begin() + i);
                selected = -1;
                changed();
                return;
            }
        return;
    }
    // Handle ends are tested before the padlock and the points, so a handle end lying over a point
    // grabs the handle.
    if (startHandleDrag (at))
        return;
    if (mods.isLeftButtonDown() && padlockBox.contains (at))
    {
        tiedEnds = ! tiedEnds;
        // Tying copies the first point's value onto the last, so both ends start equal.
        if (tiedEnds && points.size() >= 2)
            points.back().v = points.front().v;
        changed();
        return;
    }
    handleSide = 0;
    if (const int i = nearestPoint (at, 10.0f, true); i >= 0)
    {
        selected = i;
        dragging = true;
        repaint();
        return;
    }
    if (! mods.isLeftButtonDown())
        return;
    PitchPoint p;
    // New points stay between 0.01 and 0.99 in t and inside the value range. After the stable
    // sort, the first point whose t is within 0.001 of the new one is selected.
    p.t = juce::jlimit (0.01, 0.99, xToT (at.x));
    p.v = juce::jlimit (minValue, maxValue, yToV (at.y));
    points.push_back (p);
    std::stable_sort (points.begin(), points.end(), [] (const PitchPoint& a, const PitchPoint& b) { return a.t < b.t; });
    for (size_t i = 0; i < points.size(); ++i)
        if (std::abs (points[i].t - p.t) < 0.001)
        {
            selected = (int) i;
            break;
        }
    dragging = true;
    changed();
}

// A press near an end of the selected point's handles grabs that handle; the
// out-handle wins where the two overlap.
bool WaveformCanvas::startHandleDrag (juce::Point<float> at)
{
    if (selected < 0 || selected >= (int) points.size() || ! points[(size_t) selected].hasHandles())
        return false;
    const auto& p = points[(size_t) selected];
    const auto centre = toPixels (p.t, p.v);
    // scale turns value units into pixels as toPixels does, so a handle end sits its t offset
    // times the width across and its value offset times scale up.
    const auto scale = 0.9f * (float) getHeight() / (float) (maxValue - minValue);
    const juce::Point<float> out (centre.x + (float) getWidth() * (float) p.hox, centre.y - (float) p.hoy * scale);
    const juce::Point<float> in (centre.x + (float) getWidth() * (float) p.hix, centre.y - (float) p.hiy * scale);
    if (out.getDistanceFrom (at) <= 8.0f)
        handleSide = 1;
    else if (in.getDistanceFrom (at) <= 8.0f)
        handleSide = -1;
    else
        return false;
    dragging = true;
    downAt = at;
    axisLocked = false;
    return true;
}

void WaveformCanvas::dragHandle (const juce::MouseEvent& e)
{
    auto& p = points[(size_t) selected];
    const auto at = toPixels (p.t, p.v);
    const auto h = (double) getHeight();
    // dt and dv are the cursor's offset from the point, in t and value units.
    double dt = (e.position.x - at.x) / (double) std::max (1, getWidth());
    double dv = (at.y - e.position.y) / (0.9 * h / (maxValue - minValue));
    // With Shift held, the axis locks once the cursor has moved more than 4 px from downAt:
    // horizontal if that move is at least as wide as it is tall. Releasing Shift unlocks it.
    if (! e.mods.isShiftDown())
        axisLocked = false;
    else if (! axisLocked)
    {
        const auto moved = e.position - downAt;
        if (std::abs (moved.x) > 4.0f || std::abs (moved.y) > 4.0f)
        {
            axisLocked = true;
            axisHorizontal = std::abs (moved.x) >= std::abs (moved.y);
        }
    }
    if (axisLocked && axisHorizontal)
        dv = 0.0;
    else if (axisLocked)
        dt = handleSide > 0 ? 0.001 : -0.001;
    // Alt breaks the pair for good during a handle grabbed by its end; it is ignored during a
    // middle-button pull, which Alt can start.
    if (e.mods.isAltDown() && ! handleDragFromMiddle)
        p.broken = true;
    if (handleSide > 0)
    {
        // The out-handle stays between 0 and 0.25 in t and the in-handle between -0.25 and 0; an
        // unbroken pair mirrors through the point.
        p.hox = juce::jlimit (0.0, 0.25, dt);
        p.hoy = dv;
        if (! p.broken) { p.hix = -p.hox; p.hiy = -p.hoy; }
    }
    else
    {
        p.hix = juce::jlimit (-0.25, 0.0, dt);
        p.hiy = dv;
        if (! p.broken) { p.hox = -p.hix; p.hoy = -p.hiy; }
    }
    handleMoved = true;
}

void WaveformCanvas::dragPoint (const juce::MouseEvent& e)
{
    double v = juce::jlimit (minValue, maxValue, yToV (e.position.y));
    double t = xToT (e.position.x);
    if (e.mods.isShiftDown())
    {
        // Shift snaps to the grid: with range -1 to 1 and 16 steps, v moves in steps of 0.125 and
        // t snaps to multiples of 1/16.
        const double step = (maxValue - minValue) / std::max (1, snapStepsY < 2 ? 1 : snapStepsY);
        v = juce::jlimit (minValue, maxValue, minValue + std::round ((v - minValue) / step) * step);
        const int nx = snapStepsX < 2 ? 1 : snapStepsX;
        t = juce::jlimit (0.0, 1.0, std::round (t * nx) / nx);
    }
    const int last = (int) points.size() - 1;
    auto& p = points[(size_t) selected];
    // The end points keep their t and take only the new value; with tiedEnds the other end
    // follows.
    if (selected == 0 || selected == last)
    {
        p.v = v;
        if (tiedEnds && last > 0)
            points[(size_t) (selected == 0 ? last : 0)].v = v;
        return;
    }
    // Inner points stay at least 0.005 in t from both neighbours, which keeps the points sorted by
    // t.
    const double lower = points[(size_t) selected - 1].t + 0.005;
    const double upper = points[(size_t) selected + 1].t - 0.005;
    p.t = std::min (std::max (t, lower), upper);
    p.v = v;
}

void WaveformCanvas::mouseDrag (const juce::MouseEvent& e)
{
    // An index out of range, as after setPoints or a deletion, ends the drag here.
    if (! dragging || selected < 0 || selected >= (int) points.size())
        return;
    if (handleSide != 0)
        dragHandle (e);
    else
        dragPoint (e);
    changed();
    if (onPointDragged)
        onPointDragged (selected, points[(size_t) selected].t, points[(size_t) selected].v);
}

void WaveformCanvas::mouseUp (const juce::MouseEvent&)
{
    // A middle-button pull released without moving clears the point's handles, straightening it.
    if (handleDragFromMiddle && ! handleMoved && selected >= 0 && selected < (int) points.size())
    {
        auto& p = points[(size_t) selected];
        p.hix = p.hiy = p.hox = p.hoy = 0.0;
        changed();
    }
    dragging = false;
    handleSide = 0;
    handleDragFromMiddle = handleMoved = false;
    axisLocked = false;
}

// This toggles the selected point's handles, clearing them or adding flat ones 0.08 to each side.
// The press before the double click has already set the selection.
void WaveformCanvas::mouseDoubleClick (const juce::MouseEvent&)
{
    if (selected < 0 || selected >= (int) points.size())
        return;
    auto& p = points[(size_t) selected];
    if (p.hasHandles())
        p.hix = p.hiy = p.hox = p.hoy = 0.0;
    else
    {
        p.hix = -0.08; p.hiy = 0.0; p.hox = 0.08; p.hoy = 0.0;
    }
    changed();
}

void WaveformCanvas::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.setColour (juce::Colour (0xff0f172a));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    for (int i = 1; i < snapStepsX; ++i)
    {
        const float alpha = i == snapStepsX / 2 ? 0.14f : (snapStepsX / 4 >= 1 && i % (snapStepsX / 4) == 0 ? 0.1f : (i % 2 ? 0.035f : 0.06f));
        g.setColour (juce::Colours::white.withAlpha (alpha));
        g.fillRect ((float) (i * w) / (float) snapStepsX, 0.0f, 1.0f, (float) h);
    }
    for (int j = 1; snapStepsY >= 2 && j < snapStepsY; ++j)
    {
        // Horizontal quarter lines need snapStepsY / 4 to be at least 2, so at least 8 steps.
        const float alpha = j == snapStepsY / 2 ? 0.14f : (snapStepsY / 4 >= 2 && j % (snapStepsY / 4) == 0 ? 0.1f : (j % 2 ? 0.04f : 0.06f));
        g.setColour (juce::Colours::white.withAlpha (alpha));
        g.fillRect (0.0f, toPixels (0.0, minValue + j * (maxValue - minValue) / snapStepsY).y, (float) w, 1.0f);
    }
    juce::Path curve;
    for (int j = 0; j < w; ++j)
    {
        // Columns map to t so that the last column is exactly t = 1.
        const double t = w > 1 ? j / (double) (w - 1) : 0.0;
        const auto y = toPixels (t, evaluateCurve (points, t)).y;
        if (j == 0) curve.startNewSubPath ((float) j, y); else curve.lineTo ((float) j, y);
    }
    g.setColour (curveColour);
    g.strokePath (curve, juce::PathStrokeType (2.0f));
    // Handles are drawn under the points; the padlock is drawn last, which also refreshes
    // padlockBox.
    paintHandles (g);
    for (int i = 0; i < (int) points.size(); ++i)
    {
        const auto at = toPixels (points[(size_t) i].t, points[(size_t) i].v);
        const bool isSelected = i == selected;
        g.setColour (isSelected ? juce::Colours::white : curveColour);
        const float size = isSelected ? 8.0f : 6.0f;
        g.fillEllipse (at.x - size / 2, at.y - size / 2, size, size);
    }
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 4.0f, 1.0f);
    paintPadlock (g);
}

void WaveformCanvas::paintHandles (juce::Graphics& g)
{
    if (selected < 0 || selected >= (int) points.size() || ! points[(size_t) selected].hasHandles())
        return;
    const auto& p = points[(size_t) selected];
    const auto centre = toPixels (p.t, p.v);
    const auto scale = 0.9f * (float) getHeight() / (float) (maxValue - minValue);
    for (auto [hx, hy] : { std::pair { p.hix, p.hiy }, std::pair { p.hox, p.hoy } })
    {
        const juce::Point<float> end (centre.x + (float) getWidth() * (float) hx, centre.y - (float) hy * scale);
        g.setColour (juce::Colour (0x80ffffff));
        g.drawLine ({ centre, end }, 1.0f);
        g.fillEllipse (end.x - 3.0f, end.y - 3.0f, 6.0f, 6.0f);
    }
}

// The padlock sits just above the first point, where the tie begins; its box
// is remembered so that a press can find it.
void WaveformCanvas::paintPadlock (juce::Graphics& g)
{
    if (points.empty())
    {
        // With no points the box is emptied, so no press can hit a stale padlock.
        padlockBox = {};
        return;
    }
    const auto first = toPixels (points.front().t, points.front().v);
    // The hit box is 16 px square, starting at the first point's x and 18 px above it.
    padlockBox = { first.x, first.y - 18.0f, 16.0f, 16.0f };
    g.setColour (juce::Colour (tiedEnds ? 0xccfbbf24 : 0xcc64748b));
    g.fillRoundedRectangle (first.x + 4.0f, first.y - 12.0f, 8.0f, 7.0f, 1.5f);
    // An open lock draws its shackle 2 px to the right and 1 px higher.
    const float shift = tiedEnds ? 0.0f : 2.0f, lift = tiedEnds ? 0.0f : 1.0f;
    juce::Path shackle;
    shackle.addCentredArc (first.x + 8.0f + shift, first.y - 12.0f - lift, 3.0f, 4.0f, 0.0f,
                           -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi, true);
    g.strokePath (shackle, juce::PathStrokeType (1.5f));
}
