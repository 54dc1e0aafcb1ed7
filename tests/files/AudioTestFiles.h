/*
 * Writes real WAV files into an audio-files folder under the test environment's root, reads them
 * back, and measures the pitch of a tone. writeWav fills a float buffer from a per-sample callback
 * and writes it at 32 bits per sample, and writeSine uses it for a mono sine. readWav fills a
 * ReadBack with the file's rate, bit depth, length and samples, so a test can check both the
 * header and the sound.
 */
#pragma once

#include <cmath>
#include <functional>

#include <juce_audio_formats/juce_audio_formats.h>

#include "support/TestEnvironment.h"

// Real audio files for the scan and export tests, written with the
// framework's WAV writer into the run's temporary folder.
namespace audiotest
{
inline juce::File folder()
{
    const auto f = NoctavelleTestEnvironment::getRoot().getChildFile ("audio-files");
    f.createDirectory();
    return f;
}

// `value (channel, index)` gives each sample.
inline juce::File writeWav (const juce::String& name, double rate, int channels, int length,
                            const std::function<float (int, int)>& value)
{
    const auto file = folder().getChildFile (name);
    // FileOutputStream writes after any content already in the file, so an old file of the same
    // name is removed first; otherwise the new WAV would follow the stale bytes.
    file.deleteFile();
    juce::AudioBuffer<float> audio (channels, length);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            audio.setSample (c, i, value (c, i));

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), rate, (unsigned int) channels, 32, {}, 0));
    if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (audio, 0, length))
        return {};
    return file;
}

inline juce::File writeSine (const juce::String& name, double rate, double frequency, double seconds, float amplitude = 1.0f)
{
    constexpr double twoPi = 6.283185307179586;
    // The length truncates rate times seconds, so 44100 Hz for 0.5 s gives 22050 samples. Sample i
    // has phase 2π·frequency·i/rate, so a 441 Hz tone at that rate repeats every 100 samples.
    return writeWav (name, rate, 1, (int) (rate * seconds),
                     [=] (int, int i) { return amplitude * (float) std::sin (twoPi * frequency * i / rate); });
}

struct ReadBack
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
    unsigned int bitsPerSample = 0;
    juce::int64 length = 0;
};

inline bool readWav (const juce::File& file, ReadBack& into)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return false;
    into.sampleRate = reader->sampleRate;
    into.bitsPerSample = reader->bitsPerSample;
    into.length = reader->lengthInSamples;
    into.audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    return reader->read (&into.audio, 0, (int) reader->lengthInSamples, 0, true, true);
}

// The frequency of a steady tone from its rising zero crossings, with the
// crossing points interpolated between samples.
inline double measureFrequency (const float* samples, int start, int count, double rate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (int i = start + 1; i < start + count; ++i)
        if (samples[i - 1] <= 0.0f && samples[i] > 0.0f)
        {
            // Finds where the straight line between the two samples meets zero: -0.2 then 0.6
            // gives i - 1 + 0.25.
            const double at = i - 1 + samples[i - 1] / (double) (samples[i - 1] - samples[i]);
            // The first crossing only marks where counting starts; each later crossing closes one
            // whole cycle.
            if (first < 0.0)
                first = at;
            else
                ++crossings;
            last = at;
        }
    // Cycles divided by the samples they span: 10 cycles across 1000 samples at 48000 Hz give 480
    // Hz. Fewer than two crossings give 0.
    return crossings > 0 ? crossings * rate / (last - first) : 0.0;
}
} // namespace audiotest
