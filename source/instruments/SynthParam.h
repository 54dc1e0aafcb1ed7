#pragma once

// Indices of the built-in synthesizer's sixteen knob parameters, in the
// page's painting order. The page, the processor's saved state and the host
// parameter mapping all address the synthesizer through them.
enum class SynthParam : int
{
    Wave = 0,
    Octave,
    Semitones,
    Level,
    Phase,
    RandomPhase,
    Voices,
    Detune,
    Attack,
    Hold,
    Decay,
    Sustain,
    Release,
    Cutoff,
    Resonance,
    Drive
};

constexpr int numSynthParams = 16;

// What each parameter reaches and where it is kept.
struct SynthParamInfo
{
    const char* knobLabel;  // as the page labels the knob
    double minValue;
    double maxValue;
    double defaultValue;
    const char* stateKey;   // processor-state attribute, nullptr when not saved
    int hostSlot;           // mapped host parameter slot, -1 when none
};

const SynthParamInfo& getSynthParamInfo (SynthParam param) noexcept;
