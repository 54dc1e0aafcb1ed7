#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gui/ChooserDialog.h"
#include "gui/CreatedEditorRig.h"
#include "gui/FindChild.h"
#include "gui/ModalWindows.h"
#include "gui/OpenMenus.h"
#include "gui/RecordingLook.h"
#include "gui/StandInDesktopChooser.h"
#include "gui/generators/LFODialog.h"
#include "hosting/scan/ScanCache.h"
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
    const char* failed; // how its message for a failed write begins
};

const SaveCommand saveCommands[] = {
    { "Save Sketch", "Save Sketch", ".nv", [] (SaveRig& r) { r.menu (r.editor->fileButton, "Save Sketch (.nv)..."); },
      "Failed to save sketch to:" },
    { "Export MIDI", "Export MIDI", ".mid", [] (SaveRig& r) { r.menu (r.editor->exportButton, "Export MIDI (.mid)"); },
      "Failed to save MIDI file to:" },
    { "Export MPE", "Export MPE File", ".mpe", [] (SaveRig& r) { r.menu (r.editor->exportButton, "Export MPE MIDI (.mpe)"); },
      "Failed to write file:" },
    { "Export Audio", "Export Audio", ".wav", [] (SaveRig& r) { r.saveAudioAs(); }, "Failed to save audio to:" },
    { "Save LFO Preset", "Save LFO Preset", ".nvlfop", [] (SaveRig& r) { r.clickOn (r.lfoDialog().saveButton); },
      "Failed to write file:" },
    { "Export Waveform", "Export Waveform", ".nvwav", [] (SaveRig& r) { r.clickOn (r.lfoDialog().exportButton); },
      "Failed to write file:" },
};

// Runs `command` with the desktop's chooser (the stand-in zenity) answering
// `typed`, and waits until the file `done` says it is done or a message
// box stands; false (with a failure) when neither came.
bool saveAnswering (SaveRig& rig, const SaveCommand& command, const juce::File& typed, const std::function<bool()>& done)
{
    // A dismissed box goes on a later turn, and until then would take the
    // click meant for what lies under it.
    const auto boxesGone = []
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)) != nullptr)
                return false;
        return true;
    };
    EXPECT_TRUE (waitFor (boxesGone, waitMs));
    rig.look.boxes.clear();
    StandInDesktopChooser desktop ("zenity");
    desktop.answer (typed);
    command.open (rig);
    if (waitFor ([&] { return done() || (! rig.look.boxes.isEmpty() && topModal() != nullptr); }, waitMs))
        return true;
    ADD_FAILURE() << "nothing was written or said";
    return false;
}

// Every entry of the folder as it is, hidden ones and links that lead
// nowhere too.
juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;
    if (auto* listing = ::opendir (folder.getFullPathName().toRawUTF8()))
    {
        while (const auto* entry = ::readdir (listing))
            if (juce::String name (entry->d_name); name != "." && name != "..")
                names.add (name);
        ::closedir (listing);
    }
    names.sort (false);
    return names;
}

// Every entry under `folder`, links as links, folders before what they hold.
juce::StringArray entriesUnder (const juce::File& folder, const juce::String& prefix = {})
{
    juce::StringArray entries;
    for (const auto& name : namesIn (folder))
    {
        const auto entry = folder.getChildFile (name);
        entries.add (prefix + name);
        if (entry.isDirectory() && ! entry.isSymbolicLink())
            entries.addArray (entriesUnder (entry, prefix + name + "/"));
    }
    return entries;
}

// A group the person may give a file that a new file does not get: one of
// their own, or any for the administrator; else their own (the mode is
// still seen kept).
gid_t aGroupNewFilesDoNotGet()
{
    std::vector<gid_t> groups ((size_t) std::max (::getgroups (0, nullptr), 0));
    groups.resize ((size_t) std::max (::getgroups ((int) groups.size(), groups.data()), 0));
    for (const auto group : groups)
        if (group != ::getegid())
            return group;
    return ::geteuid() == 0 ? ::getegid() + 1 : ::getegid();
}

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

// A name that does not end in a save's own extension keeps every character
// typed and gains it: the ".2" of "mix v1.2" is part of the name, not an
// extension to put the save's in place of. One that ends in it, in any
// case, is written as it stands.
TEST (SaveTarget, EverySaveKeepsEveryCharacterTypedAndAddsItsExtension)
{
    SaveRig rig;
    // '%' stands for the command's extension, '^' for it in capitals.
    const struct
    {
        const char* typed;
        bool gainsExtension;
    } names[] = {
        { "mix v1.2", true }, { "take.txt", true }, { "v2%.bak", true }, { "plain%", false }, { "LOUD^", false },
    };
    for (const auto& command : saveCommands)
        for (const auto& name : names)
        {
            const juce::String extension (command.extension);
            const auto typed = juce::String (name.typed).replace ("%", extension).replace ("^", extension.toUpperCase());
            const auto written = name.gainsExtension ? typed + extension : typed;
            SCOPED_TRACE (juce::String (command.name) + " \"" + typed + "\"");
            const auto folder = folderOfThisTest();
            const auto file = folder.getChildFile (written);
            if (! saveAnswering (rig, command, folder.getChildFile (typed), [&] { return file.existsAsFile(); }))
                continue;
            EXPECT_TRUE (rig.look.boxes.isEmpty()) << rig.look.boxes.joinIntoString ("|");
            EXPECT_EQ (namesIn (folder).joinIntoString ("|"), written);
            closeModals();
        }
    runMessageLoopFor (50);
}

// A save to a symbolic link writes the file the system opens through it and
// keeps every link, whichever writer the command has: a relative link typed
// whole, a full one the extension led to (asked about as a link to that
// file), a chain of links, and a link whose text goes through a linked
// folder and then "..", which leads on from where that folder's link went,
// not back to the link's own folder, whose file of that name stays as it
// was. A link that leads to no file is refused, saying where it points, and
// nothing is made there.
TEST (SaveTarget, EverySaveToALinkWritesTheFileTheSystemOpensThroughIt)
{
    SaveRig rig;
    // '%' stands for the command's extension, '@' for the test's folder.
    const struct
    {
        const char* name;
        std::vector<const char*> folders, files; // the files hold `older`
        std::vector<std::pair<const char*, const char*>> links; // where, its text
        const char* typed;
        const char* written; // none: refused as leading nowhere
    } cases[] = {
        { "relative", { "elsewhere" }, { "elsewhere/named%" }, { { "link%", "elsewhere/named%" } }, "link%",
          "elsewhere/named%" },
        { "full, extension added", { "elsewhere" }, { "elsewhere/named%" }, { { "link%", "@/elsewhere/named%" } }, "link",
          "elsewhere/named%" },
        { "chain", { "elsewhere", "hop" }, { "elsewhere/named%" },
          { { "link%", "hop/next%" }, { "hop/next%", "../elsewhere/named%" } }, "link%", "elsewhere/named%" },
        { ".. after a linked folder", { "a", "c/deep" }, { "a/t%", "c/t%" },
          { { "a/dd%", "sub/../t%" }, { "a/sub", "../c/deep" } }, "a/dd%", "c/t%" },
        { "dangling", { "elsewhere" }, {}, { { "link%", "elsewhere/named%" } }, "link%", nullptr },
    };
    for (const auto& command : saveCommands)
        for (const auto& c : cases)
        {
            const juce::String extension (command.extension);
            SCOPED_TRACE (juce::String (command.name) + ", " + c.name);
            const auto folder = folderOfThisTest();
            const auto named = [&] (const char* text)
            { return juce::String (text).replace ("%", extension).replace ("@", folder.getFullPathName()); };
            for (const auto* name : c.folders)
                ASSERT_TRUE (folder.getChildFile (named (name)).createDirectory());
            for (const auto* name : c.files)
                ASSERT_TRUE (folder.getChildFile (named (name)).replaceWithText (older));
            for (const auto& [where, text] : c.links)
            {
                const auto link = folder.getChildFile (named (where));
                ASSERT_EQ (::symlink (named (text).toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
            }
            const auto entriesBefore = entriesUnder (folder);

            const auto linkFile = folder.getChildFile (named (c.links.front().first));
            const auto pointsTo = named (c.links.front().second);
            const auto written = c.written != nullptr ? folder.getChildFile (named (c.written)) : juce::File();
            const auto writtenNow = [&] { return written.existsAsFile() && contentsOf (written) != older; };
            if (! saveAnswering (rig, command, folder.getChildFile (named (c.typed)), writtenNow))
                continue;
            const auto title = juce::String (command.title) + ": ";
            if (c.written == nullptr)
            {
                EXPECT_EQ (rig.look.boxes.joinIntoString ("|"),
                           title + "\"" + linkFile.getFileName() + "\" in\n" + linkFile.getParentDirectory().getFullPathName()
                               + "\nis a link to \"" + pointsTo + "\", where there is no file: nothing was written. Choose another name.");
                closeModals();
                runMessageLoopFor (50);
            }
            else if (folder.getChildFile (named (c.typed)) != linkFile)
            {
                EXPECT_EQ (rig.look.boxes.joinIntoString ("|"),
                           title + "\"" + linkFile.getFileName() + "\" already exists in\n" + folder.getFullPathName()
                               + "\nas a link to \"" + pointsTo + "\", which the save writes\n\nDo you want to replace it?");
                pressBoxButton ("Replace");
                EXPECT_TRUE (waitFor (writtenNow, waitMs));
            }
            else
            {
                EXPECT_TRUE (rig.look.boxes.isEmpty()) << rig.look.boxes.joinIntoString ("|");
            }
            for (const auto& [where, text] : c.links)
                EXPECT_EQ (folder.getChildFile (named (where)).getNativeLinkedTarget(), named (text)) << "a link replaced";
            for (const auto* name : c.files)
                if (folder.getChildFile (named (name)) != written)
                {
                    EXPECT_EQ (contentsOf (folder.getChildFile (named (name))), older) << named (name) << " written";
                }
            EXPECT_EQ (entriesUnder (folder).joinIntoString ("|"), entriesBefore.joinIntoString ("|"));
            closeModals();
        }
    runMessageLoopFor (50);
}

// A save over a file keeps who may read it: a sketch the person made
// private stays private, one shared with a group stays shared with that
// group and no further; settings and the scan's cache are kept alike.
TEST (SaveTarget, ASaveOverAFileKeepsWhoMayReadIt)
{
    SaveRig rig;
    const auto folder = folderOfThisTest();
    const auto& saveSketch = saveCommands[0];
    ASSERT_STREQ (saveSketch.name, "Save Sketch");
    const struct
    {
        const char* what;
        juce::File file;
        std::function<void (const juce::File&)> write;
    } writers[] = {
        { "sketch", folder.getChildFile ("private.nv"),
          [&] (const juce::File& file)
          { saveAnswering (rig, saveSketch, file, [&] { return contentsOf (file) != older; }); } },
        { "settings", getSettingsFile(), [] (const juce::File&) { getAppSettings().save(); } },
        { "scan cache", scanResultsCacheFile(),
          [] (const juce::File& file) { writeScanCache (file, { { "Synth", "/plugins/Synth.vst3", 0, {} } }); } },
    };
    const auto group = aGroupNewFilesDoNotGet();
    const struct
    {
        mode_t mode;
        gid_t group;
    } accesses[] = { { 0600, ::getegid() }, { 0640, group } };
    for (const auto& writer : writers)
        for (const auto& access : accesses)
        {
            SCOPED_TRACE (juce::String (writer.what) + " " + juce::String::formatted ("%o", (unsigned) access.mode));
            const auto* path = writer.file.getFullPathName().toRawUTF8();
            ASSERT_TRUE (writer.file.replaceWithText (older));
            ASSERT_EQ (::chown (path, (uid_t) -1, access.group), 0);
            ASSERT_EQ (::chmod (path, access.mode), 0);
            writer.write (writer.file);
            EXPECT_NE (contentsOf (writer.file), older) << "not written";
            struct stat info {};
            ASSERT_EQ (::stat (path, &info), 0);
            EXPECT_EQ (info.st_mode & 07777, access.mode);
            EXPECT_EQ (info.st_gid, access.group);
            closeModals();
        }
    ::chmod (getSettingsFile().getFullPathName().toRawUTF8(), 0644);
    runMessageLoopFor (50);
}

// A save that fails says why in its command's message box, in the system's
// words, with the file it was writing: the folder removed while the
// question stood, a path through a file, a name longer than a folder takes.
// Nothing is left behind.
TEST (SaveTarget, EverySaveThatFailsSaysWhy)
{
    SaveRig rig;
    enum class Failure
    {
        folderRemoved,
        throughAFile,
        nameTooLong
    };
    for (const auto& command : saveCommands)
        for (const auto failure : { Failure::folderRemoved, Failure::throughAFile, Failure::nameTooLong })
        {
            const juce::String extension (command.extension);
            SCOPED_TRACE (juce::String (command.name) + " " + juce::String ((int) failure));
            const auto folder = folderOfThisTest();
            const auto inner = folder.getChildFile ("inner");
            juce::File typed;
            juce::String reason, left;
            switch (failure)
            {
                case Failure::folderRemoved:
                    ASSERT_TRUE (inner.createDirectory());
                    ASSERT_TRUE (inner.getChildFile ("take" + extension).replaceWithText (older));
                    typed = inner.getChildFile ("take");
                    reason = "No such file or directory.";
                    break;
                case Failure::throughAFile:
                    ASSERT_TRUE (folder.getChildFile ("plain.txt").replaceWithText (older));
                    typed = folder.getChildFile ("plain.txt").getChildFile ("take");
                    reason = "Not a directory.";
                    left = "plain.txt";
                    break;
                case Failure::nameTooLong:
                    typed = folder.getChildFile (juce::String::repeatedString ("n", 300));
                    reason = "File name too long.";
                    break;
            }
            const auto title = juce::String (command.title) + ": ";
            if (! saveAnswering (rig, command, typed, [] { return false; }))
                continue;
            if (failure == Failure::folderRemoved)
            {
                ASSERT_TRUE (rig.look.boxes.joinIntoString ("|").endsWith ("Do you want to replace it?"))
                    << rig.look.boxes.joinIntoString ("|");
                ASSERT_TRUE (inner.deleteRecursively());
                rig.look.boxes.clear();
                pressBoxButton ("Replace");
                ASSERT_TRUE (waitFor ([&] { return ! rig.look.boxes.isEmpty(); }, waitMs)) << "nothing was said";
            }
            EXPECT_EQ (rig.look.boxes.joinIntoString ("|"), title + command.failed + "\n" + typed.getFullPathName() + extension
                                                                  + "\n\n" + reason);
            EXPECT_EQ (namesIn (folder).joinIntoString ("|"), left);
            closeModals();
        }
    runMessageLoopFor (50);
}
