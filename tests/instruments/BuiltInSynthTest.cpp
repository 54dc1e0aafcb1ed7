/*
 * Tests BuiltInSynth by rendering audio with timed MIDI through renderWithMidi and then measuring
 * the output with measureFrequency, peakOf, rmsOf and lastAudibleSample. The tests cover pitch,
 * level, filter gain, voice allocation and stealing, envelope timing, setter clamping, rendering
 * without allocation and setters racing with rendering. Most tests build their synth with
 * makeSynth, which gives a fixed seed and a rate of 48 kHz, so the rendered samples repeat from
 * run to run. A synth keeps its voices between renderWithMidi calls, so a test can render in
 * stages and inspect voice state between them. Two parameterized suites cover pitch across
 * channels and the filter's gain at its cutoff.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

#include "instruments/BuiltInSynth.h"
#include "instruments/SvfFilter.h"
#include "instruments/InstrumentRender.h"
#include "support/AllocationCounter.h"

namespace
{
// Every sample index below is in samples at this rate; for example, 4800 samples is 0.1 s.
constexpr double rate = 48000.0;
// This is cos(pi/4), the per-channel factor in the sustain level formula further down.
constexpr float sinQuarterPi = 0.70710677f;

// A synthesizer at 48 kHz with reproducible start phases.
std::unique_ptr<BuiltInSynth> makeSynth()
{
    // The fixed seed makes the random start phases repeat, so the measurements can use tight
    // tolerances. The seed is set before the sample rate.
    auto synth = std::make_unique<BuiltInSynth>();
    synth->setFixedRandomSeed (1234);
    synth->setSampleRate (rate);
    return synth;
}

// A pitch-wheel value of 8192 is centre. 12288 is half way up and 0 is fully down.
juce::MidiMessage bend (int channel, int value) { return juce::MidiMessage::pitchWheel (channel, value); }
juce::MidiMessage cc (int channel, int number, int value) { return juce::MidiMessage::controllerEvent (channel, number, value); }

//==============================================================================
struct PitchCase
{
    // The test-name suffix comes from this field, so it must be a unique identifier.
    const char* name;
    std::vector<TimedMidi> midi;
    double tuning;
    int octave;
    int semitones;
    // The frequency the tests expect from the left channel once the note is sounding.
    double expectedHz;
};

// Makes gtest print a failing case by its name rather than by its raw bytes.
void PrintTo (const PitchCase& c, std::ostream* os) { *os << c.name; }

class SynthPitchCases : public testing::TestWithParam<PitchCase> {};
} // namespace

TEST_P (SynthPitchCases, PlaysAtExpectedFrequency)
{
    const auto& c = GetParam();
    auto synth = makeSynth();
    synth->setTuning (c.tuning);
    synth->setOctave (c.octave);
    synth->setSemitones (c.semitones);

    // This renders 0.5 s. The frequency is then measured from 0.1 s onward, a relative tolerance
    // of 1e-4 after any attack.
    const auto out = renderWithMidi (*synth, 24000, c.midi);

    EXPECT_NEAR (measureFrequency (out.left, 4800, 24000, rate), c.expectedHz, c.expectedHz * 1.0e-4);
}

// Member channels bend over ±48 semitones. Bend 12288 gives +24, so 440 becomes 1760, and note 93
// fully bent down gives 45, which is 110 Hz. Channel 1 bends over ±12 until RPN 0 is selected
// through CC 101 and 100, after which data entry 24 sets ±24. Then bend 12288 adds 12 to note 57,
// giving 440 Hz. Data entry without that RPN is ignored, so the same bend adds only 6 semitones to
// note 57.
INSTANTIATE_TEST_SUITE_P (
    BuiltInSynth, SynthPitchCases,
    testing::Values (
        PitchCase { "note69OnMemberChannel", { { 0, noteOn (2, 69) } }, 440.0, 0, 0, 440.0 },
        PitchCase { "note69OnChannelOnePool", { { 0, noteOn (1, 69) } }, 440.0, 0, 0, 440.0 },
        PitchCase { "note69OnPreviewChannel", { { 0, noteOn (16, 69) } }, 440.0, 0, 0, 440.0 },
        PitchCase { "tuningMovesA4", { { 0, noteOn (3, 69) } }, 415.0, 0, 0, 415.0 },
        PitchCase { "octaveUp", { { 0, noteOn (2, 69) } }, 440.0, 1, 0, 880.0 },
        PitchCase { "twelveSemitonesDown", { { 0, noteOn (2, 69) } }, 440.0, 0, -12, 220.0 },
        PitchCase { "memberBendPlus24", { { 0, bend (2, 12288) }, { 0, noteOn (2, 69) } }, 440.0, 0, 0, 1760.0 },
        PitchCase { "memberBendMinus48", { { 0, noteOn (2, 93) }, { 100, bend (2, 0) } }, 440.0, 0, 0, 110.0 },
        PitchCase { "channelOneBendFullRange12",
                    { { 0, noteOn (1, 69) }, { 0, bend (1, 16383) } }, 440.0, 0, 0,
                    440.0 * std::pow (2.0, (8191.0 / 8192.0 * 12.0) / 12.0) },
        PitchCase { "channelOneRpnSetsRange24",
                    { { 0, cc (1, 101, 0) }, { 0, cc (1, 100, 0) }, { 0, cc (1, 6, 24) },
                      { 0, bend (1, 12288) }, { 0, noteOn (1, 57) } }, 440.0, 0, 0, 440.0 },
        PitchCase { "channelOneDataEntryWithoutRpnIgnored",
                    { { 0, cc (1, 6, 24) }, { 0, bend (1, 12288) }, { 0, noteOn (1, 57) } }, 440.0, 0, 0,
                    440.0 * std::pow (2.0, -6.0 / 12.0) } ),
    [] (const testing::TestParamInfo<PitchCase>& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
// Sine, one oscillator, filter off, velocity and pressure as given: after the
// attack and decay the level is sustain x velocity x (1 + 0.3 pressure) x
// cos(pi/4) x the output gain, so the peak follows that formula.
TEST (BuiltInSynth, SustainPeakFollowsLevelFormulaAndPressureRaisesIt)
{
    // levelDb 0 checks the formula without the default -8 dB gain.
    struct Case { int velocity; int pressure; float levelDb; };
    for (const auto c : { Case { 127, 0, -8.0f }, Case { 64, 0, -8.0f }, Case { 127, 127, -8.0f },
                          Case { 100, 64, 0.0f } })
    {
        auto synth = makeSynth();
        synth->setFilterEnabled (false);
        synth->setLevelDb (c.levelDb);

        const auto out = renderWithMidi (*synth, 19200, { { 0, juce::MidiMessage::channelPressureChange (4, c.pressure) },
                                                          { 0, noteOn (4, 69, c.velocity) } });

        // With velocity 127, pressure 0 and -8 dB, the level is 0.7 × 1 × 1 × 0.7071 × 0.3981 ≈
        // 0.197. Here 0.7 is the default sustain.
        const double expected = 0.7 * (c.velocity / 127.0) * (1.0 + 0.3 * c.pressure / 127.0)
                                * sinQuarterPi * std::pow (10.0, c.levelDb / 20.0);
        // The peak is measured over 0.2 s to 0.4 s, after attack and decay, with a relative
        // tolerance of 0.2%.
        EXPECT_NEAR (peakOf (out.left, 9600, 19200), expected, expected * 2.0e-3)
            << "velocity " << c.velocity << " pressure " << c.pressure;
        EXPECT_NEAR (peakOf (out.right, 9600, 19200), expected, expected * 2.0e-3);
    }
}

TEST (BuiltInSynth, PressureDuringANoteRaisesItsLevelByUpTo30Percent)
{
    auto synth = makeSynth();
    synth->setFilterEnabled (false);
    const auto out = renderWithMidi (*synth, 24000, { { 0, noteOn (5, 69) },
                                                      { 12000, juce::MidiMessage::channelPressureChange (5, 127) } });

    // The ratio compares RMS before the pressure at 12000 with RMS from 2400 samples after it.
    // Full pressure should give 1 + 0.3 = 1.3.
    EXPECT_NEAR (rmsOf (out.left, 14400, 24000) / rmsOf (out.left, 7200, 12000), 1.3, 1.0e-3);
}

//==============================================================================
namespace
{
struct FilterCase
{
    const char* name;
    // Filter type index. The case names give 0 lowPass12, 1 lowPass24, 2 highPass12 and 3
    // bandPass12, and the notch test uses 4.
    int type;
    double resonance;
    double expectedDb;
};

void PrintTo (const FilterCase& c, std::ostream* os) { *os << c.name; }

class SynthFilterAtCutoff : public testing::TestWithParam<FilterCase> {};

// Renders 0.75 s of note 69 (440 Hz) and returns the left RMS over its last 0.5 s. Calling it with
// the filter on and off gives the filter's gain as a ratio.
double sustainedRms (bool filterOn, int type, double cutoff, double resonance)
{
    auto synth = makeSynth();
    synth->setFilterEnabled (filterOn);
    synth->setFilterType (type);
    synth->setCutoff (cutoff);
    synth->setResonance (resonance);
    const auto out = renderWithMidi (*synth, 36000, { { 0, noteOn (2, 69) } });
    return rmsOf (out.left, 12000, 36000);
}
} // namespace

// A 440 Hz tone with the cutoff at 440 Hz: resonance 0 gives Q 0.5, so each
// 12 dB stage passes 1/k = 0.5 (-6.02 dB) at the cutoff; resonance r gives
// 1 / (2 - 1.96 r) per stage.
TEST_P (SynthFilterAtCutoff, GainAtCutoffMatchesResponse)
{
    const auto& c = GetParam();
    // The ratio of the same tone filtered and unfiltered removes the oscillator level and the
    // envelope, leaving only the filter's gain.
    const double gainDb = toDecibels (sustainedRms (true, c.type, 440.0, c.resonance)
                                      / sustainedRms (false, c.type, 440.0, c.resonance));
    EXPECT_NEAR (gainDb, c.expectedDb, 0.1);
}

// -6.0206 dB is 20·log10(0.5). Resonance 0.5 gives 1 / (2 - 0.98) = 1/1.02 per stage. The 24 dB
// type has two stages, so its decibels double.
INSTANTIATE_TEST_SUITE_P (
    BuiltInSynth, SynthFilterAtCutoff,
    testing::Values (FilterCase { "lowPass12", 0, 0.0, -6.0206 },
                     FilterCase { "lowPass24", 1, 0.0, -12.0412 },
                     FilterCase { "lowPass12Resonant", 0, 0.5, toDecibels (1.0 / 1.02) },
                     FilterCase { "lowPass24Resonant", 1, 0.5, 2.0 * toDecibels (1.0 / 1.02) },
                     FilterCase { "highPass12", 2, 0.0, -6.0206 },
                     FilterCase { "bandPass12", 3, 0.0, -6.0206 } ),
    [] (const testing::TestParamInfo<FilterCase>& testInfo) { return std::string (testInfo.param.name); });

TEST (BuiltInSynth, NotchRemovesTheCutoffFrequency)
{
    // A notch at the tone's own frequency must cut its RMS by more than 30 dB.
    EXPECT_LT (toDecibels (sustainedRms (true, 4, 440.0, 0.0) / sustainedRms (false, 4, 440.0, 0.0)), -30.0);
}

//==============================================================================
TEST (BuiltInSynth, FifteenthPoolNoteStealsVoiceZeroWithoutNewAttack)
{
    // The test expects note 72, the fifteenth note on channel 1, to land in voice 0. The stolen
    // voice keeps its envelope stage and level instead of restarting the attack.
    auto synth = makeSynth();
    std::vector<TimedMidi> midi;
    // These 14 pool notes run from 40 to 53 on channel 1.
    for (int i = 0; i < 14; ++i)
        midi.push_back ({ 0, noteOn (1, 40 + i) });
    renderWithMidi (*synth, 9600, midi); // past the decay: every voice sustains

    const double levelBefore = synth->getVoice (0).getLevel();
    renderWithMidi (*synth, 100, { { 0, noteOn (1, 72) } });

    EXPECT_EQ (synth->getVoice (0).getNote(), 72);
    EXPECT_NE (synth->getVoice (0).getStage(), EnvelopeStage::attack);
    // The level is compared with a 1e-9 tolerance, so a stolen voice must carry its level over
    // without any step.
    EXPECT_NEAR (synth->getVoice (0).getLevel(), levelBefore, 1.0e-9);

    // The first note's note-off no longer finds its voice.
    renderWithMidi (*synth, 4800, { { 0, noteOff (1, 40) } });
    // The note-off for 40 must leave the stolen voice sustaining, because that voice now belongs
    // to note 72.
    EXPECT_TRUE (synth->getVoice (0).isActive());
    EXPECT_EQ (synth->getVoice (0).getStage(), EnvelopeStage::sustain);
    EXPECT_TRUE (synth->isKeyHeld (72));
    EXPECT_FALSE (synth->isKeyHeld (40));
}

TEST (BuiltInSynth, SameNoteTwiceOnChannelOneUsesTwoVoicesAndOneNoteOffReleasesBoth)
{
    auto synth = makeSynth();
    // The second note-on comes 10 samples after the first. It takes a second voice instead of
    // restarting voice 0.
    renderWithMidi (*synth, 1000, { { 0, noteOn (1, 60) }, { 10, noteOn (1, 60) } });
    EXPECT_TRUE (synth->getVoice (0).isActive());
    EXPECT_TRUE (synth->getVoice (1).isActive());

    renderWithMidi (*synth, 100, { { 0, noteOff (1, 60) } });
    EXPECT_EQ (synth->getVoice (0).getStage(), EnvelopeStage::release);
    EXPECT_EQ (synth->getVoice (1).getStage(), EnvelopeStage::release);
}

TEST (BuiltInSynth, MemberNoteOffReleasesItsVoiceWhateverNoteItNames)
{
    auto synth = makeSynth();
    // The test expects the channel 5 note in voice 3. The note-off names 61, not 60, yet it still
    // releases that voice.
    renderWithMidi (*synth, 1000, { { 0, noteOn (5, 60) }, { 500, noteOff (5, 61) } });
    EXPECT_EQ (synth->getVoice (3).getStage(), EnvelopeStage::release);
}

// A release from level L lasts L x release seconds; after it the voice adds
// exact zeros.
TEST (BuiltInSynth, ReleaseEndsAfterSustainTimesReleaseTime)
{
    // Zero attack and decay put the level at sustain when the note-off arrives.
    struct Case { double sustain; double release; };
    for (const auto c : { Case { 0.7, 0.1 }, Case { 1.0, 0.05 }, Case { 0.5, 0.4 } })
    {
        auto synth = makeSynth();
        synth->setFilterEnabled (false);
        synth->setAttack (0.0);
        synth->setDecay (0.0);
        synth->setSustain (c.sustain);
        synth->setRelease (c.release);

        const int offAt = 4800;
        const auto out = renderWithMidi (*synth, 48000, { { 0, noteOn (2, 69) }, { offAt, noteOff (2, 69) } });

        // For example, 0.7 × 0.1 × 48000 = 3360, so end is 8160 and the last non-zero sample
        // should be about 8159, within 2 samples.
        const int end = offAt + (int) std::lround (c.sustain * c.release * rate);
        EXPECT_NEAR (lastAudibleSample (out.left, 0.0f), end - 1, 2) << "release " << c.release;
        // Sound must still be present just before the computed end, so the release is not cut
        // short.
        EXPECT_GT (peakOf (out.left, end - 200, end - 50), 0.0f);
        // After 1 s the finished voice is freed.
        EXPECT_FALSE (synth->getVoice (0).isActive());
    }
}

TEST (BuiltInSynth, NoteOnIsAppliedAtItsSamplePosition)
{
    auto synth = makeSynth();
    // With the random spread at 0 and phase 0.25, the note starts at the sine's crest. The first
    // sample of the note is then clearly non-zero.
    synth->setRandomPhase (0.0);
    synth->setPhase (0.25); // start at the sine's crest, so the first sample is clearly non-zero
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (noteOn (2, 69), 300);

    synth->renderBlock (buffer, midi);

    // Every sample before offset 300 in the block must stay silent.
    EXPECT_EQ (peakOf (std::vector<float> (buffer.getReadPointer (0), buffer.getReadPointer (0) + 300), 0, 300), 0.0f);
    EXPECT_GT (buffer.getSample (0, 300), 0.0f);
}

TEST (BuiltInSynth, FixedSeedMakesRandomPhasesReproducible)
{
    // Each call builds a fresh synth. Five unison voices each get a random phase, so the seed
    // decides the waveform bit for bit.
    auto render = [] (std::uint32_t seed)
    {
        auto synth = std::make_unique<BuiltInSynth>();
        synth->setFixedRandomSeed (seed);
        synth->setSampleRate (rate);
        synth->setUnisonVoices (5);
        synth->setWaveform (1);
        return renderWithMidi (*synth, 4096, { { 0, noteOn (2, 60) }, { 0, noteOn (3, 64) } }).left;
    };

    EXPECT_EQ (render (7), render (7));
    // Different seeds must give different samples, which shows that the seed reaches the phases.
    EXPECT_NE (render (7), render (8));
}

TEST (BuiltInSynth, LevelAtMinus59FadesSmoothlyToSilence)
{
    auto synth = makeSynth();
    synth->setFilterEnabled (false);
    const auto before = renderWithMidi (*synth, 9600, { { 0, noteOn (2, 69) } });
    const float sustained = peakOf (before.left, 4800, 9600);

    // This level makes the target gain 0, as the defaults test checks.
    synth->setLevelDb (-59.0f);
    const auto after = renderWithMidi (*synth, 4800, {});

    // Gain moves by a factor of 0.995 per sample. After 110 samples it is 0.995^110 ≈ 0.58 of the
    // old level, and after 1400 samples about 0.0009, below 1e-3.
    EXPECT_GT (peakOf (after.left, 0, 110), 0.5f * sustained); // no jump: 0.995 per sample
    EXPECT_LT (peakOf (after.left, 1400, 4800), 1.0e-3f * sustained);
}

TEST (BuiltInSynth, LoudChordIsSoftClippedInsideUnitRange)
{
    auto synth = makeSynth();
    synth->setLevelDb (6.0f);
    synth->setWaveform (1);
    synth->setUnisonVoices (7);
    std::vector<TimedMidi> midi;
    // Fifteen member channels, 2 to 16, play notes 46 to 88 in steps of 3. At +6 dB with seven
    // unison voices, the sum would go far past 1 without the clipper.
    for (int ch = 2; ch <= 16; ++ch)
        midi.push_back ({ 0, noteOn (ch, 40 + 3 * ch) });

    const auto out = renderWithMidi (*synth, 9600, midi);

    // The peak above 0.8 shows the chord is loud, not merely attenuated. The bound of 1 shows the
    // clipping.
    EXPECT_GT (peakOf (out.left, 0, 9600), 0.8f);
    EXPECT_LE (peakOf (out.left, 0, 9600), 1.0f);
    EXPECT_LE (peakOf (out.right, 0, 9600), 1.0f);
}

TEST (BuiltInSynth, SampleRateChangeSilencesEveryVoiceAtOnce)
{
    auto synth = makeSynth();
    renderWithMidi (*synth, 2048, { { 0, noteOn (2, 60) }, { 0, noteOn (1, 64) }, { 0, noteOn (16, 67) } });

    // A new rate cuts every voice at once, with no release tail, and clears the held keys.
    synth->setSampleRate (44100.0);
    const auto out = renderWithMidi (*synth, 2048, {});

    EXPECT_EQ (lastAudibleSample (out.left, 0.0f), -1);
    EXPECT_FALSE (synth->isKeyHeld (60));
}

TEST (BuiltInSynth, MonoBufferStaysSilentAndControlChange74ChangesNothing)
{
    auto synth = makeSynth();
    juce::AudioBuffer<float> mono (1, 256);
    // A non-zero sample is planted first, so the zero magnitude below shows that renderBlock
    // clears a one-channel buffer instead of leaving it as it was.
    mono.setSample (0, 10, 0.5f);
    juce::MidiBuffer midi;
    midi.addEvent (noteOn (2, 60), 0);
    synth->renderBlock (mono, midi);
    EXPECT_EQ (mono.getMagnitude (0, 256), 0.0f);

    auto plain = makeSynth();
    auto withCc = makeSynth();
    const auto a = renderWithMidi (*plain, 4096, { { 0, noteOn (2, 60) } });
    const auto b = renderWithMidi (*withCc, 4096, { { 0, noteOn (2, 60) }, { 100, cc (2, 74, 0) } });
    // The outputs must be bit-identical, so CC 74 has no effect on sound.
    EXPECT_EQ (a.left, b.left);
}

TEST (BuiltInSynth, StartsWithDefaultsAndSettersClampAsDocumented)
{
    BuiltInSynth synth;
    EXPECT_EQ (synth.getWaveform(), 0);
    EXPECT_FLOAT_EQ (synth.getLevelDb(), -8.0f);
    // 10^(-8/20) ≈ 0.398107, the gain for the default -8 dB.
    EXPECT_NEAR (synth.getTargetGain(), 0.398107f, 1.0e-6f);
    EXPECT_TRUE (synth.isFilterEnabled());
    EXPECT_EQ (synth.getFilterType(), 1);
    EXPECT_DOUBLE_EQ (synth.getSustain(), 0.7);

    // Every value below lies outside its setter's range. The expectations show each clamp: octave
    // to 3, semitones to -24, unison to 1, cutoff to 20, resonance to 1, drive to 0 and tuning to
    // 480.
    synth.setOctave (9);
    synth.setSemitones (-30);
    synth.setUnisonVoices (0);
    synth.setCutoff (5.0);
    synth.setResonance (2.0);
    synth.setDrive (-1.0);
    synth.setTuning (500.0);
    synth.setWaveform (9);
    synth.setAttack (-1.0);
    synth.setLevelDb (-59.0f);

    EXPECT_EQ (synth.getOctave(), 3);
    EXPECT_EQ (synth.getSemitones(), -24);
    EXPECT_EQ (synth.getUnisonVoices(), 1);
    EXPECT_DOUBLE_EQ (synth.getCutoff(), 20.0);
    EXPECT_DOUBLE_EQ (synth.getResonance(), 1.0);
    EXPECT_DOUBLE_EQ (synth.getDrive(), 0.0);
    EXPECT_DOUBLE_EQ (synth.getTuning(), 480.0);
    EXPECT_EQ (synth.getWaveform(), 9); // stored as given, plays the sine table
    EXPECT_EQ (synth.wavetableFor (9), synth.wavetableFor (0));
    EXPECT_DOUBLE_EQ (synth.getAttack(), -1.0); // stored unclamped, the voices use 0
    EXPECT_EQ (synth.getTargetGain(), 0.0f);
    // The clamped cutoff reaches voice 0's filter without any rendering in between.
    EXPECT_EQ (synth.getVoice (0).getFilter().getCutoff(), 20.0);
}

TEST (BuiltInSynth, WavetablesPeakAtExactlyOne)
{
    BuiltInSynth synth;
    // The five tables each hold 2048 samples. Tables 1 to 4 must peak at exactly 1, and the sine
    // table within 1e-6.
    for (int w = 0; w < 5; ++w)
    {
        const float* t = synth.wavetableFor (w);
        float peak = 0.0f;
        for (int i = 0; i < 2048; ++i)
            peak = std::max (peak, std::abs (t[i]));
        EXPECT_NEAR (peak, 1.0f, w == 0 ? 1.0e-6f : 0.0f) << "waveform " << w;
    }
}

TEST (BuiltInSynth, RendersWithoutAllocatingAfterTheFirstBlock)
{
    auto synth = makeSynth();
    synth->setUnisonVoices (3);
    synth->setDrive (0.5);

    juce::AudioBuffer<float> buffer (2, 512);
    // Eight MIDI blocks cycle over 40 renders. Block 1 bends and starts a note on each of the 16
    // channels, block 2 sets pressure, block 3 adds 16 pool notes so voices are stolen, block 4
    // carries a SysEx, and block 5 releases notes. Blocks 0, 6 and 7 are empty. Every event offset
    // stays below 512.
    std::vector<juce::MidiBuffer> blocks (8);
    for (int ch = 1; ch <= 16; ++ch)
    {
        blocks[1].addEvent (juce::MidiMessage::pitchWheel (ch, 9000), ch);
        blocks[1].addEvent (noteOn (ch, 40 + ch), 10 * ch);
        blocks[2].addEvent (juce::MidiMessage::channelPressureChange (ch, 90), 5 * ch);
        blocks[3].addEvent (noteOn (1, 70 + ch), ch); // more pool notes than voices: stealing
        blocks[5].addEvent (noteOff (ch, 40 + ch), 20 * ch);
    }
    blocks[4].addEvent (juce::MidiMessage (0xf0, 0x7e, 0x7f, 0xf7), 3);

    // The first block renders before counting starts, so any lazy set-up is left out of the
    // zero-allocation check.
    synth->renderBlock (buffer, blocks[0]);
    ScopedAllocationCount allocations;
    for (int i = 0; i < 40; ++i)
    {
        // The cutoff changes mid-run so that updating the filter is also counted.
        if (i == 20)
            synth->setCutoff (800.0);
        synth->renderBlock (buffer, blocks[(size_t) i % blocks.size()]);
    }
    EXPECT_EQ (allocations.count(), 0);
}

// Settings written from another thread while the audio thread renders: every
// shared value is atomic (run under the thread sanitizer), and the last cutoff
// written is the one the voices end up using.
TEST (BuiltInSynthConcurrency, SettersRaceWithRenderingAndTheLastCutoffWins)
{
    auto synth = makeSynth();
    std::atomic<bool> stop { false };

    // The writer cycles every setter through varied values 2000 times, then writes a cutoff of
    // 1234 last and signals the renderer to stop.
    std::thread writer ([&]
    {
        for (int i = 0; i < 2000; ++i)
        {
            synth->setCutoff (200.0 + (i % 50) * 100.0);
            synth->setResonance ((i % 10) / 10.0);
            synth->setLevelDb (-10.0f + (float) (i % 5));
            synth->setWaveform (i % 5);
            synth->setUnisonVoices (1 + i % 7);
            synth->setAttack (0.001 * (i % 3));
            synth->setFilterType (i % 5);
        }
        synth->setCutoff (1234.0);
        stop = true;
    });

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer start;
    start.addEvent (noteOn (2, 60), 0);
    start.addEvent (noteOn (1, 64), 0);
    // The notes on channels 2 and 1 keep voices sounding while the setters race.
    synth->renderBlock (buffer, start);
    juce::MidiBuffer none;
    while (! stop)
        synth->renderBlock (buffer, none);
    writer.join();

    // Once the writer has joined, both the stored cutoff and voice 0's filter must hold the last
    // value written, not an earlier one.
    EXPECT_EQ (synth->getVoice (0).getFilter().getCutoff(), 1234.0);
    EXPECT_EQ (synth->getCutoff(), 1234.0);
}
