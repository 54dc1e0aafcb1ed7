/*
 * Renders notes offline to a stereo WAV file. A snapshot of the notes feeds a MIDI renderer set up
 * as playback sets it up, each block of MIDI goes through the caller's callback into an audio
 * buffer, and the buffer goes on to a WAV writer. The writer writes to a hidden temporary file,
 * which replaces the target only when every block succeeded. offlineRenderLength fixes the sample
 * count, and renderedWavHoldsSound tells whether the written file holds anything but zeros.
 */
#include "files/OfflineRender.h"

#include <cmath>

#include <juce_audio_formats/juce_audio_formats.h>

#include "engine/MidiOutputRenderer.h"
#include "engine/NoteSnapshot.h"

namespace
{
constexpr int wavStreamBufferBytes = 32768;

double usableTempo (double tempo)
{
    // NaN, infinity, zero and negative tempos fall back to 120, so converting beats to time never
    // divides by zero.
    return std::isfinite (tempo) && tempo > 0.0 ? tempo : 120.0;
}

std::unique_ptr<juce::AudioFormatWriter> createWavWriter (const juce::File& file, const OfflineRenderSettings& s)
{
    auto stream = std::make_unique<juce::FileOutputStream> (file, wavStreamBufferBytes);
    if (! stream->openedOk())
        return {};

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), s.sampleRate, 2,
                                                                          s.bitsPerSample, {}, 0));
    // On failure `stream` still owns the stream and deletes it on return; on success the writer
    // deletes it.
    if (writer != nullptr)
        stream.release(); // the writer owns it now
    return writer;
}

// The notes as playback holds them: a snapshot cuts chopped notes into the
// same slices the audio thread plays.
std::unique_ptr<NoteSnapshot> snapshotOf (const std::vector<NoteData>& notes)
{
    SharedNoteList shared;
    shared.reserve (notes.size());
    for (const auto& note : notes)
        shared.push_back (std::make_shared<const NoteData> (note));

    auto snapshot = std::make_unique<NoteSnapshot>();
    snapshot->rebuild (shared, 1);
    return snapshot;
}

// Every block of the render into the writer; false when it was stopped or
// the instrument failed.
bool renderBlocks (juce::AudioFormatWriter& writer, const RenderBlockCallback& callback, const NoteSnapshot& notes,
                   const OfflineRenderSettings& s, const RenderProgress& progress)
{
    MidiOutputRenderer renderer ((int) notes.getPlayedNotes().size() + 1);
    renderer.prepare (s.sampleRate);
    renderer.outputMode = s.outputMode;
    renderer.setMpeBendRange (s.mpeBendRange);
    renderer.setMonoBendRange (s.monoBendRange);

    const auto total = offlineRenderLength (s);
    juce::AudioBuffer<float> audio (2, s.blockSize);
    juce::MidiBuffer midi;
    juce::int64 position = 0;
    double blockStart = s.startBeat;

    try
    {
        while (position < total)
        {
            const int n = (int) std::min<juce::int64> (total - position, s.blockSize);
            // Beats advance by seconds times beats per second. For example, 512 samples at 44100
            // Hz and 120 bpm move 512 / 44100 * 2 ≈ 0.0232 beats.
            const double blockEnd = blockStart + n / s.sampleRate * s.tempo / 60.0;
            // The last block may be shorter than blockSize; with avoidReallocating set, the buffer
            // keeps its allocated room.
            audio.setSize (2, n, false, false, true);
            audio.clear();
            midi.clear();
            // The last argument is true only while a block starts before endBeat, so it is false
            // for every block of the tail.
            renderer.render (midi, notes, blockStart, blockEnd, n, s.endBeat > blockStart);
            callback (audio, midi);
            // A failed write stops the render, and the caller then leaves the target untouched.
            if (! writer.writeFromAudioSampleBuffer (audio, 0, n))
                return false;
            position += n;
            blockStart = blockEnd;
            // Progress is asked after every block, including the last one at 1.0, and answering
            // false even then fails the render.
            if (progress && ! progress ((double) position / (double) total))
                return false;
        }
    }
    catch (...)
    {
        // Any exception from the renderer, the callback or the writer fails the render and also
        // skips the final release below.
        return false;
    }

    // Nothing may keep sounding in the instrument after the render.
    try
    {
        midi.clear();
        // resetAll fills `midi` with releases and the callback sounds them, but this audio is
        // never written. An exception here is swallowed because the render has already succeeded.
        renderer.resetAll (midi);
        audio.clear();
        callback (audio, midi);
    }
    catch (...)
    {
    }
    return true;
}
} // namespace

juce::int64 offlineRenderLength (const OfflineRenderSettings& s)
{
    // Far-off notes or a crawling tempo must not overflow the count (nor
    // start a render of years): the length stops at longestSeconds.
    const double seconds = s.tailSeconds + (s.endBeat - s.startBeat) * 60.0 / usableTempo (s.tempo);
    // Written with ! (x > 0) so that NaN fails too; an endBeat before startBeat with a short tail
    // gives 0 samples.
    if (! (seconds > 0.0) || ! (s.sampleRate > 0.0) || ! std::isfinite (s.sampleRate))
        return 0;
    // A day at 44100 Hz is 3,810,240,000 samples, beyond int but well within int64.
    return (juce::int64) (std::min (seconds, offlineRenderLongestSeconds) * s.sampleRate);
}

bool renderedWavHoldsSound (const juce::File& wav, float peak, int bitsPerSample)
{
    // A sample of a step or more is never written as zero, at any rounding.
    if (! (peak > 0.0f))
        return false;
    // One step of a signed integer sample at b bits is 2^(1-b) of full scale: 2^-23 at 24 bits and
    // 2^-15 at 16 bits.
    if (peak >= std::ldexp (1.0f, 1 - juce::jlimit (8, 32, bitsPerSample)))
        return true;

    juce::WavAudioFormat format;
    // With true, the stream is deleted even when opening fails; otherwise the reader owns it.
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (wav.createInputStream().release(), true));
    if (reader == nullptr)
        return false;
    constexpr int chunk = 8192;
    juce::AudioBuffer<float> audio ((int) reader->numChannels, chunk);
    // Reads chunk by chunk and returns at the first non-zero sample in any channel; reaching the
    // end gives false.
    for (juce::int64 at = 0; at < reader->lengthInSamples; at += chunk)
    {
        const int n = (int) std::min<juce::int64> (chunk, reader->lengthInSamples - at);
        if (! reader->read (&audio, 0, n, at, true, true))
            return false;
        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            if (audio.getMagnitude (channel, 0, n) > 0.0f)
                return true;
    }
    return false;
}

bool renderOfflineToWav (const juce::File& target, RenderBlockCallback callback, const std::vector<NoteData>& notes,
                         OfflineRenderSettings settings, const RenderProgress& progress)
{
    // Normalised first, so renderBlocks and offlineRenderLength both see a usable tempo.
    settings.tempo = usableTempo (settings.tempo);
    if (callback == nullptr || settings.blockSize <= 0 || ! (settings.sampleRate > 0.0))
        return false;

    // As in real-time blocks: decaying tails stay out of the subnormal range.
    const juce::ScopedNoDenormals noDenormals;
    const auto snapshot = snapshotOf (notes);
    // The hidden file lies beside the target, so the final rename stays within one folder.
    // TemporaryFile deletes the file if it was never moved.
    juce::TemporaryFile beside (target, juce::TemporaryFile::useHiddenFile);
    bool rendered = false;
    {
        // The writer lives only in this block, so it is destroyed, closing the file, before the
        // rename below.
        auto writer = createWavWriter (beside.getFile(), settings);
        if (writer == nullptr)
            return false;
        rendered = renderBlocks (*writer, callback, *snapshot, settings, progress);
        // A failed flush fails the render even when every block was written.
        rendered = writer->flush() && rendered;
    }
    callback = nullptr;
    return rendered && beside.overwriteTargetFileWithTemporary();
}
