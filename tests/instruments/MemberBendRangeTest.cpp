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

namespace
{
// A controller whose zone takes all 15 member channels, announcing itself
// as such controllers do: the zone, then its range on every member channel.
juce::MidiBuffer controllerAnnouncing (int range)
{
    juce::MidiBuffer midi;
    const auto rpn = [&midi] (int channel, int lsb, int value) {
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, 101, 0), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, 100, lsb), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, 6, value), 0);
    };
    rpn (1, 6, 15);
    for (int channel = 2; channel <= 16; ++channel)
        rpn (channel, 0, range);
    return midi;
}

// Blocks of the processor with `input` arriving in the first one; channel 0
// of the blocks after `settle` samples, half a second of it.
std::vector<float> hearAfter (NoctavelleAudioProcessor& p, const juce::MidiBuffer& input, int settle)
{
    std::vector<float> heard;
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    for (int done = 0; done < settle + (int) rate / 2; done += 512)
    {
        midi.clear();
        if (done == 0)
            midi = input;
        p.processBlock (block, midi);
        if (done >= settle)
            heard.insert (heard.end(), block.getReadPointer (0), block.getReadPointer (0) + 512);
    }
    return heard;
}

NoctavelleAudioProcessor& builtIn (NoctavelleAudioProcessor& p, bool sampler)
{
    p.output.builtInActive = true;
    p.output.builtInIsSampler = sampler;
    if (sampler)
        p.builtInSampler.setSample (sineA4());
    p.output.midiOutputMode = mpeOutput;
    p.output.mpePitchBendRange = 12;
    p.prepareToPlay (rate, 512);
    return p;
}
} // namespace

// A controller plugged in while the sketch plays announces its own zone and
// range (24) on every member channel. The sketch's range (12) holds for the
// sketch's bends, and the preview channel stays at 48, the range the
// editor's previews are computed for.
TEST (MemberBendRange, AControllersAnnouncementChangesNeitherTheSketchNorThePreviews)
{
    const double semitoneUp = 440.0 * std::pow (2.0, 1.0 / 12.0);
    for (const bool sampler : { false, true })
    {
        SCOPED_TRACE (sampler ? "sampler" : "synth");
        {
            NoctavelleAudioProcessor p;
            storeEdit (builtIn (p, sampler).noteStore).addNote (raisedA());
            p.togglePlayback (0.0);
            hearAfter (p, {}, 0);
            const auto heard = hearAfter (p, controllerAnnouncing (24), 2048);
            EXPECT_NEAR (audiotest::measureFrequency (heard.data(), 0, 8820, rate), semitoneUp, semitoneUp * 0.003)
                << "the sketch's note";
        }
        {
            NoctavelleAudioProcessor p;
            builtIn (p, sampler);
            hearAfter (p, controllerAnnouncing (24), 0);
            // A preview raised a semitone, as the roll bends it.
            p.pushPreviewMidi (juce::MidiMessage::pitchWheel (16, 8192 + (int) std::lround (8192.0 / 48.0)));
            p.pushPreviewMidi (juce::MidiMessage::noteOn (16, 69, (juce::uint8) 100));
            const auto heard = hearAfter (p, {}, 2048);
            EXPECT_NEAR (audiotest::measureFrequency (heard.data(), 0, 8820, rate), semitoneUp, semitoneUp * 0.003)
                << "the preview";
        }
    }
}
