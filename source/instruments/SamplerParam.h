#pragma once

// Ids of the sampler page's knobs and value buttons. Only the page uses them:
// nothing of the sampler is saved or mapped to host parameters.
enum class SamplerParam : int
{
    Loop = 2,
    Octave = 3,
    Semitones = 4,
    Level = 5,
    Interpolation = 6,
    Attack = 10,
    Hold = 11,
    Decay = 12,
    Sustain = 13,
    Release = 14,
    FilterPower = 20,
    FilterType = 21,
    Cutoff = 22,
    Resonance = 23
};
