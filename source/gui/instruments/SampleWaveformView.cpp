/*
 * Draws the current sample of a BuiltInSampler and turns mouse gestures into changes of its
 * markers or of the visible frame window. Painting goes from paint to paintShape, paintPlayRange
 * and paintLoop, which calls paintCrossfade, and each marker painter records its hit rectangle in
 * markerBounds. mouseDown then hit-tests those rectangles, so a marker can only be grabbed after a
 * paint has placed it. xOfFrame and frameAtX convert between frames and pixels through viewStart
 * and getSpan, and both the wheel and panning only rewrite viewStart and viewEnd. refreshOverview
 * must have built the overview for the current sample before paint draws more than the drop hint.
 */
#include "gui/instruments/SampleWaveformView.h"

#include <algorithm>

#include "editor/Fonts.h"
#include "editor/ThemeManager.h"

namespace
{
// Lower bound on the zoomed-in span, so wheel steps cannot shrink the view toward a single frame.
constexpr int minimumZoomFrames = 256;
const juce::Colour loopColour (0xff38bdf8);

// A null engine and an engine with no sample both give null, so each caller needs only one check.
const SampleData* currentOf (const BuiltInSampler* engine) noexcept
{
    return engine != nullptr ? engine->getCurrentSample() : nullptr;
}

// Inclusive at both ends, so a marker exactly on the right edge, at x equal to width, is still
// drawn.
bool isInside (float x, float width) noexcept
{
    return x >= 0.0f && x <= width;
}
} // namespace

juce::String SampleWaveformView::noteName (int note)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // Clamped to MIDI's 0..127 first; the octave is note / 12 with no offset, so 60 gives "C5" and
    // 0 gives "C0".
    note = std::clamp (note, 0, 127);
    return juce::String (names[note % 12]) + juce::String (note / 12);
}

bool SampleWaveformView::refreshOverview()
{
    const auto* sample = currentOf (engine);
    // False when there is nothing to build or the overview already matches, so the caller can
    // repaint only when this returns true.
    if (sample == nullptr || overview.isBuiltFor (sample))
        return false;
    overview.build (*sample);
    return true;
}

int SampleWaveformView::getSpan() const noexcept
{
    const auto* s = currentOf (engine);
    if (s == nullptr)
        return 0;
    // With viewEnd unset (below 1) the span runs to the sample's end: a 48000-frame sample with
    // viewStart 0 gives 48000.
    return (viewEnd < 1 ? s->length : viewEnd) - viewStart;
}

float SampleWaveformView::xOfFrame (int frame) const noexcept
{
    const int span = getSpan();
    // Linear map of the frames in view onto the width: a span of 1000 from viewStart 500 on a 200
    // px view puts frame 750 at x = 50. Frames outside the view give x below 0 or past the width,
    // which the painters test with isInside.
    return span < 1 ? 0.0f : (float) (frame - viewStart) / (float) span * (float) getWidth();
}

int SampleWaveformView::frameAtX (float x) const noexcept
{
    const auto* s = currentOf (engine);
    const int span = getSpan();
    if (s == nullptr || span < 1 || getWidth() < 1)
        return 0;
    // Inverse of xOfFrame, truncated and clamped to 0..length, so a pointer dragged past either
    // edge pins to the sample's first or last frame.
    return std::clamp (viewStart + (int) ((float) span * x / (float) getWidth()), 0, s->length);
}

//==============================================================================
void SampleWaveformView::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xff080c12));
    g.fillRoundedRectangle (area, 6.0f);
    g.setColour (juce::Colour (0xff1e293b));
    g.drawRoundedRectangle (area, 6.0f, 1.0f);

    const auto& theme = getThemeManager();
    const auto* sample = currentOf (engine);
    // The hint also shows while the overview still belongs to an older sample, so nothing is drawn
    // from stale columns until refreshOverview has run.
    if (sample == nullptr || sample->length < 1 || ! overview.isBuiltFor (sample))
    {
        g.setColour (theme.getSecondaryTextColour());
        g.setFont (makeRegularFont (13.0f));
        g.drawText ("Drag & drop a sample here, or click LOAD", area, juce::Justification::centred);
        return;
    }
    if (getSpan() < 1)
        return;

    const auto accent = theme.getAccentColour();
    // Order matters: the shape first, then the shading of frames outside the play range over it,
    // then the loop, so markers end up on top.
    paintShape (g, accent);
    paintPlayRange (g, *sample);
    paintLoop (g, *sample);

    const juce::Rectangle<float> badge { 4.0f, area.getBottom() - 18.0f, 50.0f, 14.0f };
    g.setColour (juce::Colour (0xcc000000));
    g.fillRoundedRectangle (badge, 3.0f);
    g.setColour (accent);
    g.setFont (makeBoldFont (9.0f));
    g.drawText ("Root: " + noteName (sample->rootNote.load()), badge, juce::Justification::centred);
}

// The highs and the lows as two shapes about the centre line, from the
// overview, so the cost follows the view's width and not the sample's length.
void SampleWaveformView::paintShape (juce::Graphics& g, juce::Colour accent)
{
    const float w = (float) getWidth(), h = (float) getHeight(), mid = h / 2.0f;
    // One min/max range per pixel column for the frames in view; columns is a member so its
    // storage is reused from paint to paint.
    overview.columnRanges ((int) w, viewStart, getSpan(), columns);
    juce::Path highs, lows;
    highs.preallocateSpace ((int) columns.size() * 3 + 8);
    lows.preallocateSpace ((int) columns.size() * 3 + 8);
    highs.startNewSubPath (0.0f, mid);
    lows.startNewSubPath (0.0f, mid);
    for (size_t i = 0; i < columns.size(); ++i)
    {
        // Column i is drawn at x = i; with the 0.45 scale a value of 1 reaches 0.05 h from the top
        // and -1 the same distance from the bottom.
        highs.lineTo ((float) i, mid - h * columns[i].getEnd() * 0.45f);
        lows.lineTo ((float) i, mid - h * columns[i].getStart() * 0.45f);
    }
    // Both shapes close back on the centre line so fillPath fills between the outline and the
    // axis.
    highs.lineTo (w, mid);
    lows.lineTo (w, mid);
    for (auto* path : { &highs, &lows })
    {
        g.setColour (accent.withAlpha ((juce::uint8) 0x40));
        g.fillPath (*path);
        g.setColour (accent.withAlpha ((juce::uint8) 0xb2));
        g.strokePath (*path, juce::PathStrokeType (1.0f));
    }
    g.setColour (accent.withAlpha ((juce::uint8) 0x26));
    g.drawLine (0.0f, mid, w, mid, 0.5f);
}

void SampleWaveformView::paintPlayRange (juce::Graphics& g, const SampleData& s)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const int endMarker = s.endMarker.load();
    const float xs = xOfFrame (s.startMarker.load());
    // An endMarker of 0 or below stands for the sample's end, as in moveMarker.
    const float xe = xOfFrame (endMarker > 0 ? endMarker : s.length);
    g.setColour (juce::Colour (0xaa000000));
    // Frames outside the play range are shaded; each side is filled only when its marker lies
    // inside or past that side of the view.
    if (xs > 0.0f)
        g.fillRect (0.0f, 0.0f, xs, h);
    if (xe < w)
        g.fillRect (xe, 0.0f, w - xe, h);

    auto paintMarker = [&] (float x, juce::Colour colour, float flag)
    {
        if (! isInside (x, w))
            return;
        g.setColour (colour);
        g.drawLine (x, 0.0f, x, h, 2.0f);
        juce::Path p;
        // The flag points inward: to the right from the start marker (flag +6) and to the left
        // from the end marker (flag -6).
        p.addTriangle (x, 0.0f, x + flag, 0.0f, x, 8.0f);
        g.fillPath (p);
    };
    paintMarker (xs, juce::Colour (0xff22c55e), 6.0f);
    paintMarker (xe, juce::Colour (0xffef4444), -6.0f);
    // Hit areas are 10 px wide about each line and are recorded even when the marker is outside
    // the view; Marker values start at 1, hence the - 1.
    markerBounds[playStart - 1] = { xs - 5.0f, 0.0f, 10.0f, h };
    markerBounds[playEnd - 1] = { xe - 5.0f, 0.0f, 10.0f, h };
}

void SampleWaveformView::paintLoop (juce::Graphics& g, const SampleData& s)
{
    if (s.loopMode.load() == 0)
    {
        // With looping off the loop and crossfade hit areas are emptied, so mouseDown's isEmpty
        // test skips them and the play markers stay grabbable.
        markerBounds[loopStart - 1] = markerBounds[loopEnd - 1] = markerBounds[crossfade - 1] = {};
        return;
    }
    const float w = (float) getWidth(), h = (float) getHeight();
    const float x0 = xOfFrame (s.loopStart.load());
    const float x1 = xOfFrame (s.loopEnd.load());
    // The tint is clipped to the view, so a loop reaching past either edge fills only the visible
    // part.
    const auto inView = juce::Rectangle<float> (x0, 0.0f, x1 - x0, h).getIntersection ({ 0.0f, 0.0f, w, h });
    g.setColour (juce::Colour (0x1438bdf8));
    g.fillRect (inView);
    g.setFont (makeBoldFont (7.0f));
    if (isInside (x0, w))
    {
        g.setColour (loopColour);
        g.drawLine (x0, 0.0f, x0, h, 1.5f);
        g.drawText ("L", juce::Rectangle<float> (x0 + 1.0f, h - 10.0f, 8.0f, 10.0f), juce::Justification::centredLeft);
    }
    if (isInside (x1, w))
    {
        g.setColour (loopColour);
        g.drawLine (x1, 0.0f, x1, h, 1.5f);
        g.drawText ("L", juce::Rectangle<float> (x1 - 9.0f, h - 10.0f, 8.0f, 10.0f), juce::Justification::centredRight);
    }
    markerBounds[loopStart - 1] = { x0 - 5.0f, 0.0f, 10.0f, h };
    markerBounds[loopEnd - 1] = { x1 - 5.0f, 0.0f, 10.0f, h };
    paintCrossfade (g, s);
}

// The stretch before the loop end that is blended with the loop's start. It
// is not cut at the loop start, so a crossfade longer than the loop shows so.
void SampleWaveformView::paintCrossfade (juce::Graphics& g, const SampleData& s)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const int loopEndFrame = s.loopEnd.load();
    const int length = s.crossfadeLength.load();
    const float xEnd = xOfFrame (loopEndFrame);
    if (length >= 1)
    {
        // The zone starts length frames before the loop end and is clipped to the view on both
        // sides; right > left fails when it lies wholly outside the view.
        const float left = std::max (xOfFrame (loopEndFrame - length), 0.0f);
        const float right = std::min (xEnd, w);
        if (right > left)
        {
            const juce::Rectangle<float> zone { left, 0.0f, right - left, h };
            g.setGradientFill (juce::ColourGradient (loopColour.withAlpha (0.0f), left, 0.0f, loopColour.withAlpha (0.2f), right, 0.0f, false));
            g.fillRect (zone);
            g.setColour (loopColour.withAlpha (0.15f));
            // Diagonal hatching every 6 px, each stroke leaning 0.3 h to the right and cut off at
            // the zone's right edge.
            for (float x = left; x < right; x += 6.0f)
                g.drawLine (x, h, std::min (x + 0.3f * h, right), 0.0f, 0.5f);
            g.setColour (juce::Colour (0xcc38bdf8));
            g.setFont (makeBoldFont (7.0f));
            g.drawText (juce::String (length) + " xf", juce::Rectangle<float> (left, 1.0f, zone.getWidth(), 10.0f), juce::Justification::centred);
        }
    }
    const juce::Rectangle<float> handle { xEnd - 4.0f, h - 10.0f, 8.0f, 8.0f };
    if (isInside (xEnd, w))
    {
        g.setColour (juce::Colour (0xfff59e0b));
        g.fillRoundedRectangle (handle, 2.0f);
        g.setColour (juce::Colour (0xfffbbf24));
        g.drawRoundedRectangle (handle, 2.0f, 1.0f);
    }
    // The handle's hit area is recorded even when it is not drawn, so mouseDown tests the same
    // rectangle this paint placed.
    markerBounds[crossfade - 1] = handle;
}

//==============================================================================
// The crossfade handle sits on the loop end's line; as the smaller target it
// is tried first, so it stays reachable.
void SampleWaveformView::mouseDown (const juce::MouseEvent& e)
{
    markerDrag = none;
    // The first rectangle containing the pointer wins; markerBounds is indexed by Marker - 1, and
    // empty rectangles never match.
    for (int m : { playStart, playEnd, crossfade, loopStart, loopEnd })
    {
        const auto& r = markerBounds[(size_t) m - 1];
        if (! r.isEmpty() && r.contains (e.position))
        {
            markerDrag = m;
            return;
        }
    }
    // A press on no marker starts a pan, remembering where it began so mouseDrag offsets from this
    // point rather than accumulating steps.
    panning = true;
    panStartX = e.position.x;
    panStartViewStart = viewStart;
}

void SampleWaveformView::mouseDrag (const juce::MouseEvent& e)
{
    auto* s = engine != nullptr ? engine->getCurrentSample() : nullptr;
    if (s == nullptr || s->length < 1 || getWidth() < 1)
        return;
    if (markerDrag == crossfade)
        setCrossfadeFrom (*s, frameAtX (e.position.x));
    else if (markerDrag != none)
    {
        int frame = frameAtX (e.position.x);
        if (e.mods.isShiftDown())
            frame = s->nearestZeroCrossing (frame);
        moveMarker (*s, frame);
    }
    else if (panning)
    {
        const int span = getSpan();
        // Dragging left moves the view later in the sample: on a 500 px view showing 10000 frames,
        // a 50 px drag to the left adds 1000 frames to the start.
        const int start = (int) ((panStartX - e.position.x) / (float) getWidth() * (float) span) + panStartViewStart;
        // Clamped so the view stays within the sample; viewEnd is then set explicitly, leaving the
        // whole-sample form where both are 0.
        viewStart = std::clamp (start, 0, std::max (0, s->length - span));
        viewEnd = viewStart + span;
    }
    else
        return;
    repaint();
}

// The engine's setters keep every marker inside the sample and each range
// non-empty, so a drag past the other marker or the sample's end is safe.
void SampleWaveformView::moveMarker (const SampleData& s, int frame)
{
    // The end that is not being moved is passed back unchanged; an unset endMarker is taken as the
    // sample's end.
    const int end = s.endMarker.load() > 0 ? s.endMarker.load() : s.length;
    switch (markerDrag)
    {
        case playStart: engine->setPlayRange (frame, end); break;
        case playEnd:   engine->setPlayRange (s.startMarker.load(), frame); break;
        case loopStart: engine->setLoopPoints (frame, s.loopEnd.load()); break;
        case loopEnd:   engine->setLoopPoints (s.loopStart.load(), frame); break;
        default: break;
    }
}

// Left of the loop end lengthens the crossfade, up to half the loop (a longer
// one would blend the loop's start into itself); right of it there is none.
void SampleWaveformView::setCrossfadeFrom (SampleData& s, int frame)
{
    const int loopEndFrame = s.loopEnd.load();
    // With looping off the loop length counts as 0, so any drag stores a crossfade of 0.
    const int loopLength = s.loopMode.load() != 0 ? loopEndFrame - s.loopStart.load() : 0;
    int length = loopEndFrame - frame;
    if (length < 1)
        length = 0;
    // For a loop from 1000 to 5000 with the pointer at frame 4000 the drag asks for 1000 frames;
    // the cap is 4000 / 2 = 2000, so 1000 is stored.
    s.crossfadeLength.store (std::min (length, std::max (0, loopLength / 2)));
}

void SampleWaveformView::mouseUp (const juce::MouseEvent&)
{
    markerDrag = none;
    panning = false;
}

// Each step shows 80 % or 125 % of the frames, keeps the frame under the
// pointer under it, and never shows fewer than 256 frames; all the way out
// the view is the whole sample again.
void SampleWaveformView::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto* s = currentOf (engine);
    if (s == nullptr || s->length < 1 || getWidth() < 1)
        return;
    const int span = getSpan();
    // Positive deltaY zooms in; the new span is bounded below by minimumZoomFrames and above by
    // the sample's length.
    int newSpan = (int) (span * (wheel.deltaY > 0 ? 0.8 : 1.25));
    newSpan = newSpan < minimumZoomFrames ? minimumZoomFrames : std::min (newSpan, s->length);
    const double p = e.position.x / (double) getWidth();
    // Keeps the pointer's frame in place: a span of 10000 with the pointer in the middle (p = 0.5)
    // zooming to 8000 moves the start by 5000 - 4000 = 1000 frames.
    int start = viewStart + (int) (span * p) - (int) (newSpan * p);
    if (start < 0)
        start = 0;
    else if (start > s->length - newSpan)
        start = s->length - newSpan;
    viewStart = start;
    viewEnd = start + newSpan;
    // Back at the whole sample both ends reset to 0, the form getSpan reads as running to the
    // sample's end.
    if (viewEnd >= s->length && viewStart <= 0)
        viewStart = viewEnd = 0;
    repaint();
}
