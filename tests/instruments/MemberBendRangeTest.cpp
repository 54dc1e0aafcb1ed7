#include <gtest/gtest.h>

#include <cmath>

#include "editor/RoutingDialog.h"
#include "files/AudioTestFiles.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/StoreEdit.h"

namespace
{
constexpr double rate = 44100.0;

// A4 drawn one semitone up over its whole length.
NoteData raisedA()
{
    NoteData n;
    n.noteNumber = 69;
    n.lengthBeats = 4.0;
    n.pitchPoints = { { 0.0, 1.0 }, { 1.0, 1.0 } };
    return n;
}

// A second of A4 as a sine, for the sampler.
std::unique_ptr<SampleData> sineA4()
{
    auto s = std::make_unique<SampleData>();
    s->length = (int) rate * 2;
    s->numChannels = 1;
    s->sourceSampleRate = rate;
    s->rootNote = 69;
    s->samples.setSize (1, s->length);
    for (int i = 0; i < s->length; ++i)
        s->samples.setSample (0, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 440.0 * i / rate));
    s->loopEnd = s->length;
    s->name = "sine";
    return s;
}

// Half a second of the sketch as the processor plays it, channel 0.
std::vector<float> play (NoctavelleAudioProcessor& p)
{
    p.prepareToPlay (rate, 512);
    p.rings.scope.enabled = true;
    p.togglePlayback (0.0);
    std::vector<float> heard;
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    while (heard.size() < (size_t) rate / 2)
    {
        midi.clear();
        p.processBlock (block, midi);
        heard.insert (heard.end(), block.getReadPointer (0), block.getReadPointer (0) + 512);
    }
    return heard;
}
} // namespace

// In MPE mode the built-in instruments bend each member channel over the
// range the renderer announced there, so a drawn semitone sounds a semitone
// at every range the routing dialog offers, and the scope reads the same.
TEST (MemberBendRange, ADrawnSemitoneSoundsASemitoneAtEveryOfferedRange)
{
    const double expected = 440.0 * std::pow (2.0, 1.0 / 12.0);
    for (const bool sampler : { false, true })
        for (const int range : RoutingDialog::bendChoices)
        {
            SCOPED_TRACE (juce::String (sampler ? "sampler" : "synth") + " at +-" + juce::String (range));
            NoctavelleAudioProcessor p;
            p.output.builtInActive = true;
            p.output.builtInIsSampler = sampler;
            if (sampler)
                p.builtInSampler.setSample (sineA4());
            p.output.midiOutputMode = mpeOutput;
            p.output.mpePitchBendRange = range;
            storeEdit (p.noteStore).addNote (raisedA());

            const auto heard = play (p);
            EXPECT_NEAR (audiotest::measureFrequency (heard.data(), 4410, 13230, rate), expected, expected * 0.003);
            EXPECT_NEAR (p.rings.scope.getFrequency(), expected, expected * 0.003);
        }
}
