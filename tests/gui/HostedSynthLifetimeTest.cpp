#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include <juce_audio_formats/juce_audio_formats.h>

#include "gui/CreatedEditorRig.h"
#include "gui/FindChild.h"
#include "gui/ModalWindows.h"
#include "gui/OpenMenus.h"
#include "gui/files/AudioExportResultComp.h"
#include "support/ScanHoldingTheFormat.h"
#include "support/TestBundles.h"
#include "support/TestEnvironment.h"
#include "support/SanitizerSlowdown.h"

namespace
{
constexpr int timeoutMs = 20000;
const juce::String synthPath = bundleOfBinary (NOCTEST_SYNTH_BINARY).getFullPathName();

// The editor as a host opens it, with the test instrument hosted and its own
// editor shown on the sound page.
struct HostedRig
{
    // `prepared`: a host or an audio device has prepared the processor (the
    // standalone program without a device never does).
    explicit HostedRig (bool prepared = true)
    {
        getAppSettings().showSynthQuickStart = false;
        rig = std::make_unique<CreatedEditorRig>();
        if (prepared)
            rig->processor.prepareToPlay (48000.0, 256);
        loaded = loadAndWait (rig->processor.pluginHost, synthPath, timeoutMs);
        shown = waitFor ([this] { return pluginEditor() != nullptr; }, timeoutMs);
    }

    ~HostedRig()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        closeModals();
        rig.reset();
    }

    NoctavelleAudioProcessorEditor& editor() { return *rig->editor; }
    juce::AudioProcessorEditor* pluginEditor()
    {
        return dynamic_cast<juce::AudioProcessorEditor*> (editor().synthBrowser.getPluginWindow());
    }

    void click (juce::Component& c)
    {
        const auto p = editor().getLocalArea (&c, c.getLocalBounds()).getCentre().toFloat();
        rig->mouse->click (p.x, p.y);
        runMessageLoopFor (10);
    }

    std::unique_ptr<CreatedEditorRig> rig;
    bool loaded = false, shown = false;
};

// How long a step on the message thread took, in milliseconds.
template <typename Step>
double millisecondsOf (Step&& step)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    step();
    return juce::Time::getMillisecondCounterHiRes() - start;
}

// The pitch of a steady stretch of a WAV's left channel, from its rising
// zero crossings.
double pitchIn (const juce::AudioBuffer<float>& audio, int start, int count, double rate)
{
    const float* s = audio.getReadPointer (0);
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (int i = start + 1; i < start + count; ++i)
        if (s[i - 1] <= 0.0f && s[i] > 0.0f)
        {
            const double at = i - 1 + s[i - 1] / (double) (s[i - 1] - s[i]);
            crossings += first < 0.0 ? 0 : 1;
            first = first < 0.0 ? at : first;
            last = at;
        }
    return crossings > 0 ? crossings * rate / (last - first) : 0.0;
}
} // namespace

// EXPORT, "Export Audio (.wav)", "Save As..." and the chooser: the WAV holds
// the three notes at their pitches, as the hosted sine instrument plays them.
TEST (HostedSynthExport, ThreeNotesExportedThroughTheExportItemSoundAtTheirPitches)
{
  for (const bool prepared : { false, true })
  {
    SCOPED_TRACE (prepared ? "prepared" : "never prepared");
    HostedRig h (prepared);
    ASSERT_TRUE (h.loaded && h.shown);
    const int pitches[] = { 60, 64, 67 };
    for (int i = 0; i < 3; ++i)
        h.rig->addNote (pitches[i], i, 1.0);

    h.click (h.editor().exportButton);
    ASSERT_TRUE (waitFor ([] { return openPopupMenus() > 0; }));
    ASSERT_TRUE (openmenus::choose ("Export Audio (.wav)"));
    ASSERT_TRUE (waitFor ([&] { return h.editor().audioExport.getResultPanel() != nullptr; }, timeoutMs))
        << "the render reports its result";

    auto* result = dynamic_cast<juce::AlertWindow*> (topModal());
    ASSERT_NE (result, nullptr);
    auto* saveAs = findChild<juce::TextButton> (*result, [] (juce::TextButton& b) { return b.getButtonText() == "Save As..."; });
    ASSERT_NE (saveAs, nullptr);
    clickInItsWindow (*saveAs);
    ASSERT_TRUE (waitFor ([] { return findChild<juce::FileBrowserComponent> (*topModal()) != nullptr; }, timeoutMs));
    auto* chooser = topModal();
    auto* browser = findChild<juce::FileBrowserComponent> (*chooser);
    const auto target = NoctavelleTestEnvironment::getRoot().getChildFile ("three-notes.wav");
    target.deleteFile();
    browser->setRoot (target.getParentDirectory());
    browser->setFileName (target.getFileNameWithoutExtension());
    auto* save = findChild<juce::TextButton> (*chooser, [] (juce::TextButton& b) { return b.getButtonText() == "Save"; });
    ASSERT_NE (save, nullptr);
    save->triggerClick();
    ASSERT_TRUE (waitFor ([&] { return target.existsAsFile(); }, timeoutMs));

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (target.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    const auto rate = reader->sampleRate;
    juce::AudioBuffer<float> audio (2, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);

    // A beat lasts half a second at 120 beats a minute; the middle of each.
    for (int i = 0; i < 3; ++i)
    {
        const double expected = 440.0 * std::pow (2.0, (pitches[i] - 69) / 12.0);
        EXPECT_NEAR (pitchIn (audio, (int) (rate * (0.5 * i + 0.1)), (int) (rate * 0.3), rate), expected, expected * 0.003)
            << "note " << pitches[i];
    }
  }
}

// The first export after the synth was loaded, in a program that never
// had an audio device: the zone the load queued for the instrument must not
// follow the render's own configuration, which would read every bend at the
// zone's default of 48 semitones. Drawn bends sound as drawn at the range the
// settings give the routing.
TEST (HostedSynthExport, TheFirstExportAfterLoadingBendsAtTheRoutingRange)
{
    for (const int range : { 12, 24 })
    {
        SCOPED_TRACE ("range " + juce::String (range));
        const int kept = getAppSettings().pitchBendRange;
        getAppSettings().pitchBendRange = range;
        HostedRig h (false);
        getAppSettings().pitchBendRange = kept;
        ASSERT_TRUE (h.loaded && h.shown);
        ASSERT_EQ (h.rig->processor.output.mpePitchBendRange.load(), range);

        struct Bent
        {
            int note;
            double semitones, sounds;
        };
        const Bent bents[] = { { 57, 5.0, 62.0 }, { 64, -3.0, 61.0 } };
        for (int i = 0; i < 2; ++i)
        {
            NoteData n;
            n.noteNumber = bents[i].note;
            n.startBeat = i;
            n.lengthBeats = 1.0;
            n.pitchPoints = { { 0.0, bents[i].semitones }, { 1.0, bents[i].semitones } };
            storeEdit (h.rig->processor.noteStore).addNote (n);
        }
        h.rig->roll().refreshFromStore();

        h.click (h.editor().exportButton);
        ASSERT_TRUE (waitFor ([] { return openPopupMenus() > 0; }));
        ASSERT_TRUE (openmenus::choose ("Export Audio (.wav)"));
        ASSERT_TRUE (waitFor ([&] { return h.editor().audioExport.getResultPanel() != nullptr; }, timeoutMs));

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (
            wav.createReaderFor (h.editor().audioExport.getRenderedFile().createInputStream().release(), true));
        ASSERT_NE (reader, nullptr);
        const auto rate = reader->sampleRate;
        juce::AudioBuffer<float> audio (2, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);

        for (int i = 0; i < 2; ++i)
        {
            const double hz = pitchIn (audio, (int) (rate * (0.5 * i + 0.1)), (int) (rate * 0.3), rate);
            EXPECT_NEAR (69.0 + 12.0 * std::log2 (hz / 440.0), bents[i].sounds, 0.05)
                << "note " << bents[i].note << " bent " << bents[i].semitones;
        }
    }
}

// A host restores a state (another sketch with the synth) while the
// plug-in's editor is shown: the editor is closed before its instance is
// retired, the restored instance's editor takes its place, and closing the
// whole editor then touches nothing freed.
TEST (HostedSynthLifetime, AStateRestoredWhileThePluginEditorIsShownClosesItFirst)
{
    HostedRig h;
    ASSERT_TRUE (h.loaded && h.shown);
    auto& processor = h.rig->processor;
    const auto* before = processor.pluginHost.getPluginInstance();

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    ASSERT_TRUE (waitFor ([&] { return processor.pluginHost.isPluginLoaded()
                                       && processor.pluginHost.getPluginInstance() != before; }, timeoutMs));
    ASSERT_TRUE (waitFor ([&] { return h.pluginEditor() != nullptr; }, timeoutMs));
    EXPECT_EQ (h.pluginEditor()->getAudioProcessor(), processor.pluginHost.getPluginInstance());

    // The old instance is released on the host's own timer meanwhile.
    runMessageLoopFor (600);
    h.rig.reset();
}

// While a loader thread scans a module, the window goes on: the plug-in's
// editor hides and shows with the page, unloading retires the instance, and
// loading from the cache creates the new one once the scan is over.
TEST (HostedSynthLifetime, TheWindowNeverWaitsForAScan)
{
    HostedRig h;
    ASSERT_TRUE (h.loaded && h.shown);
    auto& processor = h.rig->processor;
    auto& editor = h.editor();

    ScanHoldingTheFormat scan;
    // Waiting for the scan would be for ever; a second is what a click may take.
    const double quickMs = 1000.0 * sanitizerSlowdown;
    const auto switchTab = [&] (int tab) {
        h.click (editor.synthTabButton);
        return waitFor ([&] { return editor.activeTab == tab; }, (int) quickMs);
    };
    EXPECT_LT (millisecondsOf ([&] { EXPECT_TRUE (switchTab (NoctavelleAudioProcessorEditor::soundSourceTab)); }), quickMs);
    EXPECT_TRUE (h.pluginEditor()->isVisible());
    EXPECT_LT (millisecondsOf ([&] { EXPECT_TRUE (switchTab (NoctavelleAudioProcessorEditor::pianoRollTab)); }), quickMs);
    EXPECT_FALSE (h.pluginEditor()->isVisible());

    const auto tab = editor.getLocalArea (&editor.synthTabButton, editor.synthTabButton.getLocalBounds()).getCentre().toFloat();
    h.rig->mouse->click (tab.x, tab.y, true);
    ASSERT_TRUE (waitFor ([] { return openPopupMenus() > 0; }));
    EXPECT_LT (millisecondsOf ([] { openmenus::choose ("Unload Synth"); runMessageLoopFor (400); }), quickMs);
    EXPECT_FALSE (processor.pluginHost.isPluginLoaded());
    EXPECT_EQ (h.pluginEditor(), nullptr);

    auto reported = std::make_shared<bool> (false);
    EXPECT_LT (millisecondsOf ([&] {
                   processor.pluginHost.loadPluginFromPath (synthPath, [reported] (bool, const juce::String&) { *reported = true; });
                   runMessageLoopFor (300);
               }), quickMs);
    EXPECT_FALSE (*reported) << "the instance waits for the scan";

    scan.end();
    EXPECT_TRUE (waitFor ([reported] { return *reported; }, timeoutMs));
    EXPECT_TRUE (processor.pluginHost.isPluginLoaded());
}
