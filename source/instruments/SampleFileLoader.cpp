#include "instruments/SampleFileLoader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include <juce_audio_formats/juce_audio_formats.h>

#include "instruments/AudioFileEnd.h"
#include "instruments/Mp3FileDecoder.h"
#include "instruments/PitchDetection.h"
#include "instruments/AudioChunkScreen.h"
#include "platform/RegularFile.h"

namespace
{
// Compressed formats can hold long stretches of silence in a few bytes; no
// real file comes near this many sample values per byte.
constexpr std::int64_t maxCompressedSamplesPerByte = 8192;

// Float files can hold NaN, infinities and values far past full scale; one
// of them reaching a voice's filter or the mix poisons everything after it.
// Nothing musical lies beyond +36 dB over full scale.
constexpr float maxSampleMagnitude = 64.0f;

void sanitise (float* samples, std::int64_t count) noexcept
{
    for (std::int64_t i = 0; i < count; ++i)
    {
        const float x = samples[i];
        samples[i] = std::isfinite (x) ? std::clamp (x, -maxSampleMagnitude, maxSampleMagnitude) : 0.0f;
    }
}

void sanitise (juce::AudioBuffer<float>& buffer, int length) noexcept
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        sanitise (buffer.getWritePointer (c), length);
}

bool isMp3 (const juce::File& file)
{
    return file.getFileExtension().equalsIgnoreCase (".mp3");
}

void registerFormats (juce::AudioFormatManager& formats)
{
    formats.registerFormat (new juce::WavAudioFormat(), true);
    formats.registerFormat (new juce::AiffAudioFormat(), false);
    formats.registerFormat (new juce::FlacAudioFormat(), false);
    formats.registerFormat (new juce::OggVorbisAudioFormat(), false);
}

// `soundBytesMissing`: how far a WAV's or AIFF's sound runs past the end of
// the file (cut short on disk).
std::unique_ptr<juce::AudioFormatReader> createReader (juce::AudioFormatManager& formats, const juce::File& file,
                                                       const OpenedRegularFile& opened, std::int64_t& soundBytesMissing)
{
    if (auto stream = opened.createInputStream(); stream == nullptr || ! audioChunksFitStream (*stream, &soundBytesMissing))
        return nullptr;

    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
        if (auto* format = formats.getKnownFormat (i); format->canHandleFile (file))
            if (auto* reader = format->createReaderFor (opened.createInputStream().release(), true))
                return std::unique_ptr<juce::AudioFormatReader> (reader);

    // Only a file whose name claims no audio format (a "README" that holds a
    // WAV) is recognised by its content: a ".wav" that is something else is
    // refused, never handed to the decoder its bytes resemble.
    if (formats.findFormatForFileExtension (file.getFileExtension()) != nullptr)
        return nullptr;
    return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (opened.createInputStream()));
}

// The header's claims against what the file can hold, checked before
// anything is read. A WAV or AIFF whose sound runs past the end of the file
// was cut short on disk: it is read up to where its bytes end.
SampleFileLoader::Refusal claimsFit (const juce::AudioFormatReader& reader, std::int64_t fileBytes)
{
    const auto frames = (std::int64_t) reader.lengthInSamples;
    const auto channels = (std::int64_t) reader.numChannels;
    if (frames < 0 || channels < 1 || channels > SampleFileLoader::maxChannels || ! (reader.sampleRate > 0.0))
        return SampleFileLoader::Refusal::notAudio;
    if (frames > SampleFileLoader::maxTotalSamples / channels)
        return SampleFileLoader::Refusal::tooLong;

    const auto format = reader.getFormatName();
    const bool plain = format == juce::WavAudioFormat().getFormatName()
                    || format == juce::AiffAudioFormat().getFormatName();
    return plain || frames * channels <= fileBytes * maxCompressedSamplesPerByte ? SampleFileLoader::Refusal::none
                                                                                : SampleFileLoader::Refusal::notAudio;
}

bool isFormat (const juce::AudioFormatReader& reader, const juce::AudioFormat& format)
{
    return reader.getFormatName() == format.getFormatName();
}

// A decoder that meets the end of a file cut short fills the rest of what its
// header claimed with silence, and some read ahead of what they return, so
// the cut cannot be placed from the bytes: the sound before the cut ends at
// its last frame that is not silent.
int framesBeforeACut (const juce::AudioBuffer<float>& samples, int length)
{
    for (int frame = length; --frame >= 0;)
        for (int c = 0; c < samples.getNumChannels(); ++c)
            if (samples.getSample (c, frame) != 0.0f)
                return frame + 1;
    return 0;
}

constexpr int readChunkFrames = 1 << 16;

// Reads the reader's frames a chunk at a time, handing each to `take`, so
// that what is held grows with what was read, never with what the header
// claims: a read the kernel holds keeps only the chunks before it. A WAV's
// or AIFF's sound ends where its bytes do (`soundBytesMissing` short of its
// claim); once a FLAC's decoder has had every byte, its sound ends where its
// last whole frame does. So a file cut short is not read on as silence up
// to the length its header claims. True when the file was cut short (on disk or
// while it was read), and `stopped` when asked to stop.
template <typename Take>
bool readInChunks (juce::AudioFormatReader& reader, const OpenedRegularFile& opened, std::int64_t soundBytesMissing,
                   const std::function<bool()>& shouldStop, bool& stopped, Take&& take)
{
    const bool flac = isFormat (reader, juce::FlacAudioFormat());
    auto end = (std::int64_t) reader.lengthInSamples;
    bool cut = false, endAsked = ! flac;
    if (soundBytesMissing > 0)
    {
        const auto frameBytes = (std::int64_t) reader.numChannels * (((std::int64_t) reader.bitsPerSample + 7) / 8);
        end = std::max<std::int64_t> (0, end - soundBytesMissing / std::max<std::int64_t> (1, frameBytes));
        cut = true;
    }
    juce::AudioBuffer<float> chunk ((int) reader.numChannels, (int) std::min<std::int64_t> (readChunkFrames, end));
    for (std::int64_t start = 0; start < end;)
    {
        if (shouldStop && shouldStop())
        {
            stopped = true;
            return cut;
        }
        const int frames = (int) std::min<std::int64_t> (readChunkFrames, end - start);
        chunk.clear();
        reader.read (&chunk, 0, frames, start, true, true);
        take (chunk, frames);
        start += frames;

        // A file cut while it is read gives nothing more once its decoder
        // ran dry: the rest would be the decoder's silence.
        if (opened.wasCutShort() && framesBeforeACut (chunk, frames) == 0)
            break;
        if (endAsked || reader.input == nullptr || ! reader.input->isExhausted())
            continue;
        endAsked = true;
        std::int64_t reach = -1;
        if (auto stream = opened.createInputStream())
            reach = flacFramesTheBytesHold (*stream);
        if (reach >= 0 && reach < end)
        {
            end = std::max (reach, start);
            cut = true;
        }
    }
    // A stop ends the streams too, which reads as their end.
    if (shouldStop && shouldStop())
    {
        stopped = true;
        return cut;
    }
    if (! cut && isFormat (reader, juce::OggVorbisAudioFormat()))
        if (auto stream = opened.createInputStream())
            cut = ! oggEndsWhole (*stream);
    return cut || opened.wasCutShort();
}

// A sample's audio, grown a chunk at a time up to the length claimed.
class GrowingAudio
{
public:
    GrowingAudio (int channels, std::int64_t claimed) : numChannels (channels), most (claimed) {}

    void append (const juce::AudioBuffer<float>& chunk, int frames)
    {
        if (length + frames > audio.getNumSamples())
        {
            const auto room = std::min<std::int64_t> (most, std::max<std::int64_t> (length + frames, 2 * (std::int64_t) audio.getNumSamples()));
            audio.setSize (numChannels, (int) room, true, false, false);
        }
        for (int c = 0; c < numChannels; ++c)
            audio.copyFrom (c, length, chunk, c, 0, frames);
        length += frames;
    }

    // The first `frames` only; what was reserved beyond stays until the
    // sample goes, as a copy now would need both at once.
    void keepFirst (int frames)
    {
        length = frames;
        audio.setSize (numChannels, frames, true, false, true);
    }

    juce::AudioBuffer<float> audio;
    int length = 0;

private:
    int numChannels;
    std::int64_t most;
};

std::unique_ptr<SampleData> readWithFramework (const juce::File& file, const OpenedRegularFile& opened,
                                               const std::function<bool()>& shouldStop,
                                               SampleFileLoader::Refusal& why, bool& cut)
{
    juce::AudioFormatManager formats;
    registerFormats (formats);

    why = SampleFileLoader::Refusal::notAudio;
    std::int64_t soundBytesMissing = 0;
    auto reader = createReader (formats, file, opened, soundBytesMissing);
    if (reader == nullptr)
        return {};
    if (why = claimsFit (*reader, opened.getSize()); why != SampleFileLoader::Refusal::none)
        return {};

    GrowingAudio read ((int) reader->numChannels, (std::int64_t) reader->lengthInSamples);
    bool stopped = false;
    cut = readInChunks (*reader, opened, soundBytesMissing, shouldStop, stopped,
                        [&read] (const juce::AudioBuffer<float>& chunk, int frames) { read.append (chunk, frames); });
    why = SampleFileLoader::Refusal::unreadable;
    if (stopped)
        return {};
    if (cut)
        read.keepFirst (framesBeforeACut (read.audio, read.length));
    if (read.length == 0)
    {
        why = cut ? SampleFileLoader::Refusal::cutShort : SampleFileLoader::Refusal::noSound;
        return {};
    }

    auto sample = std::make_unique<SampleData>();
    sample->numChannels = (int) reader->numChannels;
    sample->sourceSampleRate = reader->sampleRate;
    sample->length = read.length;
    sample->samples = std::move (read.audio);
    sanitise (sample->samples, sample->length);
    return sample;
}

std::unique_ptr<SampleData> readMp3 (const OpenedRegularFile& opened, const std::function<bool()>& shouldStop,
                                     SampleFileLoader::Refusal& why, bool& cut)
{
    Mp3FileDecoder::Result decoded;
    if (! Mp3FileDecoder::decode (*opened.createInputStream(), SampleFileLoader::maxTotalSamples, decoded, shouldStop))
    {
        why = opened.wasCutShort()  ? SampleFileLoader::Refusal::cutShort
            : decoded.tooLong       ? SampleFileLoader::Refusal::tooLong
            : decoded.soundless     ? SampleFileLoader::Refusal::noSound
                                    : SampleFileLoader::Refusal::notAudio;
        return {};
    }
    cut = decoded.cutShort || opened.wasCutShort();

    auto sample = std::make_unique<SampleData>();
    sample->length = (int) decoded.channels[0].size();
    sample->numChannels = decoded.numChannels;
    sample->sourceSampleRate = decoded.sampleRate;
    sample->samples.setSize (sample->numChannels, sample->length);
    for (int c = 0; c < sample->numChannels; ++c)
    {
        sample->samples.copyFrom (c, 0, decoded.channels[(size_t) c].data(), sample->length);
        decoded.channels[(size_t) c] = {};
    }
    if (cut)
    {
        sample->length = framesBeforeACut (sample->samples, sample->length);
        if (sample->length == 0)
        {
            why = SampleFileLoader::Refusal::cutShort;
            return {};
        }
        sample->samples.setSize (sample->numChannels, sample->length, true, false, true);
    }
    sanitise (sample->samples, sample->length);
    return sample;
}
void addAveraged (const float* const* channels, int numChannels, int frames, float* into)
{
    const float scale = 1.0f / (float) numChannels;
    for (int i = 0; i < frames; ++i)
    {
        float sum = 0.0f;
        for (int c = 0; c < numChannels; ++c)
            sum += channels[c][i];
        into[i] = sum * scale;
    }
}

// A file cut short: the silence the decoder put after the cut is not the
// file's (see framesBeforeACut).
void dropSilenceAfterACut (std::vector<float>& mono)
{
    auto end = mono.size();
    while (end > 0 && mono[end - 1] == 0.0f)
        --end;
    mono.resize (end);
    mono.shrink_to_fit();
}

bool readMonoWithFramework (const juce::File& file, const OpenedRegularFile& opened, std::vector<float>& mono,
                            double& rate, const std::function<bool()>& shouldStop)
{
    juce::AudioFormatManager formats;
    registerFormats (formats);
    std::int64_t soundBytesMissing = 0;
    auto reader = createReader (formats, file, opened, soundBytesMissing);
    if (reader == nullptr || claimsFit (*reader, opened.getSize()) != SampleFileLoader::Refusal::none
        || reader->lengthInSamples <= 0)
        return false;

    const int channels = (int) reader->numChannels;
    bool stopped = false;
    const bool cut = readInChunks (*reader, opened, soundBytesMissing, shouldStop, stopped, [&] (juce::AudioBuffer<float>& chunk, int frames)
    {
        sanitise (chunk, frames);
        const auto at = mono.size();
        mono.resize (at + (size_t) frames);
        addAveraged (chunk.getArrayOfReadPointers(), channels, frames, mono.data() + at);
    });
    if (stopped)
        return false;
    if (cut)
        dropSilenceAfterACut (mono);
    rate = reader->sampleRate;
    return ! mono.empty();
}

bool readMonoMp3 (const OpenedRegularFile& opened, std::vector<float>& mono, double& rate,
                  const std::function<bool()>& shouldStop)
{
    Mp3FileDecoder::Result decoded;
    if (! Mp3FileDecoder::decode (*opened.createInputStream(), SampleFileLoader::maxTotalSamples, decoded, shouldStop) || decoded.numChannels < 1
        || decoded.numChannels > SampleFileLoader::maxChannels)
        return false;

    std::vector<const float*> channels;
    for (const auto& c : decoded.channels)
        channels.push_back (c.data());
    const int frames = (int) decoded.channels[0].size();
    mono.assign ((size_t) frames, 0.0f);
    addAveraged (channels.data(), decoded.numChannels, frames, mono.data());
    sanitise (mono.data(), frames);
    if (decoded.cutShort || opened.wasCutShort())
        dropSilenceAfterACut (mono);
    rate = decoded.sampleRate;
    return ! mono.empty();
}
// A pipe would block the reader for ever, a device never end: only a
// regular file is opened, and everything is read through that one opening.
SampleFileLoader::Refusal refusalOf (const OpenedRegularFile& opened)
{
    if (opened.wasLent())
        return SampleFileLoader::Refusal::lent;
    switch (opened.getStatus())
    {
        case RegularFileRead::read: return SampleFileLoader::Refusal::none;
        case RegularFileRead::notRegular: return SampleFileLoader::Refusal::notRegular;
        case RegularFileRead::missing:
        case RegularFileRead::tooLarge:
        case RegularFileRead::failed: break;
    }
    return SampleFileLoader::Refusal::unreadable;
}

void tell (SampleFileLoader::Refusal* why, SampleFileLoader::Refusal refusal)
{
    if (why != nullptr)
        *why = refusal;
}
} // namespace

juce::String SampleFileLoader::describe (Refusal refusal)
{
    switch (refusal)
    {
        case Refusal::none: return {};
        case Refusal::notRegular: return "It is not a regular file.";
        case Refusal::unreadable: return "It could not be opened.";
        case Refusal::lent: return lentFileReason();
        case Refusal::cutShort: return "It was cut short before any of its sound.";
        case Refusal::noSound: return "It holds no sound.";
        case Refusal::tooLong:
            return "It holds more sound than a sample may: at most ten minutes of stereo at 192 kHz "
                   "(230,400,000 values).";
        case Refusal::noMemory: return "There is not enough memory for its sound.";
        case Refusal::notAudio: break;
    }
    return "It is damaged, or not a WAV, AIFF, FLAC, Ogg Vorbis or MP3 file.";
}

bool SampleFileLoader::decodeToMono (const juce::String& path, std::vector<float>& mono, double& sampleRate,
                                     const std::function<bool()>& shouldStop, Refusal* why)
{
    mono.clear();
    tell (why, Refusal::unreadable);
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return false;

    const juce::File file (path);
    juce::AudioFormatManager formats;
    registerFormats (formats);
    if (! isMp3 (file) && formats.findFormatForFileExtension (file.getFileExtension()) == nullptr)
    {
        tell (why, Refusal::notAudio);
        return false;
    }

    // On its own thread the decode may wait for a lent file, but gives up
    // when asked to stop, and so does every read of it.
    const OpenedRegularFile opened (file, std::numeric_limits<size_t>::max(), OpenedRegularFile::WhenLent::wait,
                                    shouldStop);
    tell (why, refusalOf (opened));
    if (! opened.isOpen())
        return false;
    tell (why, Refusal::notAudio);

    bool ok = false;
    try
    {
        ok = isMp3 (file) ? readMonoMp3 (opened, mono, sampleRate, shouldStop)
                          : readMonoWithFramework (file, opened, mono, sampleRate, shouldStop);
    }
    catch (const std::bad_alloc&)
    {
        mono = {};
        tell (why, Refusal::noMemory);
        return false;
    }
    if (! ok || mono.empty() || ! (sampleRate > 0.0))
    {
        if (opened.wasCutShort())
            tell (why, Refusal::cutShort);
        mono.clear();
        return false;
    }
    tell (why, Refusal::none);
    return true;
}

juce::String SampleFileLoader::nameFromPath (const juce::String& path)
{
    // Paths may come with either separator (a sketch made on Windows, a drop).
    const int slash = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
    const int dot = path.lastIndexOfChar ('.');

    if (slash + 1 < dot)
        return path.substring (slash + 1, dot);

    return path.substring (slash + 1);
}

std::unique_ptr<SampleData> SampleFileLoader::load (const juce::String& path, Refusal* why,
                                                   const std::function<bool()>& shouldStop, bool* cutShort)
{
    if (cutShort != nullptr)
        *cutShort = false;
    tell (why, Refusal::unreadable);
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return {};

    // A person waits on this load: a lent file is refused at once rather
    // than leaving them waiting until the system takes the lease back.
    const juce::File file (path);
    const OpenedRegularFile opened (file, std::numeric_limits<size_t>::max(), OpenedRegularFile::WhenLent::refuse,
                                    shouldStop);
    tell (why, refusalOf (opened));
    if (! opened.isOpen())
        return {};

    auto refusal = Refusal::notAudio;
    bool cut = false;
    std::unique_ptr<SampleData> sample;
    // A file whose sound would not fit in memory is refused like any other:
    // what it took so far goes with the exception.
    try
    {
        sample = isMp3 (file) ? readMp3 (opened, shouldStop, refusal, cut)
                              : readWithFramework (file, opened, shouldStop, refusal, cut);
    }
    catch (const std::bad_alloc&)
    {
        refusal = Refusal::noMemory;
    }
    if (sample == nullptr)
    {
        tell (why, refusal);
        return {};
    }
    tell (why, Refusal::none);
    if (cutShort != nullptr)
        *cutShort = cut;

    sample->name = nameFromPath (path);
    sample->loopMode.store (0);
    sample->loopStart.store (0);
    sample->loopEnd.store (sample->length);

    if (sample->length > 0)
    {
        const int root = detectPitch (sample->samples.getReadPointer (0), sample->length,
                                      sample->sourceSampleRate);
        if (root >= 0)
            sample->rootNote.store (root);
    }

    return sample;
}
