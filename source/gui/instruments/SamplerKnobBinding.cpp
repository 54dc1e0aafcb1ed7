/*
 * Maps each SamplerParam to a step on the BuiltInSampler, a knob position, a value string and a
 * short label. Every function reads from or writes to the engine directly, so nothing here keeps a
 * value. adjust and getPosition share the same range per parameter, so a value adjust leaves in
 * range maps into 0..1, while ids without a knob answer false or -1 so the page can tell them
 * apart.
 */
#include "gui/instruments/SamplerKnobBinding.h"

#include <algorithm>
#include <cmath>

namespace
{
juce::String signedText (int v)
{
    // Zero gets a plus sign too, so a centred value reads "+0".
    return (v >= 0 ? "+" : "") + juce::String (v);
}
} // namespace

namespace SamplerKnobBinding
{
bool adjust (BuiltInSampler& s, SamplerParam id, float d) noexcept
{
    switch (id)
    {
        // Integer steps truncate toward zero: an octave needs 8 px and a semitone 4 px, so d = 7
        // leaves the octave as it was while still answering true, and d = 16 adds two octaves.
        case SamplerParam::Octave:    s.setOctave (std::clamp (s.getOctave() + (int) (d / 8.0f), -3, 3)); break;
        case SamplerParam::Semitones: s.setSemitones (std::clamp (s.getSemitones() + (int) (d / 4.0f), -24, 24)); break;
        case SamplerParam::Level:     s.setLevelDb (std::clamp (s.getLevelDb() + 0.15f * d, -60.0f, 12.0f)); break;
        case SamplerParam::Attack:    s.setAttack (std::clamp (s.getAttack() + 0.002 * d, 0.0, 5.0)); break;
        case SamplerParam::Hold:      s.setHold (std::clamp (s.getHold() + 0.002 * d, 0.0, 5.0)); break;
        case SamplerParam::Decay:     s.setDecay (std::clamp (s.getDecay() + 0.005 * d, 0.001, 10.0)); break;
        case SamplerParam::Sustain:   s.setSustain (std::clamp (s.getSustain() + 0.005 * d, 0.0, 1.0)); break;
        case SamplerParam::Release:   s.setRelease (std::clamp (s.getRelease() + 0.005 * d, 0.001, 10.0)); break;
        // Cutoff moves by a factor rather than an amount, so each pixel changes it by 0.5 %
        // whatever its current value, matching the log scale of getPosition.
        case SamplerParam::Cutoff:    s.setCutoff (std::clamp (s.getCutoff() * (1.0 + 0.005 * d), 20.0, 20000.0)); break;
        case SamplerParam::Resonance: s.setResonance (std::clamp (s.getResonance() + 0.005 * d, 0.0, 1.0)); break;
        case SamplerParam::Loop:
        case SamplerParam::Interpolation:
        case SamplerParam::FilterPower:
        case SamplerParam::FilterType:
        default: return false;
    }
    return true;
}

float getPosition (const BuiltInSampler& s, SamplerParam id) noexcept
{
    switch (id)
    {
        case SamplerParam::Octave:    return (s.getOctave() + 3) / 6.0f;
        case SamplerParam::Semitones: return (s.getSemitones() + 24) / 48.0f;
        // Linear over adjust's clamp ranges: -60 dB gives 0 and +12 dB gives 1.
        case SamplerParam::Level:     return (s.getLevelDb() + 60.0f) / 72.0f;
        case SamplerParam::Attack:    return (float) (s.getAttack() / 5.0);
        case SamplerParam::Hold:      return (float) (s.getHold() / 5.0);
        case SamplerParam::Decay:     return (float) (s.getDecay() / 10.0);
        case SamplerParam::Release:   return (float) (s.getRelease() / 10.0);
        case SamplerParam::Sustain:   return (float) s.getSustain();
        // Log scale from 20 Hz at 0 to 20 kHz at 1, since 20000 / 20 = 1000; the midpoint 0.5 is
        // about 632 Hz.
        case SamplerParam::Cutoff:    return (float) (std::log2 (s.getCutoff() / 20.0) / std::log2 (1000.0));
        case SamplerParam::Resonance: return (float) s.getResonance();
        case SamplerParam::Loop:
        case SamplerParam::Interpolation:
        case SamplerParam::FilterPower:
        case SamplerParam::FilterType:
        // -1 marks an id that has no knob position.
        default:                      return -1.0f;
    }
}

juce::String formatSeconds (double seconds)
{
    if (seconds < 1.0)
        return juce::String ((int) std::round (seconds * 1000.0)) + "ms";
    return juce::String (seconds, 2) + "s";
}

juce::String getValueText (const BuiltInSampler& s, SamplerParam id)
{
    switch (id)
    {
        case SamplerParam::Octave:    return signedText (s.getOctave());
        case SamplerParam::Semitones: return signedText (s.getSemitones());
        case SamplerParam::Level:     return juce::String (s.getLevelDb(), 1) + "dB";
        case SamplerParam::Attack:    return formatSeconds (s.getAttack());
        case SamplerParam::Hold:      return formatSeconds (s.getHold());
        case SamplerParam::Decay:     return formatSeconds (s.getDecay());
        case SamplerParam::Release:   return formatSeconds (s.getRelease());
        // Percentages are truncated, not rounded: a sustain of 0.999 shows "99%".
        case SamplerParam::Sustain:   return juce::String ((int) (s.getSustain() * 100.0)) + "%";
        case SamplerParam::Resonance: return juce::String ((int) (s.getResonance() * 100.0)) + "%";
        case SamplerParam::Cutoff:
        {
            const double c = s.getCutoff();
            // From 1 kHz on in kilohertz with one decimal, so 2500 gives "2.5k"; below that whole
            // hertz.
            return c >= 1000.0 ? juce::String (c / 1000.0, 1) + "k" : juce::String ((int) c) + "Hz";
        }
        case SamplerParam::Loop:
        {
            static const char* const modes[] = { "1-Shot", "Loop", "Ping-Pong" };
            const auto* sample = s.getCurrentSample();
            // The loop mode lives on the current sample, so with none loaded it reads as mode 0;
            // modes outside 0..2 give an empty string.
            const int mode = sample != nullptr ? sample->loopMode.load() : 0;
            return (mode >= 0 && mode <= 2) ? modes[mode] : "";
        }
        case SamplerParam::Interpolation: return s.isHermite() ? "Hermite" : "Linear";
        case SamplerParam::FilterPower:   return s.isFilterEnabled() ? "ON" : "OFF";
        case SamplerParam::FilterType:
        {
            static const char* const types[] = { "LP12", "LP24", "HP12", "BP12", "Notch" };
            const int t = s.getFilterType();
            return (t >= 0 && t <= 4) ? types[t] : "";
        }
    }
    // Reached only for a value the switch does not name.
    return {};
}

juce::String getLabel (SamplerParam id)
{
    switch (id)
    {
        case SamplerParam::Loop:          return "LOOP";
        case SamplerParam::Octave:        return "OCT";
        case SamplerParam::Semitones:     return "SEMI";
        case SamplerParam::Level:         return "LEVEL";
        case SamplerParam::Interpolation: return "INTERP";
        case SamplerParam::Attack:        return "ATK";
        case SamplerParam::Hold:          return "HOLD";
        case SamplerParam::Decay:         return "DEC";
        case SamplerParam::Sustain:       return "SUS";
        case SamplerParam::Release:       return "REL";
        case SamplerParam::FilterPower:   return "POWER";
        case SamplerParam::FilterType:    return "TYPE";
        case SamplerParam::Cutoff:        return "CUTOFF";
        case SamplerParam::Resonance:     return "RESO";
    }
    return {};
}
} // namespace SamplerKnobBinding
