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
#include "gui/hosting/HostedPluginEditor.h"
#include "settings/AppSettings.h"
#include "support/SanitizerSlowdown.h"
#include "support/TestEnvironment.h"

// What the editor the processor creates says when the desktop's chooser
// (the tests' stand-in zenity) answers with something it cannot open or
// add: each refusal gives its own reason, none is silent.

namespace
{
// waitFor stretches its limit under a sanitizer itself.
const auto waitMs = chooserTimeoutMs;

juce::AlertWindow* alertTitled (const juce::String& title)
{
    auto* alert = dynamic_cast<juce::AlertWindow*> (topModal());
    return alert != nullptr && alert->getName() == title ? alert : nullptr;
}

struct RefusalRig : CreatedEditorRig
{
    RefusalRig()
    {
        getAppSettings().showSynthQuickStart = false;
        editor->setLookAndFeel (&look);
        // The scan paths' boxes belong to no window of the editor.
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        addNote (62, 0.0, 1.0);
    }
    ~RefusalRig()
    {
        closeModals();
        runMessageLoopFor (20);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        editor->setLookAndFeel (nullptr);
    }

    void clickOn (juce::Component& c)
    {
        const auto at = editor->getLocalArea (&c, c.getLocalBounds()).getCentre().toFloat();
        mouse->pause();
        mouse->click (at.x, at.y);
        runMessageLoopFor (10);
    }

    void choose (juce::Component& button, const juce::String& item)
    {
        clickOn (button);
        ASSERT_TRUE (waitFor ([&item] { return openmenus::itemTexts().contains (item); }, waitMs)) << item;
        ASSERT_TRUE (openmenus::choose (item)) << item;
    }

    void openSketch() { choose (editor->fileButton, "Open Sketch (.nv)..."); }

    // The sound page's synth browser, in place of the built-in synth as a
    // person switches to it, then its gear menu's "Add scan path...".
    void addScanPath()
    {
        if (! editor->synthBrowser.isShowing())
        {
            if (editor->activeTab != NoctavelleAudioProcessorEditor::soundSourceTab)
                clickOn (editor->synthTabButton);
            clickOn (editor->paramMappingStrip.newSynthButton);
            ASSERT_TRUE (waitFor ([] { return alertTitled ("Switch Synth?") != nullptr; }, waitMs));
            auto* alert = alertTitled ("Switch Synth?");
            auto* button = findChild<juce::TextButton> (*alert, [] (juce::TextButton& b) { return b.getButtonText() == "Switch"; });
            ASSERT_NE (button, nullptr);
            clickInItsWindow (*button);
            ASSERT_TRUE (waitFor ([this] { return topModal() == nullptr && editor->synthBrowser.isShowing(); }, waitMs));
            look.boxes.clear();
        }
        choose (editor->synthBrowser.getGearButton(), "Add scan path...");
    }

    RecordingLook look;
};
} // namespace

// Open Sketch of a FIFO or a device said "Failed to read file" and no
// reason, of a folder nothing at all; an answer that is no full path was
// given the reason of zenity's "(null)", a name not UTF-8; Add scan path of
// zenity's stand-in text for a folder it cannot name (a name with a
// replacement character and "(invalid encoding)") added nothing and said
// nothing. Nothing is opened or added.
TEST (ChooserRefusals, EachAnswerThatIsNoFileToOpenOrFolderToAddSaysWhy)
{
    RefusalRig rig;
    const auto folder = NoctavelleTestEnvironment::getRoot().getChildFile ("chooser-refusals").getNonexistentSibling();
    ASSERT_TRUE (folder.getChildFile ("a folder.nv").createDirectory());
    const auto fifo = folder.getChildFile ("pipe.nv");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto unnamed = folder.getFullPathName() + "/Dossier \xef\xbf\xbd (invalid encoding)/";
    const auto failed = [] (const juce::String& path, const char* reason)
    { return "Open Sketch: Failed to read file:\n" + path + "\n\n" + reason; };
    const auto notRegular = "It is not a regular file but a pipe, a device or a socket, which is not read.";
    const auto scanPathsBefore = getAppSettings().customScanPaths;
    const auto undoSteps = rig.processor.noteStore.getUndoStepCount();
    const struct
    {
        const char* name;
        std::function<void (RefusalRig&)> open;
        std::string answer;
        juce::String says;
    } cases[] = {
        { "Open Sketch of a FIFO", [] (RefusalRig& r) { r.openSketch(); }, fifo.getFullPathName().toStdString(),
          failed (fifo.getFullPathName(), notRegular) },
        { "Open Sketch of a device", [] (RefusalRig& r) { r.openSketch(); }, "/dev/null", failed ("/dev/null", notRegular) },
        { "Open Sketch of a folder", [] (RefusalRig& r) { r.openSketch(); },
          folder.getChildFile ("a folder.nv").getFullPathName().toStdString(),
          failed (folder.getChildFile ("a folder.nv").getFullPathName(), "It is a folder, not a sketch file.") },
        { "Open Sketch of a relative name", [] (RefusalRig& r) { r.openSketch(); }, "Night.nv",
          "No file named: The file chooser answered \"Night.nv\", which names no file, so nothing was opened or written." },
        { "Add scan path of a name zenity cannot show", [] (RefusalRig& r) { r.addScanPath(); }, unnamed.toStdString(),
          "Add scan path: The folder chooser answered \"" + unnamed.dropLastCharacters (1)
              + "\", which is no folder on disk, so no scan path was added." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StandInDesktopChooser desktop ("zenity");
        desktop.answerBytes (c.answer);
        rig.look.boxes.clear();
        c.open (rig);
        EXPECT_TRUE (waitFor ([&] { return ! rig.look.boxes.isEmpty(); }, waitMs)) << "nothing was said";
        EXPECT_EQ (rig.look.boxes.joinIntoString ("|"), c.says);
        closeModals();
        EXPECT_EQ (rig.processor.noteStore.copyNotes().size(), 1u);
        EXPECT_EQ (rig.processor.noteStore.getUndoStepCount(), undoSteps);
        EXPECT_EQ (getAppSettings().customScanPaths, scanPathsBefore);
    }
    folder.deleteRecursively();
    runMessageLoopFor (50);
}
