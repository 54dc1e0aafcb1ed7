/*
 * Exports the sketch to WAV files, either through OfflineAudioExport wrapped around a processor
 * (begin, render, end, as the editor does) or directly through renderOfflineToWav, whose callback
 * stands in for the instrument and is handed each block's audio and MIDI. Each file is read back
 * with the audiotest helpers and checked for length, loudness and pitch, and pitch is also
 * compared with what processBlock plays in real time. Further tests cover a failed or stopped
 * render leaving the old file, one kept render per instance, the audio thread during an export,
 * the output mode and the render length for any end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

#include "files/AudioExportFiles.h"
#include "files/AudioTestFiles.h"
#include "files/OfflineRender.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "plugin/OfflineAudioExport.h"
#include "support/StoreEdit.h"

namespace
{
// A4, note 69, from beat 0 for four beats, with pitch points at times 0 and 1 both at the given
// offset, so the bend is flat across the note: bentNote (2.0) should sound at 440 × 2^(2/12),
// about 493.9 Hz, and bentNote (0.0) at 440 Hz.
NoteData bentNote (double semitones)
{
    NoteData n;
    n.noteNumber = 69;
    n.startBeat = 0.0;
    n.lengthBeats = 4.0;
    n.pitchPoints = { { 0.0, semitones }, { 1.0, semitones } };
    return n;
}

juce::File target (const juce::String& name)
{
    return audiotest::folder().getChildFile (name);
}

// Renders through the processor's own export, as the editor does.
bool exportThrough (NoctavelleAudioProcessor& p, const juce::File& file, const std::vector<NoteData>& notes, double endBeat)
{
    // end runs whatever render returned, so the checks made after an export, on the synth's rate
    // and on offlineRenderActive, see the processor after end.
    OfflineAudioExport exporter (p);
    exporter.begin();
    const bool ok = exporter.render (file, notes, exporter.makeSettings (endBeat)) == OfflineExportResult::rendered;
    exporter.end();
    return ok;
}

// What the processor plays in real time from beat 0, channel 0.
std::vector<float> playBack (NoctavelleAudioProcessor& p, int samples)
{
    // Prepared at 44100 Hz, the rate the exported files have, so the two frequency measurements
    // compare like for like. Whole 512-sample blocks are kept, so asking for 44100 samples returns
    // 87 blocks, 44544 samples.
    p.prepareToPlay (44100.0, 512);
    p.transport.playPosition = 0.0;
    p.transport.playing = true;
    std::vector<float> heard;
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    while ((int) heard.size() < samples)
    {
        block.clear();
        midi.clear();
        p.processBlock (block, midi);
        heard.insert (heard.end(), block.getReadPointer (0), block.getReadPointer (0) + 512);
    }
    p.transport.playing = false;
    return heard;
}
} // namespace

TEST (OfflineAudioExport, WritesA24BitStereoWavOfTheSketchAndItsTail)
{
    NoctavelleAudioProcessor p;
    p.prepareToPlay (48000.0, 256);

    // The processor runs at 48000 Hz but the file comes out at 44100: with nothing to play only
    // the two-second tail is written, 2 × 44100 = 88200 samples.
    const auto empty = target ("empty.wav");
    ASSERT_TRUE (exportThrough (p, empty, {}, 0.0));
    audiotest::ReadBack wav;
    ASSERT_TRUE (audiotest::readWav (empty, wav));
    EXPECT_EQ (wav.audio.getNumChannels(), 2);
    EXPECT_EQ (wav.sampleRate, 44100.0);
    EXPECT_EQ (wav.bitsPerSample, 24u);
    EXPECT_EQ (wav.length, 88200) << "an empty sketch renders two seconds of tail";

    // A tempo of 0 renders at 120: 3 beats and the tail are 3.5 seconds,
    // 154,350 samples, which ends on a short block.
    p.transport.hostBpm = 0.0;
    const auto file = target ("notes.wav");
    ASSERT_TRUE (exportThrough (p, file, { bentNote (0.0) }, 3.0));
    ASSERT_TRUE (audiotest::readWav (file, wav));
    EXPECT_EQ (wav.length, 154350);
    EXPECT_GT (wav.audio.getMagnitude (0, 0, 44100), 0.01f);
    // Samples 132300 to 154350 are the file's last half second, well after beat 3, which falls at
    // 1.5 s.
    EXPECT_LT (wav.audio.getMagnitude (0, 44100 * 3, 22050), 1.0e-4f) << "the tail holds only the release";
    EXPECT_EQ (p.builtInSynth.getSampleRate(), 48000.0) << "the instrument is given back at the processor's rate";
}

TEST (OfflineAudioExport, ABentNoteSoundsAtThePitchPlaybackGivesIt)
{
    const double expected = 440.0 * std::pow (2.0, 2.0 / 12.0);
    // The same bend must sound the same in both output modes; a bend range of 7 semitones holds
    // the 2-semitone bend on the pitch wheel.
    for (const int mode : { mpeOutput, pitchWheelOutput })
    {
        SCOPED_TRACE (mode == mpeOutput ? "MPE" : "pitch wheel");
        NoctavelleAudioProcessor p;
        p.output.midiOutputMode = mode;
        p.output.monoBendRange = 7;
        storeEdit (p.noteStore).addNote (bentNote (2.0));

        const auto file = target ("bent.wav");
        ASSERT_TRUE (exportThrough (p, file, p.noteStore.copyNotes(), 4.0));
        audiotest::ReadBack wav;
        ASSERT_TRUE (audiotest::readWav (file, wav));
        // Measured with the same window arguments, 13230 and 22050 samples at 44100 Hz, as the
        // real-time playback below.
        const double rendered = audiotest::measureFrequency (wav.audio.getReadPointer (0), 13230, 22050, 44100.0);

        const auto heard = playBack (p, 44100);
        const double played = audiotest::measureFrequency (heard.data(), 13230, 22050, 44100.0);

        // A tolerance of 0.3 %, about 1.5 Hz at 493.9 Hz or some 5 cents; the render is held to
        // the played pitch as well as to the ideal one.
        EXPECT_NEAR (played, expected, expected * 0.003);
        EXPECT_NEAR (rendered, played, expected * 0.003);
    }
}

TEST (OfflineAudioExport, ChoppedNotesAreRenderedAsTheirSlices)
{
    NoteData chopped = bentNote (0.0);
    chopped.hasChop = true;
    // Slice bounds at 0, 0.3, 0.7 and 1 cut the note into three pieces, each its own note-on; the
    // callback counts note-ons over every block it is handed.
    chopped.chop.CSlice = { 0.0, 0.3, 0.7, 1.0 };

    int noteOns = 0;
    OfflineRenderSettings s;
    s.endBeat = 4.0;
    ASSERT_TRUE (renderOfflineToWav (target ("chop.wav"), [&] (juce::AudioBuffer<float>&, juce::MidiBuffer& m) {
        for (const auto event : m)
            noteOns += event.getMessage().isNoteOn() ? 1 : 0;
    }, { chopped }, s));
    EXPECT_EQ (noteOns, 3);
}

TEST (OfflineAudioExport, AFailedRenderKeepsTheOldFile)
{
    const auto file = target ("kept.wav");
    ASSERT_TRUE (file.replaceWithText ("old render"));
    OfflineRenderSettings s;
    s.endBeat = 8.0;

    int blocks = 0;
    // The callback throws on its tenth block; the render reports failure and the file that was
    // already there keeps its text.
    EXPECT_FALSE (renderOfflineToWav (file, [&] (juce::AudioBuffer<float>&, juce::MidiBuffer&) {
        if (++blocks == 10)
            throw std::runtime_error ("instrument failed");
    }, { bentNote (0.0) }, s));
    EXPECT_EQ (file.loadFileAsString(), "old render");

    // The progress callback is given the fraction done; once it returns false, at half way, the
    // render reports failure and the old file stays.
    EXPECT_FALSE (renderOfflineToWav (file, [] (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}, {}, s,
                                      [] (double done) { return done < 0.5; }))
        << "stopped half way";
    EXPECT_EQ (file.loadFileAsString(), "old render");
    EXPECT_EQ (audiotest::folder().findChildFiles (juce::File::findFiles, false, ".kept*").size(), 0)
        << "no temporary file is left beside it";

    EXPECT_FALSE (renderOfflineToWav (audiotest::folder().getChildFile ("missing/x.wav"),
                                      [] (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}, {}, s));
}

TEST (OfflineAudioExport, EachInstanceKeepsOnlyItsLatestRender)
{
    NoctavelleAudioProcessor a, b;
    const auto tagA = OfflineAudioExport (a).getInstanceTag();
    const auto tagB = OfflineAudioExport (b).getInstanceTag();
    ASSERT_NE (tagA, tagB);

    const auto other = AudioExportFiles::makeAudioExportFile (tagB);
    ASSERT_TRUE (other.replaceWithText ("b"));
    juce::File last;
    for (int i = 0; i < 10; ++i)
    {
        // getNonexistentSibling gives a new name each round, so ten renders would pile up unless
        // deleteOlderRenders removed every earlier file of tagA but the one it is given.
        last = AudioExportFiles::makeAudioExportFile (tagA).getNonexistentSibling();
        ASSERT_TRUE (last.replaceWithText ("a"));
        AudioExportFiles::deleteOlderRenders (tagA, last);
    }
    const auto folder = AudioExportFiles::getAudioExportFolder();
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "Noctavelle_render_" + tagA + "_*.wav"),
               juce::Array<juce::File> { last });
    EXPECT_TRUE (other.existsAsFile());
}

TEST (OfflineAudioExport, TheAudioThreadStepsAsideAndPlaybackGoesOn)
{
    NoctavelleAudioProcessor p;
    p.prepareToPlay (44100.0, 256);
    storeEdit (p.noteStore).addNote (bentNote (0.0));
    p.viewState.loopEndBeat = 4.0;
    p.transport.sketchLengthBeats = 4.0;
    p.transport.playPosition = 0.0;
    p.transport.playing = true;

    std::atomic<bool> stop { false };
    std::atomic<int> loudBlocks { 0 };
    // A second thread plays the host's audio thread, calling processBlock on 256-sample blocks
    // with a short pause while this thread exports; a block counts as loud above 0.01.
    std::thread audioThread ([&] {
        juce::AudioBuffer<float> block (2, 256);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            block.clear();
            midi.clear();
            p.processBlock (block, midi);
            if (block.getMagnitude (0, 256) > 0.01f)
                ++loudBlocks;
            std::this_thread::sleep_for (std::chrono::microseconds (100));
        }
    });

    // Three exports in a row: after each, offlineRenderActive is false again and the audio thread
    // must sound at least five more loud blocks within five seconds.
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE (exportThrough (p, target ("while-playing.wav"), p.noteStore.copyNotes(), 1.0));
        EXPECT_FALSE (p.output.offlineRenderActive.load());

        const int before = loudBlocks.load();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (5);
        while (loudBlocks.load() < before + 5 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        EXPECT_GE (loudBlocks.load(), before + 5) << "playback sounds again after the export";
    }
    stop = true;
    audioThread.join();

    audiotest::ReadBack wav;
    ASSERT_TRUE (audiotest::readWav (target ("while-playing.wav"), wav));
    // The export covers only beats 0 to 1 of the A4 note, so the file must hold 440 Hz within 1.5
    // Hz even though playback ran beside it.
    EXPECT_NEAR (audiotest::measureFrequency (wav.audio.getReadPointer (0), 4410, 11025, 44100.0), 440.0, 1.5);
}

TEST (OfflineAudioExport, TheRenderSpeaksTheProcessorsOutputMode)
{
    for (const int mode : { mpeOutput, pitchWheelOutput })
    {
        NoctavelleAudioProcessor p;
        p.output.midiOutputMode = mode;
        p.output.monoBendRange = 7;
        const auto settings = OfflineAudioExport (p).makeSettings (4.0);

        std::vector<int> noteOnChannels;
        int bendRangeSent = -1;
        ASSERT_TRUE (renderOfflineToWav (target ("mode.wav"), [&] (juce::AudioBuffer<float>&, juce::MidiBuffer& m) {
            for (const auto event : m)
            {
                const auto message = event.getMessage();
                if (message.isNoteOn())
                    noteOnChannels.push_back (message.getChannel());
                // Controller 6 on channel 1 is the data entry that carries the bend range; in
                // pitch-wheel mode it must carry the 7 set above.
                if (message.isController() && message.getControllerNumber() == 6 && message.getChannel() == 1)
                    bendRangeSent = message.getControllerValue();
            }
        }, { bentNote (2.0) }, settings));

        ASSERT_EQ (noteOnChannels.size(), 1u);
        if (mode == pitchWheelOutput)
        {
            EXPECT_EQ (noteOnChannels[0], 1);
            EXPECT_EQ (bendRangeSent, 7);
        }
        else
        {
            // In MPE mode the note goes to a channel of 2 or above, not channel 1 as on the pitch
            // wheel.
            EXPECT_GE (noteOnChannels[0], 2);
        }
    }
}

TEST (OfflineAudioExport, TheRenderLengthStaysCountableForAnyEnd)
{
    struct Case
    {
        double endBeat, tempo;
        juce::int64 samples;
    };
    // The cap in samples at the 1000 Hz rate set below; the first case is 4 beats at 120 bpm, 2 s,
    // plus the 2 s tail, 4000 samples.
    constexpr auto longest = (juce::int64) (offlineRenderLongestSeconds * 1000.0);
    for (const auto& c : { Case { 4.0, 120.0, 4000 },      // two seconds of notes and the tail
                           Case { 1.0e300, 120.0, longest }, // a note far out once overflowed the count
                           Case { 1.0e6, 1.0e-300, longest },
                           Case { std::numeric_limits<double>::infinity(), 120.0, longest },
                           Case { std::numeric_limits<double>::quiet_NaN(), 120.0, 0 },
                           Case { -1.0e300, 120.0, 0 } })
    {
        OfflineRenderSettings s;
        s.sampleRate = 1000.0;
        s.tempo = c.tempo;
        s.endBeat = c.endBeat;
        // Ends that are huge, infinite or reached at a vanishing tempo stop at the cap; NaN and
        // negative ends give no samples.
        EXPECT_EQ (offlineRenderLength (s), c.samples) << c.endBeat << " at " << c.tempo;
    }
}
