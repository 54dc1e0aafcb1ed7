/*
 * Exercises the editor's note-file, audio-export and audio-scan actions against a real processor,
 * with a recording look and feel set as the default so each test can read the message boxes the
 * user would be shown. Each test gets its own empty folder and a sketch holding one note at key
 * 40, so undo history and expected key lists start from a known state. Actions that finish later
 * are observed by polling with waitFor on the note store, the result panel or the recorded boxes.
 * TearDown closes any modal left open before the recorder stops being the default.
 */
#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/ModalWindows.h"
#include "engine/NotesBuilder.h"
#include "files/MpeNotesFile.h"
#include "gui/files/AudioExportActions.h"
#include "gui/files/AudioExportResultComp.h"
#include "gui/files/AudioScanActions.h"
#include "gui/files/NotesFileActions.h"
#include "gui/WaitFor.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "plugin/OfflineAudioExport.h"
#include "plugin/ProcessorFileServices.h"
#include "support/MidiNotesBytes.h"
#include "support/TestEnvironment.h"
#include "support/StoreEdit.h"
#include "support/TestBundles.h"

namespace
{
// Upper bound, in milliseconds, for each wait on a dialog or an asynchronous action in these
// tests.
constexpr int dialogTimeoutMs = 20000;


// Records what every message box says, then builds the framework's own.
struct RecordingLookAndFeel : juce::LookAndFeel_V4
{
    struct Box
    {
        juce::String title, message;
        juce::MessageBoxIconType icon;
    };

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& b1, const juce::String& b2, const juce::String& b3,
                                          juce::MessageBoxIconType icon, int numButtons, juce::Component* associated) override
    {
        // Recorded when the box is created, before it is shown, so expectBox only waits for this
        // call and not for any modal loop.
        boxes.push_back ({ title, message, icon });
        return LookAndFeel_V4::createAlertWindow (title, message, b1, b2, b3, icon, numButtons, associated);
    }

    std::vector<Box> boxes;
};

class FileActions : public testing::Test
{
protected:
    void SetUp() override
    {
        // Named after the running test and made unique, so files from another test or an earlier
        // run never share a folder.
        folder = NoctavelleTestEnvironment::getRoot().getChildFile ("notes-actions")
                     .getNonexistentChildFile (testing::UnitTest::GetInstance()->current_test_info()->name(), "");
        ASSERT_TRUE (folder.createDirectory());
        // Every alert the actions build now goes through the recorder; TearDown resets the default
        // to nullptr before the fixture's `look` member is destroyed.
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        editor.setSize (600, 400);
        // The baseline every test compares against: undo returns to {40}, and the refusal tests
        // also expect canUndo to be false after this setup.
        storeEdit (processor.noteStore).createNote (40, 0.0, 1.0);
    }

    void TearDown() override
    {
        // Each dismissal is waited on until a different component, or none, is on top, so stacked
        // dialogs close from the top down, one per pass.
        while (auto* modal = topModal())
        {
            modal->exitModalState (0);
            waitFor ([modal] { return topModal() != modal; }, dialogTimeoutMs);
        }
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    // An empty key list writes a file with no notes, which the import is expected to report.
    juce::File midiFile (const juce::String& name, std::initializer_list<int> keys)
    {
        const auto file = folder.getChildFile (name);
        const auto bytes = midiNotesBytes (keys);
        EXPECT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
        return file;
    }

    // In copyNotes order; tests compare whole vectors, so merging {60, 62} onto {60, 62} must give
    // {60, 62, 60, 62}.
    std::vector<int> keysInSketch()
    {
        std::vector<int> keys;
        for (const auto& n : processor.noteStore.copyNotes())
            keys.push_back (n.noteNumber);
        return keys;
    }

    // Waits for any box, then checks only the newest, so a test clears `boxes` between actions
    // when it expects a second message.
    void expectBox (const juce::String& title, const juce::String& message)
    {
        ASSERT_TRUE (waitFor ([this] { return ! look.boxes.empty(); }, dialogTimeoutMs));
        EXPECT_EQ (look.boxes.back().title, title);
        EXPECT_EQ (look.boxes.back().message, message);
    }

    juce::File folder;
    RecordingLookAndFeel look;
    juce::Component editor;
    NoctavelleAudioProcessor processor;
    // Declared after processor and editor, so both are already constructed when makeFileServices
    // and the constructor use them.
    NotesFileActions notes { makeFileServices (processor), editor };
};
} // namespace

// Import replaces the sketch's key 40 with 60 and 62, merge appends them again, and each is undone
// in one step.
TEST_F (FileActions, ImportReplacesAndMergeAddsEachAsOneUndoStep)
{
    const auto file = midiFile ("two.mid", { 60, 62 });
    notes.importNotesFile (file);
    EXPECT_TRUE (waitFor ([this] { return keysInSketch() == std::vector<int> { 60, 62 }; }, dialogTimeoutMs));
    notes.mergeNotesFile (file);
    EXPECT_TRUE (waitFor ([this] { return keysInSketch() == std::vector<int> { 60, 62, 60, 62 }; }, dialogTimeoutMs));

    processor.noteStore.undo();
    EXPECT_EQ (keysInSketch(), (std::vector<int> { 60, 62 }));
    processor.noteStore.undo();
    EXPECT_EQ (keysInSketch(), (std::vector<int> { 40 }));
    EXPECT_TRUE (look.boxes.empty());
}

TEST_F (FileActions, AFileWithoutNotesIsReportedAndChangesNothing)
{
    const auto empty = midiFile ("empty.mid", {});
    const auto noise = folder.getChildFile ("noise.mpe");
    // Truncated JSON whose notes field is a number: merge must report it the same way as a file
    // with no notes.
    ASSERT_TRUE (noise.replaceWithText ("{\"notes\": 12"));

    notes.importNotesFile (empty);
    expectBox ("Import", "No notes found in: empty.mid");
    look.boxes.clear();
    notes.mergeNotesFile (noise);
    expectBox ("Merge", "No notes found in: noise.mpe");

    EXPECT_EQ (keysInSketch(), (std::vector<int> { 40 }));
    EXPECT_FALSE (processor.noteStore.canUndo());

    // Cancelled choosers, folders and missing files end silently.
    look.boxes.clear();
    // A default File, as a cancelled chooser gives, the folder itself, and an absent file; the
    // message loop runs after each so any box posted later has time to appear.
    for (const auto& f : { juce::File(), folder, folder.getChildFile ("missing.mid") })
    {
        notes.importNotesFile (f);
        runMessageLoopFor (100);
    }
    EXPECT_TRUE (look.boxes.empty());
}

TEST_F (FileActions, AFileTooLargeToSaveWithTheSketchIsRefused)
{
    // Points written as "{}" in the file take ten times the room in a saved
    // state: 200 notes of four full curves pass every limit of the file yet
    // would make a sketch whose state could not be read back.
    std::string curve ("[{}");
    // One curve of maxCurvePoints empty points: "[{}" followed by maxCurvePoints − 1 copies of
    // ",{}".
    for (int i = 1; i < maxCurvePoints; ++i)
        curve += ",{}";
    curve += "]";
    const std::string note = "{\"lengthBeats\": 1, \"pitchPoints\": " + curve + ", \"pressurePoints\": " + curve
                             + ", \"slidePoints\": " + curve + ", \"panPoints\": " + curve + "}";
    std::string text = "{\"notes\": [" + note;
    for (int i = 1; i < 200; ++i)
        text += "," + note;
    text += "]}";
    const auto file = folder.getChildFile ("dense.mpe");
    ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));
    // The reader accepts all 200 notes, so the refusal below comes from the saved-state check and
    // not from reading the file.
    ASSERT_EQ (MpeNotesFile::readFile (file).notes.size(), 200u);

    notes.importNotesFile (file);
    expectBox ("Import", "Too much to import from: dense.mpe\nThe sketch could not be saved and opened again.");
    EXPECT_EQ (keysInSketch(), (std::vector<int> { 40 }));
    EXPECT_FALSE (processor.noteStore.canUndo());

    // A sketch just within the limit saves into a state that reads back.
    text = "{\"notes\": [" + note;
    for (int i = 1; i < 150; ++i)
        text += "," + note;
    text += "]}";
    ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));
    look.boxes.clear();
    notes.mergeNotesFile (file);
    // Merge keeps key 40, so 150 imported notes make 151.
    EXPECT_TRUE (waitFor ([this] { return keysInSketch().size() == 151u; }, dialogTimeoutMs));
    EXPECT_TRUE (look.boxes.empty());
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    NoctavelleAudioProcessor reopened;
    // A fresh processor reading the saved state proves that the merged sketch survives being saved
    // and opened again.
    reopened.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (reopened.noteStore.copyNotes().size(), 151u);
}

TEST_F (FileActions, ExportedMpeFilesImportBack)
{
    storeEdit (processor.noteStore).createNote (72, 2.0, 0.5);
    // "song.json" comes out as "song.json.mpe", which the next line checks.
    notes.exportMpeFile (folder.getChildFile ("song.json"));
    const auto written = folder.getChildFile ("song.json.mpe");
    ASSERT_TRUE (written.existsAsFile());

    NoctavelleAudioProcessor other;
    juce::Component otherEditor;
    NotesFileActions otherNotes (makeFileServices (other), otherEditor);
    otherNotes.importNotesFile (written);
    // Both notes are read back in start order: 40 at beat 0, then 72 at beat 2 as read[1].
    EXPECT_TRUE (waitFor ([&other] { return other.noteStore.copyNotes().size() == 2u; }, dialogTimeoutMs));
    const auto read = other.noteStore.copyNotes();
    ASSERT_EQ (read.size(), 2u);
    EXPECT_EQ (read[1].noteNumber, 72);
    EXPECT_EQ (read[1].startBeat, 2.0);
}

TEST_F (FileActions, AudioExportRendersShowsTheResultAndSavesACopy)
{
    AudioExportActions audio (makeFileServices (processor), editor);
    audio.exportAudioFile();
    // The result panel appearing marks the end of the render; by then neither the export flag nor
    // the offline-render flag may still be set.
    ASSERT_TRUE (waitFor ([&] { return audio.getResultPanel() != nullptr; }, dialogTimeoutMs));
    EXPECT_FALSE (audio.isExporting());
    EXPECT_FALSE (processor.output.offlineRenderActive.load());

    const auto* panel = audio.getResultPanel();
    // The one-beat note rounds up to a bar at 120 BPM, then the tail.
    EXPECT_EQ (panel->durationText, "4.0s");
    EXPECT_TRUE (panel->sizeText.endsWith (" MB"));
    // The result panel is shown in an alert window, which must be the top modal.
    EXPECT_NE (dynamic_cast<juce::AlertWindow*> (topModal()), nullptr);
    const auto rendered = audio.getRenderedFile();
    ASSERT_TRUE (rendered.existsAsFile());

    audio.saveRenderedAudioAs (folder.getChildFile ("mixdown.aiff"));
    // The saved copy gets ".wav" appended to the chosen name and has exactly the rendered file's
    // size.
    const auto saved = folder.getChildFile ("mixdown.aiff.wav");
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_EQ (saved.getSize(), rendered.getSize());

    // A second export keeps only the newer render of this instance.
    topModal()->exitModalState (0);
    audio.exportAudioFile();
    ASSERT_TRUE (waitFor ([&] { return audio.getRenderedFile() != rendered && ! audio.isExporting(); }, dialogTimeoutMs));
    EXPECT_FALSE (rendered.existsAsFile());
    EXPECT_TRUE (audio.getRenderedFile().existsAsFile());
}

TEST_F (FileActions, AudioExportWithoutASoundSourceSaysSo)
{
    // With the built-in synth off and no plug-in loaded there is nothing to render.
    processor.output.builtInActive = false;
    AudioExportActions audio (makeFileServices (processor), editor);
    audio.exportAudioFile();
    expectBox ("Export Audio", "No synth loaded. Load a synth, built-in synth, or sampler first to render audio.");
    EXPECT_FALSE (audio.isExporting());
}

TEST_F (FileActions, ScanningAndClearingAnAudioFile)
{
    const auto wav = folder.getChildFile ("ref.wav");
    {
        // 22050 samples is half a second at the 44.1 kHz rate the writer is given.
        juce::AudioBuffer<float> tone (1, 22050);
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (0, i, std::sin (i * 0.06f));
        juce::WavAudioFormat format;
        // The writer owns the stream; leaving the block destroys it, so the file is complete
        // before the scan reads it.
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::FileOutputStream (wav), 44100.0, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    }

    AudioScanActions scan (makeFileServices (processor), editor);

    scan.promptScan (folder);
    runMessageLoopFor (50);
    EXPECT_TRUE (look.boxes.empty()) << "a folder is not asked about";

    scan.promptScan (wav);
    ASSERT_TRUE (waitFor ([this] { return ! look.boxes.empty(); }, dialogTimeoutMs));
    EXPECT_EQ (look.boxes.back().title, "Scan Audio");
    EXPECT_TRUE (look.boxes.back().message.endsWith ("File: ref.wav"));

    // Result 0 from the prompt leaves the scanner idle; result 1 starts a scan at 120 BPM that
    // ends with hasScan true.
    scan.scanAudioPromptResult (0, wav, 120.0);
    EXPECT_FALSE (processor.audioScanner.isBusy());
    scan.scanAudioPromptResult (1, wav, 120.0);
    ASSERT_TRUE (waitFor ([&] { return scan.hasScan(); }, dialogTimeoutMs));

    scan.clearScan();
    EXPECT_FALSE (scan.hasScan());
}

TEST_F (FileActions, AudioExportSoundsThroughTheHostedPlugin)
{
    processor.prepareToPlay (48000.0, 256);
    ASSERT_TRUE (loadAndWait (processor.pluginHost, bundleOfBinary (NOCTEST_SYNTH_BINARY).getFullPathName(), dialogTimeoutMs));

    NoteData bent;
    bent.noteNumber = 69;
    bent.startBeat = 0.0;
    bent.lengthBeats = 4.0;
    bent.pitchPoints = { { 0.0, 2.0 }, { 1.0, 2.0 } };
    // A4 bent two semitones: 440 × 2^(2/12) ≈ 493.88 Hz.
    const double expected = 440.0 * std::pow (2.0, 2.0 / 12.0);

    for (const int mode : { mpeOutput, pitchWheelOutput })
    {
        processor.output.midiOutputMode = mode;
        OfflineAudioExport exporter (processor);
        const auto file = folder.getChildFile ("hosted.wav");
        exporter.begin();
        ASSERT_EQ (exporter.render (file, { bent }, exporter.makeSettings (4.0)), OfflineExportResult::rendered);
        exporter.end();

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
        ASSERT_NE (reader, nullptr);
        // The file is at 44.1 kHz although the processor was prepared at 48 kHz.
        EXPECT_EQ (reader->sampleRate, 44100.0);
        juce::AudioBuffer<float> audio (2, 22050);
        reader->read (&audio, 0, 22050, 22050, true, true);

        // Rising zero crossings over half a second.
        const float* s = audio.getReadPointer (0);
        double first = -1.0, last = -1.0;
        int crossings = 0;
        for (int i = 1; i < 22050; ++i)
            if (s[i - 1] <= 0.0f && s[i] > 0.0f)
            {
                // Linear interpolation between the two samples: with s[i−1] = −0.2 and s[i] = 0.6
                // the crossing lies at i − 1 + 0.25.
                const double at = i - 1 + s[i - 1] / (double) (s[i - 1] - s[i]);
                // The first crossing only sets the origin; each later one closes a whole period.
                crossings += first < 0.0 ? 0 : 1;
                first = first < 0.0 ? at : first;
                last = at;
            }
        ASSERT_GT (crossings, 0) << "mode " << mode;
        // Periods divided by the seconds they span: crossings × 44100 / (last − first), within
        // 0.3% of the bent pitch.
        EXPECT_NEAR (crossings * 44100.0 / (last - first), expected, expected * 0.003) << "mode " << mode;
    }
}
