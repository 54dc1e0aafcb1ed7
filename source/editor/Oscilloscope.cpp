/*
 * Shows a floating scope that reads the processor's scope feed, picks a window of samples by
 * trigger mode and paints it with pitch and level readouts. Each timer tick refreshes the sample
 * rate, takes a learned note and updates the live frequency, then repaints. Paint calls analyse,
 * which copies the feed into the snapshot and sets the window; the trace, the level text and the
 * trace colour all read that same snapshot and window. A press goes to the header controls first;
 * anywhere else it starts a drag that moves the panel inside its parent. Closing is deferred
 * through the message loop.
 */
#include "editor/Oscilloscope.h"

#include <algorithm>
#include <cmath>

#include "editor/Fonts.h"
#include "editor/ThemeManager.h"
#include "engine/ScopeFeed.h"
#include "pianoroll/RollProcessor.h"

namespace
{
// Level colours: the trace blends from the accent towards amber and then red as the window's RMS
// rises.
const juce::Colour amber { 0xFFFBBF24 };
const juce::Colour red { 0xFFEF4444 };
// Label indices match the trigger mode values 0 to 3, since paintButtons compares triggerMode with
// the loop index and pressControl assigns it; snap labels match snapIndex 0 to 4.
const char* const modeLabels[] { "Auto", "MIDI", "Snap", "Free" };
const char* const snapLabels[] { "1/16", "1/8", "1/4", "1/2", "1 bar" };

// Equal temperament with note 69 at 440 Hz; note 60 gives 440 · 2^(-9/12) ≈ 261.6 Hz.
float noteFrequencyOf (int noteNumber)
{
    return 440.0f * std::pow (2.0f, (float) (noteNumber - 69) / 12.0f);
}

juce::String hertz (float hz)
{
    return juce::String (hz, 1) + " Hz";
}

// Pills of the header row: the chosen one in the accent, the others dim.
void paintPill (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& text, bool chosen, juce::Colour accent)
{
    g.setColour (chosen ? accent.withAlpha (0.3f) : juce::Colour (0x22FFFFFF));
    g.fillRoundedRectangle (r, 8.0f);
    if (chosen)
    {
        g.setColour (accent);
        g.drawRoundedRectangle (r, 8.0f, 1.0f);
    }
    g.setColour (chosen ? juce::Colours::white : juce::Colour (0x88FFFFFF));
    g.setFont (makeBoldFont (8.5f));
    g.drawText (text, r, juce::Justification::centred, false);
}
} // namespace

Oscilloscope::Oscilloscope (RollProcessor& p) : processor (p)
{
    setName ("Oscilloscope");
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

Oscilloscope::~Oscilloscope()
{
    stopTimer();
}

//==== Timer ===================================================================
void Oscilloscope::timerCallback()
{
    // Read on every tick so that analyse, run from paint, uses the current rate.
    scopeSampleRate = processor.getScopeSampleRate();
    // Learning only completes when a noteToFollow callback is set; without one the LEARN button
    // keeps pulsing.
    if (learning && noteToFollow)
        takeLearnedNote();

    // MIDI mode with a learned note asks the noteFrequency callback; every other case uses the
    // feed's own estimate.
    float f = 0.0f;
    if (triggerMode == scopeMidi && targetNoteId >= 0 && noteFrequency)
        f = noteFrequency (targetNoteId);
    else
        f = processor.getScopeFeed().getFrequency();
    // A note that is gone answers 0: the last frequency stays.
    if (f > 20.0f)
        liveFrequency = f;

    repaint();
}

void Oscilloscope::takeLearnedNote()
{
    // A negative id means no note has been picked yet: learning stays on, and the next tick asks
    // again.
    const auto [id, noteNumber] = noteToFollow();
    if (id < 0)
        return;
    targetNoteId = id;
    targetPitch = noteNumber;
    targetFrequency = noteFrequencyOf (noteNumber);
    learning = false;
    triggerMode = scopeMidi;
    repaint();
}

// The live frequency wins once it passes 20 Hz; until then the note number's equal-tempered
// frequency stands in.
float Oscilloscope::lockFrequency() const noexcept
{
    return liveFrequency > 20.0f ? liveFrequency : targetFrequency;
}

//==== Analysis ================================================================
void Oscilloscope::analyse()
{
    // The trace, the level text and the trace colour all read this copy together with window, so
    // they describe the same samples within one paint.
    snapshot->copyFrom (processor.getScopeFeed());
    const double rate = scopeSampleRate;

    switch (triggerMode)
    {
        case scopeAuto:
            // With no rate yet, detection is skipped and the smoothed frequency keeps its last
            // value.
            if (rate > 0.0)
            {
                detectedFrequency = detector.detect (*snapshot, rate);
                smoothedFrequency = ScopePitchDetector::smooth (smoothedFrequency, detectedFrequency);
            }
            window = scopewindow::locked (*snapshot, rate, smoothedFrequency, triggerFilter);
            break;
        case scopeMidi:
            window = scopewindow::locked (*snapshot, rate, lockFrequency(), triggerFilter);
            break;
        case scopeSnap:
            window = scopewindow::snapped (*snapshot, rate, tempoBpm, snapIndex);
            break;
        default:
            window = scopewindow::fixedLength (*snapshot);
            break;
    }
}

//==== Texts and colours =======================================================
juce::String Oscilloscope::getStatusText() const
{
    switch (triggerMode)
    {
        case scopeAuto:
            return smoothedFrequency > 20.0f ? hertz (smoothedFrequency) : juce::String ("---");
        case scopeMidi:
            if (targetNoteId >= 0 && lockFrequency() > 20.0f)
                return hertz (lockFrequency()) + " (locked)";
            if (targetFrequency > 20.0f)
                return hertz (targetFrequency) + " (MIDI)";
            return learning ? "Click a note..." : "No note";
        case scopeSnap:
            // The clamp keeps any snapIndex within the five labels.
            return juce::String ("Snap: ") + snapLabels[std::clamp (snapIndex, 0, 4)];
        default:
            return "Free";
    }
}

juce::String Oscilloscope::getLevelText() const
{
    const float q = computeScopeRms (*snapshot, window.start, window.length);
    // RMS to decibels, 20·log10: q = 0.5 gives -6.0 dB. Anything at or below 0.0001, which is -80
    // dB, reads -80.
    const double db = q > 0.0001f ? 20.0 * std::log10 ((double) q) : -80.0;
    return juce::String (db, 1) + " dB";
}

juce::String Oscilloscope::getLearnText() const
{
    static const char* const names[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    if (learning || targetNoteId < 0 || targetPitch < 0)
        return "LEARN";
    // The label counts octaves two lower than the roll: note 60 is "C3".
    return juce::String (names[targetPitch % 12]) + juce::String (targetPitch / 12 - 2);
}

juce::Colour Oscilloscope::getTraceColour() const
{
    if (customTrace)
        return juce::Colour (traceColour);
    // Up to q = 0.25 the colour blends from the accent to amber; above that it blends from amber
    // to red, reaching full red at q = 0.5. For example, q = 0.375 lands halfway between amber and
    // red.
    const float q = computeScopeRms (*snapshot, window.start, window.length);
    if (q < 0.25f)
        return getThemeManager().getAccentColour().interpolatedWith (amber, 4.0f * q);
    return amber.interpolatedWith (red, std::min (1.0f, 4.0f * (q - 0.25f)));
}

//==== Layout ==================================================================
juce::Rectangle<float> Oscilloscope::modeButton (int mode) const
{
    // Pills sit 43 px apart and are 40 px wide, so mode 3 ends at width - 53, just left of the
    // swatch at width - 52.
    return { (float) (getWidth() - 222 + 43 * mode), 8.0f, 40.0f, 16.0f };
}

juce::Rectangle<float> Oscilloscope::snapButton (int index) const
{
    return { (float) (8 + 34 * index), 32.0f, 32.0f, 14.0f };
}

juce::Rectangle<float> Oscilloscope::learnButton() const { return { (float) (getWidth() - 274), 8.0f, 44.0f, 16.0f }; }
juce::Rectangle<float> Oscilloscope::swatch() const { return { (float) (getWidth() - 52), 8.0f, 16.0f, 16.0f }; }
juce::Rectangle<float> Oscilloscope::closeCross() const { return { (float) (getWidth() - 28), 6.0f, 20.0f, 20.0f }; }

juce::Rectangle<float> Oscilloscope::plotArea() const
{
    // Snap mode gives the row of lengths room above the plot.
    const bool snap = triggerMode == scopeSnap;
    const float top = snap ? 50.0f : 32.0f;
    // Both layouts end the plot at height - 28 (32 + h - 60, or 50 + h - 78), which leaves the
    // readout row below it a fixed place.
    const float height = (float) getHeight() - (snap ? 78.0f : 60.0f);
    return { 8.0f, top, (float) getWidth() - 16.0f, height };
}

//==== Paint ===================================================================
void Oscilloscope::paint (juce::Graphics& g)
{
    paintFrame (g);
    paintButtons (g);

    const auto plot = plotArea();
    g.setColour (juce::Colour (0xFF060E18));
    g.fillRoundedRectangle (plot, 4.0f);
    paintGrid (g, plot);

    // Because analysis runs inside paint, every repaint takes a fresh copy of the feed.
    analyse();
    paintTrace (g, plot);
    paintReadouts (g, plot);
}

void Oscilloscope::paintFrame (juce::Graphics& g) const
{
    const auto body = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xF00A1520));
    g.fillRoundedRectangle (body, 8.0f);
    g.setColour (juce::Colour (0x30FFFFFF));
    g.drawRoundedRectangle (body, 8.0f, 1.0f);

    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.setFont (makeBoldFont (12.0f));
    g.drawText ("Oscilloscope", juce::Rectangle<float> (12.0f, 6.0f, 120.0f, 20.0f), juce::Justification::centredLeft, false);
}

void Oscilloscope::paintButtons (juce::Graphics& g) const
{
    const auto accent = getThemeManager().getAccentColour();
    for (int mode = 0; mode < 4; ++mode)
        paintPill (g, modeButton (mode), modeLabels[mode], triggerMode == mode, accent);

    const auto learn = learnButton();
    if (learning)
    {
        // The border alpha swings between 0.4 and 0.8, with a period of about 785 ms (2π / 0.008).
        // The timer's repaints keep it moving.
        const auto pulse = 0.4f + 0.4f * (0.5f + 0.5f * std::sin (0.008f * (float) juce::Time::getMillisecondCounter()));
        g.setColour (accent.withAlpha (0.3f));
        g.fillRoundedRectangle (learn, 8.0f);
        g.setColour (accent.withAlpha (pulse));
        g.drawRoundedRectangle (learn, 8.0f, 1.0f);
    }
    else if (targetNoteId >= 0)
    {
        g.setColour (accent.withAlpha (0.2f));
        g.fillRoundedRectangle (learn, 8.0f);
        g.setColour (accent);
        g.drawRoundedRectangle (learn, 8.0f, 1.0f);
    }
    else
    {
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.fillRoundedRectangle (learn, 8.0f);
        g.setColour (juce::Colour (0x88FFFFFF));
    }
    g.setFont (makeBoldFont (8.0f));
    g.drawText (getLearnText(), learn, juce::Justification::centred, false);

    g.setColour (customTrace ? juce::Colour (traceColour) : accent);
    g.fillRoundedRectangle (swatch(), 3.0f);
    g.setColour (juce::Colour (0x66FFFFFF));
    g.drawRoundedRectangle (swatch(), 3.0f, 1.0f);

    g.setFont (makeBoldFont (12.0f));
    g.drawText (juce::String::fromUTF8 ("\xe2\x9c\x95"), closeCross(), juce::Justification::centred, false);

    if (triggerMode != scopeSnap)
        return;
    for (int i = 0; i < 5; ++i)
    {
        const bool chosen = snapIndex == i;
        g.setColour (chosen ? accent.withAlpha (0.25f) : juce::Colours::white.withAlpha (0.08f));
        g.fillRoundedRectangle (snapButton (i), 3.0f);
        g.setColour (chosen ? juce::Colours::white : juce::Colours::white.withAlpha (0.47f));
        g.setFont (makeBoldFont (7.5f));
        g.drawText (snapLabels[i], snapButton (i), juce::Justification::centred, false);
    }
}

void Oscilloscope::paintGrid (juce::Graphics& g, juce::Rectangle<float> plot) const
{
    const float centre = plot.getY() + plot.getHeight() / 2.0f;
    const float amplitude = 0.45f * plot.getHeight();
    g.setColour (juce::Colour (0x0CFFFFFF));
    for (const float k : { 0.25f, 0.5f, 0.75f, 1.0f })
    {
        g.fillRect (plot.getX(), std::round (centre - amplitude * k), plot.getWidth(), 1.0f);
        g.fillRect (plot.getX(), std::round (centre + amplitude * k), plot.getWidth(), 1.0f);
    }
    for (int k = 1; k <= 7; ++k)
        g.fillRect (std::round (plot.getX() + (float) k * plot.getWidth() / 8.0f), plot.getY(), 1.0f, plot.getHeight());
    g.setColour (juce::Colour (0x1AFFFFFF));
    g.fillRect (plot.getX(), std::round (centre), plot.getWidth(), 1.0f);
}

void Oscilloscope::paintTrace (juce::Graphics& g, juce::Rectangle<float> plot)
{
    // One column per whole pixel of plot width.
    const int columns = (int) plot.getWidth();
    if (window.length < 2 || columns < 2)
        return;

    const float centre = plot.getY() + plot.getHeight() / 2.0f;
    const float amplitude = 0.45f * plot.getHeight();
    // Samples per pixel column. For example, 4096 samples over 512 columns gives 8, which takes
    // the envelope path; 1 or fewer takes the interpolated line.
    const double perColumn = (double) window.length / columns;
    // Counted from a start within the ring, so that truncation never meets a
    // negative index.
    const double start = window.start - std::floor (window.start / ScopeSnapshot::size) * ScopeSnapshot::size;
    const auto& s = *snapshot;
    const auto colour = getTraceColour();

    if (perColumn > 1.0)
    {
        // Each column's lowest and highest sample. Stroked as the zig-zag
        // between them, thousands of overlapping edges cost the frame
        // milliseconds; the band they cover is the area between the two
        // envelopes widened by half the stroke, filled as one outline.
        highs.resize ((size_t) columns);
        lows.resize ((size_t) columns);
        for (int c = 0; c < columns; ++c)
        {
            const int from = (int) (c * perColumn + start);
            // Each column reads at least one sample, even when its truncated bounds coincide.
            const int to = std::max (from + 1, (int) ((c + 1) * perColumn + start));
            float high = -1.0f, low = 1.0f;
            for (int i = from; i < to; ++i)
            {
                high = std::max (high, s.at (i));
                low = std::min (low, s.at (i));
            }
            // Screen y grows downward, so higher samples give smaller y; the 0.45 scale leaves a
            // margin above and below the peaks.
            highs[(size_t) c] = centre - amplitude * high;
            lows[(size_t) c] = centre - amplitude * low;
        }
        // A wide faint fill gives a glow under the narrow full-colour one, matching the two
        // strokes of the line path.
        fillEnvelope (g, plot.getX(), 2.0f, colour.withAlpha (0.15f));
        fillEnvelope (g, plot.getX(), 0.9f, colour);
        return;
    }

    trace.clear();
    for (int c = 0; c < columns; ++c)
    {
        // Linear interpolation between neighbouring samples: at = 10.25 gives s[10] + 0.25 ·
        // (s[11] - s[10]).
        const double at = c * perColumn + start;
        const int i = (int) at;
        const float t = (float) (at - i);
        const float x = plot.getX() + (float) c;
        const float y = centre - amplitude * (s.at (i) + t * (s.at (i + 1) - s.at (i)));
        if (c == 0)
            trace.startNewSubPath (x, y);
        else
            trace.lineTo (x, y);
    }
    g.setColour (colour.withAlpha (0.15f));
    g.strokePath (trace, juce::PathStrokeType (4.0f));
    g.setColour (colour);
    g.strokePath (trace, juce::PathStrokeType (1.8f));
}

void Oscilloscope::fillEnvelope (juce::Graphics& g, float left, float halfWidth, juce::Colour colour)
{
    const int columns = (int) highs.size();
    trace.clear();
    // The outline runs left to right along the highs raised by halfWidth, down the right edge, and
    // back along the lows lowered by halfWidth. A column whose high equals its low still gets 2 ·
    // halfWidth of thickness.
    trace.startNewSubPath (left - halfWidth, highs[0] - halfWidth);
    for (int c = 0; c < columns; ++c)
        trace.lineTo (left + (float) c, highs[(size_t) c] - halfWidth);
    trace.lineTo (left + (float) (columns - 1) + halfWidth, highs[(size_t) columns - 1] - halfWidth);
    trace.lineTo (left + (float) (columns - 1) + halfWidth, lows[(size_t) columns - 1] + halfWidth);
    for (int c = columns - 1; c >= 0; --c)
        trace.lineTo (left + (float) c, lows[(size_t) c] + halfWidth);
    trace.lineTo (left - halfWidth, lows[0] + halfWidth);
    trace.closeSubPath();
    g.setColour (colour);
    g.fillPath (trace);
}

void Oscilloscope::paintReadouts (juce::Graphics& g, juce::Rectangle<float> plot) const
{
    const juce::Rectangle<float> row (12.0f, plot.getBottom() + 4.0f, (float) getWidth() - 24.0f, 16.0f);
    g.setColour (juce::Colour (0xFF94A3B8));
    g.setFont (makeRegularFont (9.0f));
    g.drawText (getStatusText(), row, juce::Justification::centredLeft, false);
    g.drawText (getLevelText(), row, juce::Justification::centredRight, false);
}

//==== Mouse ===================================================================
void Oscilloscope::mouseDown (const juce::MouseEvent& e)
{
    // A press on a header control only repaints; any other press anchors a drag at the pointer.
    if (pressControl (e.position))
    {
        repaint();
        return;
    }
    dragging = true;
    dragAnchor = e.getPosition();
}

bool Oscilloscope::pressControl (juce::Point<float> at)
{
    if (closeCross().contains (at))
    {
        // Closing deletes this window, so it runs after this press is over;
        // and only while this window is still the one open, not a later one.
        if (onClose)
            juce::MessageManager::callAsync ([safe = SafePointer<Oscilloscope> (this), close = onClose]
                                             {
                                                 if (safe != nullptr)
                                                     close();
                                             });
        return true;
    }
    if (learnButton().contains (at))
    {
        // Starting to learn switches to MIDI mode; a second press cancels learning but leaves the
        // mode as MIDI.
        if (! learning)
            triggerMode = scopeMidi;
        learning = ! learning;
        return true;
    }
    if (swatch().contains (at))
    {
        cycleTraceColour();
        return true;
    }
    for (int mode = 0; mode < 4; ++mode)
        if (modeButton (mode).contains (at))
        {
            triggerMode = mode;
            return true;
        }
    // The snap lengths are hit-tested only while Snap mode shows them.
    if (triggerMode == scopeSnap)
        for (int i = 0; i < 5; ++i)
            if (snapButton (i).contains (at))
            {
                snapIndex = i;
                return true;
            }
    return false;
}

void Oscilloscope::cycleTraceColour()
{
    // The first press leaves the level colours for the first colour of the cycle, and each later
    // press steps to the next one.
    if (! customTrace)
    {
        traceColour = traceCycle[0];
        customTrace = true;
        return;
    }
    const auto* found = std::find (std::begin (traceCycle), std::end (traceCycle), traceColour);
    // After white, or from a colour not in the cycle, back to the level colours.
    if (found == std::end (traceCycle) || found + 1 == std::end (traceCycle))
        customTrace = false;
    else
        traceColour = *(found + 1);
}

void Oscilloscope::mouseDrag (const juce::MouseEvent& e)
{
    auto* parent = getParentComponent();
    if (! dragging || parent == nullptr)
        return;

    // The panel never grows past its parent, and its position is clamped so that it stays inside.
    // For example, a 300 px panel in an 800 px parent can sit at x from 0 to 500.
    const int w = std::min (getWidth(), parent->getWidth());
    const int h = std::min (getHeight(), parent->getHeight());
    const auto target = getPosition() + e.getPosition() - dragAnchor;
    setBounds (std::clamp (target.x, 0, std::max (0, parent->getWidth() - w)),
               std::clamp (target.y, 0, std::max (0, parent->getHeight() - h)), w, h);
}

void Oscilloscope::mouseUp (const juce::MouseEvent&)
{
    // Releasing the button ends the drag; a later drag only moves the panel after a fresh press
    // away from the controls.
    dragging = false;
}
