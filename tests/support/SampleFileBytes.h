#pragma once

#include <memory>
#include <string>

#include <juce_audio_formats/juce_audio_formats.h>

// Sample files as other programs leave them, made from the framework's own.

// An AIFF's sizes as sox leaves them when it writes to a pipe: 0x7f000000
// bytes of sound claimed, in its SSND and FORM sizes and in COMM's count of
// frames.
inline std::string withSoxPipeSizes (std::string aiff)
{
    const auto byte = [&aiff] (size_t at) { return (unsigned) (unsigned char) aiff[at]; };
    const auto putBe32 = [&aiff] (size_t at, unsigned value) {
        for (size_t i = 0; i < 4; ++i)
            aiff[at + i] = (char) (value >> (24 - 8 * i));
    };
    const auto comm = aiff.find ("COMM"), ssnd = aiff.find ("SSND");
    const auto frameBytes = (byte (comm + 8) << 8 | byte (comm + 9)) * ((byte (comm + 14) << 8 | byte (comm + 15)) / 8);
    putBe32 (4, 0x7f000000u + (unsigned) ssnd);
    putBe32 (comm + 10, 0x7f000000u / frameBytes);
    putBe32 (ssnd + 4, 0x7f000008u);
    return aiff;
}

// Where frame `number` (below 128) of a FLAC of fixed-size blocks begins: a
// header like its first frame's (block size, rate, sample size) with that
// number.
inline size_t flacFrameAt (const std::string& flac, unsigned char number)
{
    const auto byte = [&flac] (size_t at) { return (unsigned) (unsigned char) flac[at]; };
    auto first = flac.find ("fLaC") + 4;
    for (bool last = false; ! last; first += 4 + (byte (first + 1) << 16 | byte (first + 2) << 8 | byte (first + 3)))
        last = (byte (first) & 0x80) != 0;
    for (auto at = flac.find ("\xff\xf8", first); at != std::string::npos; at = flac.find ("\xff\xf8", at + 1))
        if (byte (at + 2) == byte (first + 2) && ((byte (at + 3) ^ byte (first + 3)) & 0x0f) == 0 && byte (at + 4) == number)
            return at;
    return std::string::npos;
}

// A tenth of a second of 64 channels of silence, 16-bit at 44.1 kHz, as the
// framework's writer writes it: a whole file, only wider than a sample may be.
inline std::string sixtyFourChannelAiff()
{
    juce::MemoryBlock bytes;
    {
        juce::AiffAudioFormat aiff;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            aiff.createWriterFor (new juce::MemoryOutputStream (bytes, false), 44100.0, 64, 16, {}, 0));
        juce::AudioBuffer<float> silence (64, 4410);
        silence.clear();
        if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (silence, 0, 4410))
            return {};
    }
    return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}
