#include "instruments/SampleFileLoader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <juce_audio_formats/juce_audio_formats.h>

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

std::unique_ptr<juce::AudioFormatReader> createReader (juce::AudioFormatManager& formats, const juce::File& file,
                                                       const OpenedRegularFile& opened)
{
    if (auto stream = opened.createInputStream(); stream == nullptr || ! audioChunksFitStream (*stream))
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
// anything of the claimed size is allocated.
bool claimsFit (const juce::AudioFormatReader& reader, std::int64_t fileBytes)
{
    const auto frames = (std::int64_t) reader.lengthInSamples;
    const auto channels = (std::int64_t) reader.numChannels;
    if (frames < 0 || channels < 1 || channels > SampleFileLoader::maxChannels
        || ! (reader.sampleRate > 0.0) || frames * channels > SampleFileLoader::maxTotalSamples)
        return false;

    const auto format = reader.getFormatName();
    const bool plain = format == juce::WavAudioFormat().getFormatName()
                    || format == juce::AiffAudioFormat().getFormatName();
    const auto bytesPerValue = juce::jmax<std::int64_t> (1, (std::int64_t) reader.bitsPerSample / 8);
    return plain ? frames * channels * bytesPerValue <= fileBytes
                 : frames * channels <= fileBytes * maxCompressedSamplesPerByte;
}

// A decoder that meets the end of a file cut short while it was read fills
// the rest of what its header claimed with silence, and some read ahead of
// what they return, so the cut cannot be placed from the bytes: the sound
// before the cut ends at its last frame that is not silent.
int framesBeforeACut (const juce::AudioBuffer<float>& samples, int length)
{
    for (int frame = length; --frame >= 0;)
        for (int c = 0; c < samples.getNumChannels(); ++c)
            if (samples.getSample (c, frame) != 0.0f)
                return frame + 1;
    return 0;
}

std::unique_ptr<SampleData> readWithFramework (const juce::File& file, const OpenedRegularFile& opened,
                                               SampleFileLoader::Refusal& why)
{
    juce::AudioFormatManager formats;
    registerFormats (formats);

    why = SampleFileLoader::Refusal::notAudio;
    auto reader = createReader (formats, file, opened);
    if (reader == nullptr || ! claimsFit (*reader, opened.getSize()))
        return {};

    auto sample = std::make_unique<SampleData>();
    const auto claimed = (std::int64_t) reader->lengthInSamples;
    sample->numChannels = (int) reader->numChannels;
    sample->sourceSampleRate = reader->sampleRate;
    sample->samples.setSize (sample->numChannels, (int) claimed);
    sample->samples.clear();
    sample->length = (int) claimed;
    if (sample->length > 0)
        reader->read (&sample->samples, 0, sample->length, 0, true, true);
    if (opened.wasCutShort())
    {
        sample->length = framesBeforeACut (sample->samples, sample->length);
        if (sample->length == 0)
        {
            why = SampleFileLoader::Refusal::cutShort;
            return {};
        }
        sample->samples.setSize (sample->numChannels, sample->length, true);
    }
    sanitise (sample->samples, sample->length);
    return sample;
}

std::unique_ptr<SampleData> readMp3 (const OpenedRegularFile& opened, SampleFileLoader::Refusal& why)
{
    Mp3FileDecoder::Result decoded;
    if (! Mp3FileDecoder::decode (*opened.createInputStream(), SampleFileLoader::maxTotalSamples, decoded))
    {
        why = opened.wasCutShort() ? SampleFileLoader::Refusal::cutShort : SampleFileLoader::Refusal::notAudio;
        return {};
    }

    auto sample = std::make_unique<SampleData>();
    sample->length = (int) decoded.channels[0].size();
    sample->numChannels = decoded.numChannels;
    sample->sourceSampleRate = decoded.sampleRate;
    sample->samples.setSize (sample->numChannels, sample->length);
    for (int c = 0; c < sample->numChannels; ++c)
        sample->samples.copyFrom (c, 0, decoded.channels[(size_t) c].data(), sample->length);
    sanitise (sample->samples, sample->length);
    return sample;
}
constexpr int monoChunkFrames = 1 << 16;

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

bool readMonoWithFramework (const juce::File& file, const OpenedRegularFile& opened, std::vector<float>& mono,
                            double& rate, const std::function<bool()>& shouldStop)
{
    juce::AudioFormatManager formats;
    registerFormats (formats);
    auto reader = createReader (formats, file, opened);
    if (reader == nullptr || ! claimsFit (*reader, opened.getSize()) || reader->lengthInSamples <= 0)
        return false;

    const int channels = (int) reader->numChannels;
    const auto length = (std::int64_t) reader->lengthInSamples;
    mono.assign ((size_t) length, 0.0f);
    juce::AudioBuffer<float> chunk (channels, monoChunkFrames);
    for (std::int64_t start = 0; start < length; start += monoChunkFrames)
    {
        if (shouldStop && shouldStop())
            return false;
        const int frames = (int) std::min<std::int64_t> (monoChunkFrames, length - start);
        chunk.clear();
        reader->read (&chunk, 0, frames, start, true, true);
        sanitise (chunk, frames);
        addAveraged (chunk.getArrayOfReadPointers(), channels, frames, mono.data() + start);
    }
    // Cut short while it was read: the silence the decoder put after the
    // cut is not the file's (see framesBeforeACut).
    if (opened.wasCutShort())
    {
        auto end = mono.size();
        while (end > 0 && mono[end - 1] == 0.0f)
            --end;
        mono.resize (end);
    }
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
    rate = decoded.sampleRate;
    return frames > 0;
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

    const bool ok = isMp3 (file) ? readMonoMp3 (opened, mono, sampleRate, shouldStop)
                                 : readMonoWithFramework (file, opened, mono, sampleRate, shouldStop);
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
                                                   const std::function<bool()>& shouldStop)
{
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
    auto sample = isMp3 (file) ? readMp3 (opened, refusal) : readWithFramework (file, opened, refusal);
    if (sample == nullptr)
    {
        tell (why, refusal);
        return {};
    }
    tell (why, Refusal::none);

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
