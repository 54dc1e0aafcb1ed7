#include <gtest/gtest.h>

#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "instruments/SampleFileLoader.h"
#include "support/SanitizerSlowdown.h"
#include "support/TestEnvironment.h"
#include "support/WavBytes.h"

// Sample files that once wrote out of bounds or allocated what they merely
// claimed, each written here byte for byte.
namespace
{
// A 16-bit PCM header with the given claims, then `dataBytes` of silence.
std::string wavHeader (unsigned channels, unsigned claimedDataBytes, unsigned dataBytes)
{
    return pcm16WavHeader (channels, 44100, claimedDataBytes, dataBytes) + std::string (dataBytes, '\0');
}

// `frames` of a quiet square wave, mono 16-bit.
std::string pcmOf (int frames)
{
    std::string d;
    for (int i = 0; i < frames; ++i)
        putLe16 (d, (i / 20) % 2 ? 0x1000 : 0xf000);
    return d;
}

juce::File writeFile (const char* name, const std::string& bytes)
{
    const auto file = NoctavelleTestEnvironment::getRoot().getChildFile ("samples").getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

// An MPEG-1 layer III frame header (128 kbit/s, 44.1 kHz, joint stereo with
// intensity stereo) and a few bytes of side information.
const std::string mp3Frame ("\xff\xfb\x90\x64\x00\x00\x00\x00\x00\x00\x00\x00\xff\xff\xff", 15);

// A WAV whose "smpl" chunk claims 1.6 GB of loops in 405 bytes: the
// framework's reader allocated the claim and walked it for minutes.
const std::string hugeSmplChunk (
    "\x00\x52\x49\x46\x46\xaa\x01\x1a\x00\x57\x41\x56\x45\x66\x6d\x74\x20\x10\x00\x00\x00\x01\x00\x01"
    "\x00\x40\x1f\x00\x00\x00\x7f\x00\x00\x02\x00\xf0\x00\x73\x6d\x70\x6c\x64\x61\x74\x61\x90\x01\x00"
    "\x00\x00\x00\xe0\x0f\xe1\x1d\x58\x28\x0b\x2e\x4c\x2e\x13\x41\x11\x78\x01\x84\xf1\x46\xe3\x2f\x00"
    "\x00\x00\x7f\xd1\x3c\xd6\xea\xdf\x63\xed\x0f\xfd\x13\x0d\x8d\x1b\xc4\x26\x66\x2d\xaa\x2e\x69\x2a"
    "\x25\x21\xf5\x13\x69\x04\x58\xf4\xa7\xe5\x14\xdb\x05\xd2\x37\xd1\xfb\xd4\xd7\xdd\xb9\xea\x21\xfa"
    "\x39\x0a\x1d\x19\x09\x25\x94\x2c\xda\x2e\x95\x2b\x29\x23\x95\x16\x55\x07\x38\xf7\x24\xe8\xe2\x41"
    "\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41"
    "\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41"
    "\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\xc1\x41\x41\x41"
    "\x41\x41\x41\x41\x41\x41\x41\x41\x41\xdb\xe6\xd3\x20\xd1\xe6\xd2\x3c\xd9\x73\xe4\xed\xf2\xf1\x02"
    "\x9d\x12\x16\x20\xc4\x29\x81\x2e\xbf\x2d\x93\x27\xba\x1c\x7c\x0e\x88\xfe\xbf\xee\x01\xe1\xed\xd6"
    "\xb4\xd1\xf5\xd1\xa8\xd7\x1f\xe2\x20\xfb\xd4\xd7\xdd\xb9\xea\x21\xfa\x39\x0a\x1d\x19\x09\x25\x94"
    "\x2c\xda\x2e\x95\x2b\x29\x23\x95\x16\x55\x07\x38\xf7\x24\xe8\xe2\x41\x41\x41\x41\x41\x41\x41\x41"
    "\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41"
    "\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41"
    "\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41"
    "\x41\x41\xdb\xe6\xd3\x20\xd1\xe6\xd2\x3c\xd9\x73\xe4\xed\xf2\xf1\x02\x9d\x12\x16\xf0",
    405);

// A valid mono WAV followed by a chunk that claims more than the file holds.
std::string wavWithTrailingChunk (const char* id, unsigned claimedBytes)
{
    auto s = wavHeader (1, 200, 200);
    s += id;
    putLe32 (s, claimedBytes);
    s += std::string (40, '\x01');
    return s;
}
} // namespace

TEST (SampleFileLoader, RefusesFilesThatClaimMoreThanTheyHold)
{
    struct Case { const char* name; const char* file; std::string bytes; };
    const Case cases[] = {
        { "0x8000 channels (44 bytes)", "c8000.wav", wavHeader (0x8000, 0, 0) },
        { "0xffff channels (44 bytes)", "cffff.wav", wavHeader (0xffff, 0, 0) },
        { "nine channels", "c9.wav", wavHeader (9, 18 * 10, 18 * 10) },
        { "230 million frames in 108 bytes", "long.wav", wavHeader (1, 460000000u, 64) },
        { "more frames than bytes", "short.wav", wavHeader (2, 4000, 400) },
        { "an MP3 frame named .wav", "frame.wav", mp3Frame },
        { "an MP3 frame named .aiff", "frame.aiff", mp3Frame },
        { "an MP3 frame without extension", "README", mp3Frame },
        { "an MP3 frame named .mp3", "frame.mp3", mp3Frame },
        { "a WAV named .mp3", "wave.mp3", wavHeader (1, 200, 200) },
        { "an smpl chunk claiming 1.6 GB (405 bytes)", "smpl.wav", hugeSmplChunk },
        { "a cue chunk claiming more than the file", "cue.wav", wavWithTrailingChunk ("cue ", 1u << 30) },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SampleFileLoader::load (writeFile (c.file, c.bytes).getFullPathName()), nullptr) << c.name;
}

TEST (SampleFileLoader, HeadersThatFitTheFileLoad)
{
    for (const unsigned channels : { 1u, 2u, 8u })
    {
        const auto sample = SampleFileLoader::load (writeFile ("fits.wav", wavHeader (channels, 2 * channels * 100, 2 * channels * 100))
                                                        .getFullPathName());
        ASSERT_NE (sample, nullptr) << channels;
        EXPECT_EQ (sample->numChannels, (int) channels);
        EXPECT_EQ (sample->length, 100);
    }

    // Metadata chunks that fit are read past, not refused.
    const auto tagged = SampleFileLoader::load (writeFile ("tagged.wav", wavWithTrailingChunk ("smpl", 40)).getFullPathName());
    ASSERT_NE (tagged, nullptr);
    EXPECT_EQ (tagged->length, 100);
}

// A sanitizer's shadow memory counts against the limit: that build skips it.
#if ! defined(NOCTAVELLE_TEST_SHADOW_MEMORY)
// A sound within the cap that does not fit in what the process may still
// take is refused, saying so, and the program goes on: 60 million frames,
// 240 MB as floats, in a process that may grow by 128 MB.
TEST (SampleFileLoaderDeathTest, ASoundThatDoesNotFitInMemoryIsRefusedSayingSo)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    constexpr unsigned dataBytes = 120000000u;
    const auto file = writeFile ("long silence.wav", wavHeader (1, dataBytes, 0) + pcmOf (4000));
    ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), 44 + (off_t) dataBytes), 0);
    EXPECT_EXIT (
        {
            // The data segment as it is now, plus 128 MB.
            const auto statm = juce::StringArray::fromTokens (juce::File ("/proc/self/statm").loadFileAsString(), " ", "");
            rlimit limit {};
            getrlimit (RLIMIT_DATA, &limit);
            limit.rlim_cur = (rlim_t) statm[5].getLargeIntValue() * (rlim_t) getpagesize() + (128u << 20);
            setrlimit (RLIMIT_DATA, &limit);
            auto why = SampleFileLoader::Refusal::none;
            const auto sample = SampleFileLoader::load (file.getFullPathName(), &why);
            std::exit (sample == nullptr && why == SampleFileLoader::Refusal::noMemory ? 0 : 1);
        },
        testing::ExitedWithCode (0), "");
}
#endif
