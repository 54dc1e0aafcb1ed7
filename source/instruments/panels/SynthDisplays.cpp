/*
 * Paints the synth page's wave, unison, envelope and filter displays into given boxes, each
 * starting from paintBox's shared three-layer frame. paintWave samples the current wavetable once
 * per pixel through tableAt and marks the synth's phase. paintEnvelope lays out stage widths from
 * shapeFor and puts a dot on the stage of the voice that findLiveVoice picks. paintFilterResponse
 * plots responseDb across a logarithmic frequency axis.
 */
#include "instruments/panels/SynthDisplays.h"

#include <algorithm>
#include <cmath>

#include "instruments/SynthWavetables.h"

namespace
{
void paintBox (juce::Graphics& g, juce::Rectangle<float> box, juce::uint32 fill, juce::uint32 inner, juce::uint32 outline)
{
    g.setColour (juce::Colour (fill));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colour (inner));
    g.fillRoundedRectangle (box.reduced (2.0f), 3.0f);
    g.setColour (juce::Colour (outline));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
}

float tableAt (const float* table, double phase) noexcept
{
    constexpr int size = SynthWavetables::tableSize;
    // Linear interpolation between neighbouring entries, wrapping from the last entry back to the
    // first. For example, phase 0.5 reads the entry halfway through the table.
    const double pos = phase * size;
    const int i = (int) pos % size;
    const float frac = (float) (pos - std::floor (pos));
    return table[i] + (table[(i + 1) % size] - table[i]) * frac;
}

struct EnvelopeShape
{
    float attackW, holdW, decayW, sustainW, releaseW;
};

// Every stage keeps a few pixels so a short one can still be seen; a hold of
// zero takes none.
EnvelopeShape shapeFor (const BuiltInSynth& s, float width) noexcept
{
    // The extra 0.2 is a fixed share for the sustain segment, which has no time of its own. If
    // attack is 0.1, hold 0, decay 0.3 and release 0.4, the total is 1.0, and a width of 200 gives
    // 20, 0, 60, 40 and 80 px.
    double total = s.getAttack() + s.getHold() + s.getDecay() + s.getRelease() + 0.2;
    if (total < 0.001)
        total = 1.0;
    auto share = [&] (double t) { return std::max (4.0f, (float) (t / total) * width); };
    const float hold = s.getHold() > 0.0001 ? share (s.getHold()) : (float) (s.getHold() / total) * width;
    return { share (s.getAttack()), hold, share (s.getDecay()), share (0.2), share (s.getRelease()) };
}
} // namespace

namespace SynthDisplays
{
void paintWave (juce::Graphics& g, juce::Rectangle<float> box, const BuiltInSynth& synth)
{
    paintBox (g, box, 0xff1a3a20, 0xff0d2818, 0xff2a5a38);
    g.setColour (juce::Colour (0xff3a7a48));
    g.setFont (juce::Font (7.0f, juce::Font::bold));
    g.drawText ("WAVE VIEW", juce::Rectangle<float> (box.getRight() - 70, box.getY() + 3, 66, 10), juce::Justification::centredRight);

    const float* table = synth.wavetableFor (synth.getWaveform());
    const float w = box.getWidth() - 6.0f;
    const float mid = box.getCentreY();
    if (table != nullptr && w > 1.0f)
    {
        juce::Path path;
        // One point per pixel covers a single cycle, with phase running from 0 to just under 1.
        const int n = (int) w;
        for (int i = 0; i < n; ++i)
        {
            const float y = mid - 0.36f * box.getHeight() * tableAt (table, i / (double) w);
            const float x = box.getX() + 3.0f + (float) i;
            if (i == 0) path.startNewSubPath (x, y); else path.lineTo (x, y);
        }
        g.setColour (juce::Colour (0xff44dd66));
        // The path is stroked twice: a 2 px line, then a wider, more transparent 5 px stroke over
        // it.
        g.strokePath (path, juce::PathStrokeType (2.0f));
        g.setColour (juce::Colour (0x1f22c55e));
        g.strokePath (path, juce::PathStrokeType (5.0f));
    }
    g.setColour (juce::Colour (0x20ffffff));
    g.drawHorizontalLine ((int) mid, box.getX() + 3, box.getRight() - 3);

    const float xm = w * (float) synth.getPhase() + box.getX() + 3.0f;
    g.setColour (juce::Colour (0xb2fbbf24));
    g.drawVerticalLine ((int) xm, box.getY() + 3, box.getBottom() - 3);
    juce::Path flag;
    flag.addTriangle (xm - 3, box.getY() + 2, xm + 3, box.getY() + 2, xm, box.getY() + 7);
    g.setColour (juce::Colour (0xfffbbf24));
    g.fillPath (flag);
}

void paintUnison (juce::Graphics& g, juce::Rectangle<float> box, const BuiltInSynth& synth)
{
    paintBox (g, box, 0xff1a2a3a, 0xff0d1828, 0xff2a4a5a);
    const int voices = synth.getUnisonVoices();
    const float cx = box.getCentreX();
    const float halfSpread = (box.getWidth() * 0.5f - 8.0f) * (float) (synth.getDetune() / 100.0);
    for (int v = 0; v < voices; ++v)
    {
        // Voices are spread evenly from -1 to 1 and fade toward the edges. Three voices sit at -1,
        // 0 and 1 with alpha 0.5, 1 and 0.5.
        const float pos = voices > 1 ? (2.0f * v / (float) (voices - 1) - 1.0f) : 0.0f;
        const float alpha = voices > 1 ? 1.0f - 0.5f * std::abs (pos) : 1.0f;
        g.setColour (juce::Colour (0xff38bdf8).withAlpha (alpha));
        g.drawVerticalLine ((int) (cx + pos * halfSpread), box.getY() + 6, box.getBottom() - 6);
    }
}

void paintEnvelope (juce::Graphics& g, juce::Rectangle<float> box, const BuiltInSynth& synth, int liveVoice)
{
    paintBox (g, box, 0xff2a2210, 0xff1a1808, 0xff3a3018);
    const auto area = box.reduced (3.0f);
    const auto shape = shapeFor (synth, area.getWidth());
    const float bottom = area.getBottom();
    const float sustainY = bottom - (float) synth.getSustain() * area.getHeight();

    float x = area.getX();
    // The elements of a braced list are evaluated left to right, so each x += adds to the running
    // edge. xs therefore holds the six cumulative stage boundaries.
    const float xs[] = { x, x += shape.attackW, x += shape.holdW, x += shape.decayW, x += shape.sustainW, x += shape.releaseW };
    juce::Path path;
    path.startNewSubPath (xs[0], bottom);
    path.lineTo (xs[1], area.getY());
    path.lineTo (xs[2], area.getY());
    path.lineTo (xs[3], sustainY);
    path.lineTo (xs[4], sustainY);
    path.lineTo (xs[5], bottom);
    g.setColour (juce::Colour (0xfffbbf24));
    g.strokePath (path, juce::PathStrokeType (1.5f));

    if (liveVoice < 0)
        return;
    const auto& voice = synth.getVoice (liveVoice);
    const int stage = (int) voice.getStage();
    if (stage < 1 || stage > 5)
        return;
    // Stage n is drawn on segment n of the path, from attack (1) to release (5). The dot sits at
    // that segment's midpoint, at the voice's level clamped to 0..1.
    const float markerX = (xs[stage - 1] + xs[stage]) * 0.5f;
    const float markerY = bottom - (float) std::clamp (voice.getLevel(), 0.0, 1.0) * area.getHeight();
    g.setColour (juce::Colours::white);
    g.fillEllipse (markerX - 3.0f, markerY - 3.0f, 6.0f, 6.0f);
}

float responseDb (int type, double cutoff, double resonance, double hz) noexcept
{
    const double x = hz / cutoff;
    // q runs from 0.5 at resonance 0 to 15.5 at resonance 1. d is the magnitude of the
    // second-order denominator |1 - x² + jx/q|, with a floor that prevents division by zero at
    // resonance.
    const double q = resonance * 15.0 + 0.5;
    const double d = std::max (0.0001, std::sqrt (x * x / (q * q) + (1.0 - x * x) * (1.0 - x * x)));
    double m = 0.0;
    switch (type)
    {
        // Case 0 is the second-order low-pass magnitude and case 1 squares it. Cases 2, 3 and 4
        // are the high-pass, band-pass and notch forms. At x = 1 with q = 0.5, d = 2, so case 0
        // gives 0.5, about -6 dB.
        case 0: m = 1.0 / d; break;
        case 1: m = 1.0 / (d * d); break;
        case 2: m = x * x / d; break;
        case 3: m = (x / q) / d; break;
        case 4: m = std::abs (1.0 - x * x) / d; break;
        default: break;
    }
    // An unknown type leaves m at 0, so the floor of 0.001 gives -60 dB, which the clamp lifts to
    // -24 dB.
    return (float) std::clamp (20.0 * std::log10 (std::max (0.001, m)), -24.0, 18.0);
}

void paintFilterResponse (juce::Graphics& g, juce::Rectangle<float> box, const BuiltInSynth& synth)
{
    paintBox (g, box, 0xff162840, 0xff0a1830, 0xff2a4060);
    const auto area = box.reduced (3.0f);
    const int n = (int) area.getWidth();
    if (n < 2)
        return;
    const bool on = synth.isFilterEnabled();
    const int type = synth.getFilterType();
    const double cutoff = synth.getCutoff();
    const double res = synth.getResonance();

    juce::Path curve;
    for (int i = 0; i < n; ++i)
    {
        // The frequency axis is logarithmic, from 20 Hz at the left toward 20 kHz at the right
        // edge.
        const double hz = 20.0 * std::pow (1000.0, i / (double) n);
        const float db = responseDb (type, cutoff, res, hz);
        // +18 dB maps to the top and -24 dB to the bottom, across a 42 dB range.
        const float y = area.getY() + (18.0f - db) / 42.0f * area.getHeight();
        if (i == 0) curve.startNewSubPath (area.getX() + i, y); else curve.lineTo (area.getX() + i, y);
    }
    juce::Path fill (curve);
    fill.lineTo (area.getX() + n - 1, area.getBottom());
    fill.lineTo (area.getX(), area.getBottom());
    fill.closeSubPath();
    g.setColour (juce::Colour (on ? 0x1a3b82f6 : 0x0a3b82f6));
    g.fillPath (fill);
    g.setColour (juce::Colour (on ? 0xb23b82f6 : 0x403b82f6));
    g.strokePath (curve, juce::PathStrokeType (1.5f));

    // The cutoff line uses the inverse of the same logarithmic mapping. A 632 Hz cutoff sits at
    // half the width, since log(31.6) / log(1000) = 0.5.
    const float cutX = (float) (std::log (cutoff / 20.0) / std::log (1000.0)) * area.getWidth() + area.getX();
    g.setColour (juce::Colour (0x4c3b82f6));
    g.drawVerticalLine ((int) cutX, area.getY(), area.getBottom());
}

int findLiveVoice (const BuiltInSynth& synth) noexcept
{
    for (int v = BuiltInSynth::numMemberVoices - 1; v >= 0; --v)
        if (synth.getVoice (v).isActive())
            return v;
    // The voice at index numMemberVoices is checked only after every member voice is found silent.
    return synth.getVoice (BuiltInSynth::numMemberVoices).isActive() ? BuiltInSynth::numMemberVoices : -1;
}
} // namespace SynthDisplays
