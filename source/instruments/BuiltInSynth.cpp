/*
 * Stores each synthesizer setting in an atomic copy and passes it on to every voice, so the voices
 * and the getters agree. renderBlock clears the buffer, lets renderSplitAtEvents render the voices
 * between MIDI events and apply each event through applyMessage, then shapes the summed output
 * with softClip and publishes which keys are held. Channel 1 messages go through the shared pool;
 * each other channel drives at most one voice.
 */
#include "instruments/BuiltInSynth.h"

#include <algorithm>
#include <cmath>

namespace
{
// Above 0.8 the curve bends smoothly toward ±1 instead of clipping hard.
float softClip (float x) noexcept
{
    const float magnitude = std::abs (x);
    if (magnitude <= 0.8f)
        return x;
    // The slope of this branch at 0.8 is 0.2 × 5 = 1, matching the straight part, so the curve has
    // no kink. For x = 1.0 it gives 0.8 + 0.2 × tanh(1.0), about 0.952. It never reaches 1.
    const float shaped = 0.8f + 0.2f * std::tanh (5.0f * (magnitude - 0.8f));
    return x < 0.0f ? -shaped : shaped;
}
} // namespace

BuiltInSynth::BuiltInSynth()
    : BuiltInInstrument (-8.0f, 0.7)
{
    // Voices start on table 0, the same value as the waveform default.
    forEachVoice ([this] (SynthVoice& v) { v.setWavetable (wavetables.tableFor (0)); });
}

bool BuiltInSynth::isKeyHeld (int noteNumber) const noexcept
{
    // Out-of-range note numbers read as not held instead of indexing past the array.
    return noteNumber >= 0 && noteNumber < 128
           && heldKeys[(size_t) noteNumber].load (std::memory_order_relaxed) != 0;
}

//==============================================================================
void BuiltInSynth::setSampleRate (double newRate) noexcept
{
    BuiltInInstrument::setSampleRate (newRate);
    // The voices are silenced here, so publishing at once clears the keyboard strip without
    // waiting for a block.
    publishHeldKeys();
}

void BuiltInSynth::setWaveform (int w) noexcept
{
    waveform.store (w, std::memory_order_relaxed);
    const float* table = wavetables.tableFor (w);
    forEachVoice ([table] (SynthVoice& v) { v.setWavetable (table); });
}

void BuiltInSynth::setUnisonVoices (int count) noexcept
{
    // A count of 0 becomes 1, and anything above SynthVoice::maxUnison is capped.
    const int v = std::clamp (count, 1, SynthVoice::maxUnison);
    unisonVoices.store (v, std::memory_order_relaxed);
    forEachVoice ([v] (SynthVoice& voice) { voice.setUnisonVoices (v); });
}

void BuiltInSynth::setDetune (double cents) noexcept
{
    detuneCents.store (cents, std::memory_order_relaxed);
    forEachVoice ([cents] (SynthVoice& voice) { voice.setDetuneCents (cents); });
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
    // A request of 500 Hz is stored and applied as 480 Hz.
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
void BuiltInSynth::renderBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi,
                                const juce::MidiBuffer* outside) noexcept
{
    // Clearing comes before the early return, so a mono or empty buffer still ends up silent.
    buffer.clear();

    if (buffer.getNumChannels() < 2 || buffer.getNumSamples() <= 0)
        return;

    renderSplitAtEvents (buffer, midi, outside,
                         [] (SynthVoice& v, float* left, float* right, int count) { v.render (left, right, count); },
                         [this] (const juce::MidiMessage& m) { applyMessage (m); });

    // Clipping happens after all voices are summed, so it shapes the mix, not each voice.
    applyOutputGain (buffer, softClip);
    // This runs after the block, so the strip shows the voices as the block left them.
    publishHeldKeys();
}

void BuiltInSynth::publishHeldKeys() noexcept
{
    // Collecting into a local array first means each atomic is written once per block. Masking
    // with 127 keeps the index inside the array, and two voices on one note simply both mark it.
    bool held[128] = {};
    forEachVoice ([&held] (SynthVoice& v)
    {
        if (v.isActive())
            held[v.getNote() & 127] = true;
    });

    // Every key no active voice holds is written back to 0.
    for (size_t n = 0; n < 128; ++n)
        heldKeys[n].store (held[n] ? 1 : 0, std::memory_order_relaxed);
}

//==============================================================================
void BuiltInSynth::applyMessage (const juce::MidiMessage& message) noexcept
{
    const int channel = message.getChannel();
    // Channel 1 is handed the note-on action to run on whichever pooled voice it picks. A channel
    // with no voice, where voiceForChannel gives null, drops the message.
    if (channel == 1)
        applyChannelOne (message, [] (SynthVoice& v, const juce::MidiMessage& m)
                         { v.noteOn (m.getNoteNumber(), m.getVelocity()); });
    else if (auto* voice = voiceForChannel (channel))
        applyMemberChannel (*voice, message);
}

void BuiltInSynth::applyMemberChannel (SynthVoice& voice, const juce::MidiMessage& m) noexcept
{
    // In JUCE a note-on with velocity 0 fails isNoteOn and passes isNoteOff, so it releases the
    // voice. Pressure 127 gives 1.0. A controller that sets the bend range is consumed first, and
    // controller 123 (all notes off) releases the voice.
    if (m.isNoteOn())
        voice.noteOn (m.getNoteNumber(), m.getVelocity());
    else if (m.isNoteOff())
        voice.startRelease(); // one note per channel: the note number is not compared
    else if (m.isPitchWheel())
        voice.setBend (memberChannelBend (m));
    else if (m.isChannelPressure())
        voice.setPressure (m.getChannelPressureValue() / 127.0);
    else if (m.isController() && applyMemberBendRange (voice, m))
        return;
    else if (m.isController() && m.getControllerNumber() == 123)
        voice.startRelease();
}
