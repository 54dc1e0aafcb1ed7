/*
 * Tests the export button, which offers MIDI, MPE and audio exports from a menu and hands a MIDI
 * file to an external drag. RecordingDragButton keeps the files a drag would hand to the platform.
 * ButtonOnDesktop puts the button under a DesktopMouse, counts how often the drag file is
 * requested and logs each menu choice the button forwards. Later tests build the full editor. They
 * check that its chooser writes the MIDI file and that an audio export is judged by what the
 * rendered file holds, with alert texts caught by a RecordingLook.
 */
#include <gtest/gtest.h>

#include <functional>

#include "gui/CreatedEditorRig.h"
#include "gui/ModalWindows.h"
#include "gui/FindChild.h"
#include "gui/OpenMenus.h"
#include "gui/RecordingLook.h"
#include "editor/MidiDragButton.h"
#include "editor/NoctavelleAudioProcessorEditor.h"
#include "files/MidiExport.h"
#include "instruments/SampleData.h"
#include "gui/DesktopMouse.h"
#include "gui/WaitFor.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "settings/AppSettings.h"
#include "support/TestEnvironment.h"
#include "support/StoreEdit.h"
#include "support/TestBundles.h"
#include "support/TestPluginSetting.h"

namespace
{
// Milliseconds each waitFor allows for a dialog or menu to appear; the audio render at the end
// waits with its own, longer limit.
constexpr int dialogTimeoutMs = 4000;




// The button with the platform's drag replaced by a record of what it was given.
struct RecordingDragButton : MidiDragButton
{
    // A drag only appends the file here, so a test can count drags and compare the file without a
    // real drag-and-drop session.
    void startExternalDrag (const juce::File& file) override { dragged.add (file); }
    // Each file given to startExternalDrag, in order; it stays empty when no drag started.
    juce::Array<juce::File> dragged;
};

struct ButtonOnDesktop
{
    // Gives the mouse a 66 by 28 area to hit and writes a small file so the drag file exists on
    // disk.
    ButtonOnDesktop()
    {
        button.setSize (66, 28);
        file = NoctavelleTestEnvironment::getRoot().getChildFile ("drag.mid");
        file.replaceWithText ("MThd");
        // Every call is counted, so a test can show that a drag asks for the file once per press
        // and a click asks for none.
        button.getDragFile = [this] { ++fileRequests; return file; };
        // Records the ids the button forwards, in the order it forwards them.
        button.onExportChoice = [this] (int id) { choices.add (id); };
    }

    // Closes any menu or modal a test left open, so the next test starts on a clear desktop.
    ~ButtonOnDesktop()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        closeModals();
    }

    RecordingDragButton button;
    // Declared after button because members are built in declaration order, so the mouse is
    // attached to a button that already exists.
    DesktopMouse mouse { button };
    juce::File file;
    int fileRequests = 0;
    juce::Array<int> choices;
};
} // namespace

TEST (ExportButton, AMoveOfFourPixelsIsAClickAndFiveADrag)
{
    {
        ButtonOnDesktop b;
        // From (10,10) to (14,10) is 4 px, short of a drag, so the release opens the menu and no
        // file is requested.
        b.mouse.press (10, 10);
        b.mouse.move (14, 10);
        b.mouse.release (14, 10);
        EXPECT_TRUE (b.button.menuShownForPress);
        EXPECT_EQ (b.fileRequests, 0);
        EXPECT_TRUE (b.button.dragged.isEmpty());
    }
    {
        ButtonOnDesktop b;
        b.mouse.press (10, 10);
        // The step is 3 px across and 4 px down, and sqrt(3² + 4²) gives the 5 px that starts the
        // drag.
        b.mouse.move (13, 14); // 5 px
        // A further move during the drag must not ask for the file again; the check on
        // fileRequests below proves one request per press.
        b.mouse.move (20, 14);
        EXPECT_TRUE (b.button.isDragging);
        b.mouse.release (20, 14);
        EXPECT_FALSE (b.button.menuShownForPress) << "a drag opens no menu";
        EXPECT_FALSE (b.button.isDragging);
        EXPECT_EQ (b.fileRequests, 1) << "one file per press";
        ASSERT_EQ (b.button.dragged.size(), 1);
        EXPECT_EQ (b.button.dragged[0], b.file);
    }
}

TEST (ExportButton, AnEmptySketchDragsNothingAndOpensNoMenu)
{
    ButtonOnDesktop b;
    // With no notes, getDragFile returns no file. A 20 px move is still a drag, so neither a
    // platform drag nor a menu follows.
    b.button.getDragFile = [] { return juce::File(); };
    b.mouse.press (10, 10);
    b.mouse.move (30, 10);
    b.mouse.release (30, 10);
    EXPECT_TRUE (b.button.dragged.isEmpty());
    EXPECT_FALSE (b.button.menuShownForPress);
}

TEST (ExportButton, MenuGreysAudioOutWithoutAnInstrument)
{
    // A plain button is enough here because createMenu is only read, not shown.
    MidiDragButton button;
    for (bool audio : { false, true })
    {
        // Both answers of canExportAudio are tried, so the menu must be rebuilt from the callback
        // each time.
        button.canExportAudio = [audio] { return audio; };
        juce::StringArray texts;
        juce::Array<int> ids;
        bool audioEnabled = false;
        const auto menu = button.createMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            // Separators are written as "-" so the whole layout can be compared as one
            // StringArray.
            texts.add (item.isSeparator ? "-" : item.text);
            ids.add (item.itemID);
            if (item.itemID == MidiDragButton::exportAudioId)
                audioEnabled = item.isEnabled;
        }
        EXPECT_EQ (texts, juce::StringArray ({ "Export MIDI (.mid)", "Export MPE MIDI (.mpe)", "-",
                                                audio ? "Export Audio (.wav)" : "Export Audio (.wav) - load a synth first",
                                                "-", "Drag to DAW..." }));
        // Separators carry id 0, and the four items are 1 MIDI, 2 MPE, 3 audio and 4 drag hint.
        EXPECT_EQ (ids, juce::Array<int> ({ 1, 2, 0, 3, 0, 4 }));
        EXPECT_EQ (audioEnabled, audio);
    }
}

TEST (ExportButton, TheDragHintOnlyExplainsAndTheExportsGoToTheOwner)
{
    ButtonOnDesktop b;
    // The drag hint id shows an explaining alert instead of forwarding a choice.
    b.button.handleMenuResult (MidiDragButton::dragHintId);
    ASSERT_TRUE (waitFor ([] { return dynamic_cast<juce::AlertWindow*> (topModal()) != nullptr; }, dialogTimeoutMs));
    EXPECT_EQ (topModal()->getName(), "Drag to DAW");
    closeModals();
    // Closing the hint has forwarded nothing to the owner.
    EXPECT_TRUE (b.choices.isEmpty());

    // 0 is the result of a dismissed menu and is dropped; 1, 2 and 3 reach onExportChoice in
    // order.
    for (int id : { 0, 1, 2, 3 })
        b.button.handleMenuResult (id);
    EXPECT_EQ (b.choices, juce::Array<int> ({ 1, 2, 3 }));
}

TEST (ExportButton, TheEditorDragsTheSketchAsAMidiFileAndSavesItThroughItsChooser)
{
    // Set before the editor is made, so no onboarding window becomes the top modal the waits below
    // look for.
    getAppSettings().showModeOnboarding = false;
    NoctavelleAudioProcessor processor;
    auto editor = std::make_unique<NoctavelleAudioProcessorEditor> (processor);
    auto& button = editor->exportButton;
    EXPECT_EQ (button.getDragFile().getFullPathName(), juce::String()) << "no notes, no file";

    // One note is enough to turn the drag file into a readable MIDI file whose time format is the
    // export's ticks per quarter note.
    storeEdit (processor.noteStore).createNote (60, 0.0, 1.0);
    const auto dragged = button.getDragFile();
    ASSERT_TRUE (dragged.existsAsFile());
    juce::MidiFile midi;
    juce::FileInputStream in (dragged);
    ASSERT_TRUE (midi.readFrom (in));
    EXPECT_EQ (midi.getTimeFormat(), midiExportTicksPerQuarterNote);

    // The MIDI id is sent straight to the owner, which opens its save chooser as a modal dialog.
    button.onExportChoice (MidiDragButton::exportMidiId);
    ASSERT_TRUE (waitFor ([] { return topModal() != nullptr; }, dialogTimeoutMs));
    auto* dialog = topModal();
    EXPECT_EQ (dialog->getName(), "Export MIDI File");
    auto* browser = findChild<juce::FileBrowserComponent> (*dialog);
    ASSERT_NE (browser, nullptr);
    const auto target = NoctavelleTestEnvironment::getRoot().getChildFile ("exported-by-menu");
    // A file left by an earlier run is removed, so the wait below only passes on a fresh export.
    target.withFileExtension ("mid").deleteFile();
    browser->setRoot (target.getParentDirectory());
    // The name is given without an extension; the wait checks the .mid file, so Save must add it.
    browser->setFileName (target.getFileName());
    auto* save = findChild<juce::TextButton> (*dialog, [] (juce::TextButton& b) { return b.getButtonText() == "Save"; });
    ASSERT_NE (save, nullptr);
    save->triggerClick();
    ASSERT_TRUE (waitFor ([&] { return target.withFileExtension ("mid").existsAsFile(); }, dialogTimeoutMs))
        << "the chosen name gets the extension and the export";

    // Without any instrument, audio cannot be rendered and the user is told.
    RecordingLook look;
    // RecordingLook collects alert texts into look.boxes, so the message can be compared word for
    // word.
    editor->setLookAndFeel (&look);
    // With the built-in instrument off, canExportAudio answers false and the audio choice must
    // explain instead of rendering.
    processor.output.builtInActive = false;
    EXPECT_FALSE (button.canExportAudio());
    button.onExportChoice (MidiDragButton::exportAudioId);
    ASSERT_TRUE (waitFor ([] { return dynamic_cast<juce::AlertWindow*> (topModal()) != nullptr; }, dialogTimeoutMs));
    EXPECT_EQ (look.boxes, juce::StringArray ("Export Audio: No synth loaded. Load a synth, built-in synth, "
                                                 "or sampler first to render audio."));
    closeModals();
    // Detached before the editor goes, so no component keeps a pointer to the local look.
    editor->setLookAndFeel (nullptr);
    editor.reset();
}

namespace
{
// The sampler plays a sine of the given peak.
void loadSineSample (NoctavelleAudioProcessor& processor, float peak)
{
    // Two seconds at 44100 Hz of a 440 Hz sine on one channel. Root note 69 is the MIDI A at 440
    // Hz, so note 69 plays the sample at its recorded pitch.
    auto sample = std::make_unique<SampleData>();
    sample->length = 88200;
    sample->numChannels = 1;
    sample->sourceSampleRate = 44100.0;
    sample->rootNote = 69;
    sample->samples.setSize (1, sample->length);
    for (int i = 0; i < sample->length; ++i)
        sample->samples.setSample (0, i, peak * (float) std::sin (juce::MathConstants<double>::twoPi * 440.0 * i / 44100.0));
    sample->loopEnd = sample->length;
    processor.builtInSampler.setSample (std::move (sample));
    // Both flags route the output to the built-in sampler, so the render comes from this sample.
    processor.output.builtInActive = true;
    processor.output.builtInIsSampler = true;
}

// The alert expected when the rendered file holds only zeros.
const juce::String silentBox = "Export Audio: Failed to render audio. The loaded synth produced no sound: check its "
                               "sound and volume and try again.";
} // namespace

// A sine far below the smallest step of the 24-bit file renders only zeros,
// as does a hosted synth that sounds nothing: the export says the loaded
// synth gave no sound instead of offering a silent file (or asking for a
// synth that is there); a faint sine the file holds is offered.
TEST (ExportButton, AnExportIsJudgedByWhatTheFileHolds)
{
    // An empty box means a rendered file is expected. A 24-bit step is 2^-23, about 1.2e-7: a
    // 1e-12 peak rounds to zero, while 1e-6 is about eight steps and survives.
    const struct
    {
        const char* name;
        std::function<void (NoctavelleAudioProcessor&)> load;
        juce::String box;
    } cases[] = {
        { "sampler below one step", [] (auto& p) { loadSineSample (p, 1.0e-12f); }, silentBox },
        { "faint sampler", [] (auto& p) { loadSineSample (p, 1.0e-6f); }, {} },
        { "silent hosted synth", [] (auto& p) {
              p.prepareToPlay (48000.0, 256);
              // An ASSERT inside a lambda only returns from that lambda, so a failed load is
              // recorded but the case still runs.
              ASSERT_TRUE (loadAndWait (p.pluginHost, bundleOfBinary (NOCTEST_SYNTH_BINARY).getFullPathName()));
          }, silentBox },
    };
    // Held for the whole loop, so every case runs with it set.
    const ScopedPluginSetting silentSynth ("NOCTEST_SILENT", "1");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh rig for each case, so no sound, plugin or alert carries over to the next one.
        CreatedEditorRig rig;
        c.load (rig.processor);
        rig.addNote (69, 0.0, 2.0);
        RecordingLook look;
        rig.editor->setLookAndFeel (&look);

        auto& button = rig.editor->exportButton;
        // The button's bounds are turned into editor coordinates because the rig's mouse clicks in
        // the editor.
        const auto centre = rig.editor->getLocalArea (&button, button.getLocalBounds()).getCentre().toFloat();
        rig.mouse->click (centre.x, centre.y);
        ASSERT_TRUE (waitFor ([] { return openPopupMenus() > 0; }, dialogTimeoutMs));
        ASSERT_TRUE (openmenus::choose ("Export Audio (.wav)"));
        auto& audio = rig.editor->audioExport;
        // Waits up to 20 s for either outcome, an alert or a result panel, since a render takes
        // longer than a dialog does to appear.
        ASSERT_TRUE (waitFor ([&] { return ! look.boxes.isEmpty() || audio.getResultPanel() != nullptr; }, 20000));

        if (c.box.isNotEmpty())
        {
            EXPECT_EQ (look.boxes, juce::StringArray (c.box));
            // A silent render must not also offer a result.
            EXPECT_EQ (audio.getResultPanel(), nullptr);
        }
        else
        {
            EXPECT_TRUE (look.boxes.isEmpty());
            EXPECT_TRUE (audio.getRenderedFile().existsAsFile());
        }
        closeModals();
        rig.editor->setLookAndFeel (nullptr);
    }
}
