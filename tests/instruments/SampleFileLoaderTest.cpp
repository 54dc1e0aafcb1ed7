#include <gtest/gtest.h>

#include <string>

#include "instruments/SampleFileLoader.h"
#include "support/TestEnvironment.h"

// Sample files that once wrote out of bounds or allocated what they merely
// claimed, each written here byte for byte.
namespace
{
void put16 (std::string& s, unsigned v) { s += (char) (v & 0xff); s += (char) ((v >> 8) & 0xff); }
void put32 (std::string& s, unsigned v) { put16 (s, v & 0xffff); put16 (s, v >> 16); }

// A 16-bit PCM header with the given claims, then `dataBytes` of silence.
std::string wavHeader (unsigned channels, unsigned claimedDataBytes, unsigned dataBytes)
{
    std::string s = "RIFF";
    put32 (s, 36 + dataBytes);
    s += "WAVEfmt ";
    put32 (s, 16);
    put16 (s, 1);
    put16 (s, channels);
    put32 (s, 44100);
    put32 (s, 44100 * 2 * (channels & 0xffff));
    put16 (s, 2 * channels);
    put16 (s, 16);
    s += "data";
    put32 (s, claimedDataBytes);
    s += std::string (dataBytes, '\0');
    return s;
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
}
