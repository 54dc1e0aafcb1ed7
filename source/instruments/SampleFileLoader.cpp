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
#include "instruments/SampleMemory.h"
#include "platform/RegularFile.h"

namespace
{
// The most sample values a compressed file's byte is believed to hold.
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

// `sound`: where a WAV's or AIFF's sound lies in its bytes.
std::unique_ptr<juce::AudioFormatReader> createReader (juce::AudioFormatManager& formats, const juce::File& file,
                                                       const OpenedRegularFile& opened, SoundInBytes& sound)
{
    if (auto stream = opened.createInputStream(); stream == nullptr || ! audioChunksFitStream (*stream, &sound))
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

bool isFormat (const juce::AudioFormatReader& reader, const juce::AudioFormat& format)
{
    return reader.getFormatName() == format.getFormatName();
}

// The framework's WAV and AIFF readers take a frame larger than their
// buffer a zero-frame piece at a time, for ever: no reader handles a value
// of more than 32 bits.
bool headerIsSound (const juce::AudioFormatReader& reader)
{
    return reader.lengthInSamples >= 0 && reader.numChannels >= 1 && reader.sampleRate > 0.0
        && reader.bitsPerSample >= 1 && reader.bitsPerSample <= 32;
}

// Why a file's header refuses it, or none when its sound may be read.
SampleFileLoader::Refusal refusalOfHeader (const std::unique_ptr<juce::AudioFormatReader>& reader)
{
    if (reader == nullptr || ! headerIsSound (*reader))
        return SampleFileLoader::Refusal::notAudio;
    if ((std::int64_t) reader->numChannels > SampleFileLoader::maxChannels)
        return SampleFileLoader::Refusal::tooManyChannels;
    return SampleFileLoader::Refusal::none;
}

std::int64_t maxFramesOf (const juce::AudioFormatReader& reader)
{
    return SampleFileLoader::maxTotalSamples / (std::int64_t) reader.numChannels;
}

// How far a read goes, told from the file's bytes before it starts: the
// length a header claims is only believed as far as the bytes hold it.
struct SoundExtent
{
    std::int64_t frames = 0; // to read
    // The bytes hold less than the header claims: cut short on disk.
    bool cut = false;
    // False when where the sound ends could not be told from the bytes: a
    // decoder that runs dry there fills the rest with silence.
    bool placed = true;
};

SoundExtent extentOf (const juce::AudioFormatReader& reader, const OpenedRegularFile& opened, const SoundInBytes& sound)
{
    const auto claim = (std::int64_t) reader.lengthInSamples;
    // A WAV's or AIFF's sound ends where its bytes do: every whole frame
    // they hold is read, silence included, and never more (a count of
    // frames claimed elsewhere, or no sound chunk at all).
    if (isFormat (reader, juce::WavAudioFormat()) || isFormat (reader, juce::AiffAudioFormat()))
    {
        const auto frameBytes = (std::int64_t) reader.numChannels * (((std::int64_t) reader.bitsPerSample + 7) / 8);
        const auto held = sound.found ? (sound.end - sound.start) / std::max<std::int64_t> (1, frameBytes) : 0;
        return { std::min (claim, held), sound.runsPast && held < claim && ! sound.placeholderSize, true };
    }

    SoundExtent extent { claim, false, true };
    if (isFormat (reader, juce::FlacAudioFormat()))
    {
        // FLAC's header claims a length; its last whole frame says how far
        // its bytes reach.
        std::int64_t reach = -1;
        if (auto stream = opened.createInputStream())
            reach = flacFramesTheBytesHold (*stream);
        extent.placed = reach >= 0;
        if (extent.placed && reach < claim)
            extent = { reach, true, true };
    }
    else if (isFormat (reader, juce::OggVorbisAudioFormat()))
    {
        // Its decoder measures it by its last whole page; a last page cut
        // off, or none closing the stream, is a file cut short.
        if (auto stream = opened.createInputStream())
            extent.cut = ! oggEndsWhole (*stream);
    }

    // Compressed formats can hold long stretches of silence in a few
    // bytes, but no real file comes near this many values per byte: a
    // length past it cannot be believed, and is read only while the decoder
    // still gives sound.
    const auto believable = opened.getSize() * maxCompressedSamplesPerByte / (std::int64_t) reader.numChannels;
    if (extent.frames > believable)
        extent = { believable, false, false };
    return extent;
}

constexpr int readChunkFrames = 1 << 16;

bool silent (const float* const* channels, int numChannels, int frames) noexcept
{
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < frames; ++i)
            if (channels[c][i] != 0.0f)
                return false;
    return true;
}

struct ReadOutcome
{
    std::int64_t frames = 0;
    bool cut = false;     // on disk or while it was read
    bool padded = false;  // a decoder may have filled the end with silence
    bool stopped = false; // asked to stop
    bool tooLong = false; // sound goes on past maxTotalSamples
};

// Reads the reader's frames a chunk at a time into the places `sink` gives
// (`room (start, frames)`, then `wrote (start, frames)`), so that what is
// held grows with what was read, never with what the header claims: a read
// the kernel holds keeps only the chunks before it.
template <typename Sink>
ReadOutcome readInChunks (juce::AudioFormatReader& reader, const OpenedRegularFile& opened, const SoundExtent& extent,
                          const std::function<bool()>& shouldStop, Sink& sink)
{
    const int channels = (int) reader.numChannels;
    const auto last = std::min (extent.frames, maxFramesOf (reader));
    ReadOutcome outcome;
    bool ranDry = false;
    std::int64_t start = 0;
    while (start < last)
    {
        if (shouldStop && shouldStop())
        {
            outcome.stopped = true;
            return outcome;
        }
        const int frames = (int) std::min<std::int64_t> (readChunkFrames, last - start);
        float* const* into = sink.room (start, frames);
        reader.read (into, channels, start, frames);
        sink.wrote (start, frames);
        start += frames;

        // A decoder that ran dry at a cut it could not place (the file was
        // cut while it was read, or where its end is unknown) fills the rest
        // with silence: a silent chunk from then on ends the read.
        if (opened.wasCutShort() || (! extent.placed && reader.input != nullptr && reader.input->isExhausted()))
        {
            outcome.padded = true;
            if (silent (into, channels, frames))
            {
                ranDry = true;
                break;
            }
        }
    }
    // A stop ends the streams too, which reads as their end.
    if (shouldStop && shouldStop())
    {
        outcome.stopped = true;
        return outcome;
    }
    outcome.frames = start;
    outcome.tooLong = ! ranDry && start == maxFramesOf (reader) && extent.frames > start;
    outcome.cut = extent.cut || opened.wasCutShort() || (! extent.placed && start < (std::int64_t) reader.lengthInSamples);
    return outcome;
}

// Where a decoder padded past a cut it could not place, the sound before the
// cut ends at its last frame that is not silent.
std::int64_t framesBeforeThePadding (const float* const* channels, int numChannels, std::int64_t length) noexcept
{
    for (auto frame = length; --frame >= 0;)
        for (int c = 0; c < numChannels; ++c)
            if (channels[c][frame] != 0.0f)
                return frame + 1;
    return 0;
}

// The sample's own memory, grown as frames come: the decoder writes straight
// into it.
class SampleSink
{
public:
    SampleSink (const juce::AudioFormatReader& reader, std::int64_t most)
        : memory (std::make_unique<SampleMemory> ((int) reader.numChannels)), at (reader.numChannels), mostFrames (most),
          floats (reader.usesFloatingPointData)
    {
    }

    float* const* room (std::int64_t start, int frames)
    {
        if (start + frames > memory->getCapacity())
            memory->reserve (std::min (mostFrames, std::max (start + frames, 2 * memory->getCapacity())));
        for (size_t c = 0; c < at.size(); ++c)
            at[c] = memory->getChannels()[c] + start;
        return at.data();
    }

    // Whole-number formats cannot hold anything past full scale.
    void wrote (std::int64_t, int frames) noexcept
    {
        if (floats)
            for (auto* channel : at)
                sanitise (channel, frames);
    }

    std::unique_ptr<SampleMemory> memory;

private:
    std::vector<float*> at;
    std::int64_t mostFrames;
    bool floats;
};

std::unique_ptr<SampleData> readWithFramework (const juce::File& file, const OpenedRegularFile& opened,
                                               const std::function<bool()>& shouldStop,
                                               SampleFileLoader::Refusal& why, bool& cut)
{
    juce::AudioFormatManager formats;
    registerFormats (formats);

    SoundInBytes sound;
    auto reader = createReader (formats, file, opened, sound);
    if (why = refusalOfHeader (reader); why != SampleFileLoader::Refusal::none)
        return {};
    const auto extent = extentOf (*reader, opened, sound);
    // Sound the bytes are known to hold past the cap is not read at all.
    if (why = SampleFileLoader::Refusal::tooLong; extent.placed && extent.frames > maxFramesOf (*reader))
        return {};

    SampleSink sink (*reader, std::min (extent.frames, maxFramesOf (*reader)));
    const auto read = readInChunks (*reader, opened, extent, shouldStop, sink);
    why = read.stopped ? SampleFileLoader::Refusal::unreadable : SampleFileLoader::Refusal::tooLong;
    if (read.stopped || read.tooLong)
        return {};
    cut = read.cut;
    const int channels = (int) reader->numChannels;
    const auto length = read.padded ? framesBeforeThePadding (sink.memory->getChannels(), channels, read.frames) : read.frames;
    if (length == 0)
    {
        why = cut ? SampleFileLoader::Refusal::cutShort : SampleFileLoader::Refusal::noSound;
        return {};
    }

    auto sample = std::make_unique<SampleData>();
    sample->numChannels = channels;
    sample->sourceSampleRate = reader->sampleRate;
    sample->length = (int) length;
    sink.memory->shrinkTo (length);
    sample->memory = std::move (sink.memory);
    sample->samples.setDataToReferTo (sample->memory->getChannels(), channels, sample->length);
    return sample;
}

// Why an MP3 the decoder gave up on gives no sound.
SampleFileLoader::Refusal mp3Refusal (const OpenedRegularFile& opened, const Mp3FileDecoder::Result& decoded)
{
    return opened.wasCutShort() ? SampleFileLoader::Refusal::cutShort
         : decoded.tooLong      ? SampleFileLoader::Refusal::tooLong
         : decoded.soundless    ? SampleFileLoader::Refusal::noSound
                                : SampleFileLoader::Refusal::notAudio;
}

std::unique_ptr<SampleData> readMp3 (const OpenedRegularFile& opened, const std::function<bool()>& shouldStop,
                                     SampleFileLoader::Refusal& why, bool& cut)
{
    Mp3FileDecoder::Result decoded;
    if (! Mp3FileDecoder::decode (*opened.createInputStream(), SampleFileLoader::maxTotalSamples, decoded, shouldStop))
    {
        why = mp3Refusal (opened, decoded);
        return {};
    }
    // The decoder gives only the frames it decoded: nothing after a cut.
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

// A chunk at a time through one buffer, each averaged into the mono line.
class MonoSink
{
public:
    MonoSink (const juce::AudioFormatReader& reader, std::vector<float>& into)
        : chunk ((int) reader.numChannels, readChunkFrames), mono (into)
    {
    }

    float* const* room (std::int64_t, int) { return chunk.getArrayOfWritePointers(); }

    void wrote (std::int64_t, int frames)
    {
        sanitise (chunk, frames);
        const auto at = mono.size();
        mono.resize (at + (size_t) frames);
        addAveraged (chunk.getArrayOfReadPointers(), chunk.getNumChannels(), frames, mono.data() + at);
    }

private:
    juce::AudioBuffer<float> chunk;
    std::vector<float>& mono;
};

bool readMonoWithFramework (const juce::File& file, const OpenedRegularFile& opened, std::vector<float>& mono,
                            double& rate, const std::function<bool()>& shouldStop, SampleFileLoader::Refusal& why)
{
    juce::AudioFormatManager formats;
    registerFormats (formats);
    SoundInBytes sound;
    auto reader = createReader (formats, file, opened, sound);
    if (why = refusalOfHeader (reader); why != SampleFileLoader::Refusal::none)
        return false;
    const auto extent = extentOf (*reader, opened, sound);
    if (why = SampleFileLoader::Refusal::tooLong; extent.placed && extent.frames > maxFramesOf (*reader))
        return false;

    MonoSink sink (*reader, mono);
    const auto read = readInChunks (*reader, opened, extent, shouldStop, sink);
    why = read.stopped ? SampleFileLoader::Refusal::unreadable : SampleFileLoader::Refusal::tooLong;
    if (read.stopped || read.tooLong)
        return false;
    if (read.padded)
    {
        const float* line = mono.data();
        mono.resize ((size_t) framesBeforeThePadding (&line, 1, (std::int64_t) mono.size()));
        mono.shrink_to_fit();
    }
    rate = reader->sampleRate;
    why = read.cut ? SampleFileLoader::Refusal::cutShort : SampleFileLoader::Refusal::noSound;
    return ! mono.empty();
}

bool readMonoMp3 (const OpenedRegularFile& opened, std::vector<float>& mono, double& rate,
                  const std::function<bool()>& shouldStop, SampleFileLoader::Refusal& why)
{
    Mp3FileDecoder::Result decoded;
    if (! Mp3FileDecoder::decode (*opened.createInputStream(), SampleFileLoader::maxTotalSamples, decoded, shouldStop))
    {
        why = mp3Refusal (opened, decoded);
        return false;
    }
    if (decoded.numChannels < 1 || decoded.numChannels > SampleFileLoader::maxChannels)
        return false;

    std::vector<const float*> channels;
    for (const auto& c : decoded.channels)
        channels.push_back (c.data());
    const int frames = (int) decoded.channels[0].size();
    mono.assign ((size_t) frames, 0.0f);
    addAveraged (channels.data(), decoded.numChannels, frames, mono.data());
    sanitise (mono.data(), frames);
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
        case Refusal::tooManyChannels:
            return "It has more channels than a sample may: at most " + juce::String (maxChannels) + ".";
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
    auto refusal = Refusal::notAudio;
    bool ok = false;
    try
    {
        ok = isMp3 (file) ? readMonoMp3 (opened, mono, sampleRate, shouldStop, refusal)
                          : readMonoWithFramework (file, opened, mono, sampleRate, shouldStop, refusal);
    }
    catch (const std::bad_alloc&)
    {
        mono = {};
        tell (why, Refusal::noMemory);
        return false;
    }
    if (! ok || mono.empty() || ! (sampleRate > 0.0))
    {
        tell (why, opened.wasCutShort() ? Refusal::cutShort : refusal);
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
