#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

#include "gui/ChooserDialog.h"
#include "gui/CreatedEditorRig.h"
#include "gui/FindChild.h"
#include "gui/ModalWindows.h"
#include "gui/OpenMenus.h"
#include "gui/RecordingLook.h"
#include "gui/StandInDesktopChooser.h"
#include "gui/generators/LFODialog.h"
#include "platform/UserFolders.h"
#include "settings/AppSettings.h"
#include "support/SanitizerSlowdown.h"
#include "support/StoreEdit.h"
#include "support/TestEnvironment.h"

// Every save and export of the editor the processor creates, reached through
// its menus and buttons, and answered by the desktop's chooser (the tests'
// stand-in zenity) or by the framework's own browser as a person types a
// name: what each does when the name it writes is taken.

namespace
{
// waitFor stretches its limit under a sanitizer itself.
const auto waitMs = chooserTimeoutMs;
const juce::String older = "an older file";

juce::File folderOfThisTest()
{
    auto folder = NoctavelleTestEnvironment::getRoot().getChildFile ("save-targets")
                      .getNonexistentChildFile (testing::UnitTest::GetInstance()->current_test_info()->name(), "");
    folder.createDirectory();
    return folder;
}

juce::String contentsOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes.toString();
}

bool isFifo (const juce::File& file)
{
    struct stat info {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode);
}

juce::AlertWindow* boxWithButton (const juce::String& text)
{
    auto* box = dynamic_cast<juce::AlertWindow*> (topModal());
    if (box == nullptr)
        return nullptr;
    return findChild<juce::TextButton> (*box, [&] (juce::TextButton& b) { return b.getButtonText() == text; }) != nullptr
               ? box
               : nullptr;
}

// Clicks a button of the open message box, as a person does, and lets its
// answer arrive.
void pressBoxButton (const juce::String& text, int timeoutMs = waitMs)
{
    ASSERT_TRUE (waitFor ([&] { return boxWithButton (text) != nullptr; }, timeoutMs)) << "no box with " << text;
    auto* box = boxWithButton (text);
    clickInItsWindow (*findChild<juce::TextButton> (*box, [&] (juce::TextButton& b) { return b.getButtonText() == text; }));
    ASSERT_TRUE (waitFor ([box] { return topModal() != box; }, waitMs));
    runMessageLoopFor (20);
}

struct SaveRig : CreatedEditorRig
{
    SaveRig()
    {
        getAppSettings().showSynthQuickStart = false;
        getUserFolders().getDocumentsFolder().createDirectory();
        editor->setLookAndFeel (&look);
        // Something to save, export and render: a note with a pitch curve.
        const auto id = addNote (69, 0.0, 1.0);
        PitchPoint a, b;
        b.t = 1.0;
        storeEdit (processor.noteStore).setPitchPoints (id, { a, b });
        roll().refreshFromStore();
    }
    ~SaveRig()
    {
        closeModals();
        editor->setLookAndFeel (nullptr);
    }

    // FILE or EXPORT, then the item, as a person picks it.
    void menu (juce::Component& button, const juce::String& item)
    {
        clickOn (button);
        ASSERT_TRUE (waitFor ([&item] { return openmenus::itemTexts().contains (item); }, waitMs)) << item;
        ASSERT_TRUE (openmenus::choose (item)) << item;
    }

    // Export Audio renders, then its result's "Save As..." opens the chooser.
    void saveAudioAs()
    {
        menu (editor->exportButton, "Export Audio (.wav)");
        pressBoxButton ("Save As...", 20000);
    }

    LFODialog& lfoDialog()
    {
        auto* dialog = openLfoDialog();
        EXPECT_NE (dialog, nullptr);
        return *dialog;
    }

    RecordingLook look;
};

struct SaveCommand
{
    const char* name;
    const char* title;
    const char* extension;
    std::function<void (SaveRig&)> open;
};

const SaveCommand saveCommands[] = {
    { "Save Sketch", "Save Sketch", ".nv", [] (SaveRig& r) { r.menu (r.editor->fileButton, "Save Sketch (.nv)..."); } },
    { "Export MIDI", "Export MIDI", ".mid", [] (SaveRig& r) { r.menu (r.editor->exportButton, "Export MIDI (.mid)"); } },
    { "Export MPE", "Export MPE File", ".mpe", [] (SaveRig& r) { r.menu (r.editor->exportButton, "Export MPE MIDI (.mpe)"); } },
    { "Export Audio", "Export Audio", ".wav", [] (SaveRig& r) { r.saveAudioAs(); } },
    { "Save LFO Preset", "Save LFO Preset", ".nvlfop", [] (SaveRig& r) { r.clickOn (r.lfoDialog().saveButton); } },
    { "Export Waveform", "Export Waveform", ".nvwav", [] (SaveRig& r) { r.clickOn (r.lfoDialog().exportButton); } },
};

enum class InTheWay
{
    file,   // a file of the command's own kind
    folder, // an empty one
    fifo,
    device // a link to /dev/null
};
} // namespace

// A name typed without its extension lands on a file the chooser was never
// asked about: every save asks before it replaces that file, and "Cancel"
// leaves it as it was. A name that stands for a folder, a FIFO or a device
// is refused with a message that names it, and stays what it was: a save
// replaced each with its file. The framework's browser, which asks about the
// name as typed only, is answered the same way.
TEST (SaveTarget, EverySaveAsksBeforeItReplacesAFileAndRefusesWhatIsNoFile)
{
    SaveRig rig;
    const auto folder = folderOfThisTest();
    const struct
    {
        InTheWay inTheWay;
        const char* answer; // the button that answers the question; none for a refusal
        bool desktop;       // else the framework's browser
    } cases[] = {
        { InTheWay::file, "Cancel", true },   { InTheWay::file, "Replace", true }, { InTheWay::folder, nullptr, true },
        { InTheWay::fifo, nullptr, true },    { InTheWay::device, nullptr, true }, { InTheWay::file, "Cancel", false },
        { InTheWay::file, "Replace", false },
    };
    int made = 0;
    for (const auto& command : saveCommands)
        for (const auto& c : cases)
        {
            const auto row = juce::String (command.name) + " " + juce::String ((int) c.inTheWay) + " "
                             + (c.answer != nullptr ? c.answer : "refused") + (c.desktop ? " zenity" : " browser");
            SCOPED_TRACE (row);
            const auto stem = "take" + juce::String (++made);
            const auto taken = folder.getChildFile (stem + command.extension);
            switch (c.inTheWay)
            {
                case InTheWay::file: ASSERT_TRUE (taken.replaceWithText (older)); break;
                case InTheWay::folder: ASSERT_TRUE (taken.createDirectory()); break;
                case InTheWay::fifo: ASSERT_EQ (::mkfifo (taken.getFullPathName().toRawUTF8(), 0600), 0); break;
                case InTheWay::device: ASSERT_TRUE (juce::File ("/dev/null").createSymbolicLink (taken, false)); break;
            }
            // A name typed without the extension; one that is no file typed
            // whole, as the chooser answers it once it asked itself.
            const auto typed = c.inTheWay == InTheWay::file ? folder.getChildFile (stem) : taken;

            rig.look.boxes.clear();
            std::unique_ptr<StandInDesktopChooser> desktop;
            if (c.desktop)
            {
                desktop = std::make_unique<StandInDesktopChooser> ("zenity");
                desktop->answer (typed);
            }
            command.open (rig);
            if (! c.desktop)
            {
                auto dialog = ChooserDialog::waitForOne();
                ASSERT_NE (dialog.browser, nullptr);
                dialog.choose (typed, "Save");
            }
            if (! waitFor ([&] { return ! rig.look.boxes.isEmpty() && topModal() != nullptr; }, waitMs))
            {
                ADD_FAILURE() << "nothing was said";
                closeModals();
                continue;
            }
            const auto place = "\"" + taken.getFileName() + "\"";
            if (c.answer != nullptr)
            {
                EXPECT_EQ (rig.look.boxes.joinIntoString ("|"), juce::String (command.title) + ": " + place
                                                                     + " already exists in\n" + folder.getFullPathName()
                                                                     + "\n\nDo you want to replace it?");
                pressBoxButton (c.answer);
                if (juce::String (c.answer) == "Cancel")
                {
                    runMessageLoopFor (50);
                    EXPECT_EQ (contentsOf (taken), older);
                }
                else
                {
                    EXPECT_TRUE (waitFor ([&] { return contentsOf (taken) != older; }, waitMs));
                }
                EXPECT_FALSE (folder.getChildFile (stem).exists()) << "the name as typed written";
            }
            else
            {
                const juce::String what = c.inTheWay == InTheWay::folder ? "is a folder"
                                                                         : "is not a regular file but a pipe, a device or a socket";
                EXPECT_EQ (rig.look.boxes.joinIntoString ("|"),
                           juce::String (command.title) + ": " + place + " in\n" + folder.getFullPathName() + "\n" + what
                               + ", which a save does not replace: nothing was written. Choose another name.");
                closeModals();
                runMessageLoopFor (50);
                EXPECT_EQ (taken.isDirectory(), c.inTheWay == InTheWay::folder);
                EXPECT_EQ (isFifo (taken), c.inTheWay == InTheWay::fifo);
                EXPECT_EQ (taken.isSymbolicLink(), c.inTheWay == InTheWay::device);
            }
            closeModals();
            EXPECT_EQ (topModal(), nullptr);
        }
    // The dialog's dismissed boxes go on the next turn of the loop.
    runMessageLoopFor (50);
}
