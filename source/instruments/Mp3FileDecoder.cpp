#include "instruments/Mp3FileDecoder.h"

#include <cstdio>
#include <limits>
#include <memory>

#include <mpg123.h>

namespace
{
struct HandleDeleter
{
    void operator() (mpg123_handle* handle) const noexcept
    {
        mpg123_close (handle);
        mpg123_delete (handle);
    }
};

using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// A decoder that prints nothing and hands out 32-bit floats at any rate.
Handle openQuietFloatDecoder()
{
    static const bool initialised = (mpg123_init() == MPG123_OK);
    if (! initialised)
        return nullptr;

    int error = MPG123_OK;
    Handle handle (mpg123_new (nullptr, &error));
    if (handle == nullptr)
        return nullptr;

    // It reads the stream from its start to its end, never first from its
    // end: a file cut short since it was opened would end the stream there,
    // before the sound it still holds.
    mpg123_param (handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_NO_PEEK_END, 0.0);
    mpg123_format_none (handle.get());

    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates (&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format (handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);

    return handle;
}

// Appends one chunk of interleaved frames to the result's channel lists.
void appendInterleaved (const float* data, size_t values, Mp3FileDecoder::Result& result)
{
    const auto channels = (size_t) result.numChannels;
    for (size_t i = 0; i + channels <= values; i += channels)
        for (size_t c = 0; c < channels; ++c)
            result.channels[c].push_back (data[i + c]);
}

// The decoder reads through the stream it is given, never by a file's name.
mpg123_ssize_t readStream (void* stream, void* into, size_t bytes)
{
    auto& input = *static_cast<juce::InputStream*> (stream);
    return (mpg123_ssize_t) input.read (into, (int) juce::jmin (bytes, (size_t) std::numeric_limits<int>::max()));
}

off_t seekStream (void* stream, off_t offset, int whence)
{
    auto& input = *static_cast<juce::InputStream*> (stream);
    const auto base = whence == SEEK_SET   ? (juce::int64) 0
                    : whence == SEEK_CUR ? input.getPosition()
                    : whence == SEEK_END ? input.getTotalLength()
                                         : (juce::int64) -1;
    const auto target = base + (juce::int64) offset;
    if (base < 0 || target < 0 || ! input.setPosition (target))
        return (off_t) -1;
    return (off_t) input.getPosition();
}

bool takeFormat (mpg123_handle* handle, Mp3FileDecoder::Result& result)
{
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat (handle, &rate, &channels, &encoding) != MPG123_OK
        || rate <= 0 || channels < 1 || channels > 2 || encoding != MPG123_ENC_FLOAT_32)
        return false;

    const bool first = result.numChannels == 0;
    if (! first && (result.numChannels != channels || result.sampleRate != (double) rate))
        return false;

    result.sampleRate = (double) rate;
    result.numChannels = channels;
    result.channels.resize ((size_t) channels);
    return true;
}
} // namespace

bool Mp3FileDecoder::decode (juce::InputStream& input, std::int64_t maxSamples, Result& result,
                             const std::function<bool()>& shouldStop)
{
    result = {};
    auto handle = openQuietFloatDecoder();
    if (handle == nullptr || mpg123_replace_reader_handle (handle.get(), readStream, seekStream, nullptr) != MPG123_OK
        || mpg123_open_handle (handle.get(), &input) != MPG123_OK)
        return false;

    std::vector<float> chunk (8192);
    std::int64_t total = 0;

    for (;;)
    {
        if (shouldStop && shouldStop())
            return false;
        size_t bytes = 0;
        const int status = mpg123_read (handle.get(), reinterpret_cast<unsigned char*> (chunk.data()),
                                        chunk.size() * sizeof (float), &bytes);

        if (status == MPG123_NEW_FORMAT)
        {
            if (! takeFormat (handle.get(), result))
                return false;
            continue;
        }

        if (bytes > 0)
        {
            if (result.numChannels == 0 && ! takeFormat (handle.get(), result))
                return false;

            const auto values = bytes / sizeof (float);
            total += (std::int64_t) values;
            if (total > maxSamples)
            {
                result.tooLong = true;
                return false;
            }
            appendInterleaved (chunk.data(), values, result);
        }

        if (status == MPG123_DONE)
        {
            result.soundless = total == 0;
            break;
        }
        // A stream that ended part way through a frame (the file was cut
        // short, on disk or while it was read) keeps the frames before the
        // cut, as the other formats do.
        if (status != MPG123_OK && input.isExhausted() && total > 0)
        {
            result.cutShort = true;
            break;
        }
        if (status != MPG123_OK)
            return false;
    }

    return result.numChannels > 0 && ! result.channels[0].empty();
}
