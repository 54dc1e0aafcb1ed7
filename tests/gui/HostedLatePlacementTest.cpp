/*
 * A processor starts playing a 16-beat note with no instrument, then loads the test VST3 synth
 * mid-note. The test checks that the synth hears the bend-range RPN on the expected channel before
 * the note-on, then the note at its pitch, velocity and channel, and never a note-off. It also
 * checks that the processor's own MIDI output sends no second note-on. The MPE cases read the
 * range on channel 15 or 2, expect 24 and expect the note on channel 2. The pitch-wheel case reads
 * channel 1 and expects the mono range of 7.
 */
#include <gtest/gtest.h>

#include "engine/OutputMode.h"
#include "gui/WaitFor.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/StoreEdit.h"
#include "support/TestSynthHearing.h"
#include "support/TestBundles.h"

// The test instrument placed while a note of the sketch already sounds: it
// must hear the configuration that went out before it existed and the held
// note, while the MIDI output, which heard them already, is left alone.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int heldPitch = 64;

const juce::String synthPath = bundleOfBinary (NOCTEST_SYNTH_BINARY).getFullPathName();

struct LatePlacement
{
    int mode;
    int bendChannel;            // the channel whose bend-range RPN the synth needs
    // The data-entry (CC 6) value expected once RPN 0 is selected, matching the mpePitchBendRange
    // or monoBendRange set on the processor.
    int expectedRange;
    int noteChannel;
};

// gtest calls this to print the parameter in failure messages instead of its raw bytes.
void PrintTo (const LatePlacement& c, std::ostream* os)
{
    *os << (c.mode == mpeOutput ? "MPE" : "pitch wheel") << ", range on channel " << c.bendChannel;
}

class HostedLatePlacement : public ::testing::TestWithParam<LatePlacement>
{
};

TEST_P (HostedLatePlacement, ASynthPlacedMidNoteHearsTheBendRangesAndTheHeldNote)
{
    const auto c = GetParam();
    NoctavelleAudioProcessor processor;
    processor.prepareToPlay (rate, blockSize);
    processor.transport.metronomeEnabled = false;
    processor.output.midiOutputMode = c.mode;
    // Range 24 for MPE and 7 for the mono range differ, so the received value shows which setting
    // reached the synth.
    processor.output.mpePitchBendRange = 24;
    processor.output.monoBendRange = 7;

    NoteData held;
    held.noteNumber = heldPitch;
    held.startBeat = 0.0;
    held.lengthBeats = 16.0;
    held.velocity = 90;
    storeEdit (processor.noteStore).addNote (held);

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1 << 16);
    int outputNoteOns = 0;
    const auto runBlock = [&] {
        audio.clear();
        midi.clear();
        processor.processBlock (audio, midi);
        // Counts note-ons the processor writes to its output buffer, summed over every block run.
        for (const auto m : midi)
            outputNoteOns += m.getMessage().isNoteOn() ? 1 : 0;
    };

    processor.togglePlayback (0.0);
    for (int b = 0; b < 8; ++b)
        runBlock();
    ASSERT_EQ (outputNoteOns, 1) << "the note started before the synth existed";

    ASSERT_TRUE (loadAndWait (processor.pluginHost, synthPath));
    ASSERT_TRUE (processor.pluginHost.isPluginLoaded());

    for (int b = 0; b < 8; ++b)
        runBlock();
    EXPECT_EQ (outputNoteOns, 1) << "the MIDI output is not restarted for the newcomer";

    int rangeOn = -1, noteOnChannel = -1, noteOnVelocity = -1;
    // Records the channel and value of the last CC 100 (RPN LSB). A CC 6 then counts only when RPN
    // 0, the pitch-bend range, was selected on that same channel.
    int rpnChannel = -1, rpnSelected = -1;
    for (const auto& h : heardBy (*processor.pluginHost.getPluginInstance()))
    {
        const auto& m = h.message;
        if (m.isController() && m.getControllerNumber() == 100)
        {
            rpnChannel = m.getChannel();
            rpnSelected = m.getControllerValue();
        }
        if (m.isController() && m.getControllerNumber() == 6 && m.getChannel() == c.bendChannel
            && rpnChannel == c.bendChannel && rpnSelected == 0)
            rangeOn = m.getControllerValue();
        // Only the first note-on is checked, and the range must already have arrived at that
        // point.
        if (m.isNoteOn() && noteOnChannel < 0)
        {
            EXPECT_EQ (rangeOn, c.expectedRange) << "the bend range arrives before the note";
            noteOnChannel = m.getChannel();
            noteOnVelocity = m.getVelocity();
            EXPECT_EQ (m.getNoteNumber(), heldPitch);
        }
        // Any note-off means the late-placed synth cut the held note.
        EXPECT_FALSE (m.isNoteOff()) << "the held note keeps sounding";
    }
    EXPECT_EQ (rangeOn, c.expectedRange);
    EXPECT_EQ (noteOnChannel, c.noteChannel);
    EXPECT_EQ (noteOnVelocity, 90);
}

// The name generator yields names such as "MpeRangeOnChannel15" and "PitchWheelRangeOnChannel1".
INSTANTIATE_TEST_SUITE_P (Modes, HostedLatePlacement,
                          ::testing::Values (LatePlacement { mpeOutput, 15, 24, 2 },
                                             LatePlacement { mpeOutput, 2, 24, 2 },
                                             LatePlacement { pitchWheelOutput, 1, 7, 1 }),
                          [] (const auto& testInfo) {
                              return (juce::String (testInfo.param.mode == mpeOutput ? "Mpe" : "PitchWheel")
                                         + "RangeOnChannel" + juce::String (testInfo.param.bendChannel)).toStdString();
                          });
} // namespace
