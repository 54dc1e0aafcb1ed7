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
