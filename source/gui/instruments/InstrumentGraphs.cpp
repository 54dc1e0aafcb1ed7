/*
 * Computes and paints the envelope and filter graphs from plain numbers. segmentsFor turns stage
 * times into pixel widths. paintEnvelope draws the shape from those widths and returns them, so a
 * caller can pass the same segments to envelopeMarker and place a voice's dot on the drawn line.
 * responseDb evaluates a second-order magnitude at one frequency, and paintResponse samples it
 * once per pixel across a log axis.
 */
#include "gui/instruments/InstrumentGraphs.h"

#include <algorithm>
#include <cmath>

#include "editor/Fonts.h"

namespace InstrumentGraphs
{
EnvelopeSegments segmentsFor (const EnvelopeValues& v, float width) noexcept
{
    // The sustain stage counts as a fixed 0.2 s; total falls back to 1 only when the sum is near
    // zero.
    double total = v.attack + v.hold + v.decay + v.release + 0.2;
    if (total < 0.001)
        total = 1.0;
    auto share = [&] (double t) { return (float) (t / total) * width; };
    // Example with width 200, attack 0.1, hold 0, decay 0.5 and release 0.2: the total of 1.0
    // gives 20, 0, 100, 40 and 40 px, which already sum to 200. Stages shorter than 4 px are
    // raised to 4, except a hold of 0.0001 s or less.
    EnvelopeSegments s { std::max (share (v.attack), 4.0f),
                         v.hold > 0.0001 ? std::max (share (v.hold), 4.0f) : share (v.hold),
                         std::max (share (v.decay), 4.0f),
                         std::max (share (0.2), 4.0f),
                         std::max (share (v.release), 4.0f) };
    const float sum = s.attack + s.hold + s.decay + s.sustain + s.release;
    // Rescaling after the 4 px floors makes the widths add up to the full width again; a zero sum
    // gives all zeros.
    const float scale = sum > 0.0f ? width / sum : 0.0f;
    return { s.attack * scale, s.hold * scale, s.decay * scale, s.sustain * scale, s.release * scale };
}

EnvelopeSegments paintEnvelope (juce::Graphics& g, juce::Rectangle<float> area, const EnvelopeValues& v, float strokeWidth)
{
    const auto s = segmentsFor (v, area.getWidth());
    const float bottom = area.getBottom();
    const float peak = area.getY() + 2.0f;
    // A sustain of 0 lies on the bottom edge and a sustain of 1 lies 4 px under the top, 2 px
    // below the peak.
    const float sustainY = bottom - (area.getHeight() - 4.0f) * (float) v.sustain;
    float x = area.getX();

    juce::Path line;
    line.startNewSubPath (x, bottom);
    line.lineTo (x += s.attack, peak);
    line.lineTo (x += s.hold, peak);
    line.lineTo (x += s.decay, sustainY);
    line.lineTo (x += s.sustain, sustainY);
    line.lineTo (x += s.release, bottom);
    juce::Path fill (line);
    // The fill copies the line and closes back along the bottom edge.
    fill.lineTo (area.getX(), bottom);
    fill.closeSubPath();
    g.setColour (juce::Colour (0xfff59e0b).withAlpha (0.1f));
    g.fillPath (fill);
    g.setColour (juce::Colour (0xfffbbf24).withAlpha (0.8f));
    g.strokePath (line, juce::PathStrokeType (strokeWidth));

    g.setColour (juce::Colour (0xff475569));
    g.setFont (makeRegularFont (7.0f));
    x = area.getX();
    const std::pair<const char*, float> labels[] = { { "A", s.attack }, { "H", s.hold }, { "D", s.decay }, { "S", s.sustain }, { "R", s.release } };
    for (const auto& [text, width] : labels)
    {
        // The H letter is dropped when the hold segment is 2 px or narrower.
        if (text[0] != 'H' || width > 2.0f)
            g.drawText (text, juce::Rectangle<float> (x, bottom + 1.0f, width, 10.0f), juce::Justification::centred);
        x += width;
    }
    return s;
}

juce::Point<float> envelopeMarker (juce::Rectangle<float> area, const EnvelopeSegments& s,
                                   double sustain, EnvelopeStage stage, double level) noexcept
{
    const float L = (float) level, S = (float) sustain;
    const float y = area.getBottom() - L * (area.getHeight() - 4.0f);
    const float x0 = area.getX();
    switch (stage)
    {
        case EnvelopeStage::attack:  return { x0 + L * s.attack, y };
        case EnvelopeStage::hold:    return { x0 + s.attack + s.hold / 2.0f, y };
        // The decay position is how far the level has fallen from 1 toward sustain, and the 0.001
        // keeps a sustain of 1 from dividing by zero. With sustain 0.5 and level 0.75 this gives
        // about 0.5, halfway along the decay.
        case EnvelopeStage::decay:   return { x0 + s.attack + s.hold + (1.0f - (L - S) / (1.0f - S + 0.001f)) * s.decay, y };
        case EnvelopeStage::sustain: return { x0 + s.attack + s.hold + s.decay + s.sustain / 2.0f, y };
        // The release position is how far the level has fallen from sustain toward 0, and the
        // 0.001 covers a sustain of 0.
        case EnvelopeStage::release: return { x0 + s.attack + s.hold + s.decay + s.sustain + (1.0f - L / (S + 0.001f)) * s.release, y };
        case EnvelopeStage::idle:
        default:                     return { x0, area.getBottom() };
    }
}

float responseDb (int type, double cutoff, double resonance, double hz) noexcept
{
    // u is the frequency over the cutoff. Resonance maps to q from 0.5 at 0 up to 15.5 at 1, and m
    // is the magnitude of the second-order denominator, floored so it never divides by zero.
    const double u = hz / cutoff;
    const double q = resonance * 15.0 + 0.5;
    const double v = 1.0 - u * u;
    const double m = std::max (std::sqrt (u * u / (q * q) + v * v), 0.0001);
    double magnitude = 0.0;
    switch (type)
    {
        // Type indexes follow filterTypeNames on the synth page, and type 1 squares the low-pass
        // term for a steeper slope. At u = 1, m equals 1/q, so a low-pass with resonance 0 reads
        // about -6 dB.
        case 0: magnitude = 1.0 / m; break;
        case 1: magnitude = 1.0 / (m * m); break;
        case 2: magnitude = u * u / m; break;
        case 3: magnitude = (u / q) / m; break;
        case 4: magnitude = std::abs (v) / m; break;
        default: break;
    }
    // The magnitude is floored at 0.001 before the log, so an unknown type, which leaves it at 0,
    // reads -24 dB.
    return (float) std::clamp (20.0 * std::log10 (std::max (magnitude, 0.001)), -24.0, 18.0);
}

void paintResponse (juce::Graphics& g, juce::Rectangle<float> area, int type, double cutoff,
                    double resonance, bool enabled, juce::Colour colour)
{
    const int n = (int) area.getWidth();
    // Nothing is drawn for an area narrower than one pixel or a cutoff that the log axis cannot
    // place.
    if (n < 1 || cutoff <= 0.0)
        return;
    const float mid = area.getY() + area.getHeight() / 2.0f;
    juce::Path curve;
    curve.preallocateSpace (n * 3 + 8);
    for (int i = 0; i < n; ++i)
    {
        // Pixel i maps to 20 * 1000^(i/width), from 20 Hz at the left edge to 20 kHz at the right.
        const double hz = 20.0 * std::pow (1000.0, i / (double) area.getWidth());
        // 24 dB moves the curve 45% of the height away from the middle, so the -24 dB floor stays
        // inside the area.
        const float y = mid - responseDb (type, cutoff, resonance, hz) / 24.0f * 0.45f * area.getHeight();
        if (i == 0) curve.startNewSubPath (area.getX(), y); else curve.lineTo (area.getX() + (float) i, y);
    }
    juce::Path fill (curve);
    fill.lineTo (area.getX() + (float) (n - 1), area.getBottom());
    fill.lineTo (area.getX(), area.getBottom());
    fill.closeSubPath();
    g.setColour (colour.withAlpha (enabled ? 0.1f : 0.04f));
    g.fillPath (fill);
    g.setColour (colour.withAlpha (enabled ? 0.7f : 0.25f));
    g.strokePath (curve, juce::PathStrokeType (1.5f));

    g.setColour (juce::Colour (0x15ffffff));
    g.drawHorizontalLine ((int) mid, area.getX(), area.getRight());
    // The same log mapping inverted, so a cutoff of 2 kHz lands two thirds of the way across.
    const float cutX = (float) (std::log (cutoff / 20.0) / std::log (1000.0)) * area.getWidth() + area.getX();
    g.setColour (colour.withAlpha ((juce::uint8) 0x4c));
    g.drawVerticalLine ((int) cutX, area.getY(), area.getBottom());
}
} // namespace InstrumentGraphs
