/*
 * Maps each SynthParam to the engine's getter and setter, and turns the value it reads into a knob
 * position from 0 to 1, a display string, or a new value after a drag. Stepped parameters (wave,
 * octave, semitones, voices) move by whole steps counted from a PressSnapshot, so snapshot must be
 * taken at the press, before any applyDrag. Continuous ones add each event's movement to the
 * engine's current value. Reset reads its default from getSynthParamInfo.
 */
#include "gui/instruments/SynthKnobBinding.h"

#include <algorithm>
#include <cmath>

namespace
{
juce::String signedText (int v)
{
    // Zero counts as positive: 0 gives "+0", -3 gives "-3".
    return (v >= 0 ? "+" : "") + juce::String (v);
}

juce::String percentText (double v)
{
    // Truncates rather than rounds, so 0.999 shows as "99%".
    return juce::String ((int) (v * 100.0)) + "%";
}

// Envelope times grow with their own size, plus a little so 0 can still grow.
double movedTime (double t, float d)
{
    // Each pixel adds 2% of the current time plus 0.0001 s. From 1.0 s, 10 pixels up give 1.0 +
    // 0.2 + 0.001 = 1.201 s. From 0, the same drag gives 0.001 s. The result stays within 0 to 32
    // seconds.
    return std::clamp (t + d * t * 0.02 + d * 0.0001, 0.0, 32.0);
}

int wrapWave (int w)
{
    // Adding 5 before the second modulo keeps negative counts in range: -1 becomes 4 and 6 becomes
    // 1, so dragging past either end cycles through the five waves.
    return ((w % 5) + 5) % 5;
}
} // namespace

namespace SynthKnobBinding
{
PressSnapshot snapshot (const BuiltInSynth& s) noexcept
{
    return { s.getWaveform(), s.getOctave(), s.getSemitones(), s.getUnisonVoices() };
}

double getValue (const BuiltInSynth& s, SynthParam p) noexcept
{
    switch (p)
    {
        case SynthParam::Wave:        return s.getWaveform();
        case SynthParam::Octave:      return s.getOctave();
        case SynthParam::Semitones:   return s.getSemitones();
        case SynthParam::Level:       return s.getLevelDb();
        case SynthParam::Phase:       return s.getPhase();
        case SynthParam::RandomPhase: return s.getRandomPhase();
        case SynthParam::Voices:      return s.getUnisonVoices();
        case SynthParam::Detune:      return s.getDetune();
        case SynthParam::Attack:      return s.getAttack();
        case SynthParam::Hold:        return s.getHold();
        case SynthParam::Decay:       return s.getDecay();
        case SynthParam::Sustain:     return s.getSustain();
        case SynthParam::Release:     return s.getRelease();
        case SynthParam::Cutoff:      return s.getCutoff();
        case SynthParam::Resonance:   return s.getResonance();
        case SynthParam::Drive:       return s.getDrive();
    }
    return 0.0;
}

float getFraction (const BuiltInSynth& s, SynthParam p) noexcept
{
    const double v = getValue (s, p);
    switch (p)
    {
        case SynthParam::Wave:      return (float) (v * 0.25);
        // Maps octave -3..3, semitones -24..24, level -60..6 dB and voices 1..7 onto 0..1. For
        // example, 0 dB gives 60 / 66, about 0.91.
        case SynthParam::Octave:    return (float) ((v + 3.0) / 6.0);
        case SynthParam::Semitones: return (float) ((v + 24.0) / 48.0);
        case SynthParam::Level:     return (float) ((v + 60.0) / 66.0);
        case SynthParam::Voices:    return (float) ((v - 1.0) / 6.0);
        case SynthParam::Detune:    return (float) (v / 100.0);
        case SynthParam::Attack:
        case SynthParam::Hold:
        case SynthParam::Decay:
        case SynthParam::Release:   return (float) (v / 32.0);
        // Logarithmic over three decades: 20 Hz gives 0, about 632 Hz gives 0.5, and 20 kHz gives
        // 1.
        case SynthParam::Cutoff:    return (float) (std::log (v / 20.0) / std::log (1000.0));
        case SynthParam::Phase:
        case SynthParam::RandomPhase:
        case SynthParam::Sustain:
        case SynthParam::Resonance:
        case SynthParam::Drive:
        default:                    return (float) v;
    }
}

juce::String formatEnvelopeTime (double seconds)
{
    // Below one millisecond reads "0 ms". 0.25 s reads "250 ms" (truncated), and 1.5 s reads "1.50
    // s" with two decimals.
    if (seconds < 0.001)
        return "0 ms";
    if (seconds < 1.0)
        return juce::String ((int) (seconds * 1000.0)) + " ms";
    return juce::String (seconds, 2) + " s";
}

juce::String getValueText (const BuiltInSynth& s, SynthParam p)
{
    static const char* const waveNames[] = { "Sine", "Saw", "Triangle", "Square", "Pulse" };
    const double v = getValue (s, p);
    switch (p)
    {
        // A wave number outside 0..4 shows an empty string rather than reading past the table.
        case SynthParam::Wave:        return (v >= 0 && v <= 4) ? waveNames[(int) v] : "";
        case SynthParam::Octave:
        case SynthParam::Semitones:   return signedText ((int) v);
        // At or below -59 dB the level shows "-inf", so the bottom of its -60..6 range never shows
        // as a number.
        case SynthParam::Level:       return v <= -59.0 ? juce::String ("-inf") : juce::String (v, 1) + " dB";
        // The stored 0..1 value is shown in whole degrees, so 0.25 gives 90.
        case SynthParam::Phase:       return juce::String ((int) (v * 360.0)) + juce::String::fromUTF8 ("\xc2\xb0");
        case SynthParam::Voices:      return juce::String ((int) v);
        case SynthParam::Detune:      return juce::String ((int) v) + " ct";
        case SynthParam::Attack:
        case SynthParam::Hold:
        case SynthParam::Decay:
        case SynthParam::Release:     return formatEnvelopeTime (v);
        // From 1000 Hz up it shows one decimal in kHz (1500 gives "1.5 kHz"). Below that it shows
        // whole hertz (440 gives "440 Hz").
        case SynthParam::Cutoff:      return v >= 1000.0 ? juce::String (v / 1000.0, 1) + " kHz" : juce::String ((int) v) + " Hz";
        case SynthParam::RandomPhase:
        case SynthParam::Sustain:
        case SynthParam::Resonance:
        case SynthParam::Drive:
        default:                      return percentText (v);
    }
}

void applyDrag (BuiltInSynth& s, SynthParam p, float d, float up, const PressSnapshot& saved) noexcept
{
    switch (p)
    {
        // Stepped knobs count whole steps from the press value. At 25 pixels per octave step, 60
        // pixels up give +2. The cast truncates toward zero, so anything from -24 to 24 pixels
        // keeps the snapshot value. Wave steps every 30 pixels and wraps; semitones step every 12.
        case SynthParam::Wave:        s.setWaveform (wrapWave (saved.waveform + (int) (up / 30.0f))); break;
        case SynthParam::Octave:      s.setOctave (saved.octave + (int) (up / 25.0f)); break;
        case SynthParam::Semitones:   s.setSemitones (saved.semitones + (int) (up / 12.0f)); break;
        // Continuous knobs scale this event's pixels, add them to the engine's current value and
        // clamp the result to their range.
        case SynthParam::Level:       s.setLevelDb (std::clamp (s.getLevelDb() + d * 0.3f, -60.0f, 6.0f)); break;
        case SynthParam::Phase:       s.setPhase (std::clamp (s.getPhase() + d * 0.003, 0.0, 1.0)); break;
        case SynthParam::RandomPhase: s.setRandomPhase (std::clamp (s.getRandomPhase() + d * 0.005, 0.0, 1.0)); break;
        case SynthParam::Voices:      s.setUnisonVoices (saved.voices + (int) (up / 25.0f)); break;
        case SynthParam::Detune:      s.setDetune (std::clamp (s.getDetune() + d * 0.5, 0.0, 100.0)); break;
        case SynthParam::Attack:      s.setAttack (movedTime (s.getAttack(), d)); break;
        case SynthParam::Hold:        s.setHold (movedTime (s.getHold(), d)); break;
        case SynthParam::Decay:       s.setDecay (movedTime (s.getDecay(), d)); break;
        case SynthParam::Sustain:     s.setSustain (std::clamp (s.getSustain() + d * 0.005, 0.0, 1.0)); break;
        case SynthParam::Release:     s.setRelease (movedTime (s.getRelease(), d)); break;
        // Cutoff moves in the log domain, so each pixel up multiplies it by e^0.03 (about 3%)
        // whatever its size.
        case SynthParam::Cutoff:      s.setCutoff (std::exp (std::log (s.getCutoff()) + d * 0.03)); break;
        case SynthParam::Resonance:   s.setResonance (s.getResonance() + d * 0.005); break;
        case SynthParam::Drive:       s.setDrive (s.getDrive() + d * 0.005); break;
    }
}

void resetToDefault (BuiltInSynth& s, SynthParam p) noexcept
{
    // The default comes from the parameter table and is cast to the type each setter takes.
    const double v = getSynthParamInfo (p).defaultValue;
    switch (p)
    {
        case SynthParam::Wave:        s.setWaveform ((int) v); break;
        case SynthParam::Octave:      s.setOctave ((int) v); break;
        case SynthParam::Semitones:   s.setSemitones ((int) v); break;
        case SynthParam::Level:       s.setLevelDb ((float) v); break;
        case SynthParam::Phase:       s.setPhase (v); break;
        case SynthParam::RandomPhase: s.setRandomPhase (v); break;
        case SynthParam::Voices:      s.setUnisonVoices ((int) v); break;
        case SynthParam::Detune:      s.setDetune (v); break;
        case SynthParam::Attack:      s.setAttack (v); break;
        case SynthParam::Hold:        s.setHold (v); break;
        case SynthParam::Decay:       s.setDecay (v); break;
        case SynthParam::Sustain:     s.setSustain (v); break;
        case SynthParam::Release:     s.setRelease (v); break;
        case SynthParam::Cutoff:      s.setCutoff (v); break;
        case SynthParam::Resonance:   s.setResonance (v); break;
        case SynthParam::Drive:       s.setDrive (v); break;
    }
}
} // namespace SynthKnobBinding
