/*
 * Draws the engine's current sample as a prebuilt overview path over a frame window that can be
 * zoomed and panned, shades frames outside the play range, and lets the play and loop markers be
 * dragged. paint rewrites markerBounds on each frame through paintLoop and paintMarkers, and
 * mouseDown hit-tests those rectangles, so a marker can be grabbed only where it was last drawn. A
 * drag then either moves a marker through the engine's setters or pans viewStart and viewEnd, and
 * the wheel zooms them. Every conversion between pixels and frames goes through getSpan, xOfFrame
 * and frameAtX.
 */
#include "instruments/panels/SampleWaveformView.h"

#include <algorithm>

namespace
{
// A null engine and an engine with no sample both give null, so callers test a single pointer.
const SampleData* currentOf (const BuiltInSampler* engine) noexcept
{
    return engine != nullptr ? engine->getCurrentSample() : nullptr;
}
} // namespace

juce::String SampleWaveformView::noteName (int note)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // Clamping keeps the name index and the octave in range. The octave counts from 0, so note 60
    // gives names[0] and 60 / 12 = 5, which is "C5", and note 61 gives "C#5".
    note = std::clamp (note, 0, 127);
    return juce::String (names[note % 12]) + juce::String (note / 12);
}

bool SampleWaveformView::refreshOverview()
{
    const auto* sample = currentOf (engine);
    // Nothing is rebuilt when there is no sample or the overview already matches this sample
    // pointer, so repainting the same sample never walks its frames.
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
    // A viewEnd below 1 runs to the sample's end. For example, length 48000, viewStart 1000 and
    // viewEnd 0 give a span of 47000.
    return (viewEnd < 1 ? s->length : viewEnd) - viewStart;
}

float SampleWaveformView::xOfFrame (int frame) const noexcept
{
    const int span = getSpan();
    // With span 1000, viewStart 500 and width 400, frame 750 maps to 250 / 1000 * 400 = 100 px.
    // Frames outside the window land outside 0..width, and a span below 1 collapses everything to
    // 0.
    return span < 1 ? 0.0f : (float) (frame - viewStart) / (float) span * (float) getWidth();
}

int SampleWaveformView::frameAtX (float x) const noexcept
{
    const auto* s = currentOf (engine);
    const int span = getSpan();
    if (s == nullptr || span < 1 || getWidth() < 1)
        return 0;
    // This inverts xOfFrame, truncating toward zero. With the same numbers, x = 100 gives 500 +
    // 250 = 750. The clamp to [0, length] means a pointer past the right edge yields the sample's
    // length.
    return std::clamp (viewStart + (int) (x / (float) getWidth() * (float) span), 0, s->length);
}

//==============================================================================
void SampleWaveformView::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xff080c12));
    g.fillRoundedRectangle (area, 6.0f);
    g.setColour (juce::Colour (0xff1e293b));
    g.drawRoundedRectangle (area, 6.0f, 1.0f);

    const auto* sample = currentOf (engine);
    // An overview built for another sample would show the wrong shape, so the prompt is drawn
    // until refreshOverview has run for this one.
    if (sample == nullptr || sample->length < 1 || ! overview.isBuiltFor (sample))
    {
        g.setColour (juce::Colour (0xff64748b));
        g.setFont (juce::Font (12.0f));
        g.drawText ("Drop a sample here or click LOAD", area, juce::Justification::centred);
        return;
    }
    if (getSpan() < 1)
        return;

    g.setColour (juce::Colour (0xff22c55e).withAlpha (0.7f));
    g.fillPath (overview.makePath (area, viewStart, getSpan()));
    // The loop is painted first, so the play-range shading and marker lines lie over the loop
    // band.
    paintLoop (g, *sample);
    paintMarkers (g, *sample);

    const juce::Rectangle<float> badge { 4.0f, area.getBottom() - 18.0f, 50.0f, 14.0f };
    g.setColour (juce::Colour (0xcc000000));
    g.fillRoundedRectangle (badge, 3.0f);
    g.setColour (juce::Colour (0xff22c55e));
    g.setFont (juce::Font (9.0f, juce::Font::bold));
    g.drawText ("Root: " + noteName (sample->rootNote.load()), badge, juce::Justification::centred);
}

void SampleWaveformView::paintMarkers (juce::Graphics& g, const SampleData& s)
{
    const float h = (float) getHeight();
    const int endMarker = s.endMarker.load();
    const float xs = xOfFrame (s.startMarker.load());
    // An end marker of 0 or less means the sample's end, the same reading moveMarker uses.
    const float xe = xOfFrame (endMarker > 0 ? endMarker : s.length);
    g.setColour (juce::Colour (0xaa000000));
    if (xs > 0.0f)
        g.fillRect (0.0f, 0.0f, xs, h);
    if (xe < (float) getWidth())
        g.fillRect (xe, 0.0f, (float) getWidth() - xe, h);

    g.setColour (juce::Colour (0xff22c55e));
    g.fillRect (xs - 1.0f, 0.0f, 2.0f, h);
    g.setColour (juce::Colour (0xffef4444));
    g.fillRect (xe - 1.0f, 0.0f, 2.0f, h);
    // markerBounds is indexed by the Marker value minus 1, since none has no slot. Each hit zone
    // is 10 px wide, centred on its line, and rewritten on every paint, so it follows zoom and
    // pan.
    markerBounds[playStart - 1] = { xs - 5.0f, 0.0f, 10.0f, h };
    markerBounds[playEnd - 1] = { xe - 5.0f, 0.0f, 10.0f, h };
}

void SampleWaveformView::paintLoop (juce::Graphics& g, const SampleData& s)
{
    if (s.loopMode.load() == 0)
    {
        // Emptied rectangles make mouseDown skip the loop markers while looping is off.
        markerBounds[loopStart - 1] = markerBounds[loopEnd - 1] = {};
        return;
    }
    const float h = (float) getHeight();
    const float x0 = xOfFrame (s.loopStart.load());
    const float x1 = xOfFrame (s.loopEnd.load());
    g.setColour (juce::Colour (0x1438bdf8));
    // The band is cut to the component so a loop reaching beyond the view still fills only the
    // visible part.
    g.fillRect (juce::Rectangle<float> (x0, 0.0f, x1 - x0, h).getIntersection (getLocalBounds().toFloat()));
    g.setColour (juce::Colour (0xff38bdf8));
    g.fillRect (x0 - 0.75f, 0.0f, 1.5f, h);
    g.fillRect (x1 - 0.75f, 0.0f, 1.5f, h);
    g.setFont (juce::Font (7.0f, juce::Font::bold));
    g.drawText ("L", juce::Rectangle<float> (x0 + 1.0f, h - 10.0f, 8.0f, 10.0f), juce::Justification::centredLeft);
    g.drawText ("L", juce::Rectangle<float> (x1 - 9.0f, h - 10.0f, 8.0f, 10.0f), juce::Justification::centredRight);
    markerBounds[loopStart - 1] = { x0 - 5.0f, 0.0f, 10.0f, h };
    markerBounds[loopEnd - 1] = { x1 - 5.0f, 0.0f, 10.0f, h };
}

//==============================================================================
void SampleWaveformView::mouseDown (const juce::MouseEvent& e)
{
    markerDrag = none;
    // When hit zones overlap, the first match in this order wins: play start, play end, loop
    // start, loop end.
    for (int m : { playStart, playEnd, loopStart, loopEnd })
        if (! markerBounds[(size_t) m - 1].isEmpty() && markerBounds[(size_t) m - 1].contains (e.position))
        {
            markerDrag = m;
            return;
        }
    // A press away from every marker starts a pan. The pointer x and viewStart are kept so each
    // drag step is computed from the total movement since the press.
    panning = true;
    panStartX = e.position.x;
    panStartViewStart = viewStart;
}

void SampleWaveformView::mouseDrag (const juce::MouseEvent& e)
{
    const auto* s = currentOf (engine);
    if (s == nullptr || s->length < 1 || getWidth() < 1)
        return;
    if (markerDrag != none)
    {
        int frame = frameAtX (e.position.x);
        // Holding Shift moves the marker to the frame that the sample's nearestZeroCrossing
        // returns.
        if (e.mods.isShiftDown())
            frame = s->nearestZeroCrossing (frame);
        moveMarker (frame);
    }
    else if (panning)
    {
        const int span = getSpan();
        // With width 400 and span 1000, dragging 100 px left moves the start 100 / 400 * 1000 =
        // 250 frames later. The clamp keeps the window inside the sample, and viewEnd is set
        // explicitly so the span stays fixed.
        const int start = (int) ((panStartX - e.position.x) / (float) getWidth() * (float) span) + panStartViewStart;
        viewStart = std::clamp (start, 0, std::max (0, s->length - span));
        viewEnd = viewStart + span;
    }
    repaint();
}

// The engine's setters keep every marker inside the sample and each loop
// non-empty, so a drag past the other marker or the sample's end is safe.
void SampleWaveformView::moveMarker (int frame)
{
    // Only mouseDrag calls this, and only after it found a current sample, so engine is non-null
    // here.
    auto* s = engine->getCurrentSample();
    switch (markerDrag)
    {
        // Each case passes the other end of its pair unchanged. For play start, an end marker of 0
        // or less is replaced by the sample's length.
        case playStart: engine->setPlayRange (frame, s->endMarker.load() > 0 ? s->endMarker.load() : s->length); break;
        case playEnd:   engine->setPlayRange (s->startMarker.load(), frame); break;
        case loopStart: engine->setLoopPoints (frame, s->loopEnd.load()); break;
        case loopEnd:   engine->setLoopPoints (s->loopStart.load(), frame); break;
        default: break;
    }
}

void SampleWaveformView::mouseUp (const juce::MouseEvent&)
{
    // Releasing the button ends both a marker drag and a pan.
    markerDrag = none;
    panning = false;
}

// Zooms about the frame under the pointer, down to 64 frames across.
void SampleWaveformView::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto* s = currentOf (engine);
    if (s == nullptr || s->length < 1 || wheel.deltaY == 0.0f)
        return;
    const int span = getSpan();
    const int anchor = frameAtX (e.position.x);
    // Scrolling up (deltaY > 0) shrinks the span to 0.8 of itself, and scrolling down grows it by
    // 1.25. The span is kept between min(64, length) and length, so a span of 1000 becomes 800 or
    // 1250.
    const int newSpan = std::clamp ((int) (span * (wheel.deltaY > 0 ? 0.8 : 1.25)), std::min (64, s->length), s->length);
    const double along = (double) e.position.x / std::max (1, getWidth());
    // The anchor frame stays under the pointer. With anchor 750, the pointer a quarter of the way
    // across (along 0.25) and newSpan 800, viewStart becomes 750 - 200 = 550, clamped so the
    // window fits the sample.
    viewStart = std::clamp (anchor - (int) (along * newSpan), 0, s->length - newSpan);
    viewEnd = viewStart + newSpan;
    repaint();
}
