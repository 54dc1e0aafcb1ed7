#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include <unistd.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include "gui/CreatedEditorRig.h"
#include "instruments/SampleFileLoader.h"
#include "support/ResidentMemory.h"
#include "support/SampleFileBytes.h"
#include "support/SanitizerSlowdown.h"
#include "support/StalledShare.h"
#include "support/TestEnvironment.h"
#include "support/WavBytes.h"

// LOAD on the sampler's page of the editor the processor creates, with files
// whose headers promise what their bytes do not hold.
namespace
{
// A 16-bit PCM WAV header whose data chunk claims `dataBytes`.
std::string wavHeader (unsigned channels, unsigned rate, unsigned dataBytes)
{
    return pcm16WavHeader (channels, rate, dataBytes, dataBytes);
}

// `frames` of a 440 Hz tone at 44.1 kHz, mono 16-bit.
std::string tone (int frames)
{
    std::string d;
    for (int i = 0; i < frames; ++i)
        putLe16 (d, (unsigned) (std::lround (12000.0 * std::sin (2.0 * 3.14159265358979 * 440.0 * i / 44100.0)) & 0xffff));
    return d;
}

juce::File write (const juce::String& name, const std::string& bytes)
{
    const auto file = NoctavelleTestEnvironment::getRoot().getChildFile ("sampler-load").getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

// The file `bytes` begin, as long as `size` bytes: the rest reads as zeros
// and takes no room on disk.
juce::File writeSparse (const juce::String& name, const std::string& bytes, off_t size)
{
    const auto file = write (name, bytes);
    EXPECT_EQ (::truncate (file.getFullPathName().toRawUTF8(), size), 0);
    return file;
}

// A second of the tone as the framework's writer writes it.
std::string written (juce::AudioFormat& format, int quality = 0)
{
    juce::AudioBuffer<float> audio (1, 44100);
    for (int i = 0; i < 44100; ++i)
        audio.setSample (0, i, 0.4f * (float) std::sin (2.0 * 3.14159265358979 * 440.0 * i / 44100.0));
    juce::MemoryBlock bytes;
    {
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::MemoryOutputStream (bytes, false), 44100.0, 1, 16, {}, quality));
        EXPECT_TRUE (writer != nullptr && writer->writeFromAudioSampleBuffer (audio, 0, 44100));
    }
    return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

// The tone as a FLAC, then an APE tag (its footer alone) as a tagger
// appends it.
std::string taggedFlac()
{
    juce::FlacAudioFormat flac;
    std::string tag = "APETAGEX";
    putLe32 (tag, 1000);
    putLe32 (tag, 32);
    tag += std::string (16, '\0');
    return written (flac) + tag;
}

// The tone as flac's own encoder writes it by default (blocks of 4,096
// frames), cut 3 bytes into the header of its frame 8.
std::string flacCutInAHeader()
{
    juce::FlacAudioFormat flac;
    const auto bytes = written (flac, 5);
    const auto frame8 = flacFrameAt (bytes, 8);
    EXPECT_NE (frame8, std::string::npos);
    return bytes.substr (0, frame8 + 3);
}

// The start of a FLAC whose header claims ten minutes of stereo at 192 kHz:
// two seconds of noise, as the framework's writer writes them.
juce::MemoryBlock flacClaimingTenMinutes()
{
    juce::AudioBuffer<float> noise (2, 2 * 192000);
    juce::Random random (5);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample (c, i, 0.5f * (random.nextFloat() - 0.5f));
    juce::MemoryBlock bytes;
    {
        juce::FlacAudioFormat flac;
        std::unique_ptr<juce::AudioFormatWriter> writer (flac.createWriterFor (new juce::MemoryOutputStream (bytes, false), 192000.0, 2, 16, {}, 0));
        EXPECT_TRUE (writer != nullptr && writer->writeFromAudioSampleBuffer (noise, 0, noise.getNumSamples()));
    }
    // STREAMINFO's 36-bit count of frames, after "fLaC" and its block header.
    const unsigned long long frames = 600ULL * 192000;
    auto* info = static_cast<unsigned char*> (bytes.getData()) + 8;
    info[13] = (unsigned char) ((info[13] & 0xf0) | (frames >> 32));
    for (int i = 0; i < 4; ++i)
        info[14 + i] = (unsigned char) (frames >> (24 - 8 * i));
    return bytes;
}

struct SamplerRig : CreatedEditorRig
{
    SamplerRig() { getAppSettings().showSynthQuickStart = false; }

    // Picks the file in LOAD's chooser, pressed as a person presses it.
    void load (const juce::File& file)
    {
        editor->samplerPanel.chooseSampleFile = [file] (std::function<void (const juce::File&)> done) { done (file); };
        pressSamplerLoad();
    }
};
} // namespace

// A whole file loads quietly, with a tag after its sound or written through
// a pipe (its sizes never filled in) too; one cut short on disk (an
// interrupted copy) loads every whole frame before the cut and the page says
// it was cut; one with no sound, more sound than a sample may hold or more
// channels than it may have is refused with its reason and the sample before
// it stays.
TEST (SamplerLoad, ACutFileLoadsWhatItHoldsAndSaysSoAndAnEmptyOrTooLongOneIsRefused)
{
    SamplerRig rig;
    auto& sampler = rig.processor.builtInSampler;
    const auto& page = rig.editor->samplerPanel;
    const auto whole = wavHeader (1, 44100, 2 * 44100) + tone (44100);
    const int copiedFrames = 44100 * 4 / 10;
    const juce::String kept = " The old sample is kept.";
    juce::AiffAudioFormat aiff;
    const struct
    {
        juce::File file;
        juce::String message;
        int length; // 0: refused
    } rows[] = {
        { write ("whole.wav", whole), {}, 44100 },
        { write ("empty.wav", wavHeader (1, 44100, 0)),
          "Could not load empty.wav: " + SampleFileLoader::describe (SampleFileLoader::Refusal::noSound) + kept, 0 },
        { write ("copied.wav", whole.substr (0, 44 + 2 * copiedFrames)),
          "copied.wav was cut short: only the sound before the cut is loaded.", copiedFrames },
        { write ("tagged.flac", taggedFlac()), {}, 44100 },
        { write ("piped.wav", pcm16WavHeader (1, 44100, 0x7ffff000u, 0x7ffff000u - 36) + tone (44100)), {}, 44100 },
        { write ("piped.aiff", withSoxPipeSizes (written (aiff))), {}, 44100 },
        { write ("cut in a header.flac", flacCutInAHeader()),
          "cut in a header.flac was cut short: only the sound before the cut is loaded.", 8 * 4096 },
        { write ("64 channels.aiff", sixtyFourChannelAiff()),
          "Could not load 64 channels.aiff: It has more channels than a sample may: at most 8." + kept, 0 },
        { writeSparse ("eleven minutes.wav", wavHeader (2, 192000, 11u * 60 * 192000 * 4) + tone (4000), 44 + 11 * 60 * 192000 * 4),
          "Could not load eleven minutes.wav: " + SampleFileLoader::describe (SampleFileLoader::Refusal::tooLong) + kept, 0 },
        { write ("ninety minutes claimed.wav", pcm16WavHeader (2, 192000, 0xfffffff0u, 8000) + tone (4000)),
          "ninety minutes claimed.wav was cut short: only the sound before the cut is loaded.", 2000 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.file.getFileName());
        const auto* before = sampler.getCurrentSample();
        rig.load (row.file);
        EXPECT_TRUE (waitFor ([&] { return page.getLoadMessage() == row.message && (row.length == 0 || sampler.getCurrentSample() != before); },
                              4000));
        EXPECT_EQ (page.getLoadMessage(), row.message);
        if (row.length == 0)
        {
            EXPECT_EQ (sampler.getCurrentSample(), before);
            continue;
        }
        ASSERT_NE (sampler.getCurrentSample(), before);
        EXPECT_EQ (sampler.getCurrentSample()->length, row.length);
        EXPECT_EQ (sampler.getSampleName(), row.file.getFileNameWithoutExtension());
    }
    EXPECT_TRUE (rig.editor->samplerPanel.isShowing());
}

// A sanitizer's shadow memory hides what the process holds: that build skips it.
#if ! defined(NOCTAVELLE_TEST_SHADOW_MEMORY)
// A share that stopped answering holds each read in the kernel; "Reading...
// Cancel" invites another try. Each held LOAD of a WAV or FLAC whose header claims
// ten minutes of stereo at 192 kHz (880 MB as floats) holds what it read
// before the share stopped, not what the header claims: not even as address
// space reserved and not yet touched, which is not resident but is the
// program's all the same.
TEST (SamplerLoad, HeldLoadsHoldWhatTheyReadNotWhatTheHeaderClaims)
{
    StalledShare share;
    if (! share.isMounted())
        GTEST_SKIP() << share.whyNot();
    const unsigned claimed = 600u * 192000 * 2 * 2;
    juce::MemoryBlock start;
    start.append (wavHeader (2, 192000, claimed).data(), 44);
    const auto sound = tone (200000);
    start.append (sound.data(), sound.size());
    const auto wav = share.put ("ten minutes.wav", start, 44 + (juce::int64) claimed);
    const auto flac = share.put ("ten minutes.flac", flacClaimingTenMinutes(), 400LL << 20);

    SamplerRig rig;
    const auto before = dataSegmentBytes();
    int held = 0;
    for (const auto& file : { wav, wav, flac })
    {
        rig.load (file);
        ASSERT_TRUE (share.waitUntilHeld (++held, 5000)) << file.getFileName();
    }
    // A read that sized its buffer by the claim did so before its read was held.
    const auto grown = dataSegmentBytes() - before;
    EXPECT_LT (grown, 64L << 20) << (grown >> 20) << " MB held for three held reads";
    EXPECT_TRUE (rig.editor->samplerPanel.isShowing());
}
#endif
