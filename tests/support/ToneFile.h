#pragma once

#include <cmath>
#include <memory>

#include <juce_audio_formats/juce_audio_formats.h>

#include "support/TestEnvironment.h"

// A mono 44.1 kHz WAV of a steady tone, `samples` long, written afresh under
// the test root's `folder`.
inline juce::File writeTone (const juce::String& folder, const juce::String& name, int samples)
{
    const auto file = NoctavelleTestEnvironment::getRoot().getChildFile (folder).getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::AudioBuffer<float> tone (1, samples);
    for (int i = 0; i < samples; ++i)
        tone.setSample (0, i, 0.5f * std::sin ((float) i * 0.06f));
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (tone, 0, samples);
    return file;
}

// A stereo 44.1 kHz 16-bit FLAC of `seconds` of noise, which hardly
// compresses: long enough that a decoder is still reading it well after it
// was opened.
inline juce::File writeNoiseFlac (const juce::String& folder, const juce::String& name, double seconds)
{
    const auto file = NoctavelleTestEnvironment::getRoot().getChildFile (folder).getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    const int samples = (int) (44100.0 * seconds);
    juce::AudioBuffer<float> noise (2, samples);
    juce::Random random (42);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < samples; ++i)
            noise.setSample (c, i, 0.5f * (random.nextFloat() - 0.5f));
    juce::FlacAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::FileOutputStream (file), 44100.0, 2, 16, {}, 0));
    if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (noise, 0, samples))
        return {};
    return file;
}
