/*
 * Checks the plug-in processor as a host would see it: its name, MIDI and MPE abilities, bus
 * layout, the fixed order of its 130 parameters, how the first eight slots drive the built-in
 * synthesizer once mapped, the alternating undo guard, transport toggling, the audition clip
 * handoff, the decoded metronome clicks, the instance registry and repeated create and destroy
 * cycles. Each fixture test gets a fresh processor prepared at 44100 Hz with 512-sample blocks and
 * released afterwards. The registry and lifetime tests build their own processors outside the
 * fixture so that the instance counts they check start from a known baseline.
 */
#include <gtest/gtest.h>

#include "engine/InstanceRegistry.h"
#include "plugin/NoctavelleAudioProcessor.h"

namespace
{
class Processor : public testing::Test
{
protected:
    void SetUp() override { processor.prepareToPlay (44100.0, 512); }
    void TearDown() override { processor.releaseResources(); }

    // Indexes the host-ordered parameter list directly; callers pass indices 0 to 129, where 0 to
    // 127 are the mappable slots.
    juce::AudioProcessorParameter* parameterAt (int index) { return processor.getParameters()[index]; }

    NoctavelleAudioProcessor processor;
};
} // namespace

TEST_F (Processor, DeclaresItsIdentityBusesAndAbilities)
{
    EXPECT_EQ (processor.getName(), "Noctavelle");
    EXPECT_TRUE (processor.acceptsMidi() && processor.producesMidi() && processor.supportsMPE());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    // No input buses and exactly one output bus; the ASSERT stops the test before getBus (false,
    // 0) could be read on a processor without one.
    EXPECT_EQ (processor.getBusCount (true), 0);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");

    // Only a stereo output with no inputs is accepted; a mono output or any added input bus is
    // refused.
    juce::AudioProcessor::BusesLayout stereo, mono, withInput;
    stereo.outputBuses.add (juce::AudioChannelSet::stereo());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    withInput = stereo;
    withInput.inputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_TRUE (processor.checkBusesLayoutSupported (stereo));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (mono));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (withInput));
}

TEST_F (Processor, ParametersInHostOrder)
{
    const auto& parameters = processor.getParameters();
    // 130 is 128 mapped slots followed by the undo guard at index 128 and the play trigger at 129,
    // as the rows below pin down.
    ASSERT_EQ (parameters.size(), 130);

    struct Row { int index; const char* id; const char* name; float defaultValue; };
    // Ids count from 0 while shown names count from 1, so index 41 is "mappedParam41" named "Param
    // 42"; only the undo guard defaults to 0.5.
    for (const auto& row : { Row { 0, "mappedParam0", "Param 1", 0.0f },
                             Row { 41, "mappedParam41", "Param 42", 0.0f },
                             Row { 127, "mappedParam127", "Param 128", 0.0f },
                             Row { 128, "_undo_guard", "_internal", 0.5f },
                             Row { 129, "play_trigger", "Play Trigger", 0.0f } })
    {
        // The cast reaches paramID; a parameter without an id gives null, and the ASSERT ends this
        // test rather than dereferencing it.
        auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[row.index]);
        ASSERT_NE (p, nullptr) << row.index;
        EXPECT_EQ (p->paramID, row.id);
        EXPECT_EQ (p->getName (100), row.name);
        EXPECT_FLOAT_EQ (p->getDefaultValue(), row.defaultValue) << row.id;
    }
}

TEST_F (Processor, BuiltInSlotsDriveTheSynthesizerWithTheirCurves)
{
    // Slots change nothing until this mapping is made, as UnmappedOrInactiveSlotsChangeNothing
    // shows.
    processor.mapBuiltInSynthParameters();

    // The captureless lambdas below convert to this plain function pointer, so one Case type can
    // read any getter.
    struct Case { int slot; float value; double expected; double (*read) (const BuiltInSynth&); };
    const auto cutoff = [] (const BuiltInSynth& s) { return s.getCutoff(); };
    const auto level = [] (const BuiltInSynth& s) { return (double) s.getLevelDb(); };
    const auto detune = [] (const BuiltInSynth& s) { return s.getDetune(); };
    const auto attack = [] (const BuiltInSynth& s) { return s.getAttack(); };
    // The cutoff cases fit an exponential curve: 20 at 0, 20000 at 1 and 632.456 at 0.5, which is
    // sqrt (20 * 20000). Level spans -60 to 6 dB.
    for (const auto& c : { Case { 0, 0.0f, 20.0, cutoff }, Case { 0, 0.5f, 632.456, cutoff },
                           Case { 0, 1.0f, 20000.0, cutoff }, Case { 7, 0.0f, -60.0, level },
                           Case { 7, 1.0f, 6.0, level }, Case { 6, 0.25f, 25.0, detune },
                           Case { 2, 0.5f, 16.0, attack } })
    {
        parameterAt (c.slot)->setValue (c.value);
        // The tolerance is 0.1 % of the expected value plus 0.001, for example 20.001 at 20000 Hz
        // and about 0.017 at 16.
        EXPECT_NEAR (c.read (processor.builtInSynth), c.expected, std::abs (c.expected) * 1e-3 + 1e-3)
            << "slot " << c.slot << " at " << c.value;
    }
}

TEST_F (Processor, SlotNamesFollowTheirMapping)
{
    processor.mapBuiltInSynthParameters();
    // The eight mapped slots take the synth's names in this order; unmapped slots keep "Param N"
    // with N counted from 1.
    const char* names[] = { "Cutoff", "Resonance", "Attack", "Decay", "Sustain", "Release", "Detune", "Level" };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (parameterAt (i)->getName (100), names[i]);
    EXPECT_EQ (parameterAt (8)->getName (100), "Param 9");
    EXPECT_EQ (parameterAt (127)->getName (100), "Param 128");

    // A custom name replaces "Param 21", and clearing the mapping restores the default name.
    processor.setParameterMapping (20, 3, "Wobble");
    EXPECT_EQ (parameterAt (20)->getName (100), "Wobble");
    processor.clearParameterMapping (20);
    EXPECT_EQ (parameterAt (20)->getName (100), "Param 21");
    // Slot 200 lies past the last slot, 127, so the mapping is ignored and the lookup returns
    // null.
    processor.setParameterMapping (200, 1, "ignored"); // out of range: nothing happens
    EXPECT_EQ (processor.getMappableParameter (200), nullptr);
}

TEST_F (Processor, UnmappedOrInactiveSlotsChangeNothing)
{
    // Unmapped, slot 0 leaves the cutoff alone. Mapped but with the built-in synth marked inactive
    // in the output state, it still does.
    const double before = processor.builtInSynth.getCutoff();
    parameterAt (0)->setValue (0.0f); // not mapped yet
    EXPECT_EQ (processor.builtInSynth.getCutoff(), before);

    processor.mapBuiltInSynthParameters();
    processor.output.builtInActive = false;
    parameterAt (0)->setValue (0.0f);
    EXPECT_EQ (processor.builtInSynth.getCutoff(), before);
}

// Each call flips the guard between 0.51 and 0.49 around its 0.5 default, so every call changes
// its value, including the first.
TEST_F (Processor, SessionDirtyAlternatesTheGuard)
{
    processor.markSessionDirty();
    EXPECT_NEAR (processor.undoGuardParam->get(), 0.51f, 1e-6);
    processor.markSessionDirty();
    EXPECT_NEAR (processor.undoGuardParam->get(), 0.49f, 1e-6);
    processor.markSessionDirty();
    EXPECT_NEAR (processor.undoGuardParam->get(), 0.51f, 1e-6);
}

TEST_F (Processor, ToggleStartsThenStopsWithARequest)
{
    // The first toggle starts playing at the given beat. The second stops by raising stopRequested
    // and ignores its position argument, leaving 3.5.
    processor.togglePlayback (3.5);
    EXPECT_TRUE (processor.transport.playing.load());
    EXPECT_EQ (processor.transport.playPosition.load(), 3.5);
    EXPECT_FALSE (processor.transport.stopRequested.load());

    processor.togglePlayback (9.0);
    EXPECT_FALSE (processor.transport.playing.load());
    EXPECT_TRUE (processor.transport.stopRequested.load());
    EXPECT_EQ (processor.transport.playPosition.load(), 3.5);

    // No processBlock ran to consume the request, so it is cleared by hand before checking that
    // stopping while stopped raises nothing.
    processor.transport.stopRequested = false;
    processor.stopPlayback(); // not playing: nothing
    EXPECT_FALSE (processor.transport.stopRequested.load());
}

TEST_F (Processor, ANewerClipReplacesOneNotYetTaken)
{
    // A second clip received before any take replaces the first: the take returns the 3 notes
    // named "second", clears clipPending, and a further take finds nothing.
    std::vector<NoteData> first (2), second (3);
    processor.receiveAuditionClip (first, "first");
    processor.receiveAuditionClip (second, "second");

    std::vector<NoteData> notes;
    juce::String name;
    ASSERT_TRUE (processor.takeAuditionClip (notes, name));
    EXPECT_EQ (notes.size(), 3u);
    EXPECT_EQ (name, "second");
    EXPECT_FALSE (processor.clipPending.load());
    EXPECT_FALSE (processor.takeAuditionClip (notes, name));
}

TEST_F (Processor, MetronomeClicksAreDecodedFromTheEmbeddedSounds)
{
    // Both clicks must hold more than 100 samples, and the downbeat's peak must exceed 0.1, so a
    // silent or empty decode fails.
    EXPECT_GT (processor.downbeatClick.getNumSamples(), 100);
    EXPECT_GT (processor.beatClick.getNumSamples(), 100);
    EXPECT_GT (processor.downbeatClick.getMagnitude (0, processor.downbeatClick.getNumSamples()), 0.1f);
    EXPECT_EQ (processor.clickSampleRate, 44100.0);
}

TEST (ProcessorRegistry, InstancesRegisterWithRunningNamesAndLeaveOnDestruction)
{
    // The registry is process-wide, so counts are compared with othersBefore instead of fixed
    // numbers.
    auto& registry = InstanceRegistry::instance();
    auto first = std::make_unique<NoctavelleAudioProcessor>();
    const int othersBefore = registry.countOtherInstances (first.get());
    {
        NoctavelleAudioProcessor second;
        EXPECT_EQ (registry.countOtherInstances (first.get()), othersBefore + 1);

        // Every listed instance, including the one passed in, carries a running name beginning
        // "Noctavelle ".
        const auto rows = registry.listInstances (&second);
        ASSERT_GE (rows.size(), 2u);
        for (const auto& row : rows)
            EXPECT_TRUE (row.name.startsWith ("Noctavelle ")) << row.name;
    }
    // Leaving the scope destroys the second processor, which must take it out of the registry.
    EXPECT_EQ (registry.countOtherInstances (first.get()), othersBefore);
}

// Fifty full cycles of construct, prepare, process one stereo 512-sample block and release;
// afterwards no processor may remain registered.
TEST (ProcessorLifetime, FiftyProcessorsComeAndGo)
{
    for (int i = 0; i < 50; ++i)
    {
        auto processor = std::make_unique<NoctavelleAudioProcessor>();
        processor->prepareToPlay (44100.0, 512);
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        processor->processBlock (audio, midi);
        processor->releaseResources();
    }
    EXPECT_EQ (InstanceRegistry::instance().countOtherInstances (nullptr), 0);
}
