#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <utility>

#include <signal.h>

#include "gui/ChooserDialog.h"
#include "gui/CreatedEditorRig.h"
#include "gui/ModalWindows.h"
#include "gui/OpenMenus.h"
#include "gui/RecordingLook.h"
#include "gui/StandInDesktopChooser.h"
#include "platform/UserFolders.h"
#include "support/ResidentMemory.h"
#include "support/SanitizerSlowdown.h"
#include "support/StalledShare.h"
#include "support/StoreEdit.h"
#include "support/TestEnvironment.h"
#include "support/ToneFile.h"

// The commands' choosers on a desktop that has its own file chooser (zenity
// on GNOME, kdialog on KDE), which the framework then runs in place of its
// own browser: pressed through the FILE and EXPORT menus and the sampler's
// LOAD of the editor the processor creates, and answered by the tests'
// stand-in as the desktop's program answers.

namespace
{
juce::File folderOfThisTest()
{
    auto folder = NoctavelleTestEnvironment::getRoot().getChildFile ("desktop-chooser-files")
                      .getNonexistentChildFile (testing::UnitTest::GetInstance()->current_test_info()->name(), "");
    folder.createDirectory();
    return folder;
}

juce::File documents()
{
    auto folder = getUserFolders().getDocumentsFolder();
    folder.createDirectory();
    return folder;
}

juce::Array<juce::File> filesIn (const juce::File& folder)
{
    auto files = folder.findChildFiles (juce::File::findFiles, false);
    files.sort();
    return files;
}

juce::String home()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();
}

// A sketch file holding one note of this pitch.
void writeSketch (const juce::File& file, int pitch)
{
    NoctavelleAudioProcessor other;
    storeEdit (other.noteStore).createNote (pitch, 0.0, 1.0);
    juce::MemoryBlock state;
    other.getStateInformation (state);
    file.replaceWithData (state.getData(), state.getSize());
}

bool startsWith (const juce::File& file, const char* magic)
{
    juce::MemoryBlock bytes;
    return file.loadFileAsData (bytes) && bytes.toString().startsWith (magic);
}

struct ChooserRig : CreatedEditorRig
{
    ChooserRig()
    {
        // The sound page's first showing would cover LOAD with its guide.
        getAppSettings().showSynthQuickStart = false;
        editor->setLookAndFeel (&look);
    }
    ~ChooserRig()
    {
        closeModals();
        if (editor != nullptr)
            editor->setLookAndFeel (nullptr);
    }

    // Presses FILE or EXPORT, or LOAD on the sampler's page, and chooses the
    // menu item: as a person opens a command's chooser.
    void open (const juce::String& button, const juce::String& item)
    {
        if (button == "LOAD")
            return pressSamplerLoad();
        if (button == "LFO")
            return openLfoButton (item);
        auto& b = button == "FILE" ? static_cast<juce::Component&> (editor->fileButton) : editor->exportButton;
        const auto at = editor->getLocalArea (&b, b.getLocalBounds()).getCentre().toFloat();
        mouse->click (at.x, at.y);
        ASSERT_TRUE (waitFor ([&item] { return openmenus::itemTexts().contains (item); }, 2000)) << item;
        ASSERT_TRUE (openmenus::choose (item)) << item;
    }

    // One of the LFO dialog's file buttons, the dialog opened over a note
    // with a pitch curve.
    void openLfoButton (const juce::String& item)
    {
        const auto id = addNote (60, 0.0, 4.0);
        PitchPoint start, end;
        end.t = 1.0;
        storeEdit (processor.noteStore).setPitchPoints (id, { start, end });
        roll().refreshFromStore();
        auto* dialog = openLfoDialog();
        ASSERT_NE (dialog, nullptr);
        clickOn (item == "Save LFO Preset" ? static_cast<juce::Component&> (dialog->saveButton) : dialog->importButton);
    }

    int notesAt (int pitch)
    {
        int count = 0;
        for (const auto& n : processor.noteStore.copyNotes())
            count += n.noteNumber == pitch ? 1 : 0;
        return count;
    }

    RecordingLook look;
};

// The process of this id has ended and been reaped.
bool hasGone (int id)
{
    return id > 0 && ::kill (id, 0) != 0 && errno == ESRCH;
}

// While this lives, `which` logs each run to a file before it answers.
struct LoggedWhich
{
    LoggedWhich()
    {
        folder.createDirectory();
        const auto which = folder.getChildFile ("which");
        which.replaceWithText ("#!/bin/sh\necho \"$@\" >> '" + log.getFullPathName() + "'\nexec /usr/bin/which \"$@\"\n", false, false, "\n");
        which.setExecutePermission (true);
        ::setenv ("PATH", (folder.getFullPathName() + ":" + pathBefore).toRawUTF8(), 1);
    }
    ~LoggedWhich()
    {
        ::setenv ("PATH", pathBefore.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    juce::String takeRuns()
    {
        const auto runs = log.loadFileAsString();
        log.deleteFile();
        return runs;
    }

    juce::String pathBefore { std::getenv ("PATH") };
    juce::File folder { NoctavelleTestEnvironment::getRoot().getChildFile ("logged-which").getNonexistentSibling() };
    juce::File log { folder.getChildFile ("runs") };
};

struct Command
{
    const char* program;
    const char* button;
    const char* item;
    juce::StringArray arguments; // after the program's name
    juce::File answer;
    std::function<bool()> tookTheAnswer;
};
} // namespace

// Each command hands the desktop's chooser the title, patterns, start folder
// and mode it has, and acts on the path it answers. Zenity matches a
// pattern's case, so it gets patterns in either case (KICK.WAV is a sample)
// under the filter's own name; kdialog matches either case itself. A start
// folder is opened, never typed in as the file's name; every save has the
// desktop ask before
// it overwrites; the program's working folder stays its own. A desktop
// chooser that comes onto the PATH after the program showed its own browser
// is used from then on, and the browser comes back when it goes.
TEST (DesktopChooser, EachCommandHandsTheDesktopItsTitlePatternsStartAndModeAndTakesItsAnswer)
{
    ChooserRig rig;
    const auto docs = documents().getFullPathName();
    const auto folder = folderOfThisTest();
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();

    rig.open ("FILE", "Open Sketch (.nv)...");
    ASSERT_NE (ChooserDialog::waitForOne().browser, nullptr) << "no desktop chooser: the framework's own browser";
    closeModals();

    const auto sketch = documents().getChildFile ("Night.nv");
    writeSketch (sketch, 64);
    const auto old = documents().getChildFile ("Old.nv");
    const auto fromKde = documents().getChildFile ("From KDE.nv");
    const auto midi = folder.getChildFile ("Sketch.mid");
    const auto tone = writeTone ("desktop-chooser-tones", "Tone.wav", 44100);
    const auto otherTone = writeTone ("desktop-chooser-tones", "Other Tone.wav", 22050);
    rig.addNote (62, 0.0, 1.0);
    auto& sampler = rig.processor.builtInSampler;
    const Command commands[] = {
        { "zenity", "FILE", "Open Sketch (.nv)...",
          { "--file-selection", "--title=Open Sketch", "--file-filter=*.nv | *.[nN][vV]", "--filename=" + docs + "/" },
          sketch, [&] { return rig.notesAt (64) == 1; } },
        { "zenity", "FILE", "Save Sketch (.nv)...",
          { "--file-selection", "--confirm-overwrite", "--title=Save Sketch", "--save", "--file-filter=*.nv | *.[nN][vV]",
            "--filename=" + docs + "/" },
          old, [&] { return startsWith (old, "VC2!"); } },
        { "kdialog", "FILE", "Save Sketch (.nv)...", { "--title=Save Sketch", "--getsavefilename", docs, "(*.nv)" },
          fromKde, [&] { return startsWith (fromKde, "VC2!"); } },
        { "zenity", "EXPORT", "Export MIDI (.mid)",
          { "--file-selection", "--confirm-overwrite", "--title=Export MIDI File", "--save", "--file-filter=*.mid | *.[mM][iI][dD]", "--filename=" + home() + "/" },
          midi, [&] { return startsWith (midi, "MThd"); } },
        { "zenity", "LOAD", "",
          { "--file-selection", "--title=Load Sample",
            "--file-filter=*.wav *.aif *.aiff *.flac *.ogg *.mp3 | *.[wW][aA][vV] *.[aA][iI][fF] *.[aA][iI][fF][fF] "
            "*.[fF][lL][aA][cC] *.[oO][gG][gG] *.[mM][pP]3",
            "--filename=" + home() + "/" },
          tone, [&] { return sampler.hasSample() && sampler.getSampleName() == "Tone"; } },
        { "kdialog", "LOAD", "",
          { "--title=Load Sample", "--getopenfilename", home(), "(*.wav *.aif *.aiff *.flac *.ogg *.mp3)" },
          otherTone, [&] { return sampler.hasSample() && sampler.getSampleName() == "Other Tone"; } },
    };
    old.replaceWithText ("an older sketch");
    fromKde.deleteFile(); // an earlier run's answer
    const auto documentsBefore = filesIn (documents());
    for (const auto& c : commands)
    {
        const auto row = juce::String (c.program) + " " + c.button + " " + c.item;
        StandInDesktopChooser desktop (c.program);
        desktop.answer (c.answer);
        rig.open (c.button, c.item);
        ASSERT_TRUE (waitFor (c.tookTheAnswer, chooserTimeoutMs)) << row;
        juce::StringArray expected (c.program);
        expected.addArray (c.arguments);
        EXPECT_EQ (desktop.takeArguments().joinIntoString (" | "), expected.joinIntoString (" | ")) << row;
        EXPECT_EQ (topModal(), nullptr) << row;
        EXPECT_TRUE (rig.look.boxes.isEmpty()) << row << ": " << rig.look.boxes.joinIntoString ("|");
        EXPECT_EQ (juce::File::getCurrentWorkingDirectory(), workingFolder) << row;
    }
    auto documentsAfter = filesIn (documents());
    documentsAfter.removeFirstMatchingValue (fromKde);
    EXPECT_EQ (documentsAfter, documentsBefore) << "nothing but the answers written";

    rig.open ("FILE", "Open Sketch (.nv)...");
    EXPECT_NE (ChooserDialog::waitForOne().browser, nullptr) << "the desktop chooser gone: the framework's own browser";
}

// Zenity 3 answers "(null)" when the picked file's name is not UTF-8 text:
// it names no file, not a file "(null)" in some folder, nor a cancel. It is
// refused with a message, and nothing is written, opened or loaded. A
// cancel says nothing.
TEST (DesktopChooser, AnAnswerThatNamesNoFileIsRefusedWithAMessageAndNothingIsWritten)
{
    ChooserRig rig;
    rig.addNote (62, 0.0, 1.0);
    const auto docs = documents();
    const auto documentsBefore = filesIn (docs);
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();
    const auto refusal = juce::String ("No file named: The file chooser answered \"(null)\", which names no file, so "
                                       "nothing was opened or written. It does so for a name that is not UTF-8 text: "
                                       "rename that file and choose again.");
    const struct
    {
        const char* button;
        const char* item;
        const char* answer; // nullptr: cancelled
    } cases[] = {
        { "FILE", "Save Sketch (.nv)...", "(null)" },
        { "FILE", "Open Sketch (.nv)...", "(null)" },
        { "LOAD", "", "(null)" },
        { "FILE", "Save Sketch (.nv)...", nullptr },
    };
    for (const auto& c : cases)
    {
        const auto row = juce::String (c.button) + " " + c.item + " " + (c.answer != nullptr ? c.answer : "cancelled");
        StandInDesktopChooser desktop ("zenity");
        if (c.answer != nullptr)
            desktop.answerBytes (c.answer);
        rig.look.boxes.clear();
        rig.open (c.button, c.item);
        ASSERT_TRUE (waitFor ([&] { return ! desktop.takeArguments().isEmpty(); }, chooserTimeoutMs)) << row;
        if (c.answer != nullptr)
        {
            ASSERT_TRUE (waitFor ([&] { return ! rig.look.boxes.isEmpty(); }, chooserTimeoutMs)) << row;
            EXPECT_EQ (rig.look.boxes.joinIntoString ("|"), refusal) << row;
        }
        else
        {
            ASSERT_TRUE (desktop.waitUntilAnswered (chooserTimeoutMs)) << row;
            EXPECT_TRUE (rig.look.boxes.isEmpty()) << row;
        }
        closeModals();
        EXPECT_EQ (filesIn (docs), documentsBefore) << row;
        EXPECT_FALSE (workingFolder.getChildFile ("(null)").exists()) << row;
        EXPECT_FALSE (workingFolder.getChildFile ("(null).nv").exists()) << row;
        EXPECT_EQ (rig.processor.noteStore.copyNotes().size(), 1u) << row;
        EXPECT_FALSE (rig.processor.builtInSampler.hasSample()) << row;
    }
}

// Zenity 4 prints a picked name that is not UTF-8 as its raw bytes. Read as
// text in another character set, that answer named another file
// ("Voil\xc3\xa0 - chorus.nv") and was refused as one that may stand for
// the picked one. Its bytes name the picked file: an open reads it, and a
// save writes that very file, with no second one beside it.
TEST (DesktopChooser, ARawNameZenityAnswersIsTheFileThatWasPicked)
{
    ChooserRig rig;
    rig.addNote (62, 0.0, 1.0);
    const struct
    {
        const char* button;
        const char* item;
        const char* name;
        bool isSketch; // else the MIDI file the save writes over
    } cases[] = {
        { "FILE", "Open Sketch (.nv)...", "Voil\xe0 - chorus.nv", true },
        { "EXPORT", "Export MIDI (.mid)", "Voil\xe0 - chorus.mid", false },
    };
    for (const auto& c : cases)
    {
        const auto row = juce::String (c.button) + " " + c.item;
        const auto folder = folderOfThisTest();
        const auto path = std::string (folder.getFullPathName().toRawUTF8()) + "/" + c.name;
        const juce::File picked (juce::String (juce::CharPointer_UTF8 (path.c_str())));
        if (c.isSketch)
            writeSketch (picked, 64);
        else
            picked.replaceWithText ("an older export");
        ASSERT_EQ (picked.getFileName().toStdString(), c.name) << row << ": the fixture's raw name";

        StandInDesktopChooser desktop ("zenity");
        desktop.answerBytes (path);
        rig.look.boxes.clear();
        rig.open (c.button, c.item);
        const auto tookIt = [&] { return c.isSketch ? rig.notesAt (64) == 1 : startsWith (picked, "MThd"); };
        EXPECT_TRUE (waitFor (tookIt, chooserTimeoutMs)) << row;
        EXPECT_TRUE (rig.look.boxes.isEmpty()) << row << ": " << rig.look.boxes.joinIntoString ("|");
        closeModals();
        const auto files = filesIn (folder);
        ASSERT_EQ (files.size(), 1) << row;
        EXPECT_EQ (files[0].getFileName().toStdString(), c.name) << row;
    }
}

// The answer is what a chooser that exited with 0 printed, less the line
// break it ends with: zenity's time-out (5) and a chooser killed after
// printing a path answer nothing, and nothing is written; a picked name
// that ends in a blank is that very file. A child the chooser leaves
// holding its output holds neither the window nor the answer. Finding the
// desktop's program starts no process on the message thread.
TEST (DesktopChooser, TheAnswerIsWhatAChooserThatExitedWithZeroPrinted)
{
    ChooserRig rig;
    rig.addNote (62, 0.0, 1.0);
    const auto folder = folderOfThisTest();
    writeSketch (folder.getChildFile ("Night.nv"), 60);
    writeSketch (folder.getChildFile ("Night.nv "), 64);
    const auto written = [&folder] (const char* name) { return startsWith (folder.getChildFile (name), "VC2!"); };
    const struct
    {
        const char* ending;
        const char* item;
        const char* answer;
        std::function<bool()> tookTheAnswer;
        bool taken;
    } cases[] = {
        { "exit 5", "Save Sketch (.nv)...", "Timed out.nv", [&] { return written ("Timed out.nv"); }, false },
        { "killed", "Save Sketch (.nv)...", "Killed.nv", [&] { return written ("Killed.nv"); }, false },
        { "child", "Save Sketch (.nv)...", "Child.nv", [&] { return written ("Child.nv"); }, true },
        { "", "Open Sketch (.nv)...", "Night.nv ", [&] { return rig.notesAt (64) == 1 && rig.notesAt (60) == 0; }, true },
    };
    for (const auto& c : cases)
    {
        const auto row = juce::String (c.ending) + " " + c.item + " \"" + c.answer + "\"";
        StandInDesktopChooser desktop ("zenity");
        LoggedWhich which;
        desktop.endBy (c.ending);
        desktop.answer (folder.getChildFile (c.answer));
        const auto started = juce::Time::getMillisecondCounterHiRes();
        rig.open ("FILE", c.item);
        if (c.taken)
        {
            EXPECT_TRUE (waitFor (c.tookTheAnswer, chooserTimeoutMs)) << row;
            EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 3000.0 * sanitizerSlowdown) << row;
        }
        // Its end is acted on as it is reaped.
        ASSERT_TRUE (waitFor ([&] { return hasGone (desktop.runId()); }, chooserTimeoutMs)) << row;
        EXPECT_EQ (c.tookTheAnswer(), c.taken) << row;
        EXPECT_EQ (which.takeRuns(), "") << row;
        EXPECT_TRUE (rig.look.boxes.isEmpty()) << row << ": " << rig.look.boxes.joinIntoString ("|");
        closeModals();
        if (std::string (c.ending) == "child")
        {
            ASSERT_TRUE (waitFor ([&] { return desktop.childId() > 0; }, chooserTimeoutMs)) << row;
            ::kill (desktop.childId(), SIGKILL);
        }
    }
}

// A desktop chooser still open when the window closes ends with it, as the
// framework's own browser does, and leaves no process behind: those of the
// FILE menu and those of the LFO dialog the window holds.
TEST (DesktopChooser, AChooserStillOpenWhenTheWindowClosesEndsWithIt)
{
    const std::pair<const char*, const char*> commands[] = {
        { "FILE", "Import Image..." }, { "FILE", "Import Audio..." },
        { "LFO", "Import Waveform" }, { "LFO", "Save LFO Preset" },
    };
    for (const auto& [button, item] : commands)
    {
        ChooserRig rig;
        StandInDesktopChooser desktop ("zenity");
        desktop.endBy ("open");
        rig.open (button, item);
        ASSERT_TRUE (waitFor ([&] { return ! desktop.takeArguments().isEmpty(); }, chooserTimeoutMs)) << item;
        const auto id = desktop.runId();
        ASSERT_FALSE (hasGone (id)) << item;
        rig.editor.reset();
        EXPECT_TRUE (waitFor ([id] { return hasGone (id); }, chooserTimeoutMs)) << item;
        if (! hasGone (id))
            ::kill (id, SIGKILL);
    }
}

// A chooser that prints without end is not answering: past what an answer
// holds it is ended and reaped, and answers nothing, so nothing is written.
// Meanwhile the window goes on answering, and what it printed is not kept.
TEST (DesktopChooser, AChooserThatPrintsWithoutEndIsEndedAndAnswersNothing)
{
    ChooserRig rig;
    rig.addNote (62, 0.0, 1.0);
    const auto folder = folderOfThisTest();
    const auto answer = folder.getChildFile ("Endless.nv");
    StandInDesktopChooser desktop ("zenity");
    desktop.endBy ("endless");
    desktop.answer (answer);
    const auto residentBefore = residentBytes();
    rig.open ("FILE", "Save Sketch (.nv)...");
    ASSERT_TRUE (waitFor ([&] { return desktop.runId() > 0; }, chooserTimeoutMs));

    auto lastTurn = juce::Time::getMillisecondCounterHiRes();
    double longestTurn = 0.0;
    const bool ended = waitFor ([&]
                                {
                                    const auto now = juce::Time::getMillisecondCounterHiRes();
                                    longestTurn = std::max (longestTurn, now - lastTurn);
                                    lastTurn = now;
                                    return hasGone (desktop.runId());
                                },
                                chooserTimeoutMs);
    if (! ended)
        ::kill (desktop.runId(), SIGKILL);
    EXPECT_TRUE (ended) << "the chooser still printing, or left unreaped";
    EXPECT_LT (longestTurn, 500.0 * sanitizerSlowdown) << "the window stopped answering";
#if ! defined(NOCTAVELLE_TEST_SHADOW_MEMORY)
    EXPECT_LT (residentBytes() - residentBefore, 16L * 1024 * 1024);
#endif
    runMessageLoopFor (50);
    EXPECT_FALSE (answer.exists());
    EXPECT_TRUE (rig.look.boxes.isEmpty()) << rig.look.boxes.joinIntoString ("|");
}

// A chooser still open when the window closes may not die at once: one held
// in the kernel on a share that stopped answering dies only once the share
// answers. The close does not wait for it, and once it dies it is reaped:
// no zombie is left for the program's life.
TEST (DesktopChooser, ClosingOverAChooserThatCannotDieAtOnceNeitherWaitsNorLeavesAZombie)
{
    StalledShare share;
    if (! share.isMounted())
        GTEST_SKIP() << share.whyNot();
    juce::MemoryBlock listing;
    listing.setSize (256 * 1024, true);
    const auto held = share.put ("listing", listing);

    ChooserRig rig;
    StandInDesktopChooser desktop ("zenity");
    desktop.endBy ("stuck " + held.getFullPathName());
    rig.open ("FILE", "Save Sketch (.nv)...");
    // The menu's pick and the launch come through the message loop.
    ASSERT_TRUE (waitFor ([&share] { return share.heldCount() > 0; }, chooserTimeoutMs));
    const auto id = desktop.runId();
    ASSERT_GT (id, 0);

    const auto started = juce::Time::getMillisecondCounterHiRes();
    rig.editor.reset();
    const auto closing = juce::Time::getMillisecondCounterHiRes() - started;
    EXPECT_LT (closing, 150.0 * sanitizerSlowdown) << "the close waited for the chooser";
    EXPECT_FALSE (hasGone (id)) << "held by the share, it cannot have died yet";

    share.answerNow();
    EXPECT_TRUE (waitFor ([id] { return hasGone (id); }, chooserTimeoutMs)) << "left a zombie";
    EXPECT_FALSE (share.hadToAnswerForIt());
}
