/*
 * Painters for the synth page's four small displays, each drawing into a box it is given from the
 * BuiltInSynth's state read at paint time: the current waveform with a phase marker, the unison
 * spread, the envelope with a live-voice marker, and the filter response. Envelope and response
 * shapes come from InstrumentGraphs; this code adds the frames, captions and markers around them.
 * findLiveVoice picks the voice whose position paintEnvelope marks, and envelopeMarkerFor turns
 * that voice's stage and level into a point.
 */
#include "gui/instruments/SynthDisplays.h"

#include <cmath>

#include "editor/Fonts.h"
#include "instruments/SynthWavetables.h"
#include "gui/instruments/InstrumentGraphs.h"

namespace
{
void paintBox (juce::Graphics& g, juce::Rectangle<float> box, juce::uint32 fill, juce::uint32 outline)
{
    g.setColour (juce::Colour (fill));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colour (outline));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
}

void paintCaption (juce::Graphics& g, const char* text, juce::Rectangle<float> r, juce::uint32 colour)
{
    g.setColour (juce::Colour (colour));
    g.setFont (makeBoldFont (7.0f));
    g.drawText (text, r, juce::Justification::centredRight);
}

// Linear interpolation between neighbouring table entries, as a voice reads.
float tableAt (const float* table, double phase) noexcept
{
    // phase is a fraction of one cycle; the modulo wraps both the index and its neighbour, so
    // phase 1 reads entry 0 again and the last entry blends into the first.
    constexpr int size = SynthWavetables::tableSize;
    const double pos = phase * size;
    const int i = (int) pos % size;
    const float frac = (float) (pos - std::floor (pos));
    return table[i] + (table[(i + 1) % size] - table[i]) * frac;
}

juce::String degreesText (double phase)
{
    // Whole degrees, truncated: phase 0.25 gives 90.
    return juce::String ((int) (phase * 360.0)) + juce::String::fromUTF8 ("\xc2\xb0");
}
} // namespace

namespace SynthDisplays
{
void paintWave (juce::Graphics& g, juce::Rectangle<float> box, const BuiltInSynth& synth)
{
    const float x = box.getX(), y = box.getY(), w = box.getWidth(), h = box.getHeight();
    g.setColour (juce::Colour (0xff1a3a20));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colour (0xff0d2818));
    g.fillRoundedRectangle (box.reduced (2.0f), 3.0f);
    g.setColour (juce::Colour (0xff2a5a38));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
    paintCaption (g, "WAVE VIEW", { x + w - 70, y + 3, 66, 10 }, 0xff3a7a48);

    g.setColour (juce::Colour (0x08000000));
    // Scan lines every 2 px, kept 4 px clear of the box's top and bottom.
    for (float ly = y + 4; ly < y + h - 4; ly += 2.0f)
        g.drawHorizontalLine ((int) ly, x + 3, x + w - 3);

    const float* table = synth.wavetableFor (synth.getWaveform());
    const float span = w - 6.0f;
    // One point per pixel across the width inset by 3 px on each side, with phase i / span so the
    // trace covers one cycle.
    const int n = (int) span;
    if (table != nullptr && n > 0)
    {
        juce::Path path;
        path.preallocateSpace (n * 3 + 4);
        for (int i = 0; i < n; ++i)
        {
            // The 0.36 h scale keeps a value of 1 or -1 inside the box above and below the centre.
            const float py = y + h / 2.0f - 0.36f * h * tableAt (table, i / (double) span);
            if (i == 0) path.startNewSubPath (x + 3, py); else path.lineTo (x + 3 + (float) i, py);
        }
        g.setColour (juce::Colour (0xff44dd66));
        // A thin line, then a wider translucent stroke over it.
        g.strokePath (path, juce::PathStrokeType (2.0f));
        g.setColour (juce::Colour (0x1f22c55e));
        g.strokePath (path, juce::PathStrokeType (5.0f));
    }
    g.setColour (juce::Colour (0x20ffffff));
    g.drawHorizontalLine ((int) (y + h / 2.0f), x + 3, x + w - 3);

    // The marker uses the same phase-to-x mapping as the trace, so it lands on the point of the
    // cycle the synth reports.
    const float xm = span * (float) synth.getPhase() + x + 3.0f;
    g.setColour (juce::Colour (0xb2fbbf24));
    g.drawVerticalLine ((int) xm, y + 3, y + h - 3);
    juce::Path flag;
    flag.addTriangle (xm - 3, y + 2, xm + 3, y + 2, xm, y + 7);
    g.setColour (juce::Colour (0xfffbbf24));
    g.fillPath (flag);
    g.setColour (juce::Colour (0x99fbbf24));
    g.setFont (makeRegularFont (7.0f));
    g.drawText (degreesText (synth.getPhase()), juce::Rectangle<float> (xm - 14, y + h - 12, 28, 10), juce::Justification::centred);
}

// Each line stands where an oscillator sits in pitch and in the stereo field
// at once; the outermost are half transparent, the centre one opaque.
void paintUnison (juce::Graphics& g, juce::Rectangle<float> box, const BuiltInSynth& synth)
{
    const float x = box.getX(), y = box.getY(), w = box.getWidth(), h = box.getHeight();
    paintBox (g, box, 0xff0a1018, 0xff1e293b);
    const float cx = x + w / 2.0f;
    g.setColour (juce::Colour (0x18ffffff));
    g.drawVerticalLine ((int) cx, y + 2, y + h - 2);

    const int n = synth.getUnisonVoices();
    const double cents = synth.getDetune();
    // At 100 cents the outermost lines sit 40 % of the width either side of the centre.
    const float half = w * 0.4f * (float) (cents / 100.0);
    for (int j = 0; j < n; ++j)
    {
        // Offsets spread the voices evenly from -1 to 1: five voices give -1, -0.5, 0, 0.5, 1, and
        // a single voice sits at 0.
        const float offset = n > 1 ? 2.0f * ((float) j / (float) (n - 1) - 0.5f) : 0.0f;
        const float xj = cx + half * offset;
        g.setColour (juce::Colour (0xff22c55e).withAlpha ((1.0f - std::abs (offset)) * 0.5f + 0.5f));
        g.drawLine (xj, y + 4, xj, y + h - 4, 1.0f);
        g.fillEllipse (xj - 2.5f, y + h / 2.0f - 2.5f, 5.0f, 5.0f);
    }
    g.setColour (juce::Colour (0xff475569));
    g.setFont (makeRegularFont (7.0f));
    g.drawText ("-" + juce::String ((int) cents) + "ct", juce::Rectangle<float> (x + 2, y + h - 12, 40, 10), juce::Justification::centredLeft);
    g.drawText ("+" + juce::String ((int) cents) + "ct", juce::Rectangle<float> (x + w - 42, y + h - 12, 40, 10), juce::Justification::centredRight);
}

std::optional<juce::Point<float>> envelopeMarkerFor (juce::Rectangle<float> box, const BuiltInSynth& synth, int liveVoice) noexcept
{
    // Accepts numMemberVoices itself as well as the member indices, matching every non-negative
    // value findLiveVoice can return.
    if (liveVoice < 0 || liveVoice > BuiltInSynth::numMemberVoices)
        return std::nullopt;
    const auto& voice = synth.getVoice (liveVoice);
    const auto stage = voice.getStage();
    // No marker for an idle or inactive voice.
    if (stage == EnvelopeStage::idle || ! voice.isActive())
        return std::nullopt;
    const auto area = box.reduced (3.0f);
    const auto values = InstrumentGraphs::envelopeOf (synth);
    // The segments are laid out for the same reduced area paintEnvelope draws into, so the marker
    // falls on the drawn curve.
    return InstrumentGraphs::envelopeMarker (area, InstrumentGraphs::segmentsFor (values, area.getWidth()),
                                             values.sustain, stage, voice.getLevel());
}

void paintEnvelope (juce::Graphics& g, juce::Rectangle<float> box, const BuiltInSynth& synth, int liveVoice)
{
    paintBox (g, box, 0xff1a1808, 0xff3a3018);
    paintCaption (g, "AHDSR", { box.getRight() - 46, box.getY() + 3, 42, 10 }, 0xff5a4a28);
    InstrumentGraphs::paintEnvelope (g, box.reduced (3.0f), InstrumentGraphs::envelopeOf (synth), 1.5f);

    if (const auto marker = envelopeMarkerFor (box, synth, liveVoice))
    {
        g.setColour (juce::Colour (0xfffbbf24));
        g.fillEllipse (marker->x - 3.0f, marker->y - 3.0f, 6.0f, 6.0f);
        g.setColour (juce::Colour (0x4cf59e0b));
        g.fillEllipse (marker->x - 6.0f, marker->y - 6.0f, 12.0f, 12.0f);
    }
}

void paintFilterResponse (juce::Graphics& g, juce::Rectangle<float> box, const BuiltInSynth& synth)
{
    paintBox (g, box, 0xff0a1420, 0xff1a3050);
    paintCaption (g, "RESPONSE", { box.getRight() - 66, box.getY() + 3, 62, 10 }, 0xff2a5070);
    InstrumentGraphs::paintResponse (g, box.reduced (3.0f), synth.getFilterType(), synth.getCutoff(),
                                     synth.getResonance(), synth.isFilterEnabled(), juce::Colour (0xff3b82f6));
}

int findLiveVoice (const BuiltInSynth& synth) noexcept
{
    // Member voices are searched from the highest index down; the voice at numMemberVoices is
    // tried only when none of them is active, and -1 means no voice is.
    for (int v = BuiltInSynth::numMemberVoices - 1; v >= 0; --v)
        if (synth.getVoice (v).isActive())
            return v;
    return synth.getVoice (BuiltInSynth::numMemberVoices).isActive() ? BuiltInSynth::numMemberVoices : -1;
}
} // namespace SynthDisplays
