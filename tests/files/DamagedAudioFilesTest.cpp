/*
 * Builds damaged and well-formed WAV, RF64, AIFF and AIFC files byte by byte, writes each under
 * the test root, and opens it with both SampleFileLoader and AudioScanner. Small writers append
 * little- or big-endian integers, chunk builders wrap bodies with true or claimed sizes, and wav,
 * rf64 and aiff put the chunks together into whole files. Each test writes its cases, loads them,
 * then runs a scan through scanFinishes, which polls the scanner until it is idle or a deadline
 * passes. The last test instead plays a float WAV holding NaN and infinity through a whole
 * processor and checks every output sample.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "support/SanitizerSlowdown.h"
#include "support/StoreEdit.h"
#include "files/AudioScanner.h"
#include "instruments/SampleFileLoader.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/TestEnvironment.h"

// Audio files whose headers claim more than they hold, or whose samples are
// not numbers, written here byte for byte and opened by both readers of
// audio files: the sampler's load and the audio scan.
namespace
{
// Low byte first: le16 of 0xf000 appends 0x00 then 0xf0; the wider writers are built from two
// halves in the same order.
void le16 (std::string& s, unsigned v) { s += (char) (v & 0xff); s += (char) ((v >> 8) & 0xff); }
void le32 (std::string& s, unsigned v) { le16 (s, v & 0xffff); le16 (s, v >> 16); }
void le64 (std::string& s, unsigned long long v) { le32 (s, (unsigned) v); le32 (s, (unsigned) (v >> 32)); }
// High byte first, as AIFF stores every number.
void be16 (std::string& s, unsigned v) { s += (char) ((v >> 8) & 0xff); s += (char) (v & 0xff); }
void be32 (std::string& s, unsigned v) { be16 (s, v >> 16); be16 (s, v & 0xffff); }

// The size field counts the body only; an odd body gets one zero pad byte after it, so a 3-byte
// body makes 8 + 3 + 1 = 12 bytes.
std::string chunk (const char* id, const std::string& body) // little-endian size
{
    std::string s = id;
    le32 (s, (unsigned) body.size());
    return s + body + (body.size() % 2 ? std::string (1, '\0') : std::string());
}

// Always one channel at 44100 Hz; for 16 bits the byte rate is 88200 and the block size 2. Format
// 1 is integer PCM and 3 is IEEE float.
std::string fmtChunk (unsigned format, unsigned bits)
{
    std::string f;
    le16 (f, format);
    le16 (f, 1);
    le32 (f, 44100);
    le32 (f, 44100 * bits / 8);
    le16 (f, bits / 8);
    le16 (f, bits);
    return chunk ("fmt ", f);
}

// Mono 16-bit PCM, `frames` of a quiet square wave, then `extra` chunks.
std::string pcm (int frames)
{
    std::string d;
    for (int i = 0; i < frames; ++i)
        le16 (d, (i / 20) % 2 ? 0x1000 : 0xf000);
    return d;
}

std::string wav (const std::string& chunks)
{
    std::string s = "RIFF";
    // The RIFF size counts the "WAVE" tag plus every chunk that follows.
    le32 (s, (unsigned) (4 + chunks.size()));
    return s + "WAVE" + chunks;
}

// RF64 keeps the sizes in "ds64"; the data chunk's own size is 0xffffffff.
std::string rf64 (unsigned long long dataSize, const std::string& data, const std::string& extra = {})
{
    const auto body = fmtChunk (1, 16) + extra;
    std::string ds;
    // 36 is the ds64 chunk itself: an 8-byte header and a 28-byte body made of three 64-bit values
    // and one 32-bit value.
    le64 (ds, 4 + 36 + body.size() + 8 + data.size()); // the RIFF size
    // The claimed data size may differ from the bytes that are actually appended; the tests use
    // this to claim far more than the file holds.
    le64 (ds, dataSize);
    // The sample count assumes 16-bit mono, so it is always the real frame count, whatever
    // dataSize claims.
    le64 (ds, data.size() / 2);
    le32 (ds, 0);
    std::string s = "RF64";
    // Both 32-bit sizes are 0xffffffff, so a reader has to take the real sizes from ds64.
    le32 (s, 0xffffffffu);
    s += "WAVE" + chunk ("ds64", ds) + body + "data";
    le32 (s, 0xffffffffu);
    return s + data;
}

// Writes the claimed size as given and adds no padding, so the size can point far past the body
// and the end of the file.
std::string rawChunk (const char* id, unsigned claimedSize, const std::string& body)
{
    std::string s = id;
    le32 (s, claimedSize);
    return s + body;
}

// Big-endian size field, with the same odd-length pad as chunk.
std::string beChunk (const char* id, const std::string& body, unsigned claimedSize)
{
    std::string s = id;
    be32 (s, claimedSize);
    return s + body + (body.size() % 2 ? std::string (1, '\0') : std::string());
}

std::string beChunk (const char* id, const std::string& body)
{
    return beChunk (id, body, (unsigned) body.size());
}

// Mono 16-bit big-endian AIFF (or AIFC, uncompressed) with `frames` frames,
// its header claiming `channels` of `bits` each.
std::string aiff (bool aifc, int frames, const std::string& extra, unsigned bits = 16, unsigned channels = 1)
{
    // The header's channel count and bit depth are claims only: SSND always holds 16-bit mono
    // frames, so a claim of 8 channels of 6000 bits describes frames much larger than the data.
    std::string comm;
    be16 (comm, channels);
    be32 (comm, (unsigned) frames);
    be16 (comm, bits);
    comm += std::string ("\x40\x0e\xac\x44\0\0\0\0\0\0", 10); // 44100 as an 80-bit float
    // AIFC adds a compression type of "NONE" and two zero bytes after it.
    if (aifc)
        comm += std::string ("NONE\0\0", 6);

    // SSND begins with 8 zero bytes for its offset and block size, then the samples.
    std::string ssnd (8, '\0');
    for (int i = 0; i < frames; ++i)
        be16 (ssnd, (i / 20) % 2 ? 0x1000 : 0xf000);

    std::string body = aifc ? "AIFC" + beChunk ("FVER", std::string ("\xa2\x80\x51\x40", 4)) : "AIFF";
    body += beChunk ("COMM", comm) + extra + beChunk ("SSND", ssnd);
    std::string s = "FORM";
    // The FORM size counts everything after the size field.
    be32 (s, (unsigned) body.size());
    return s + body;
}

std::string markers (int claimed, int written)
{
    // The count field can claim more markers than are written; markers (65535, 1) leaves 65534
    // markers that are claimed but missing.
    std::string m;
    be16 (m, (unsigned) claimed);
    for (int i = 0; i < written; ++i)
    {
        // Each marker takes 10 bytes: a 2-byte id, a 4-byte position and a 4-byte name.
        be16 (m, (unsigned) i + 1);
        be32 (m, (unsigned) i * 10);
        m += std::string ("\x03" "cue", 4); // odd length: no pad byte
    }
    return beChunk ("MARK", m);
}

std::string comments (int claimed, int written)
{
    std::string c;
    // As in markers, the count can exceed the entries written. Each comment takes 12 bytes: a
    // timestamp, a marker id of 0, a text length of 3, and "abc" padded to even length.
    be16 (c, (unsigned) claimed);
    for (int i = 0; i < written; ++i)
    {
        be32 (c, 0);
        be16 (c, 0);
        be16 (c, 3);
        c += std::string ("abc\0", 4);
    }
    return beChunk ("COMT", c);
}

juce::File write (const juce::String& name, const std::string& bytes)
{
    // Each case gets its own named file in a shared "damaged-audio" folder; replaceWithData
    // overwrites whatever an earlier run left there.
    const auto file = NoctavelleTestEnvironment::getRoot().getChildFile ("damaged-audio").getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

bool scanFinishes (AudioScanner& scanner, const juce::File& file, int timeoutMs)
{
    // The scan runs in the background; the loop below only watches isBusy.
    scanner.startScan (file.getFullPathName(), 120.0, 0.0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (scanner.isBusy())
    {
        // Returns false on timeout while the scan may still be running, so a scan that never ends
        // fails the test instead of hanging it.
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    return true;
}

// name is only used in failure messages; file is the file name under the test folder.
struct FileCase
{
    const char* name;
    const char* file;
    std::string bytes;
};
} // namespace

// Claims the framework's readers would have allocated or walked; both
// readers refuse each quickly, and the scan stays cancellable.
TEST (DamagedAudioFiles, BothReadersRefuseClaimsBeyondTheFileQuickly)
{
    // 1000 frames of 16-bit mono: 2000 bytes of data.
    const std::string quiet = pcm (1000);
    const FileCase cases[] = {
        { "a 2 KB WAV whose smpl chunk claims 1.6 GB", "smpl.wav",
          wav (fmtChunk (1, 16) + chunk ("data", quiet) + rawChunk ("smpl", 1600000000u, std::string (60, '\x7f'))) },
        { "an RF64 smpl chunk of size 0xffffffff", "smpl-rf64.wav",
          rf64 (quiet.size(), quiet, rawChunk ("smpl", 0xffffffffu, std::string (60, '\x7f'))) },
        { "an RF64 file without ds64", "no-ds64.wav",
          "RF64" + std::string ("\xff\xff\xff\xff", 4) + "WAVE" + fmtChunk (1, 16) + rawChunk ("data", 0xffffffffu, quiet) },
        { "an AIFF INST chunk claiming 1 GB", "inst.aiff", aiff (false, 1000, beChunk ("INST", std::string (20, '\0'), 1u << 30)) },
        { "an AIFF MARK chunk claiming 65,535 markers", "marks.aiff", aiff (false, 100, markers (65535, 1)) },
        { "an AIFC COMT chunk claiming 65,535 comments", "notes.aif", aiff (true, 100, comments (65535, 1)) },
        // A frame larger than the reader's buffer was read none at a time, for ever.
        { "an AIFF of eight 6,000-bit values a frame", "wide.aiff", aiff (false, 4000, {}, 6000, 8) },
        { "an AIFC of 63,248-bit values without sound", "wide.aif",
          std::string ("FORM\x00\x00\x03\x92\x41\x49\x46\x43\x81\x56\x45\x52\x00\x00\x00\x04\xa2\x80\x55\x40\x43\x4f"
                       "\x4d\x4d\x00\x00\x00\x18\x00\x01\x00\x00\xf2\x90\xf7\x10\x40\x0b\xfa\x30\x00\x00\x00\x00\x00\x00"
                       "\x4e\x4f\x4e\x45\x00\x00\x4d\x41\x52\x4b\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x14\x00\x02"
                       "\x00\x01\x00\x00\x00\x03\x00\x03\x28\xe3\x96\xa0\x0c\x00\x70\x50\x00\x20", 92) },
    };

    for (const auto& c : cases)
    {
        // The timer starts after the write, so it measures only the load and the scan.
        const auto file = write (c.file, c.bytes);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ (SampleFileLoader::load (file.getFullPathName()), nullptr) << c.name;

        AudioScanner scanner;
        // A scan that does not finish stops the loop here, because later cases would otherwise
        // share a busy scanner's time.
        ASSERT_TRUE (scanFinishes (scanner, file, 10000)) << c.name;
        EXPECT_FALSE (scanner.hasScan()) << c.name;
        // A refused file must leave no partial progress behind.
        EXPECT_EQ (scanner.getProgress(), 0.0f) << c.name;
        // Both reads together must take under 2 s, scaled by sanitizerSlowdown for instrumented
        // builds.
        EXPECT_LT (std::chrono::steady_clock::now() - started, std::chrono::milliseconds ((long long) (2000 * sanitizerSlowdown))) << c.name;
    }
}

// Sizes past the file's end, however large: both readers read, quickly, the
// sound the bytes hold, never an allocation of what the header claims.
TEST (DamagedAudioFiles, BothReadersReadTheSoundTheBytesHoldOfAClaimPastTheFile)
{
    const std::string quiet = pcm (1000);
    // A data chunk claiming 0xffffffff bytes that holds only 2000.
    std::string pipeSizes = wav (fmtChunk (1, 16) + rawChunk ("data", 0xffffffffu, quiet));
    const FileCase cases[] = {
        { "an RF64 data size past the file", "data-rf64.wav", rf64 (1u << 30, quiet) },
        { "an RF64 data size near the 64-bit maximum", "huge-rf64.wav", rf64 (0x7ffffffffffffff0ULL, quiet) },
        { "a data size a pipe's writer left", "piped.wav", pipeSizes.replace (4, 4, "\xff\xff\xff\xff") },
    };

    for (const auto& c : cases)
    {
        const auto file = write (c.file, c.bytes);
        const auto started = std::chrono::steady_clock::now();
        const auto sample = SampleFileLoader::load (file.getFullPathName());
        ASSERT_NE (sample, nullptr) << c.name;
        // 1000 is the number of frames actually present, not the number the header claims.
        EXPECT_EQ (sample->length, 1000) << c.name;

        std::vector<float> mono;
        double rate = 0.0;
        // decodeToMono reads the same file a second way and must also stop at the real bytes.
        EXPECT_TRUE (SampleFileLoader::decodeToMono (file.getFullPathName(), mono, rate)) << c.name;
        EXPECT_EQ (mono.size(), 1000u) << c.name;
        EXPECT_LT (std::chrono::steady_clock::now() - started, std::chrono::milliseconds ((long long) (2000 * sanitizerSlowdown))) << c.name;
    }
}

// The same forms, well made: both readers take them.
TEST (DamagedAudioFiles, WellFormedRf64AndAiffWithTablesLoad)
{
    const std::string quiet = pcm (3000);
    const FileCase cases[] = {
        { "RF64 with its sizes in ds64", "fine-rf64.wav", rf64 (quiet.size(), quiet, chunk ("smpl", std::string (60, '\0'))) },
        { "AIFF with two markers", "fine.aiff", aiff (false, 3000, markers (2, 2)) },
        { "AIFC with a comment", "fine.aif", aiff (true, 3000, comments (1, 1)) },
    };

    for (const auto& c : cases)
    {
        const auto file = write (c.file, c.bytes);
        const auto sample = SampleFileLoader::load (file.getFullPathName());
        ASSERT_NE (sample, nullptr) << c.name;
        EXPECT_EQ (sample->length, 3000) << c.name;
        // The square wave's peak magnitude is 0x1000 / 32768 = 0.125; the same value across all
        // three forms shows the samples were read in the right byte order and not shifted by the
        // tables.
        EXPECT_NEAR (sample->samples.getMagnitude (0, 0, 3000), 0x1000 / 32768.0f, 1.0e-4f) << c.name;

        AudioScanner scanner;
        // Well-formed files get a longer deadline, since these scans do real work.
        ASSERT_TRUE (scanFinishes (scanner, file, 20000)) << c.name;
        EXPECT_TRUE (scanner.hasScan()) << c.name;
    }
}

// One NaN and one infinity in a float WAV: the sampler plays it and the scan
// mixes it under the sketch, and every output sample stays a number.
TEST (DamagedAudioFiles, SamplesThatAreNotNumbersNeverReachTheOutput)
{
    std::string data;
    for (int i = 0; i < 4800; ++i)
    {
        // A half-amplitude sine, with three samples replaced: NaN at 100, +infinity at 2000, and
        // at 3000 −3e38, which is finite but close to the float limit.
        float x = 0.5f * (float) std::sin (i * 0.0627);
        if (i == 100)
            x = std::numeric_limits<float>::quiet_NaN();
        if (i == 2000)
            x = std::numeric_limits<float>::infinity();
        if (i == 3000)
            x = -3.0e38f;
        std::uint32_t bits = 0;
        // memcpy copies the float's bit pattern so it can be written as a little-endian 32-bit
        // word.
        std::memcpy (&bits, &x, sizeof bits);
        le32 (data, bits);
    }
    // Format 3 with 32 bits gives IEEE float samples at 44100 Hz, a byte rate of 176400.
    const auto file = write ("nan.wav", wav (fmtChunk (3, 32) + chunk ("data", data)));

    NoctavelleAudioProcessor processor;
    processor.prepareToPlay (48000.0, 480);
    processor.builtInSampler.setSample (SampleFileLoader::load (file.getFullPathName()));
    ASSERT_TRUE (processor.builtInSampler.hasSample());
    processor.output.builtInIsSampler = true;
    // The scan must finish before its audio is enabled, so the scanned mix is in the output from
    // the first block.
    ASSERT_TRUE (scanFinishes (processor.audioScanner, file, 20000));
    processor.audioScanner.audioEnabled = true;
    processor.audioScanner.gain = 1.0f;

    NoteData note;
    note.noteNumber = 60;
    note.lengthBeats = 4.0;
    // A four-beat note 60 keeps the sampler sounding through all 40 blocks.
    storeEdit (processor.noteStore).addNote (note);
    processor.togglePlayback (0.0);

    juce::AudioBuffer<float> audio (2, 480);
    juce::MidiBuffer midi;
    float loudest = 0.0f;
    // 40 blocks of 480 frames make 19200 frames, 0.4 s at 48 kHz.
    for (int b = 0; b < 40; ++b)
    {
        audio.clear();
        midi.clear();
        processor.processBlock (audio, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 480; ++i)
            {
                // ASSERT stops at the first sample that is not finite and reports its block and
                // index.
                ASSERT_TRUE (std::isfinite (audio.getSample (c, i))) << "block " << b << " sample " << i;
                loudest = std::max (loudest, std::abs (audio.getSample (c, i)));
            }
    }
    EXPECT_GT (loudest, 0.1f) << "the file is heard";
    // The upper bound also catches a sample that is finite but huge.
    EXPECT_LT (loudest, 200.0f);
    processor.releaseResources();
}
