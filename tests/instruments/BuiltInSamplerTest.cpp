/*
 * Tests BuiltInSampler and SampleFileLoader. Files written here in each format are loaded and
 * checked for rate, channels, length, detected root and name, including files cut short on disk or
 * on a share. Other tests build samples in memory with makeSample, render through renderWithMidi,
 * and read a voice's position to check pitch ratios, loop wraps, clamping and release. The last
 * groups play samples on a second thread while the main thread replaces them or edits the page,
 * and count allocations during rendering.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string_view>
#include <thread>

#include <juce_audio_formats/juce_audio_formats.h>

#include "instruments/BuiltInSampler.h"
#include "instruments/InstrumentRender.h"
#include "instruments/SampleFileLoader.h"
#include "support/AllocationCounter.h"
#include "support/StalledShare.h"
#include "support/TestEnvironment.h"

namespace
{
constexpr double pi = 3.14159265358979323846;

juce::File sampleFolder()
{
    // Created on each call so any test can write into it; files there are shared between tests by
    // name.
    auto folder = NoctavelleTestEnvironment::getRoot().getChildFile ("samples");
    folder.createDirectory();
    return folder;
}

// Every channel gets the same sine, sample i being amplitude times sin(2 pi hz i / rate); for 440
// Hz at 44.1 kHz one cycle lasts about 100.2 frames.
juce::AudioBuffer<float> tone (int channels, int frames, double hz, double rate, float amplitude = 0.5f)
{
    juce::AudioBuffer<float> buffer (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (c, i, amplitude * (float) std::sin (2.0 * pi * hz * i / rate));
    return buffer;
}

// Writes audio with the framework's writer for the format; false if the
// format cannot write.
bool writeAudio (const juce::File& file, juce::AudioFormat& format, const juce::AudioBuffer<float>& audio,
                 double rate, int bits = 16, int quality = 0)
{
    // Deleted first because a JUCE file output stream writes after any bytes already in the file,
    // which would leave the old sound ahead of the new.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());
    if (stream == nullptr)
        return false;

    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
        stream.get(), rate, (unsigned int) audio.getNumChannels(), bits, {}, quality));
    if (writer == nullptr)
        return false;
    // Released only once the writer exists, because the writer then owns the stream; if no writer
    // is made, the unique_ptr still deletes it.
    stream.release();
    // The writer is destroyed as the function returns, which is when the file is finished.
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

juce::File writeWav (const juce::String& name, const juce::AudioBuffer<float>& audio, double rate)
{
    juce::WavAudioFormat wav;
    auto file = sampleFolder().getChildFile (name);
    // A failed write is recorded, but the path is still returned, so the load that follows fails
    // too.
    EXPECT_TRUE (writeAudio (file, wav, audio, rate));
    return file;
}

// A mono sample whose loop end is its whole length and whose root is given, so playback speed
// depends only on note, root and rates.
std::unique_ptr<SampleData> makeSample (const std::vector<float>& frames, double rate = 44100.0, int root = 60)
{
    auto s = std::make_unique<SampleData>();
    s->length = (int) frames.size();
    s->numChannels = 1;
    s->sourceSampleRate = rate;
    s->rootNote = root;
    s->samples.setSize (1, s->length);
    for (int i = 0; i < s->length; ++i)
        s->samples.setSample (0, i, frames[(size_t) i]);
    s->loopEnd = s->length;
    s->name = "test";
    return s;
}

std::unique_ptr<BuiltInSampler> makeSampler (double rate = 44100.0)
{
    auto sampler = std::make_unique<BuiltInSampler>();
    sampler->setSampleRate (rate);
    return sampler;
}

// Pitch-wheel values run from 0 to 16383, with 8192 as the centre, as in MIDI.
juce::MidiMessage bend (int channel, int value) { return juce::MidiMessage::pitchWheel (channel, value); }
} // namespace

//==============================================================================
TEST (BuiltInSampler, DetectsRootOfA440HzSampleAndPlaysNote81AtAnOctaveAbove)
{
    auto sampler = makeSampler();
    sampler->setSample (SampleFileLoader::load (writeWav ("A440.wav", tone (1, 44100, 440.0, 44100.0), 44100.0).getFullPathName()));
    ASSERT_TRUE (sampler->hasSample());
    // 440 Hz is MIDI note 69, so root detection gives 69 here instead of the default 60.
    EXPECT_EQ (sampler->getCurrentSample()->rootNote.load(), 69);
    EXPECT_EQ (sampler->getSampleName(), "A440");

    // Note 81 is twelve semitones above the root 69, so the read speed doubles and both outputs
    // measure 880 Hz from frame 2000, past the attack.
    const auto out = renderWithMidi (*sampler, 22050, { { 0, noteOn (2, 81) } });
    EXPECT_NEAR (measureFrequency (out.left, 2000, 20000, 44100.0), 880.0, 0.1);
    EXPECT_NEAR (measureFrequency (out.right, 2000, 20000, 44100.0), 880.0, 0.1);
}

TEST (BuiltInSampler, RootStaysAt60WithoutAClearPitch)
{
    auto sampler = makeSampler();
    juce::AudioBuffer<float> silence (1, 44100);
    silence.clear();
    sampler->setSample (SampleFileLoader::load (writeWav ("silence.wav", silence, 44100.0).getFullPathName()));
    EXPECT_EQ (sampler->getCurrentSample()->rootNote.load(), 60);

    // Twenty frames are far less than one 440 Hz cycle, so no pitch is found; the length is still
    // kept whole.
    sampler->setSample (SampleFileLoader::load (writeWav ("short.wav", tone (1, 20, 440.0, 44100.0), 44100.0).getFullPathName()));
    EXPECT_EQ (sampler->getCurrentSample()->length, 20);
    EXPECT_EQ (sampler->getCurrentSample()->rootNote.load(), 60);
}

//==============================================================================
namespace
{
struct FormatCase
{
    const char* name;
    const char* extension;
    int frameTolerance; // lossy codecs pad the start and end
};

// Lets gtest print a parameter by its name in failure messages.
void PrintTo (const FormatCase& c, std::ostream* os) { *os << c.name; }

class SamplerDecodes : public testing::TestWithParam<FormatCase> {};

// Writes a half-second stereo 440 Hz tone at 44.1 kHz in the given format:
// the framework's writers, and the lame encoder for MP3 (the framework has
// no MP3 writer).
juce::File writeFormat (const FormatCase& c, int frames = 22050, float noise = 0.0f)
{
    auto audio = tone (2, frames, 440.0, 44100.0);
    // A fixed seed gives the same noise on every run; each sample moves by at most half of noise
    // either way.
    juce::Random random (7);
    for (int ch = 0; ch < 2 && noise > 0.0f; ++ch)
        for (int i = 0; i < frames; ++i)
            audio.addSample (ch, i, noise * (random.nextFloat() - 0.5f));
    // Files of the default length are named tone-<name><ext>, which gives the sample name the
    // decode test expects; other lengths add the frame count so they do not overwrite it.
    const auto file = sampleFolder().getChildFile (juce::String (frames == 22050 ? "tone-" : "tone-" + juce::String (frames) + "-")
                                                   + c.name + c.extension);
    const juce::String ext (c.extension);

    if (ext == ".mp3")
    {
        const auto wav = writeWav ("for-mp3.wav", audio, 44100.0);
        juce::ChildProcess lame;
        // The tone is first written as WAV and encoded at 128 kbit/s; if lame cannot start, or
        // writes nothing within 20 seconds, an empty File tells the caller to skip or fail.
        if (! lame.start (juce::StringArray { "lame", "--quiet", "-b", "128", wav.getFullPathName(), file.getFullPathName() }))
            return {};
        lame.waitForProcessToFinish (20000);
        return file.existsAsFile() ? file : juce::File();
    }

    std::unique_ptr<juce::AudioFormat> format;
    int quality = 0;
    if (ext == ".wav") format = std::make_unique<juce::WavAudioFormat>();
    if (ext == ".aiff") format = std::make_unique<juce::AiffAudioFormat>();
    if (ext == ".flac") format = std::make_unique<juce::FlacAudioFormat>();
    // Vorbis is written at quality index 5; the other formats are written with 0.
    if (ext == ".ogg") { format = std::make_unique<juce::OggVorbisAudioFormat>(); quality = 5; }
    return writeAudio (file, *format, audio, 44100.0, 16, quality) ? file : juce::File();
}
} // namespace

TEST_P (SamplerDecodes, LoadsToneWithRateChannelsLengthAndRoot)
{
    const auto& c = GetParam();
    const auto file = writeFormat (c);
    // Only MP3 may be skipped, and only when its encoder gave no file; any other format that
    // failed to write fails the assertion below.
    if (file == juce::File() && juce::String (c.extension) == ".mp3")
        GTEST_SKIP() << "the lame encoder is not installed (tools/debian-packages.txt)";
    ASSERT_TRUE (file.existsAsFile());

    auto sampler = makeSampler();
    sampler->setSample (SampleFileLoader::load (file.getFullPathName()));

    ASSERT_TRUE (sampler->hasSample());
    const auto* s = sampler->getCurrentSample();
    EXPECT_EQ (s->numChannels, 2);
    EXPECT_EQ (s->sourceSampleRate, 44100.0);
    // MP3 is held within 2400 frames of 22050 because its encoder pads the start and end; the
    // other formats must match exactly.
    EXPECT_NEAR (s->length, 22050, c.frameTolerance);
    EXPECT_EQ (s->rootNote.load(), 69);
    EXPECT_EQ (s->loopEnd.load(), s->length);
    // The stem of the file written by writeFormat, whose default length gives the plain tone-
    // prefix.
    EXPECT_EQ (sampler->getSampleName(), juce::String ("tone-") + c.name);

    const auto out = renderWithMidi (*sampler, 8192, { { 0, noteOn (2, 69) } });
    EXPECT_NEAR (measureFrequency (out.left, 3000, 8192, 44100.0), 440.0, 0.5); // past the codecs' start delay
}

INSTANTIATE_TEST_SUITE_P (BuiltInSampler, SamplerDecodes,
                          testing::Values (FormatCase { "wav", ".wav", 0 },
                                           FormatCase { "aiff", ".aiff", 0 },
                                           FormatCase { "flac", ".flac", 0 },
                                           FormatCase { "ogg", ".ogg", 0 },
                                           FormatCase { "mp3", ".mp3", 2400 }),
                          [] (const testing::TestParamInfo<FormatCase>& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
TEST (BuiltInSampler, NamesSamplesAfterTheFileStem)
{
    struct Case { const char* path; const char* name; };
    // Backslashes separate folders too, only the last dot starts the extension, a name that is all
    // extension after a leading dot is kept whole, and a path with no dot or folder is its own
    // name.
    for (const auto c : { Case { "/samples/Kick 01.wav", "Kick 01" }, Case { "C:\\Samples\\Snare.v2.aif", "Snare.v2" },
                          Case { "/samples/README", "README" }, Case { "/samples/.wav", ".wav" },
                          Case { "plain", "plain" } })
        EXPECT_EQ (SampleFileLoader::nameFromPath (c.path), juce::String (c.name)) << c.path;

    // A WAV without an extension is recognised by its content.
    auto sampler = makeSampler();
    const auto wav = writeWav ("readme-source.wav", tone (1, 4410, 440.0, 44100.0), 44100.0);
    // README has no extension, so only its bytes can show that it is WAV.
    const auto readme = sampleFolder().getChildFile ("README");
    ASSERT_TRUE (wav.copyFileTo (readme));
    sampler->setSample (SampleFileLoader::load (readme.getFullPathName()));
    EXPECT_EQ (sampler->getSampleName(), "README");
}

TEST (BuiltInSampler, FailedLoadsLeaveTheCurrentSampleInPlace)
{
    auto sampler = makeSampler();
    sampler->setSample (SampleFileLoader::load (writeWav ("keep.wav", tone (1, 4410, 440.0, 44100.0), 44100.0).getFullPathName()));
    const auto* kept = sampler->getCurrentSample();

    const auto garbage = sampleFolder().getChildFile ("garbage.wav");
    garbage.replaceWithText (juce::String::repeatedString ("this is not audio ", 200));

    // An empty path, a missing file, a folder, text named .wav and a relative path each fail to
    // load, and setSample given the result keeps the same sample object and its name.
    for (const auto& path : { juce::String(), sampleFolder().getChildFile ("missing.wav").getFullPathName(),
                              sampleFolder().getFullPathName(), garbage.getFullPathName(),
                              juce::String ("relative/path.wav") })
    {
        sampler->setSample (SampleFileLoader::load (path));
        EXPECT_EQ (sampler->getCurrentSample(), kept) << path;
        EXPECT_EQ (sampler->getSampleName(), "keep");
    }
}

// An interrupted copy or download leaves a file shorter than its header
// says: every format loads the sound before the cut, at the length that is
// there, and says it was cut (a whole file never does). A file without a
// frame of sound is refused, saying so, so the sample before it stays.
TEST (BuiltInSampler, EveryFormatCutShortOnDiskLoadsItsSoundAndOneWithNoSoundIsRefused)
{
    const FormatCase formats[] = { { "wav", ".wav", 0 }, { "aiff", ".aiff", 0 }, { "flac", ".flac", 0 },
                                   { "ogg", ".ogg", 0 }, { "mp3", ".mp3", 2400 } };
    for (const auto& format : formats)
    {
        SCOPED_TRACE (format.name);
        // Noisy enough that a codec's pages or frames are short against it.
        const int frames = 3 * 44100;
        // Three seconds of tone with noise spanning 0.4, so encoded pages and frames are short
        // against the length; the empty file has no frames at all.
        const auto whole = writeFormat (format, frames, 0.4f);
        const auto empty = writeFormat (format, 0);
        if (whole == juce::File() || empty == juce::File())
        {
            ADD_FAILURE() << "could not write the file (the lame encoder for MP3: tools/debian-packages.txt)";
            continue;
        }
        // why and cut start at values the load must overwrite; cut starts true, so a whole file
        // has to clear it.
        auto why = SampleFileLoader::Refusal::unreadable;
        bool cut = true;
        const auto full = SampleFileLoader::load (whole.getFullPathName(), &why, {}, &cut);
        ASSERT_NE (full, nullptr) << SampleFileLoader::describe (why);
        EXPECT_NEAR (full->length, frames, format.frameTolerance);
        EXPECT_FALSE (cut) << "a whole file said it was cut";

        juce::MemoryBlock bytes;
        whole.loadFileAsData (bytes);
        const auto copied = sampleFolder().getChildFile (juce::String ("cut-") + format.name + format.extension);
        // Keeps the first 40% of the bytes, so the sound kept should lie between a fifth and a
        // half of the frames; more than half means silence up to the header's length was kept.
        copied.replaceWithData (bytes.getData(), bytes.getSize() * 4 / 10);
        const auto loaded = SampleFileLoader::load (copied.getFullPathName(), &why, {}, &cut);
        ASSERT_NE (loaded, nullptr) << SampleFileLoader::describe (why);
        EXPECT_TRUE (cut);
        EXPECT_GT (loaded->length, frames / 5);
        EXPECT_LT (loaded->length, frames / 2) << "the silence after the cut was kept";
        // The last 1000 frames before the cut still hold the tone at 0.5 plus noise, so a fade or
        // zeros ahead of the cut would fail this.
        EXPECT_GT (loaded->samples.getMagnitude (0, loaded->length - 1000, 1000), 0.3f) << "its sound reaches the cut";

        // A file of zero frames is refused with noSound, so whatever sample was loaded before it
        // stays.
        EXPECT_EQ (SampleFileLoader::load (empty.getFullPathName(), &why), nullptr);
        EXPECT_EQ (why, SampleFileLoader::Refusal::noSound) << SampleFileLoader::describe (why);
    }
}

//==============================================================================
TEST (BuiltInSampler, LoopAndRangeSettersClampToTheSample)
{
    auto sampler = makeSampler();
    sampler->setLoopPoints (1, 2); // no sample: ignored
    sampler->setSample (makeSample (std::vector<float> (1000, 0.1f)));
    auto* s = sampler->getCurrentSample();

    struct Case { int start, end, expectedStart, expectedEnd; };
    // The end is kept between start + 1 and the length, and the start between 0 and length - 1:
    // 10,5 gives 10,11; -5,99999 gives 0,1000; 5000,0 gives 999,1000. The play range markers
    // follow the same rules.
    for (const auto c : { Case { 10, 5, 10, 11 }, Case { -5, 99999, 0, 1000 }, Case { 5000, 0, 999, 1000 } })
    {
        sampler->setLoopPoints (c.start, c.end);
        EXPECT_EQ (s->loopStart.load(), c.expectedStart);
        EXPECT_EQ (s->loopEnd.load(), c.expectedEnd);
        sampler->setPlayRange (c.start, c.end);
        EXPECT_EQ (s->startMarker.load(), c.expectedStart);
        EXPECT_EQ (s->endMarker.load(), c.expectedEnd);
    }
}

TEST (BuiltInSampler, NearestZeroCrossingSearchesWithin256Frames)
{
    std::vector<float> dc (2000, 0.5f);
    auto constant = makeSample (dc);
    // With no sign change within reach, the frame asked for comes back unchanged.
    EXPECT_EQ (constant->nearestZeroCrossing (700), 700);

    auto before = dc;
    before[443] = -0.5f; // crossing pairs (443, 444): second frames 443 and 444
    auto sampleBefore = makeSample (before);
    EXPECT_EQ (sampleBefore->nearestZeroCrossing (700), 444); // 256 frames below 700

    auto after = dc;
    after[956] = -0.5f; // first crossing frame at 956 = 700 + 256: out of reach
    auto sampleAfter = makeSample (after);
    // So the search reaches 256 frames below the frame asked for but stops short of 256 above it.
    EXPECT_EQ (sampleAfter->nearestZeroCrossing (700), 700);
}

// Ratio = 2^((note + bend - root) / 12) x source rate / output rate, checked
// through the read position after 100 samples.
TEST (BuiltInSampler, PlaybackSpeedFollowsNoteBendRootAndRates)
{
    struct Case { int note; int bendValue; double sourceRate; double outputRate; double ratio; };
    // Note 72 over root 60 doubles the speed. Bend 12288 is half the upward range and gives 8 =
    // 2^3, which is 36 semitones: 12 from the note and 24 from the bend, so channel 2 bends over
    // 48 semitones. A 48 kHz source into a 44.1 kHz output plays 48000/44100 as fast, and note 48
    // halves the speed.
    for (const auto c : { Case { 72, 8192, 44100.0, 44100.0, 2.0 }, Case { 72, 12288, 44100.0, 44100.0, 8.0 },
                          Case { 60, 8192, 48000.0, 44100.0, 48000.0 / 44100.0 }, Case { 48, 8192, 44100.0, 44100.0, 0.5 } })
    {
        auto sampler = makeSampler (c.outputRate);
        sampler->setSample (makeSample (std::vector<float> (20000, 0.1f), c.sourceRate, 60));
        renderWithMidi (*sampler, 100, { { 0, bend (2, c.bendValue) }, { 0, noteOn (2, c.note) } }, 100);
        // The voice starts at frame 0, so after 100 output frames its position is 100 times the
        // ratio.
        EXPECT_NEAR (sampler->getVoice (0).getPosition(), 100.0 * c.ratio, 1.0e-9) << c.note;
    }
}

// Frames inside the loop hold 0.25, frames after it 1.0: any read past the
// loop end (a wrap gone wrong, an interpolation tap across the seam) would
// show as a louder sample.
TEST (BuiltInSampler, LoopModesNeverReadPastTheLoop)
{
    std::vector<float> frames (3000, 1.0f);
    std::fill (frames.begin(), frames.begin() + 1000, 0.25f);

    // Modes 1 and 2 are loop and ping-pong, each tried with both interpolations and at three
    // speeds up to eight times (note 96) against an 800-frame loop.
    for (const int mode : { 1, 2 })
        for (const bool hermite : { true, false })
            for (const int note : { 60, 67, 96 })
            {
                auto sampler = makeSampler();
                // With the filter off, the output is the read sample through tanh saturation, so
                // reading only 0.25 keeps the peak at tanh(0.25).
                sampler->setFilterEnabled (false);
                sampler->setHermite (hermite);
                sampler->setSample (makeSample (frames));
                sampler->setLoopMode (mode);
                sampler->setLoopPoints (200, 1000);

                // One second at 44.1 kHz: at note 96 the voice crosses the 800-frame loop about
                // 441 times.
                const auto out = renderWithMidi (*sampler, 44100, { { 0, noteOn (2, note) } });

                EXPECT_LE (peakOf (out.left, 0, 44100), std::tanh (0.25f) + 1.0e-6f)
                    << "mode " << mode << " hermite " << hermite << " note " << note;
                EXPECT_GT (peakOf (out.left, 40000, 44100), 0.2f); // still held in the loop
                // After one second the read position must still lie inside the loop points.
                const double pos = sampler->getVoice (0).getPosition();
                EXPECT_GE (pos, 200.0);
                EXPECT_LE (pos, 1000.0);
            }
}

TEST (BuiltInSampler, LoopAndPingPongWrapAsDocumented)
{
    // Ping-Pong reflects at the loop end and runs backward.
    auto sampler = makeSampler();
    sampler->setSample (makeSample (std::vector<float> (1000, 0.1f)));
    sampler->setLoopMode (2);
    sampler->setLoopPoints (100, 200);
    sampler->setPlayRange (150, 0);
    renderWithMidi (*sampler, 51, { { 0, noteOn (2, 60) } }, 51);
    EXPECT_DOUBLE_EQ (sampler->getVoice (0).getPosition(), 199.0); // 150 -> 201 reflects to 199

    // A start beyond the loop end is brought back at the first step.
    sampler->setLoopMode (1);
    // A new note-on restarts the voice at the new start, 450, well past the loop end at 200.
    sampler->setPlayRange (450, 0);
    renderWithMidi (*sampler, 1, { { 0, noteOn (2, 60) } }, 1);
    EXPECT_DOUBLE_EQ (sampler->getVoice (0).getPosition(), 151.0); // 451 minus three loop lengths
}

// A loop whose start and end were caught half-written (start after end, end
// past the sample), and a one-frame loop at a huge speed: the block finishes,
// nothing is read outside the sample.
TEST (BuiltInSampler, InconsistentLoopIsValidatedOncePerBlock)
{
    for (const int mode : { 1, 2 })
    {
        auto sampler = makeSampler();
        sampler->setSample (makeSample (std::vector<float> (1000, 0.2f)));
        auto* s = sampler->getCurrentSample();
        // The fields are written directly, bypassing the setters' clamping, so only the renderer's
        // own check keeps reads inside the sample.
        s->loopMode = mode;
        s->loopStart = 900;
        s->loopEnd = 100;
        auto out = renderWithMidi (*sampler, 4096, { { 0, noteOn (2, 60) } });
        // The sample is 1000 frames long at speed 1, so sound after frame 3000 shows the voice is
        // still looping and has not run off the end.
        EXPECT_GT (peakOf (out.left, 3000, 4096), 0.1f);

        s->loopStart = 500;
        s->loopEnd = 50000;
        // With no MIDI, the same note carries on into a loop whose end lies far past the sample's
        // 1000 frames.
        out = renderWithMidi (*sampler, 4096, {});
        EXPECT_GT (peakOf (out.left, 3000, 4096), 0.1f);

        s->loopStart = 10;
        s->loopEnd = 11;
        // Full bend on note 127 at the 48-semitone range reads about 767 frames per output frame,
        // far past a one-frame loop, yet the position must stay at most 11.
        out = renderWithMidi (*sampler, 4096, { { 0, bend (2, 16383) }, { 0, noteOn (2, 127) } });
        EXPECT_TRUE (std::isfinite (peakOf (out.left, 0, 4096)));
        EXPECT_LE (sampler->getVoice (0).getPosition(), 11.0);
    }
}

TEST (BuiltInSampler, OneShotReleasesAtTheEndMarkerAndPlaysOn)
{
    auto sampler = makeSampler();
    sampler->setRelease (1.0);
    sampler->setSample (makeSample (std::vector<float> (5000, 0.1f)));
    // The end marker is set to 1000 inside a 5000-frame sample, so there is sound past it.
    sampler->setPlayRange (0, 1000);

    renderWithMidi (*sampler, 999, { { 0, noteOn (2, 60) } }, 999);
    // After 999 frames at speed 1 the position is 999, still short of the marker.
    EXPECT_NE (sampler->getVoice (0).getStage(), EnvelopeStage::release);
    renderWithMidi (*sampler, 2, {}, 2);
    EXPECT_EQ (sampler->getVoice (0).getStage(), EnvelopeStage::release);
    // Two frames later the marker has been passed: the release has begun, and the voice keeps
    // reading past 1000 rather than stopping there.
    EXPECT_GT (sampler->getVoice (0).getPosition(), 1000.0);
}

//==============================================================================
// The pitch-wheel output mode puts every note on channel 1: the sampler
// serves it as a pool, with the channel's bend.
TEST (BuiltInSampler, ChannelOneSoundsAsAVoicePoolWithItsPitchBend)
{
    auto sampler = makeSampler();
    sampler->setSample (SampleFileLoader::load (writeWav ("pool.wav", tone (1, 44100, 440.0, 44100.0), 44100.0).getFullPathName()));

    auto out = renderWithMidi (*sampler, 16384, { { 0, noteOn (1, 69) } });
    // A note on channel 1 is served by a pool voice: note 69 against the detected root 69 measures
    // 440 Hz.
    EXPECT_NEAR (measureFrequency (out.left, 2000, 16000, 44100.0), 440.0, 0.1);

    renderWithMidi (*sampler, 4096, { { 0, noteOff (1, 69) } });
    // Within 4096 frames the default release finishes and voice 0 is free again.
    EXPECT_FALSE (sampler->getVoice (0).isActive());

    // Full bend with the default range of 12: note 64 plays almost an octave up.
    renderWithMidi (*sampler, 16384, { { 0, bend (1, 16383) }, { 0, noteOn (1, 64) }, { 0, noteOn (1, 65) } });
    // The rates are equal and the root is 69, so the position is 16384 x 2^((64 + 11.9985 -
    // 69)/12), about 16384 x 1.498.
    EXPECT_NEAR (sampler->getVoice (0).getPosition(),
                 16384.0 * std::pow (2.0, (64.0 + 8191.0 / 8192.0 * 12.0 - 69.0) / 12.0), 1.0e-6);
    EXPECT_TRUE (sampler->getVoice (1).isActive());

    renderWithMidi (*sampler, 512, { { 0, noteOff (1, 64) } });
    // A note-off on channel 1 releases only the voice playing 64, and 65 keeps sounding.
    EXPECT_EQ (sampler->getVoice (0).getStage(), EnvelopeStage::release);
    EXPECT_NE (sampler->getVoice (1).getStage(), EnvelopeStage::release);
}

TEST (BuiltInSampler, ReplacedSampleContinuesFromTheCurrentFrameAndIsFreedWithoutAudio)
{
    auto sampler = makeSampler();
    sampler->setSample (makeSample (std::vector<float> (40000, 0.1f)));
    // Note 60 on root 60 at equal rates moves one frame per output frame.
    renderWithMidi (*sampler, 1024, { { 0, noteOn (2, 60) } });
    const double position = sampler->getVoice (0).getPosition();

    sampler->setSample (makeSample (std::vector<float> (40000, 0.3f)));
    EXPECT_EQ (sampler->getNumRetiredSamples(), 0); // no block reads it: freed at once

    const auto out = renderWithMidi (*sampler, 512, {});
    // The new sample is read on from the same position, not restarted at its beginning.
    EXPECT_NEAR (sampler->getVoice (0).getPosition(), position + 512.0, 1.0e-9);
    // Frame 500 already reads 0.3 from the new sample, through the output's tanh saturation.
    EXPECT_NEAR (out.left[500], std::tanh (0.3f), 1.0e-3f);

    sampler->freeAllSamples();
    EXPECT_EQ (sampler->getCurrentSample(), nullptr);
    EXPECT_EQ (sampler->getNumRetiredSamples(), 0);
}

TEST (BuiltInSampler, LevelAtMinus59FadesAndSaturationStaysBelowOne)
{
    auto sampler = makeSampler();
    sampler->setFilterEnabled (false);
    sampler->setLevelDb (12.0f);
    sampler->setSample (makeSample (std::vector<float> (100000, 0.9f)));
    std::vector<TimedMidi> midi;
    // Fifteen voices of 0.9 at +12 dB sum to about 54, so the output is driven into saturation:
    // above 0.99 yet never past 1.
    for (int ch = 2; ch <= 16; ++ch)
        midi.push_back ({ 0, noteOn (ch, 60) });
    auto out = renderWithMidi (*sampler, 8192, midi);
    EXPECT_LE (peakOf (out.left, 0, 8192), 1.0f);
    EXPECT_GT (peakOf (out.left, 4096, 8192), 0.99f);

    sampler->setLevelDb (-60.0f);
    out = renderWithMidi (*sampler, 4096, {});
    EXPECT_GT (out.left[0], 0.9f); // glides, no cut
    // Three thousand frames after the change, the glide has brought the level below 0.001.
    EXPECT_LT (peakOf (out.left, 3000, 4096), 1.0e-3f);
}

TEST (BuiltInSampler, RendersWithoutAllocatingAfterTheFirstBlock)
{
    auto sampler = makeSampler (48000.0);
    sampler->setSample (makeSample (std::vector<float> (48000, 0.2f)));
    sampler->setLoopMode (2);
    sampler->setLoopPoints (1000, 9000);

    juce::AudioBuffer<float> buffer (2, 512);
    std::vector<juce::MidiBuffer> blocks (6);
    // Blocks 1 to 4 carry bends, notes, channel pressure, pool notes on channel 1 and note-offs
    // across all 16 channels. Block 5 holds a short SysEx message and block 0 is empty. The
    // counted loop runs the six blocks five times.
    for (int ch = 1; ch <= 16; ++ch)
    {
        blocks[1].addEvent (bend (ch, 9000), ch);
        blocks[1].addEvent (noteOn (ch, 40 + ch), 10 * ch);
        blocks[2].addEvent (juce::MidiMessage::channelPressureChange (ch, 90), 5 * ch);
        blocks[3].addEvent (noteOn (1, 70 + ch), ch);
        blocks[4].addEvent (noteOff (ch, 40 + ch), 20 * ch);
    }
    blocks[5].addEvent (juce::MidiMessage (0xf0, 0x7e, 0x7f, 0xf7), 3);

    // The first block may allocate; only the 30 blocks after it are counted.
    sampler->renderBlock (buffer, blocks[0]);
    ScopedAllocationCount allocations;
    for (int i = 0; i < 30; ++i)
        sampler->renderBlock (buffer, blocks[(size_t) i % blocks.size()]);
    EXPECT_EQ (allocations.count(), 0);
}

//==============================================================================
// Samples replaced over and over while the audio thread plays them: no
// sample may be freed while a block reads it (run under the address
// sanitizer), and every retired sample is freed in the end.
TEST (BuiltInSamplerLifetime, SamplesReplacedWhileAudioRunsAreNeverReadAfterBeingFreed)
{
    auto sampler = makeSampler (48000.0);
    sampler->setSample (makeSample (std::vector<float> (4096, 0.1f)));
    std::atomic<bool> stop { false };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer notes;
        // Fifteen notes on channels 2 to 16 keep voices reading the sample while it is replaced.
        for (int ch = 2; ch <= 16; ++ch)
            notes.addEvent (noteOn (ch, 50 + ch), 0);
        sampler->renderBlock (buffer, notes);
        juce::MidiBuffer none;
        while (! stop)
            sampler->renderBlock (buffer, none);
    });

    for (int i = 0; i < 300; ++i)
    {
        // Each replacement has its own length and level, and the loop points move with i, so any
        // block may meet a new sample and new bounds; freeRetiredSamples runs from this thread
        // while audio still renders.
        sampler->setSample (makeSample (std::vector<float> ((size_t) (2048 + i), 0.1f + 0.001f * (float) i)));
        sampler->setLoopMode (1 + i % 2);
        sampler->setLoopPoints (i, 2000 - i);
        sampler->freeRetiredSamples();
    }

    stop = true;
    audio.join();
    // Once the audio thread has joined, no block reads any retired sample, so one more call must
    // free them all.
    sampler->freeRetiredSamples();
    EXPECT_EQ (sampler->getNumRetiredSamples(), 0);
}

TEST (BuiltInSamplerConcurrency, PageEditsRaceWithRendering)
{
    auto sampler = makeSampler (48000.0);
    sampler->setSample (makeSample (std::vector<float> (8000, 0.1f)));
    std::atomic<bool> stop { false };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer notes;
        notes.addEvent (noteOn (2, 60), 0);
        notes.addEvent (noteOn (1, 64), 0);
        sampler->renderBlock (buffer, notes);
        juce::MidiBuffer none;
        while (! stop)
            sampler->renderBlock (buffer, none);
    });

    for (int i = 0; i < 2000; ++i)
    {
        // Loop mode cycles through 0 to 2, and every setter is called 2000 times while the audio
        // thread renders two notes, one on channel 2 and one on channel 1.
        sampler->setLoopMode (i % 3);
        sampler->setLoopPoints (i % 4000, 8000 - i % 3000);
        sampler->setPlayRange (i % 100, 0);
        sampler->setCutoff (100.0 + i);
        sampler->setResonance ((i % 10) / 10.0);
        sampler->setHermite (i % 2 == 0);
        sampler->setSemitones (i % 5);
        sampler->setLevelDb (-3.0f);
        sampler->setRootNote (50 + i % 20);
    }

    stop = true;
    audio.join();

    // The last edits stand: a loop over the given range, heard at once.
    sampler->setLoopMode (1);
    sampler->setLoopPoints (100, 7000);
    // Note 60 on channel 3 starts after the race; finite, non-zero output in the second half shows
    // the voice still sounds.
    const auto out = renderWithMidi (*sampler, 4096, { { 0, noteOn (3, 60) } });
    EXPECT_TRUE (std::isfinite (peakOf (out.left, 0, 4096)));
    EXPECT_GT (peakOf (out.left, 2048, 4096), 0.0f);
    // The stored loop end is the last value given, not one left over from the race.
    EXPECT_EQ (sampler->getCurrentSample()->loopEnd.load(), 7000);
}

//==============================================================================
// A file cut short after it was opened (a sample re-rendered in place, a
// share that lost the rest): every format loads the sound before the cut,
// never the silence a decoder puts after it, and one cut before any of its
// sound is refused, saying so, with the old sample kept.
TEST (BuiltInSampler, AFileCutShortLoadsTheSoundBeforeTheCutInEveryFormat)
{
    StalledShare share;
    if (! share.isMounted())
        GTEST_SKIP() << share.whyNot();
    const struct
    {
        FormatCase format;
        const char* soundStarts; // the tag its sound follows, for a cut right there; null: none
        // Bytes between the start of the tag and the first sound byte: WAV's data tag is followed
        // by a 4-byte size, and AIFF's SSND tag by a 4-byte size, a 4-byte offset and a 4-byte
        // block size.
        int tagBytes;
    } rows[] = {
        { { "wav", ".wav", 0 }, "data", 8 },
        { { "aiff", ".aiff", 0 }, "SSND", 16 },
        { { "flac", ".flac", 0 }, nullptr, 0 },
        { { "mp3", ".mp3", 2400 }, nullptr, 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.format.name);
        const auto file = writeFormat (row.format);
        if (file == juce::File())
        {
            ADD_FAILURE() << "could not write the file (the lame encoder for MP3: tools/debian-packages.txt)";
            continue;
        }
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);

        // Put on the share under a name carrying half the file's byte count; the load must give
        // between an eighth and three quarters of the 22050 frames.
        const auto half = share.put ("cut-at-" + juce::String ((int) bytes.getSize() / 2) + "-" + file.getFileName(), bytes);
        auto why = SampleFileLoader::Refusal::unreadable;
        const auto loaded = SampleFileLoader::load (half.getFullPathName(), &why);
        ASSERT_NE (loaded, nullptr) << SampleFileLoader::describe (why);
        EXPECT_GT (loaded->length, 22050 / 8);
        EXPECT_LT (loaded->length, 22050 * 3 / 4) << "the silence after the cut was kept";

        if (row.soundStarts == nullptr)
            continue;
        const std::string_view all (static_cast<const char*> (bytes.getData()), bytes.getSize());
        // find returns npos when the tag is absent, which casts to -1, so the assertion below also
        // catches a tag that was not found.
        const auto at = (int) all.find (row.soundStarts);
        ASSERT_GT (at, 0);
        const auto header = share.put ("cut-at-" + juce::String (at + row.tagBytes) + "-" + file.getFileName(), bytes);
        EXPECT_EQ (SampleFileLoader::load (header.getFullPathName(), &why), nullptr);
        // Cut right after the tag's header, the file has no frame of sound, so it is refused as
        // cutShort instead of being loaded empty.
        EXPECT_EQ (why, SampleFileLoader::Refusal::cutShort);
    }
}
