/*
 * Tests the editor's FILE menu: its items, ids, texts and enabled states as they follow undo,
 * redo, image and MPE state, and what handleFileMenuResult does for each id. It also tests the
 * file choosers the menu and the export code open. OpenEditor builds a processor and editor with
 * the onboarding windows off, and state() serialises the processor so a test can show an action
 * changed nothing. Choosers are found with ChooserDialog::waitForOne and driven by file and button
 * text. testFolder gives each test its own folder under the test root.
 */
#include <gtest/gtest.h>

#include <functional>

#include "gui/ChooserDialog.h"
#include "gui/CreatedEditorRig.h"
#include "gui/OpenMenus.h"
#include "gui/ModalWindows.h"
#include "gui/FindChild.h"
#include "editor/NoctavelleAudioProcessorEditor.h"
#include "gui/files/FileChoosers.h"
#include "gui/DesktopMouse.h"
#include "gui/WaitFor.h"
#include "platform/UserFolders.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "settings/AppSettings.h"
#include "support/TestEnvironment.h"
#include "support/StoreEdit.h"

namespace
{
// Milliseconds allowed for a dialog to become the top modal.
constexpr int dialogTimeoutMs = 4000;




// One menu row as compared. A separator becomes id 0 with no text and disabled, so a whole menu
// compares as one vector.
struct Item
{
    int id; // 0: a separator
    juce::String text;
    bool enabled;

    // Needed by EXPECT_EQ on vectors of Item.
    bool operator== (const Item& o) const { return id == o.id && text == o.text && enabled == o.enabled; }
};

// Googletest prints an Item through this in failure messages, showing id, text and on or off.
void PrintTo (const Item& i, std::ostream* os) { *os << i.id << " \"" << i.text << "\" " << (i.enabled ? "on" : "off"); }

std::vector<Item> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            items.push_back ({ 0, {}, false });
        else
            items.push_back ({ item.itemID, item.text, item.isEnabled });
        EXPECT_FALSE (item.isTicked) << "the texts carry their own ticks";
    }
    return items;
}

// Four rows depend on state: Undo, Redo, Clear Image and the MPE record text. Clear Scan is off in
// every expectation here.
std::vector<Item> expectedItems (bool canUndo, bool canRedo, bool image, bool mpe)
{
    return {
        { 16, "New Workspace", true },
        { 20, "Open Sketch (.nv)...", true },
        { 21, "Save Sketch (.nv)...", true },
        { 0, {}, false },
        { 4, "Undo        Ctrl+Z", canUndo },
        { 5, "Redo        Ctrl+Y", canRedo },
        { 0, {}, false },
        { 1, "Import MIDI / MPE...", true },
        { 13, "Merge MIDI / MPE...", true },
        { 7, "Import Audio...", true },
        { 8, "Clear Scan", false },
        { 10, "Import Image...", true },
        { 11, "Clear Image", image },
        { 0, {}, false },
        { 17, "Oscilloscope  (O)", true },
        { 18, "MIDI Routing...", true },
        { 19, mpe ? juce::String::fromUTF8 ("\xe2\x9c\x93 Record MPE Controller") : juce::String ("Record MPE Controller..."), true },
        { 6, "Design...", true },
        { 0, {}, false },
        { 15, "Preferences...", true },
        { 22, juce::String::fromUTF8 ("\xf0\x9f\x8e\xa5 Camera Settings..."), true },
        { 14, "Help...", true },
    };
}

struct OpenEditor
{
    OpenEditor()
    {
        // Set before the editor is made, so no onboarding or quick-start window opens over the
        // tests.
        getAppSettings().showModeOnboarding = false;
        getAppSettings().showSynthQuickStart = false;
        editor = std::make_unique<NoctavelleAudioProcessorEditor> (processor);
    }

    ~OpenEditor()
    {
        // Modals are closed before the editor goes, so no open dialog is left pointing at a
        // destroyed editor.
        closeModals();
        editor.reset();
    }

    // The processor's saved state as a string; equal strings before and after an action show it
    // changed nothing that is saved.
    std::string state()
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block.toString().toStdString();
    }

    NoctavelleAudioProcessor processor;
    std::unique_ptr<NoctavelleAudioProcessorEditor> editor;
};

// A fresh folder named after the running test inside the named one. getNonexistentChildFile picks
// another name if an earlier run left that folder behind.
juce::File testFolder (const char* name)
{
    auto folder = NoctavelleTestEnvironment::getRoot().getChildFile (name)
                      .getNonexistentChildFile (testing::UnitTest::GetInstance()->current_test_info()->name(), "");
    folder.createDirectory();
    return folder;
}
} // namespace

TEST (FileMenu, ItemsIdsTextsAndEnabledRulesFollowTheState)
{
    OpenEditor open;
    auto& p = open.processor;
    EXPECT_EQ (itemsOf (open.editor->createFileMenu()), expectedItems (false, false, false, false));

    // Two notes with an undo point between them: Undo turns on and Redo stays off; after the undo
    // below the two swap.
    storeEdit (p.noteStore).createNote (60, 0.0, 1.0);
    p.noteStore.pushUndo();
    storeEdit (p.noteStore).createNote (62, 1.0, 1.0);
    p.mpeRecordEnabled = true;
    open.editor->pianoRoll.model.imageOverlay.visible = true;
    EXPECT_EQ (itemsOf (open.editor->createFileMenu()), expectedItems (true, false, true, true));

    p.noteStore.undo();
    EXPECT_EQ (itemsOf (open.editor->createFileMenu()), expectedItems (false, true, true, true));
}

TEST (FileMenu, ThePressOnFileOpensTheMenuAndItsAnswerActs)
{
    OpenEditor open;
    auto& e = *open.editor;
    e.setSize (1200, 750);
    DesktopMouse mouse (e);
    // The popup opens as a desktop window of its own, so the count rising past this number shows
    // it opened.
    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();
    const auto file = e.fileButton.getBounds().getCentre().toFloat();
    mouse.click (file.x, file.y);
    EXPECT_TRUE (waitFor ([&] { return juce::Desktop::getInstance().getNumComponents() > windowsBefore; }))
        << "the menu opens in a window of its own";
    juce::PopupMenu::dismissAllActiveMenus();
    // Lets the message loop remove the dismissed menu before the editor is torn down.
    runMessageLoopFor (50);
}

TEST (FileMenu, UndoRedoHelpAndDismissActOnTheStoreAndTheRoll)
{
    OpenEditor open;
    auto& e = *open.editor;
    auto& store = open.processor.noteStore;
    storeEdit (store).createNote (60, 0.0, 1.0);
    store.pushUndo();
    storeEdit (store).createNote (62, 1.0, 1.0);

    e.handleFileMenuResult (undoItem);
    EXPECT_EQ (store.copyNotes().size(), 1u);
    // With one undo point used up, a second undo leaves the single note.
    e.handleFileMenuResult (undoItem); // nothing left to undo
    EXPECT_EQ (store.copyNotes().size(), 1u);
    e.handleFileMenuResult (redoItem);
    EXPECT_EQ (store.copyNotes().size(), 2u);

    e.pianoRoll.model.helpKeys.searchText = "zoom";
    e.handleFileMenuResult (helpItem);
    EXPECT_TRUE (e.pianoRoll.model.panels.helpOpen);
    // Help opens with the search text cleared, so each opening starts without the earlier "zoom".
    EXPECT_TRUE (e.pianoRoll.model.helpKeys.searchText.isEmpty()) << "each opening starts afresh";
}

// The items that open on the roll, chosen from the FILE menu while the
// sound page shows: the roll's page comes into view with what they opened.
TEST (FileMenu, ItemsThatOpenOnTheRollBringTheRollIntoViewFromTheSoundPage)
{
    const struct
    {
        const char* item;
        std::function<bool (PianoRollEditor&)> opened;
    } cases[] = {
        { "Help...", [] (PianoRollEditor& r) { return r.model.panels.helpOpen; } },
        { "Oscilloscope  (O)", [] (PianoRollEditor& r) { return r.oscilloscope.isOpen(); } },
        { "Design...", [] (PianoRollEditor& r) { return r.model.panels.designPanelOpen; } },
        { "Preferences...", [] (PianoRollEditor& r) { return r.model.panels.preferencesOpen; } },
    };
    // Turned off before each rig is built, so no quick-start window takes the clicks.
    getAppSettings().showSynthQuickStart = false;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.item);
        CreatedEditorRig rig;
        auto& e = *rig.editor;
        // Pauses before and runs the loop after each click, so the editor handles one click before
        // the next arrives.
        const auto click = [&rig] (juce::Component& widget)
        {
            const auto p = widget.getBounds().getCentre().toFloat();
            rig.mouse->pause();
            rig.mouse->click (p.x, p.y);
            runMessageLoopFor (20);
        };
        // Starts on the sound page, where the roll is hidden, so the test can show the item brings
        // the roll back into view.
        click (e.synthTabButton);
        ASSERT_EQ (e.activeTab, NoctavelleAudioProcessorEditor::soundSourceTab);
        ASSERT_FALSE (e.pianoRoll.isShowing());

        click (e.fileButton);
        // Retried until an open menu has an item with that exact text and it is chosen.
        ASSERT_TRUE (waitFor ([&] { return openmenus::choose (c.item); }));
        // Waits for the menu to close, since its answer is handled after that.
        ASSERT_TRUE (waitFor ([] { return openPopupMenus() == 0; }));
        runMessageLoopFor (20);
        EXPECT_EQ (e.activeTab, NoctavelleAudioProcessorEditor::pianoRollTab);
        EXPECT_TRUE (e.pianoRoll.isShowing());
        EXPECT_TRUE (c.opened (e.pianoRoll));
    }
}

// Items whose features are not part of this build, unknown ids and a
// dismissed menu change nothing and open nothing.
TEST (FileMenu, ItemsOfAbsentFeaturesAndUnknownIdsDoNothing)
{
    OpenEditor open;
    storeEdit (open.processor.noteStore).createNote (60, 0.0, 1.0);
    const auto before = open.state();
    // Covers dismissal (0), gaps in the numbering, an unknown 99, and 6 and 22. Each must open no
    // modal and leave the saved state as it was.
    for (int id : { 0, 2, 3, 6, 9, 12, 22, 99 })
    {
        open.editor->handleFileMenuResult (id);
        runMessageLoopFor (10);
        EXPECT_EQ (topModal(), nullptr) << id;
        EXPECT_EQ (open.state(), before) << id;
    }
}

// Import, Merge and Import Audio each open their chooser; Clear Scan without a
// scan changes nothing.
TEST (FileMenu, ImportMergeAndAudioItemsOpenTheirChoosers)
{
    OpenEditor open;
    storeEdit (open.processor.noteStore).createNote (60, 0.0, 1.0);
    const auto before = open.state();
    // Each chooser is closed without picking a file, and the saved state must not change.
    for (int id : { (int) importMidiItem, (int) mergeMidiItem, (int) importAudioItem })
    {
        open.editor->handleFileMenuResult (id);
        ASSERT_TRUE (waitFor ([] { return topModal() != nullptr; }, dialogTimeoutMs)) << id;
        closeModals();
        runMessageLoopFor (50);
        EXPECT_EQ (open.state(), before) << id;
    }
    // Without a loaded scan, Clear Scan leaves the state as it was.
    open.editor->handleFileMenuResult (clearScanItem);
    EXPECT_EQ (open.state(), before);
}

TEST (FileMenu, NewWorkspaceAsksFirst)
{
    OpenEditor open;
    storeEdit (open.processor.noteStore).createNote (60, 0.0, 1.0);
    open.editor->handleFileMenuResult (newWorkspaceItem);
    ASSERT_TRUE (waitFor ([] { return dynamic_cast<juce::AlertWindow*> (topModal()) != nullptr; }, dialogTimeoutMs));
    // Answering the alert with 1 confirms it; the notes are then cleared and the clearing can be
    // undone.
    topModal()->exitModalState (1);
    ASSERT_TRUE (waitFor ([&] { return open.processor.noteStore.copyNotes().empty(); }, dialogTimeoutMs));
    EXPECT_TRUE (open.processor.noteStore.canUndo());
}

// "Save Sketch" with the editor open writes what the roll shows; "Open
// Sketch" brings it back into another editor, both through their choosers,
// which start in the Documents folder.
TEST (FileMenu, SaveAndOpenSketchGoThroughTheirChoosersInDocuments)
{
    const auto documents = getUserFolders().getDocumentsFolder();
    // Created so the choosers can start there on a fresh test machine.
    ASSERT_TRUE (documents.createDirectory());
    const auto sketch = testFolder ("menu-sketches").getChildFile ("view.nv");

    OpenEditor open;
    storeEdit (open.processor.noteStore).createNote (64, 2.0, 1.0);
    // Zoom and note width are saved in the sketch; the second editor shows them only if the file
    // carried them.
    open.editor->pianoRoll.model.view.zoomX = 6.0f;
    open.editor->pianoRoll.model.design.noteWidthFactor = 1.2f;
    runMessageLoopFor (100);

    open.editor->handleFileMenuResult (saveSketchItem);
    auto save = ChooserDialog::waitForOne();
    ASSERT_NE (save.browser, nullptr);
    EXPECT_EQ (save.dialog->getName(), "Save Sketch");
    EXPECT_EQ (save.browser->getRoot(), documents);
    save.choose (sketch, "Save");
    ASSERT_TRUE (sketch.existsAsFile());

    // A second, empty editor, so notes and view can only come from the file.
    OpenEditor other;
    other.editor->handleFileMenuResult (openSketchItem);
    auto openDialog = ChooserDialog::waitForOne();
    ASSERT_NE (openDialog.browser, nullptr);
    EXPECT_EQ (openDialog.dialog->getName(), "Open Sketch");
    EXPECT_EQ (openDialog.browser->getRoot(), documents);
    openDialog.choose (sketch, "Open");

    // Loading finishes after the chooser answers, so the test waits for the zoom to arrive.
    ASSERT_TRUE (waitFor ([&] { return other.editor->pianoRoll.model.view.zoomX == 6.0f; }));
    EXPECT_EQ (other.editor->pianoRoll.model.design.noteWidthFactor, 1.2f);
    ASSERT_EQ (other.processor.noteStore.copyNotes().size(), 1u);
    EXPECT_EQ (other.processor.noteStore.copyNotes()[0].noteNumber, 64);
}

TEST (FileMenu, ImportImageStartsOnTheDesktopAndLaysTheImageOverTheView)
{
    const auto desktop = getUserFolders().getDesktopFolder();
    ASSERT_TRUE (desktop.createDirectory());
    const auto png = testFolder ("menu-images").getChildFile ("ref.png");
    {
        // An 8 by 6 blank PNG, enough for the decoder to read.
        juce::Image image (juce::Image::ARGB, 8, 6, true);
        juce::PNGImageFormat format;
        juce::FileOutputStream out (png);
        ASSERT_TRUE (format.writeImageToStream (image, out));
    }

    OpenEditor open;
    auto& roll = open.editor->pianoRoll.model;
    // The overlay is placed at the current scroll and zoom: scrollX 7 becomes its beat and zoomX 3
    // its refZoomX.
    roll.view.scrollX = 7.0f;
    roll.view.zoomX = 3.0f;
    open.editor->handleFileMenuResult (importImageItem);
    auto dialog = ChooserDialog::waitForOne();
    ASSERT_NE (dialog.browser, nullptr);
    EXPECT_EQ (dialog.dialog->getName(), "Import Image for Overlay");
    EXPECT_EQ (dialog.browser->getRoot(), desktop);
    dialog.choose (png, "Open");

    const auto& overlay = roll.imageOverlay;
    ASSERT_TRUE (waitFor ([&overlay] { return overlay.visible; }, 4000));
    EXPECT_EQ (overlay.image.getWidth(), 8);
    EXPECT_EQ (overlay.beat, 7.0f);
    // Pitch 60 and opacity 0.5 come from the import itself, as nothing here sets them.
    EXPECT_EQ (overlay.pitch, 60.0f);
    EXPECT_EQ (overlay.opacity, 0.5f);
    EXPECT_EQ (overlay.refZoomX, 3.0f);

    // Clear Image hides the overlay and drops the image.
    open.editor->handleFileMenuResult (clearImageItem);
    EXPECT_FALSE (overlay.visible);
    EXPECT_FALSE (overlay.image.isValid());
}

TEST (FileMenu, AFileThatIsNoImageLeavesTheOverlayAlone)
{
    const auto text = testFolder ("menu-images").getChildFile ("not.png");
    ASSERT_TRUE (text.replaceWithText ("no picture"));
    OpenEditor open;
    // A text file, a folder and an empty File must each leave the overlay hidden.
    open.editor->loadImageOverlay (text);
    open.editor->loadImageOverlay (text.getParentDirectory());
    open.editor->loadImageOverlay ({});
    EXPECT_FALSE (open.editor->pianoRoll.model.imageOverlay.visible);
}

// The chooser goes with the window that opened it: nothing is left to
// answer, and nothing reaches the deleted roll.
TEST (FileMenuLifetime, AChooserOpenWhenTheEditorClosesGoesWithIt)
{
    // Held on the heap so the editor can be destroyed while the chooser is still open.
    auto open = std::make_unique<OpenEditor>();
    open->editor->handleFileMenuResult (importImageItem);
    auto dialog = ChooserDialog::waitForOne();
    ASSERT_NE (dialog.browser, nullptr);
    // The editor goes while its chooser shows; the chooser must leave the top of the modal stack
    // within chooserTimeoutMs.
    open->editor.reset();
    EXPECT_TRUE (waitFor ([&dialog] { return topModal() != dialog.dialog; }, chooserTimeoutMs));
    open.reset();
}

//==============================================================================
TEST (FileChoosers, FactoriesTitleFilterAndStartFolder)
{
    struct Case
    {
        std::function<std::unique_ptr<juce::FileChooser>()> make;
        const char* title;
        const char* accepted;
        const char* refused;
    };
    // Each factory is given an empty start folder and checked by title, one accepted extension and
    // one refused extension.
    const Case cases[] = {
        { [] { return makeImportMidiChooser ({}); }, "Import MIDI / MPE File", "a.mpe", "a.wav" },
        { [] { return makeMergeMidiChooser ({}); }, "Merge MIDI / MPE File", "a.midi", "a.nv" },
        { [] { return makeExportMpeChooser ({}); }, "Export MPE File", "a.mpe", "a.mid" },
        { [] { return makeExportMidiChooser ({}); }, "Export MIDI File", "a.mid", "a.mpe" },
        { [] { return makeSaveAudioChooser ({}); }, "Save Audio As", "a.wav", "a.mid" },
    };

    const auto folder = testFolder ("chooser-files");
    for (const auto& c : cases)
    {
        auto chooser = c.make();
        // Launched with an empty callback, only so the dialog shows and can be inspected.
        chooser->launchAsync (openFileFlags, [] (const juce::FileChooser&) {});
        auto dialog = ChooserDialog::waitForOne();
        ASSERT_NE (dialog.browser, nullptr) << c.title;
        EXPECT_EQ (dialog.dialog->getName(), c.title);
        EXPECT_TRUE (dialog.browser->isFileSuitable (folder.getChildFile (c.accepted))) << c.title;
        EXPECT_FALSE (dialog.browser->isFileSuitable (folder.getChildFile (c.refused))) << c.title;
        // Closed before the next case, so waitForOne finds only the new dialog.
        closeModals();
    }

    // A filter of only spaces accepts any file, as x.whatever shows.
    auto any = makeFileChooser ("Anything", folder, "   ");
    any->launchAsync (openFileFlags, [] (const juce::FileChooser&) {});
    auto dialog = ChooserDialog::waitForOne();
    ASSERT_NE (dialog.browser, nullptr);
    EXPECT_EQ (dialog.browser->getRoot(), folder);
    EXPECT_TRUE (dialog.browser->isFileSuitable (folder.getChildFile ("x.whatever")));
    closeModals();

    const auto music = getUserFolders().getMusicFolder();
    // The audio import chooser starts in the Music folder, so the folder must exist first.
    ASSERT_TRUE (music.createDirectory());
    auto audio = makeImportAudioChooser();
    audio->launchAsync (openFileFlags, [] (const juce::FileChooser&) {});
    dialog = ChooserDialog::waitForOne();
    ASSERT_NE (dialog.browser, nullptr);
    EXPECT_EQ (dialog.dialog->getName(), "Import Audio for Scan");
    EXPECT_EQ (dialog.browser->getRoot(), music);
    EXPECT_TRUE (dialog.browser->isFileSuitable (folder.getChildFile ("a.aif")));
    EXPECT_FALSE (dialog.browser->isFileSuitable (folder.getChildFile ("a.png")));
    closeModals();
}
