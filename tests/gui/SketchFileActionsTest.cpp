/*
 * Exercises SketchFileActions against a real processor and a bare editor component: saving,
 * opening and exporting MIDI, and starting a new workspace. Every message box the actions raise is
 * captured by RecordingLookAndFeel. The SketchFiles fixture gives each test a fresh folder and
 * seeds two notes plus two view values, so tests can tell what an open loads, what a clear keeps
 * and what undo restores. Boxes are answered by clicking their buttons through answer, while
 * expectOneBox first waits for a box to appear. TearDown closes any modal still open so the next
 * test starts with none.
 */
#include <gtest/gtest.h>

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/ModalWindows.h"
#include "gui/FindChild.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "plugin/ProcessorFileServices.h"
#include "gui/files/SketchFileActions.h"
#include "gui/WaitFor.h"
#include "platform/UserFolders.h"
#include "support/TestEnvironment.h"
#include "support/StoreEdit.h"

namespace
{
// File choosers and alert boxes may take a while to appear under Xvfb.
constexpr int dialogTimeoutMs = 4000;



// The editor's look: records what every message box it is asked for says,
// then builds the framework's own box.
struct RecordingLookAndFeel : juce::LookAndFeel_V4
{
    // One recorded message box: what it showed, with only the buttons it really had.
    struct Box
    {
        juce::String title, message;
        juce::StringArray buttons;
        juce::MessageBoxIconType icon;
    };

    // Records the box, then returns the base class's window so the box still appears and its
    // buttons can be clicked.
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType icon,
                                          int numButtons, juce::Component* associated) override
    {
        juce::StringArray buttons { button1, button2, button3 };
        // Drops the unused labels from index numButtons on; with numButtons 2 only button1 and
        // button2 stay, so an "OK"-only box records { "OK" } rather than three labels with empty
        // ones.
        buttons.removeRange (numButtons, 3);
        boxes.push_back ({ title, message, buttons, icon });
        return LookAndFeel_V4::createAlertWindow (title, message, button1, button2, button3, icon, numButtons,
                                                  associated);
    }

    // In the order the boxes were asked for; tests clear it before each step whose box they check.
    std::vector<Box> boxes;
};

// Taking the size from the block keeps any zero bytes, so binary state compares whole and a
// mismatch prints in EXPECT_EQ.
std::string bytesOf (const juce::MemoryBlock& block)
{
    return { static_cast<const char*> (block.getData()), block.getSize() };
}

// The processor's state as bytes: what a saved sketch file must hold exactly.
std::string stateOf (NoctavelleAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return bytesOf (block);
}

std::string contentsOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return bytesOf (block);
}

// Members are built in declaration order, so the processor and editor exist before actions takes
// them, and actions is destroyed first.
class SketchFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        // Named after the running test and made unique, so no test finds files left by another
        // test or an earlier run.
        folder = NoctavelleTestEnvironment::getRoot().getChildFile ("sketches")
                     .getNonexistentChildFile (testing::UnitTest::GetInstance()->current_test_info()->name(), "");
        ASSERT_TRUE (folder.createDirectory());
        // The actions' boxes are built through this editor's look, which is how look.boxes sees
        // them.
        editor.setLookAndFeel (&look);
        editor.setSize (600, 400);

        // Two notes (60 at beat 0 for 1 beat, 64 at beat 1 for half a beat), and view values that
        // differ from a fresh processor, so loads and clears can be told apart. These edits leave
        // no undo step, as the canUndo checks below rely on.
        storeEdit (processor.noteStore).createNote (60, 0.0, 1.0);
        storeEdit (processor.noteStore).createNote (64, 1.0, 0.5);
        processor.viewState.scaleRoot = 4;
        processor.viewState.editorW = 1111;
    }

    void TearDown() override
    {
        // A failed assertion can leave a box open; each is ended and waited out before the next,
        // so nested modals close top first.
        while (auto* modal = topModal())
        {
            modal->exitModalState (0);
            waitFor ([modal] { return topModal() != modal; }, dialogTimeoutMs);
        }
        // Detaches the look before the fixture's members are destroyed.
        editor.setLookAndFeel (nullptr);
    }

    // Clicks the button of the open message box and lets its answer arrive.
    void answer (const juce::String& buttonText)
    {
        // Only a message box is accepted here; a file chooser on top fails the test.
        auto* box = dynamic_cast<juce::AlertWindow*> (topModal());
        ASSERT_NE (box, nullptr) << "no message box is open";
        auto* button = findChild<juce::TextButton> (*box, [&] (juce::TextButton& b) { return b.getButtonText() == buttonText; });
        ASSERT_NE (button, nullptr) << buttonText.toStdString();
        button->triggerClick();
        // The answer reaches the actions in the box's callback, so the box must have left the
        // modal stack and the dispatch loop must run briefly before results are checked.
        ASSERT_TRUE (waitFor ([box] { return topModal() != box; }, dialogTimeoutMs));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    void expectOneBox (const juce::String& title, const juce::String& message, const juce::StringArray& buttons)
    {
        // An open reads its file off the message thread: its box comes once read.
        waitFor ([this] { return ! look.boxes.empty() && topModal() != nullptr; }, dialogTimeoutMs);
        // Exactly one box since the last clear: a second box for the same step would fail here.
        ASSERT_EQ (look.boxes.size(), 1u);
        const auto& box = look.boxes.front();
        EXPECT_EQ (box.title, title);
        EXPECT_EQ (box.message, message);
        EXPECT_EQ (box.buttons, buttons);
        EXPECT_EQ (box.icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_NE (dynamic_cast<juce::AlertWindow*> (topModal()), nullptr);
    }

    juce::File folder;
    RecordingLookAndFeel look;
    juce::Component editor;
    NoctavelleAudioProcessor processor;
    // Holds references to the editor, whose boxes it raises, and works on the processor through
    // its file services.
    SketchFileActions actions { makeFileServices (processor), editor };
};
} // namespace

// A name gets ".nv" unless it already ends in it in any letter case: "TAKE3.NV" stays, and
// "take4.txt" becomes "take4.txt.nv". Four children means no stray or temporary file is left, and
// no box means nothing was asked when no file existed.
TEST_F (SketchFiles, SavedSketchOpensBackUnderTheExtensionRule)
{
    struct Case { const char* typed; const char* written; };
    for (const auto& c : { Case { "take1", "take1.nv" }, Case { "take2", "take2.nv" },
                           Case { "TAKE3.NV", "TAKE3.NV" }, Case { "take4.txt", "take4.txt.nv" } })
    {
        actions.saveSketch (folder.getChildFile (c.typed));
        const auto file = folder.getChildFile (c.written);
        ASSERT_TRUE (file.existsAsFile()) << c.written;
        EXPECT_EQ (contentsOf (file), stateOf (processor)) << c.written;
    }
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 4);
    EXPECT_TRUE (look.boxes.empty());

    // A second processor with one different note, so the open visibly replaces notes and its undo
    // can be checked.
    NoctavelleAudioProcessor other;
    juce::Component otherEditor;
    SketchFileActions otherActions (makeFileServices (other), otherEditor);
    storeEdit (other.noteStore).createNote (30, 5.0, 2.0);

    otherActions.openSketch (folder.getChildFile ("take2.nv"));
    // The open completes asynchronously; stateLoaded marks when it has landed.
    EXPECT_TRUE (waitFor ([&other] { return other.stateLoaded.load(); }, dialogTimeoutMs));
    EXPECT_EQ (stateOf (other), stateOf (processor));
    EXPECT_TRUE (other.stateLoaded.load());

    // One undo step brings back the notes from before the open; the rest stays loaded.
    other.noteStore.undo();
    const auto notes = other.noteStore.copyNotes();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].noteNumber, 30);
    EXPECT_EQ (other.viewState.scaleRoot, 4);
    EXPECT_FALSE (other.noteStore.canUndo());
}

// Every unreadable file yields one warning box naming the file and the reason, and leaves state,
// undo history and stateLoaded as they were.
TEST_F (SketchFiles, FileThatIsNoSketchIsReportedWithWhyAndChangesNothing)
{
    // A fixed seed gives the same 1024 bytes on every run.
    juce::MemoryBlock noise (1024);
    juce::Random (11).fillBitsRandomly (noise.getData(), noise.getSize());

    juce::MemoryBlock foreign;
    // Well-framed binary XML, but with a root element other than a sketch's.
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("OtherSynth"), foreign);

    // A sketch of ours cut short, and one whose notes the reader refuses.
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    // The first half of a real saved state, so its framing starts right but the text ends early.
    const juce::MemoryBlock cutShort (saved.getData(), saved.getSize() / 2);
    const juce::String badNotes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Noctavelle><Notes><Note/>text</Notes></Noctavelle>";
    juce::MemoryBlock damagedNotes;
    // Built by hand in the framing copyXmlToBinary writes: a four-byte tag, a little-endian
    // length, then the UTF-8 text with its terminating zero. The XML parses, but holds a Note with
    // no attributes and stray text, which the note reader must refuse.
    damagedNotes.append ("VC2!", 4);
    // Keeps the length little-endian whatever the host's byte order.
    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) badNotes.getNumBytesAsUTF8());
    damagedNotes.append (&length, 4);
    damagedNotes.append (badNotes.toRawUTF8(), badNotes.getNumBytesAsUTF8() + 1);

    const juce::String notASketch = "It is not a sketch file.";
    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
        juce::String reason;
    } cases[] = {
        { "noise.nv", noise, notASketch },
        { "empty.nv", {}, notASketch },
        { "foreign.nv", foreign, "It holds another program's document, not a sketch." },
        { "cut.nv", cutShort, "It is damaged: its text is cut short or is not the markup a sketch is written in." },
        { "notes.nv", damagedNotes, "Its notes are damaged, or more than a sketch holds (200000 notes, 4096 points to a curve)." },
    };

    // Captured once; each case must leave exactly this state.
    const auto before = stateOf (processor);
    for (const auto& [name, bytes, reason] : cases)
    {
        look.boxes.clear();
        const auto file = folder.getChildFile (name);
        // Writing an empty block may report failure, so that case is let through, and create()
        // then makes sure the empty file exists.
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()) || bytes.isEmpty());
        file.create();

        actions.openSketch (file);
        expectOneBox ("Open Sketch", "Failed to read file:\n" + file.getFullPathName() + "\n\n" + reason, { "OK" });
        answer ("OK");

        EXPECT_EQ (stateOf (processor), before) << name;
        EXPECT_FALSE (processor.noteStore.canUndo()) << name;
        EXPECT_FALSE (processor.stateLoaded.load()) << name;
    }

    // Cancelled choosers and missing files end silently.
    look.boxes.clear();
    // A default File stands for a cancelled chooser; neither it nor a missing file may raise a box
    // or change the undo history.
    for (const auto& file : { juce::File(), folder.getChildFile ("missing.nv") })
    {
        actions.openSketch (file);
        runMessageLoopFor (100);
    }
    EXPECT_TRUE (look.boxes.empty());
    EXPECT_FALSE (processor.noteStore.canUndo());
}

// The chooser only asks about the name as typed, so when ".nv" is added and the result exists, the
// actions must ask themselves; Cancel keeps the old bytes and Replace writes the sketch.
TEST_F (SketchFiles, NameChangedOntoAnExistingSketchIsAskedAbout)
{
    const auto existing = folder.getChildFile ("take2.nv");
    ASSERT_TRUE (existing.replaceWithText ("an older sketch"));

    actions.saveSketch (folder.getChildFile ("take2"));
    const auto question = "\"take2.nv\" already exists in\n" + folder.getFullPathName() + "\n\nDo you want to replace it?";
    expectOneBox ("Save Sketch", question, { "Replace", "Cancel" });
    answer ("Cancel");
    EXPECT_EQ (contentsOf (existing), "an older sketch");

    look.boxes.clear();
    actions.saveSketch (folder.getChildFile ("take2"));
    answer ("Replace");
    EXPECT_EQ (contentsOf (existing), stateOf (processor));

    // The chooser itself asks about the name as typed.
    look.boxes.clear();
    ASSERT_TRUE (existing.replaceWithText ("older again"));
    // A name that already has the extension was covered by the chooser's own question, so it is
    // written without a box.
    actions.saveSketch (existing);
    EXPECT_TRUE (look.boxes.empty());
    EXPECT_EQ (contentsOf (existing), stateOf (processor));
}

TEST_F (SketchFiles, FailedSaveIsReportedAndLeavesWhatWasThere)
{
    // A folder in the way of the target is not replaced by a file.
    const auto target = folder.getChildFile ("blocked.nv");
    // Creating a file inside makes "blocked.nv" a folder that holds something.
    ASSERT_TRUE (target.getChildFile ("inside.txt").create());

    actions.saveSketch (target);
    expectOneBox ("Save Sketch", "\"blocked.nv\" in\n" + folder.getFullPathName()
                                     + "\nis a folder, which a save does not replace: nothing was written. Choose another name.",
                  { "OK" });
    answer ("OK");
    EXPECT_TRUE (target.getChildFile ("inside.txt").existsAsFile());

    look.boxes.clear();
    // The parent folder does not exist, so the write fails; the message shows the name with ".nv"
    // added.
    const auto nowhere = folder.getChildFile ("missing folder").getChildFile ("take");
    actions.saveSketch (nowhere);
    expectOneBox ("Save Sketch", "Failed to save sketch to:\n" + nowhere.getFullPathName() + ".nv\n\nNo such file or directory.",
                  { "OK" });
}

// The question is asked first; Cancel keeps both notes with no undo step. Confirming clears the
// notes but keeps view values such as scaleRoot and editorW, and one undo brings both notes back.
TEST_F (SketchFiles, NewWorkspaceAsksThenEmptiesTheNotesAsOneUndoStep)
{
    const auto message = juce::String ("Are you sure you want to start a new workspace?\n\n"
                                       "This will clear all notes, pitch curves, and automation.\n"
                                       "Undo (Ctrl+Z) brings them back.");
    actions.confirmNewWorkspace();
    expectOneBox ("New Workspace", message, { "New Workspace", "Cancel" });
    answer ("Cancel");
    EXPECT_EQ (processor.noteStore.copyNotes().size(), 2u);
    EXPECT_FALSE (processor.noteStore.canUndo());

    look.boxes.clear();
    actions.confirmNewWorkspace();
    answer ("New Workspace");
    EXPECT_TRUE (processor.noteStore.copyNotes().empty());
    EXPECT_EQ (processor.viewState.scaleRoot, 4);
    EXPECT_EQ (processor.viewState.editorW, 1111);

    processor.noteStore.undo();
    EXPECT_EQ (processor.noteStore.copyNotes().size(), 2u);
}

// "take" becomes "take.mid", which exists, so the actions ask once before replacing it.
TEST_F (SketchFiles, ExportedMidiIsSavedUnderTheMidExtension)
{
    const auto target = folder.getChildFile ("take.mid");
    ASSERT_TRUE (target.replaceWithText ("old"));

    // The chooser asked about "take", not about the file written.
    actions.exportMidiFile (folder.getChildFile ("take"));
    answer ("Replace");
    // The replace question is the only box the export raised.
    EXPECT_EQ (look.boxes.size(), 1u);
    look.boxes.clear();

    juce::FileInputStream in (target);
    juce::MidiFile midi;
    ASSERT_TRUE (midi.readFrom (in));
    // 480 ticks per quarter note, so the note at beat 1 starts at tick 480 and the note at beat 0
    // at tick 0.
    EXPECT_EQ (midi.getTimeFormat(), 480);
    ASSERT_EQ (midi.getNumTracks(), 1);
    const auto& track = *midi.getTrack (0);
    std::vector<std::pair<int, double>> noteOns;
    for (const auto* event : track)
        if (event->message.isNoteOn())
            noteOns.push_back ({ event->message.getNoteNumber(), event->message.getTimeStamp() });
    EXPECT_EQ (noteOns, (std::vector<std::pair<int, double>> { { 60, 0.0 }, { 64, 480.0 } }));

    // A name already ending in .MID is kept; an empty sketch writes nothing.
    actions.exportMidiFile (folder.getChildFile ("LOUD.MID"));
    EXPECT_TRUE (folder.getChildFile ("LOUD.MID").existsAsFile());
    storeEdit (processor.noteStore).clear();
    actions.exportMidiFile (folder.getChildFile ("nothing.mid"));
    EXPECT_FALSE (folder.getChildFile ("nothing.mid").exists());
    EXPECT_TRUE (look.boxes.empty());
}

// A folder at the target path is left with its contents, and the failure is reported with the same
// wording a sketch save uses.
TEST_F (SketchFiles, FailedMidiCopyIsReportedAndKeepsTheOldFile)
{
    const auto target = folder.getChildFile ("blocked.mid");
    ASSERT_TRUE (target.createDirectory());
    ASSERT_TRUE (target.getChildFile ("keep.txt").replaceWithText ("kept"));

    actions.exportMidiFile (target);
    expectOneBox ("Export MIDI", "\"blocked.mid\" in\n" + folder.getFullPathName()
                                     + "\nis a folder, which a save does not replace: nothing was written. Choose another name.",
                  { "OK" });
    answer ("OK");
    EXPECT_EQ (target.getChildFile ("keep.txt").loadFileAsString(), "kept");

    look.boxes.clear();
    // This name already ends in ".mid", so the reported path is the name as given.
    const auto nowhere = folder.getChildFile ("missing folder").getChildFile ("take.mid");
    actions.exportMidiFile (nowhere);
    expectOneBox ("Export MIDI", "Failed to save MIDI file to:\n" + nowhere.getFullPathName() + "\n\nNo such file or directory.",
                  { "OK" });
}

// The chooser opens modally on the documents folder and is held in saveChooser; a name typed
// without an extension is written with ".nv". The file is deleted afterwards because the documents
// folder outlives the test.
TEST_F (SketchFiles, SaveChooserStartsInDocumentsAndWritesTheChosenSketch)
{
    const auto documents = getUserFolders().getDocumentsFolder();
    ASSERT_TRUE (documents.createDirectory());
    actions.showSaveSketchChooser();
    ASSERT_NE (actions.saveChooser, nullptr);
    ASSERT_TRUE (waitFor ([] { return topModal() != nullptr; }, dialogTimeoutMs));

    auto* dialog = topModal();
    EXPECT_EQ (dialog->getName(), "Save Sketch");
    auto* browser = findChild<juce::FileBrowserComponent> (*dialog);
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getRoot().getFullPathName(), documents.getFullPathName());

    browser->setFileName ("from chooser");
    auto* save = findChild<juce::TextButton> (*dialog, [] (juce::TextButton& b) { return b.getButtonText() == "Save"; });
    ASSERT_NE (save, nullptr);
    save->triggerClick();

    const auto written = documents.getChildFile ("from chooser.nv");
    ASSERT_TRUE (waitFor ([&] { return written.existsAsFile(); }, dialogTimeoutMs));
    EXPECT_EQ (contentsOf (written), stateOf (processor));
    written.deleteFile();
}

// A sketch saved into the documents folder is picked through a second processor's open chooser;
// the load is undoable like any other open.
TEST_F (SketchFiles, OpenChooserLoadsThePickedSketch)
{
    const auto documents = getUserFolders().getDocumentsFolder();
    ASSERT_TRUE (documents.createDirectory());
    const auto sketch = documents.getChildFile ("picked.nv");
    actions.saveSketch (sketch);

    NoctavelleAudioProcessor other;
    juce::Component otherEditor;
    SketchFileActions otherActions (makeFileServices (other), otherEditor);
    otherActions.showOpenSketchChooser();
    ASSERT_NE (otherActions.openChooser, nullptr);
    ASSERT_TRUE (waitFor ([] { return topModal() != nullptr; }, dialogTimeoutMs));

    auto* dialog = topModal();
    EXPECT_EQ (dialog->getName(), "Open Sketch");
    auto* browser = findChild<juce::FileBrowserComponent> (*dialog);
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getRoot().getFullPathName(), documents.getFullPathName());

    browser->setFileName (sketch.getFileName());
    auto* open = findChild<juce::TextButton> (*dialog, [] (juce::TextButton& b) { return b.getButtonText() == "Open"; });
    ASSERT_NE (open, nullptr);
    open->triggerClick();

    ASSERT_TRUE (waitFor ([&] { return other.stateLoaded.load(); }, dialogTimeoutMs));
    EXPECT_EQ (stateOf (other), stateOf (processor));
    EXPECT_TRUE (other.noteStore.canUndo());
    sketch.deleteFile();
}

// A box still open when its actions and editor are destroyed must do nothing once answered: the
// note stays and no undo step appears.
TEST (SketchFileActionsLifetime, AnswerAfterTheEditorIsGoneDoesNothing)
{
    NoctavelleAudioProcessor processor;
    storeEdit (processor.noteStore).createNote (60, 0.0, 1.0);

    auto editor = std::make_unique<juce::Component>();
    auto actions = std::make_unique<SketchFileActions> (makeFileServices (processor), *editor);
    actions->confirmNewWorkspace();
    auto* box = topModal();
    ASSERT_NE (box, nullptr);

    actions.reset();
    editor.reset();
    // Ends the box with result 1, as the confirming button would.
    box->exitModalState (1);
    ASSERT_TRUE (waitFor ([box] { return topModal() != box; }, dialogTimeoutMs));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    EXPECT_EQ (processor.noteStore.copyNotes().size(), 1u);
    EXPECT_FALSE (processor.noteStore.canUndo());
}
