/*
 * Renders the wavetable voice. noteOn() chooses between a fresh start, a legato resume from
 * release and a plain change of note, and render() adds a range of unison copies to the outputs.
 * Each copy keeps its own phase in cycles, advanced by an increment taken from the note, the
 * tuning and its detune. That phase is read with linear interpolation from the shared table and
 * panned at equal power. A 32-bit linear congruential generator, seeded from a fixed value or from
 * the voice's address, supplies the random start phases.
 */
#include "instruments/SynthVoice.h"

#include <algorithm>
#include <cmath>

#include "instruments/SynthWavetables.h"

namespace
{
constexpr int tableSize = SynthWavetables::tableSize;
constexpr int tableMask = tableSize - 1;

std::uint32_t seedFromAddress (const void* address) noexcept
{
    const auto seed = (std::uint32_t) (reinterpret_cast<std::uintptr_t> (address) & 0xffffffffu) ^ 0xDEADBEEFu;
    // The result is never 0.
    return seed != 0 ? seed : 1u;
}
} // namespace

void SynthVoice::setFixedRandomSeed (std::uint32_t seed) noexcept
{
    fixedSeed.store (seed, std::memory_order_relaxed);
    // Also reseeds at once, so the next fresh note already follows the new seed.
    rngState = seed != 0 ? seed : seedFromAddress (this);
}

void SynthVoice::reset (double newSampleRate) noexcept
{
    resetVoice (newSampleRate);

    const auto seed = fixedSeed.load (std::memory_order_relaxed);
    rngState = seed != 0 ? seed : seedFromAddress (this);
}

double SynthVoice::nextRandom() noexcept
{
    // Unsigned arithmetic wraps modulo 2^32. The top 24 bits, scaled by 2^-24, give a value in [0,
    // 1) whose largest possible value is about 0.99999994.
    rngState = rngState * 1664525u + 1013904223u;
    return (double) (rngState >> 8) * (1.0 / 16777216.0);
}

void SynthVoice::noteOn (int noteNumber, int midiVelocity) noexcept
{
    const float newVelocity = (float) midiVelocity / 127.0f;

    if (active.load (std::memory_order_relaxed) && envelope.stage == EnvelopeStage::release)
    {
        // Legato re-trigger of a releasing voice: back to the sustain level, no attack.
        note.store (noteNumber, std::memory_order_relaxed);
        velocity = newVelocity;
        envelope.resumeAtSustain (std::clamp (envelopeSettings.getSustain(), 0.0, 1.0));
    }
    else if (active.load (std::memory_order_relaxed) && envelope.stage != EnvelopeStage::idle)
    {
        note.store (noteNumber, std::memory_order_relaxed);
        velocity = newVelocity;
    }
    else
    {
        note.store (noteNumber, std::memory_order_relaxed);
        // An idle or inactive voice starts fully, with a new envelope, a cleared filter and fresh
        // phases.
        active.store (true, std::memory_order_relaxed);
        envelope.start();
        velocity = newVelocity;
        filter.clearState();
        startPhases();
    }

    publishEnvelope();
}

// The generator advances seven times per new note whatever the unison count,
// so a voice's phase sequence does not depend on that setting.
void SynthVoice::startPhases() noexcept
{
    const double amount = randomPhase.load (std::memory_order_relaxed);
    const int n = unisonVoices.load (std::memory_order_relaxed);
    const double base = nextRandom() * amount + startPhase.load (std::memory_order_relaxed);

    for (int i = 0; i < maxUnison; ++i)
    {
        // Copies after the first spread over up to 0.15 of a cycle. With 3 voices, copy 1 starts
        // 0.075 and copy 2 starts 0.15 after the base. Copies past the unison count get phases too
        // but are not rendered.
        const double offset = (n > 1 && i > 0) ? (double) i / (n - 1) * 0.15 : 0.0;
        const double extra = i > 0 ? nextRandom() * amount : 0.0;
        const double p = offset + base + extra;
        phases[i] = p - std::floor (p);
    }
}

void SynthVoice::render (float* left, float* right, int count) noexcept
{
    const float* table = wavetable.load (std::memory_order_relaxed);
    if (! active.load (std::memory_order_relaxed) || table == nullptr || count <= 0)
        return;

    filter.prepare();

    // Everything below is constant over the range: the engine splits blocks
    // at MIDI events, and settings are taken once per range.
    const auto rates = envelopeSettings.computeRates (sampleRate);

    // The unison count is clamped to 1..7 here because the setter stores any value.
    const int n = std::clamp (unisonVoices.load (std::memory_order_relaxed), 1, maxUnison);
    // Pitch is relative to note 69 at tuningHz: at 440 Hz, note 81 gives a ratio of 2, or 880 Hz.
    const double ratio = std::pow (2.0, (transposedNote (note.load (std::memory_order_relaxed)) - 69) / 12.0);
    const double tuning = tuningHz.load (std::memory_order_relaxed);
    const double detune = detuneCents.load (std::memory_order_relaxed);

    double increments[maxUnison];
    float gainLeft[maxUnison], gainRight[maxUnison];
    for (int j = 0; j < n; ++j)
    {
        const double spreadPos = n >= 2 ? (double) j / (n - 1) - 0.5 : 0.0;
        // d is in semitones and runs from -detune/100 to +detune/100 across the copies. For
        // example, 25 cents and 3 copies give -0.25, 0 and +0.25.
        const double d = (detune / 100.0) * 2.0 * spreadPos;
        // The increment is in cycles per output sample: 440 Hz at 44100 Hz is about 0.00998.
        increments[j] = ratio * tuning * std::pow (2.0, d / 12.0) / sampleRate;

        // The pan position runs from 0 to 1 across the copies, with a single copy in the centre.
        // The quarter-circle angle gives equal-power gains of about 0.707 each at the centre.
        const float p = n >= 2 ? (float) (spreadPos * stereoSpread + 0.5) : 0.5f;
        const float angle = p * 1.5707964f;
        gainLeft[j] = std::cos (angle);
        gainRight[j] = std::sin (angle);
    }

    // The sum of the copies is divided by sqrt(n), so seven copies are scaled by about 0.378.
    const float norm = (float) std::sqrt ((double) n);
    const float gain = expression();

    // The loop works on local copies of the voice's state: stores into member
    // arrays would otherwise make the compiler reload the filter's state
    // from memory at every sample.
    VoiceEnvelope env = envelope;
    double ph[maxUnison];
    std::copy (phases, phases + maxUnison, ph);
    bool stillActive = true;

    for (int i = 0; i < count; ++i)
    {
        // When the envelope ends, the rest of the range gets nothing added. The voice is marked
        // inactive only after its state is written back.
        if (! env.step (rates))
        {
            stillActive = false;
            break;
        }

        float l = 0.0f, r = 0.0f;
        for (int j = 0; j < n; ++j)
        {
            double p = ph[j] + increments[j];
            // Subtracting floor also wraps increments of a whole cycle or more.
            if (p >= 1.0)
                p -= std::floor (p);
            ph[j] = p;

            const double position = p * tableSize;
            const int i0 = (int) position;
            const float f = (float) (position - i0);
            const float a = table[i0 & tableMask];
            // Interpolates between neighbouring table entries, and the mask keeps both indices
            // inside the table's size.
            const float s = a + (table[(i0 + 1) & tableMask] - a) * f;
            l += gainLeft[j] * s;
            r += gainRight[j] * s;
        }

        l /= norm;
        r /= norm;
        filter.processStereo (l, r);

        const float amp = (float) env.level * gain;
        left[i] += amp * l;
        right[i] += amp * r;
    }

    envelope = env;
    // Phases carry into the next range, so the waveform continues without a jump.
    std::copy (ph, ph + maxUnison, phases);
    if (! stillActive)
        active.store (false, std::memory_order_relaxed);
    publishEnvelope();
}
