#include "instruments/SampleFileLoader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include "instruments/PitchDetection.h"

juce::String SampleFileLoader::nameFromPath (const juce::String& path)
{
    // Paths may come with either separator (a sketch made on Windows, a drop).
    const int slash = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
    const int dot = path.lastIndexOfChar ('.');

    if (slash + 1 < dot)
        return path.substring (slash + 1, dot);

    return path.substring (slash + 1);
}

std::unique_ptr<SampleData> SampleFileLoader::load (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return {};

    const juce::File file (path);
    if (! file.existsAsFile())
        return {};

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    // Formats are tried by extension first; a file without a matching
    // extension (a "README" that holds a WAV) is then recognised by content.
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        reader.reset (formats.createReaderFor (file.createInputStream()));
    if (reader == nullptr)
        return {};

    const auto frames = (std::int64_t) reader->lengthInSamples;
    const auto channels = (std::int64_t) reader->numChannels;
    if (frames < 0 || channels < 1 || frames * channels > maxTotalSamples
        || reader->sampleRate <= 0.0)
        return {};

    auto sample = std::make_unique<SampleData>();
    sample->length = (int) frames;
    sample->numChannels = (int) channels;
    sample->sourceSampleRate = reader->sampleRate;
    sample->name = nameFromPath (path);

    sample->samples.setSize (sample->numChannels, sample->length);
    sample->samples.clear();
    if (sample->length > 0)
        reader->read (&sample->samples, 0, sample->length, 0, true, true);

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
