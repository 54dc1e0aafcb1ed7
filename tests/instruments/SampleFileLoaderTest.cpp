#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include "instruments/SampleFileLoader.h"
#include "support/SampleFileBytes.h"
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
// Five seconds of a 440 Hz tone, then five of digital silence: stereo at
// 44.1 kHz, 441,000 frames, as a drum loop's bar ends in silence.
constexpr int barFrames = 441000;

juce::AudioBuffer<float> toneThenSilence (int frames)
{
    juce::AudioBuffer<float> audio (2, frames);
    audio.clear();
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 5 * 44100; ++i)
            audio.setSample (c, i, 0.5f * (float) std::sin (2.0 * 3.14159265358979 * 440.0 * i / 44100.0));
    return audio;
}

// The bar (or `frames` of it, the rest silence) in the format, as the
// framework's writer writes it.
std::string written (juce::AudioFormat& format, int quality = 0, int frames = barFrames)
{
    juce::MemoryBlock bytes;
    {
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::MemoryOutputStream (bytes, false),
                                                                                 44100.0, 2, 16, {}, quality));
        const auto audio = toneThenSilence (frames);
        if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (audio, 0, frames))
            return {};
    }
    return bytes.toString().isEmpty() ? std::string() : std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

// The bar encoded by lame (the framework writes no MP3), or nothing.
std::string mp3Bar()
{
    juce::WavAudioFormat wav;
    const auto source = writeFile ("bar-for-mp3.wav", written (wav));
    const auto mp3 = source.getSiblingFile ("bar.mp3");
    mp3.deleteFile();
    juce::ChildProcess lame;
    if (! lame.start (juce::StringArray { "lame", "--quiet", "-b", "128", source.getFullPathName(), mp3.getFullPathName() }))
        return {};
    lame.waitForProcessToFinish (60000);
    juce::MemoryBlock bytes;
    mp3.loadFileAsData (bytes);
    return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

// Tags as taggers append them after the sound.
std::string id3v1Tag()
{
    std::string tag = "TAG" + std::string ("Bar one") + std::string (23, '\0');
    return tag + std::string (128 - tag.size(), ' ');
}

// APE: items, then a 32-byte footer whose size counts items and footer; v2
// may begin with a header of the same form.
std::string apeTag (bool withHeader)
{
    std::string item;
    putLe32 (item, 4);
    putLe32 (item, 0);
    item += std::string ("Artist\0", 7) + "Noct";
    const auto field = [&] (bool isHeader) {
        std::string f = "APETAGEX";
        putLe32 (f, withHeader ? 2000 : 1000);
        putLe32 (f, (unsigned) item.size() + 32);
        putLe32 (f, 1);
        putLe32 (f, (withHeader ? 0x80000000u : 0) | (isHeader ? 0x20000000u : 0));
        return f + std::string (8, '\0');
    };
    return (withHeader ? field (true) : std::string()) + item + field (false);
}

// ID3v2.4 with a footer ("3DI"), as it may be appended.
std::string id3v2TagWithFooter()
{
    std::string frame = "TIT2";
    frame += std::string ("\0\0\0\x08\0\0\x03", 7) + "Bar one";
    const auto head = [&] (const char* id) {
        return std::string (id, 3) + std::string ("\x04\0\x10\0\0\0", 6) + (char) frame.size();
    };
    return head ("ID3") + frame + head ("3DI");
}

// The 64-bit data size of an RF64 file, put in place of a WAV's sizes.
std::string asRf64 (const std::string& wavBytes, unsigned long long claimedDataBytes)
{
    const auto data = wavBytes.find ("data");
    std::string ds64;
    for (const auto value : { (unsigned long long) wavBytes.size() - 8 + 36, claimedDataBytes, claimedDataBytes / 4, 0ULL })
    {
        putLe32 (ds64, (unsigned) value);
        if (ds64.size() < 24)
            putLe32 (ds64, (unsigned) (value >> 32));
    }
    std::string s = "RF64";
    putLe32 (s, 0xffffffffu);
    s += "WAVEds64";
    putLe32 (s, (unsigned) ds64.size());
    s += ds64 + wavBytes.substr (12, data - 12) + "data";
    putLe32 (s, 0xffffffffu);
    return s + wavBytes.substr (data + 8);
}

// A WAV's data and RIFF sizes as a writer that cannot seek back leaves them.
std::string withPipeSizes (std::string wavBytes, unsigned dataSize)
{
    std::string size;
    putLe32 (size, dataSize);
    wavBytes.replace (wavBytes.find ("data") + 4, 4, size);
    wavBytes.replace (4, 4, size);
    return wavBytes;
}

// A FLAC whose STREAMINFO claims `frames`.
std::string claimingFrames (std::string flac, unsigned long long frames)
{
    auto* info = reinterpret_cast<unsigned char*> (flac.data()) + flac.find ("fLaC") + 8;
    info[13] = (unsigned char) ((info[13] & 0xf0) | ((frames >> 32) & 0x0f));
    for (int i = 0; i < 4; ++i)
        info[14 + i] = (unsigned char) (frames >> (24 - 8 * i));
    return flac;
}
} // namespace

// Each refused, by the sampler and by Import Audio alike, with its reason.
TEST (SampleFileLoader, RefusesFilesThatClaimMoreThanTheyHold)
{
    using Refusal = SampleFileLoader::Refusal;
    struct Case { const char* name; const char* file; std::string bytes; Refusal why; };
    const Case cases[] = {
        { "0x8000 channels (44 bytes)", "c8000.wav", wavHeader (0x8000, 0, 0), Refusal::tooManyChannels },
        { "0xffff channels (44 bytes)", "cffff.wav", wavHeader (0xffff, 0, 0), Refusal::tooManyChannels },
        { "nine channels", "c9.wav", wavHeader (9, 18 * 10, 18 * 10), Refusal::tooManyChannels },
        { "64 channels, as an AIFF writer writes them", "c64.aiff", sixtyFourChannelAiff(), Refusal::tooManyChannels },
        { "an MP3 frame named .wav", "frame.wav", mp3Frame, Refusal::notAudio },
        { "an MP3 frame named .aiff", "frame.aiff", mp3Frame, Refusal::notAudio },
        { "an MP3 frame without extension", "README", mp3Frame, Refusal::notAudio },
        { "an MP3 frame named .mp3", "frame.mp3", mp3Frame, Refusal::notAudio },
        { "a WAV named .mp3", "wave.mp3", wavHeader (1, 200, 200), Refusal::noSound },
        { "an smpl chunk claiming 1.6 GB (405 bytes)", "smpl.wav", hugeSmplChunk, Refusal::notAudio },
        { "a cue chunk claiming more than the file", "cue.wav", wavWithTrailingChunk ("cue ", 1u << 30), Refusal::notAudio },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto path = writeFile (c.file, c.bytes).getFullPathName();
        auto why = Refusal::none;
        EXPECT_EQ (SampleFileLoader::load (path, &why), nullptr);
        EXPECT_EQ (SampleFileLoader::describe (why), SampleFileLoader::describe (c.why));

        std::vector<float> mono;
        double rate = 0.0;
        why = Refusal::none;
        EXPECT_FALSE (SampleFileLoader::decodeToMono (path, mono, rate, {}, &why));
        EXPECT_EQ (SampleFileLoader::describe (why), SampleFileLoader::describe (c.why));
    }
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

// A file is judged by the sound its bytes hold: tags appended after it are
// neither sound nor a cut; one cut on disk keeps every frame its bytes hold,
// its silence too, wherever the cut lands; a size a pipe's writer left, or a
// claim past the cap, reads what the bytes hold, which is a cut only when a
// real claim is not met.
TEST (SampleFileLoader, FilesLoadTheSoundTheirBytesHoldWhateverTheirEndsOrHeadersSay)
{
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    juce::FlacAudioFormat flac;
    juce::OggVorbisAudioFormat ogg;
    const auto wavBar = written (wav), aiffBar = written (aiff), flacBar = written (flac), oggBar = written (ogg, 5);
    // As flac's own encoder writes by default: blocks of 4,096 frames.
    const auto flacBar5 = written (flac, 5);
    const auto mp3 = mp3Bar();
    ASSERT_FALSE (wavBar.empty() || aiffBar.empty() || flacBar.empty() || oggBar.empty() || flacBar5.empty());
    const auto frame33 = flacFrameAt (flacBar5, 33);
    ASSERT_NE (frame33, std::string::npos);
    const auto cutAt = [] (const std::string& bytes, size_t keep) { return bytes.substr (0, keep); };
    const size_t eightSeconds = 8 * 44100 * 4;
    const long long tenHours = 10LL * 3600 * 44100;

    struct Row
    {
        std::string name;
        std::string bytes;
        int least, most; // frames
        bool cut;
    };
    std::vector<Row> rows {
        { "tagged.flac", flacBar + apeTag (true), barFrames, barFrames, false },
        { "ape-then-id3v1.flac", flacBar + apeTag (false) + id3v1Tag(), barFrames, barFrames, false },
        { "id3v2-footer.flac", flacBar + id3v2TagWithFooter(), barFrames, barFrames, false },
        { "tagged.ogg", oggBar + id3v1Tag(), barFrames, barFrames, false },
        { "ape.ogg", oggBar + apeTag (true), barFrames, barFrames, false },
        { "tagged.wav", wavBar + id3v1Tag(), barFrames, barFrames, false },
        // Cut at eight seconds, three of them silence.
        { "cut.wav", cutAt (wavBar, wavBar.find ("data") + 8 + eightSeconds), 8 * 44100, 8 * 44100, true },
        { "cut.aiff", cutAt (aiffBar, aiffBar.find ("SSND") + 16 + eightSeconds), 8 * 44100, 8 * 44100, true },
        // Its last frame cut off: the frames before it, a block short.
        { "cut.flac", cutAt (flacBar, flacBar.size() - 4), barFrames - 4608, barFrames - 1, true },
        { "sox-pipe.wav", withPipeSizes (wavBar, 0x7ffff000u), barFrames, barFrames, false },
        { "pipe.wav", withPipeSizes (wavBar, 0xffffffffu), barFrames, barFrames, false },
        { "sox-pipe.aiff", withSoxPipeSizes (aiffBar), barFrames, barFrames, false },
        { "ten-hours-rf64.wav", asRf64 (wavBar, (unsigned long long) tenHours * 4), barFrames, barFrames, true },
        { "ten-hours.flac", claimingFrames (flacBar, (unsigned long long) tenHours), barFrames, barFrames, true },
        // Claims made in a few bytes.
        { "230 million frames in 108 bytes.wav", wavHeader (1, 460000000u, 64), 32, 32, true },
        { "more frames than bytes.wav", wavHeader (2, 4000, 400), 100, 100, true },
    };
    // Cut at frame 33, or up to 7 bytes into its header (6 bytes long) and
    // its first subframe: the 33 whole frames before it.
    for (size_t into = 0; into <= 7; ++into)
        rows.push_back ({ "cut " + std::to_string (into) + " bytes into a frame.flac", cutAt (flacBar5, frame33 + into),
                          33 * 4096, 33 * 4096, true });
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto why = SampleFileLoader::Refusal::none;
        bool cut = ! row.cut;
        const auto path = writeFile (row.name.c_str(), row.bytes).getFullPathName();
        const auto sample = SampleFileLoader::load (path, &why, {}, &cut);
        ASSERT_NE (sample, nullptr) << SampleFileLoader::describe (why);
        EXPECT_GE (sample->length, row.least);
        EXPECT_LE (sample->length, row.most);
        EXPECT_EQ (sample->samples.getNumSamples(), sample->length);
        EXPECT_EQ (cut, row.cut);

        // Import Audio reads the same frames.
        std::vector<float> mono;
        double rate = 0.0;
        EXPECT_TRUE (SampleFileLoader::decodeToMono (path, mono, rate));
        EXPECT_EQ ((int) mono.size(), sample->length);
    }

    // An Ogg cut in its silence loads every frame its whole pages hold, as
    // its decoder counts them (a page holds up to six seconds of silence:
    // this one has fifteen); an MP3 every frame it decodes.
    const auto longOgg = written (ogg, 5, 20 * 44100);
    const auto cutOgg = writeFile ("cut.ogg", cutAt (longOgg, longOgg.size() - 200));
    std::unique_ptr<juce::AudioFormatReader> measure (ogg.createReaderFor (cutOgg.createInputStream().release(), true));
    ASSERT_NE (measure, nullptr);
    ASSERT_GT (measure->lengthInSamples, 8 * 44100) << "the cut is in the silence";
    bool cut = false;
    auto loaded = SampleFileLoader::load (cutOgg.getFullPathName(), nullptr, {}, &cut);
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->length, measure->lengthInSamples);
    EXPECT_TRUE (cut);

    if (mp3.empty())
        GTEST_SKIP() << "the lame encoder is not installed (tools/debian-packages.txt)";
    loaded = SampleFileLoader::load (writeFile ("cut.mp3", cutAt (mp3, mp3.size() - 1000)).getFullPathName(), nullptr, {}, &cut);
    ASSERT_NE (loaded, nullptr);
    EXPECT_GT (loaded->length, barFrames * 9 / 10) << "its silence before the cut was dropped";
    EXPECT_TRUE (cut);
}
