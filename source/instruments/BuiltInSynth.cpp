#include "instruments/BuiltInSynth.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float initialLevelDb = -8.0f;
constexpr double memberBendRange = 48.0;
constexpr float gainSmoothing = 0.00499999523f; // 1 - 0.995 in single precision

float gainForLevel (float dB) noexcept
{
    return dB <= -59.0f ? 0.0f : std::pow (10.0f, dB / 20.0f);
}

double bendFromMessage (const juce::MidiMessage& m, double range) noexcept
{
    return (double) (m.getPitchWheelValue() - 8192) / 8192.0 * range;
}

// Above 0.8 the curve bends smoothly toward ±1 instead of clipping hard.
float softClip (float x) noexcept
{
    const float magnitude = std::abs (x);
    if (magnitude <= 0.8f)
        return x;
    const float shaped = 0.8f + 0.2f * std::tanh (5.0f * (magnitude - 0.8f));
    return x < 0.0f ? -shaped : shaped;
}
} // namespace

BuiltInSynth::BuiltInSynth()
    : targetGain (gainForLevel (initialLevelDb)),
      currentGain (gainForLevel (initialLevelDb))
{
    forEachVoice ([this] (SynthVoice& v)
    {
        v.setWavetable (wavetables.tableFor (0));
        auto& f = v.getFilter();
        f.setEnabled (true);
        f.setType (1);
        f.setCutoff (20000.0);
        f.setResonance (0.0);
        f.setDrive (0.0);
        v.reset (sampleRate.load());
    });
}

const SynthVoice& BuiltInSynth::getVoice (int index) const noexcept
{
    return (index >= 0 && index < numMemberVoices) ? voices[(size_t) index] : extraVoice;
}

bool BuiltInSynth::isKeyHeld (int noteNumber) const noexcept
{
    return noteNumber >= 0 && noteNumber < 128
           && heldKeys[(size_t) noteNumber].load (std::memory_order_relaxed) != 0;
}

//==============================================================================
void BuiltInSynth::setSampleRate (double newRate) noexcept
{
    sampleRate.store (newRate, std::memory_order_relaxed);
    forEachVoice ([newRate] (SynthVoice& v) { v.reset (newRate); });
    publishHeldKeys();
}

void BuiltInSynth::setWaveform (int w) noexcept
{
    waveform.store (w, std::memory_order_relaxed);
    const float* table = wavetables.tableFor (w);
    forEachVoice ([table] (SynthVoice& v) { v.setWavetable (table); });
}

void BuiltInSynth::setOctave (int octaves) noexcept
{
    const int v = std::clamp (octaves, -3, 3);
    octave.store (v, std::memory_order_relaxed);
    forEachVoice ([v] (SynthVoice& voice) { voice.setOctave (v); });
}

void BuiltInSynth::setSemitones (int semis) noexcept
{
    const int v = std::clamp (semis, -24, 24);
    semitones.store (v, std::memory_order_relaxed);
    forEachVoice ([v] (SynthVoice& voice) { voice.setSemitones (v); });
}

void BuiltInSynth::setUnisonVoices (int count) noexcept
{
    const int v = std::clamp (count, 1, SynthVoice::maxUnison);
    unisonVoices.store (v, std::memory_order_relaxed);
    forEachVoice ([v] (SynthVoice& voice) { voice.setUnisonVoices (v); });
}

void BuiltInSynth::setDetune (double cents) noexcept
{
    detuneCents.store (cents, std::memory_order_relaxed);
    forEachVoice ([cents] (SynthVoice& voice) { voice.setDetuneCents (cents); });
}

void BuiltInSynth::setLevelDb (float dB) noexcept
{
    levelDb.store (dB, std::memory_order_relaxed);
    targetGain.store (gainForLevel (dB), std::memory_order_relaxed);
}

void BuiltInSynth::setAttack (double seconds) noexcept
{
    attack.store (seconds, std::memory_order_relaxed);
    const double v = std::max (seconds, 0.0);
    forEachVoice ([v] (SynthVoice& voice) { voice.setAttack (v); });
}

void BuiltInSynth::setHold (double seconds) noexcept
{
    hold.store (seconds, std::memory_order_relaxed);
    const double v = std::max (seconds, 0.0);
    forEachVoice ([v] (SynthVoice& voice) { voice.setHold (v); });
}

void BuiltInSynth::setDecay (double seconds) noexcept
{
    decay.store (seconds, std::memory_order_relaxed);
    const double v = std::max (seconds, 0.0);
    forEachVoice ([v] (SynthVoice& voice) { voice.setDecay (v); });
}

void BuiltInSynth::setSustain (double level) noexcept
{
    sustain.store (level, std::memory_order_relaxed);
    const double v = std::clamp (level, 0.0, 1.0);
    forEachVoice ([v] (SynthVoice& voice) { voice.setSustain (v); });
}

void BuiltInSynth::setRelease (double seconds) noexcept
{
    release.store (seconds, std::memory_order_relaxed);
    const double v = std::max (seconds, 0.0);
    forEachVoice ([v] (SynthVoice& voice) { voice.setRelease (v); });
}

void BuiltInSynth::setFilterEnabled (bool on) noexcept
{
    filterEnabled.store (on, std::memory_order_relaxed);
    forEachVoice ([on] (SynthVoice& voice) { voice.getFilter().setEnabled (on); });
}

void BuiltInSynth::setFilterType (int type) noexcept
{
    filterType.store (type, std::memory_order_relaxed);
    forEachVoice ([type] (SynthVoice& voice) { voice.getFilter().setType (type); });
}

void BuiltInSynth::setCutoff (double hz) noexcept
{
    const double v = std::clamp (hz, 20.0, 20000.0);
    cutoff.store (v, std::memory_order_relaxed);
    forEachVoice ([v] (SynthVoice& voice) { voice.getFilter().setCutoff (v); });
}

void BuiltInSynth::setResonance (double amount) noexcept
{
    const double v = std::clamp (amount, 0.0, 1.0);
    resonance.store (v, std::memory_order_relaxed);
    forEachVoice ([v] (SynthVoice& voice) { voice.getFilter().setResonance (v); });
}

void BuiltInSynth::setDrive (double amount) noexcept
{
    const double v = std::clamp (amount, 0.0, 1.0);
    drive.store (v, std::memory_order_relaxed);
    forEachVoice ([v] (SynthVoice& voice) { voice.getFilter().setDrive (v); });
}

void BuiltInSynth::setRandomPhase (double amount) noexcept
{
    const double v = std::clamp (amount, 0.0, 1.0);
    randomPhase.store (v, std::memory_order_relaxed);
    forEachVoice ([v] (SynthVoice& voice) { voice.setRandomPhase (v); });
}

void BuiltInSynth::setPhase (double phase) noexcept
{
    const double v = std::clamp (phase, 0.0, 1.0);
    startPhase.store (v, std::memory_order_relaxed);
    forEachVoice ([v] (SynthVoice& voice) { voice.setStartPhase (v); });
}

void BuiltInSynth::setTuning (double hz) noexcept
{
    const double v = std::clamp (hz, 400.0, 480.0);
    tuningHz.store (v, std::memory_order_relaxed);
    forEachVoice ([v] (SynthVoice& voice) { voice.setTuningHz (v); });
}

void BuiltInSynth::setFixedRandomSeed (std::uint32_t seed) noexcept
{
    std::uint32_t index = 0;
    forEachVoice ([seed, &index] (SynthVoice& voice)
    {
        // Distinct per voice, never 0 (0 means "seed from the address").
        const std::uint32_t s = seed == 0 ? 0u : ((seed + 0x9E3779B9u * ++index) | 1u);
        voice.setFixedRandomSeed (s);
    });
}

//==============================================================================
void BuiltInSynth::renderBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi) noexcept
{
    buffer.clear();

    const int numSamples = buffer.getNumSamples();
    if (buffer.getNumChannels() < 2 || numSamples <= 0)
        return;

    int done = 0;
    for (const auto metadata : midi)
    {
        const int upTo = std::clamp (metadata.samplePosition, done, numSamples);
        if (upTo > done)
        {
            renderVoices (buffer, done, upTo);
            done = upTo;
        }
        // System messages are skipped before a message object is made: a
        // long SysEx would otherwise allocate on the audio thread.
        if (metadata.numBytes > 0 && metadata.data[0] < 0xf0)
            applyMessage (metadata.getMessage());
    }

    if (done < numSamples)
        renderVoices (buffer, done, numSamples);

    applyOutputGain (buffer);
    publishHeldKeys();
}

void BuiltInSynth::renderVoices (juce::AudioBuffer<float>& buffer, int start, int end) noexcept
{
    float* left = buffer.getWritePointer (0) + start;
    float* right = buffer.getWritePointer (1) + start;
    forEachVoice ([=] (SynthVoice& v)
    {
        if (v.isActive())
            v.render (left, right, end - start);
    });
}

void BuiltInSynth::applyOutputGain (juce::AudioBuffer<float>& buffer) noexcept
{
    // The target is read once per block; the smoothed gain glides toward it so
    // a level change never jumps.
    const float target = targetGain.load (std::memory_order_relaxed);
    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    float gain = currentGain;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        gain += (target - gain) * gainSmoothing;
        left[i] = softClip (left[i] * gain);
        right[i] = softClip (right[i] * gain);
    }

    currentGain = gain;
}

void BuiltInSynth::publishHeldKeys() noexcept
{
    bool held[128] = {};
    forEachVoice ([&held] (SynthVoice& v)
    {
        if (v.isActive())
            held[v.getNote() & 127] = true;
    });

    for (size_t n = 0; n < 128; ++n)
        heldKeys[n].store (held[n] ? 1 : 0, std::memory_order_relaxed);
}

//==============================================================================
void BuiltInSynth::applyMessage (const juce::MidiMessage& message) noexcept
{
    const int channel = message.getChannel();
    if (channel == 1)
        applyChannelOne (message);
    else if (channel >= 2 && channel <= 15)
        applyMemberChannel (voices[(size_t) (channel - 2)], message);
    else if (channel == 16)
        applyMemberChannel (extraVoice, message);
}

void BuiltInSynth::applyChannelOne (const juce::MidiMessage& m) noexcept
{
    if (m.isNoteOn())
    {
        const int v = pool.chooseVoice ([this] (int k) { return voices[(size_t) k].isActive(); });
        auto& voice = voices[(size_t) v];
        voice.noteOn (m.getNoteNumber(), m.getVelocity());
        voice.setBend (pool.getBend());
        pool.assign (v, m.getNoteNumber());
    }
    else if (m.isNoteOff())
    {
        for (int k = 0; k < numMemberVoices; ++k)
        {
            // A slot whose voice has already finished keeps its note.
            if (pool.noteAt (k) == m.getNoteNumber() && voices[(size_t) k].isActive())
            {
                voices[(size_t) k].startRelease();
                pool.clear (k);
            }
        }
    }
    else if (m.isPitchWheel())
    {
        const double bend = pool.applyPitchBend (m.getPitchWheelValue());
        for (int k = 0; k < numMemberVoices; ++k)
            if (pool.noteAt (k) >= 0)
                voices[(size_t) k].setBend (bend);
    }
    else if (m.isController())
    {
        if (m.getControllerNumber() == 123)
        {
            for (int k = 0; k < numMemberVoices; ++k)
            {
                if (pool.noteAt (k) >= 0)
                {
                    voices[(size_t) k].startRelease();
                    pool.clear (k);
                }
            }
        }
        else
        {
            pool.applyController (m.getControllerNumber(), m.getControllerValue());
        }
    }
}

void BuiltInSynth::applyMemberChannel (SynthVoice& voice, const juce::MidiMessage& m) noexcept
{
    if (m.isNoteOn())
        voice.noteOn (m.getNoteNumber(), m.getVelocity());
    else if (m.isNoteOff())
        voice.startRelease(); // one note per channel: the note number is not compared
    else if (m.isPitchWheel())
        voice.setBend (bendFromMessage (m, memberBendRange));
    else if (m.isChannelPressure())
        voice.setPressure (m.getChannelPressureValue() / 127.0);
    else if (m.isController() && m.getControllerNumber() == 123)
        voice.startRelease();
}
