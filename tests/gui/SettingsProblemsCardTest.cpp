#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include "gui/CreatedEditorRig.h"
#include "gui/DisplayInput.h"
#include "gui/FreshProcess.h"
#include "gui/ModalWindows.h"
#include "pianoroll/model/QuickStartLayout.h"
#include "support/TestEnvironment.h"

// What the settings read at the start could not use is said on a card
// inside the editor, once an editor is on screen. Each case reads its own
// settings.json at the start of a process of its own.

namespace
{
const char* const rowVariable = "NOCTAVELLE_SETTINGS_CARD_ROW";

void writeSettings (const std::string& bytes)
{
    const auto file = getSettingsFile();
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size())) << file.getFullPathName();
}

bool contains (juce::Rectangle<float> outer, juce::Rectangle<float> inner)
{
    return outer.contains (inner) && ! inner.isEmpty();
}
} // namespace

// A host makes an editor and deletes it unseen; the problem waits for the
// editor that shows, which says it on a card inside itself until the
// person puts it away, with a click on OK or with Return.
TEST (SettingsProblemsCard, AnUnseenEditorLeavesTheProblemForTheShownOneWhichSaysItInsideItself)
{
    const char* const ways[] = { "a click on OK", "Return on the display" };
    const char* const row = std::getenv (rowVariable);
    if (row == nullptr)
    {
        for (int i = 0; i < (int) std::size (ways); ++i)
            ASSERT_TRUE (runThisTestInFreshProcess (rowVariable, juce::String (i))) << ways[i];
        return;
    }
    const int way = std::atoi (row);
    SCOPED_TRACE (ways[way]);
    // A stray byte between two members: not one readable object.
    writeSettings (std::string (R"({"uiScale": 150,)") + "\xe9" + R"( "rightClickMode": 1})");

    {
        NoctavelleAudioProcessor unseen;
        std::unique_ptr<juce::AudioProcessorEditor> editor (unseen.createEditor());
        editor->setSize (1200, 800);
        // What the editor posted as it was made has run.
        ASSERT_TRUE (runWhatWasPosted());
        const auto& card = dynamic_cast<NoctavelleAudioProcessorEditor&> (*editor).settingsProblems;
        EXPECT_EQ (card.timesTaken, 0);
        EXPECT_EQ (card.getParentComponent(), nullptr);
        EXPECT_EQ (topModal(), nullptr) << "a message box is open";
    }

    {
        CreatedEditorRig rig;
        auto& card = rig.editor->settingsProblems;
        ASSERT_TRUE (waitFor ([&card] { return card.isShowing(); }, 4000)) << "nothing was said";
        EXPECT_EQ (topModal(), nullptr) << "a message box is open";
        EXPECT_EQ (card.getBounds(), rig.editor->getLocalBounds());
        ASSERT_EQ (card.named.size(), 1);
        EXPECT_TRUE (card.named[0].startsWith (getSettingsFile().getFullPathName() + " could not be read")) << card.named[0];
        EXPECT_TRUE (card.moreText.isEmpty());
        EXPECT_TRUE (contains (rig.editor->getLocalBounds().toFloat(), card.boxBounds));

        // Over the roll, a press beside the OK leaves the card up.
        rig.mouse->click (card.boxBounds.getCentreX(), card.boxBounds.getY() + 10.0f);
        EXPECT_TRUE (card.isShowing());
        if (way == 0)
        {
            rig.mouse->pause();
            rig.mouse->click (card.okBounds.getCentreX(), card.okBounds.getCentreY());
        }
        else
        {
            DisplayInput display;
            ASSERT_TRUE (display.isAvailable());
            // The display's pointer over the card: the window reads what the
            // display queued for it (its focus coming back) before the key.
            display.movePointer (card.localPointToGlobal (card.boxBounds.getCentre()).toInt());
            ASSERT_TRUE (waitFor ([&card] { return card.hasKeyboardFocus (false); }, 2000));
            ASSERT_TRUE (display.pressKeyAt ("RTRN"));
            display.releaseKeyAt ("RTRN");
            waitFor ([&card] { return ! card.isShowing(); }, 2000);
        }
        EXPECT_FALSE (card.isShowing());
        EXPECT_EQ (card.getParentComponent(), nullptr);
    }

    // Said once: the next editor on screen, once it has looked, has nothing
    // to say.
    CreatedEditorRig next;
    ASSERT_TRUE (waitFor ([&next] { return next.editor->settingsProblems.timesTaken > 0; }, 4000));
    EXPECT_EQ (next.editor->settingsProblems.getParentComponent(), nullptr);
}

// Fourteen kept folders, one of them with a name far wider than the card:
// a few are named, the others counted, and everything stays inside the
// card and the card inside the window, down to the smallest window.
TEST (SettingsProblemsCard, FourteenKeptFoldersFitTheWindow)
{
    if (std::getenv (rowVariable) == nullptr)
    {
        ASSERT_TRUE (runThisTestInFreshProcess (rowVariable, "0"));
        return;
    }
    const auto root = NoctavelleTestEnvironment::getRoot().getChildFile ("fourteen");
    ASSERT_TRUE (root.createDirectory());
    std::string paths;
    for (int i = 0; i < 14; ++i)
    {
        const auto name = (i == 0 ? std::string (200, 'w') : "folder " + std::to_string (i)) + "\xe9";
        const auto path = root.getFullPathName().toStdString() + "/" + name;
        ASSERT_EQ (::mkdir (path.c_str(), 0700), 0) << i;
        paths += (i > 0 ? ", \"" : "\"") + path + "\"";
    }
    writeSettings (R"({"customScanPaths": [)" + paths + "]}");

    CreatedEditorRig rig;
    auto& card = rig.editor->settingsProblems;
    ASSERT_TRUE (waitFor ([&card] { return card.isShowing(); }, 4000)) << "nothing was said";
    for (const auto size : { juce::Point<int> (1200, 800), juce::Point<int> (600, 400) })
    {
        SCOPED_TRACE (size.toString());
        rig.editor->setSize (size.x, size.y);
        ASSERT_EQ (card.getBounds(), rig.editor->getLocalBounds());
        const auto window = rig.editor->getLocalBounds().toFloat();

        ASSERT_GE (card.named.size(), 1);
        EXPECT_LE (card.named.size(), SettingsProblemsCard::mostNamed);
        EXPECT_TRUE (card.named[0].contains (juce::String (std::string (200, 'w')))) << card.named[0];
        EXPECT_EQ (card.moreText, "...and " + juce::String (14 - card.named.size()) + " more.");
        EXPECT_TRUE (contains (window, card.boxBounds)) << card.boxBounds.toString();
        EXPECT_TRUE (contains (card.boxBounds, card.textBounds)) << card.textBounds.toString();
        EXPECT_TRUE (contains (card.boxBounds, card.okBounds)) << card.okBounds.toString();
        EXPECT_LE (card.textBounds.getBottom(), card.okBounds.getY());
    }
}

// settings.json links into a folder that is not there (a dotfiles checkout
// on a drive not mounted): the first write fails and the card says so, once,
// whatever fails after; the link stays, and once the folder is back the next
// change writes everything the settings held, the first write's too.
TEST (SettingsProblemsCard, ASettingsWriteThatFailsIsSaidOnceAndTheNextWriteCarriesWhatItHeld)
{
    if (std::getenv (rowVariable) == nullptr)
    {
        ASSERT_TRUE (runThisTestInFreshProcess (rowVariable, "0"));
        return;
    }
    const auto unmounted = NoctavelleTestEnvironment::getRoot().getChildFile ("unmounted");
    const auto target = unmounted.getChildFile ("dotfiles").getChildFile ("settings.json");
    ASSERT_TRUE (target.createSymbolicLink (getSettingsFile(), true));

    CreatedEditorRig rig;
    auto& card = rig.editor->settingsProblems;
    ASSERT_TRUE (waitFor ([&card] { return card.isShowing(); }, 4000)) << "nothing was said";
    ASSERT_EQ (card.named.size(), 1);
    EXPECT_TRUE (card.named[0].startsWith ("The settings could not be written to " + getSettingsFile().getFullPathName()
                                           + ": No such file or directory."))
        << card.named[0];
    const auto sessionId = getAppSettings().sessionId;
    ASSERT_TRUE (sessionId.isNotEmpty());
    rig.mouse->pause();
    rig.mouse->click (card.okBounds.getCentreX(), card.okBounds.getCentreY());
    ASSERT_FALSE (card.isShowing());

    // "Show on startup" on the quick-start card, as a person turns it off.
    const auto toggleShowOnStartup = [&rig]
    {
        auto& roll = rig.roll();
        if (! roll.model.panels.quickStartOpen)
        {
            ASSERT_TRUE (waitFor ([&roll] { return ! roll.paintedControls.helpButtonBounds.isEmpty(); }, 4000));
            const auto help = rig.fromRoll (roll.paintedControls.helpButtonBounds.getCentreX(),
                                            roll.paintedControls.helpButtonBounds.getCentreY());
            rig.mouse->pause();
            rig.mouse->click (help.x, help.y);
            ASSERT_TRUE (roll.model.panels.quickStartOpen);
            ASSERT_TRUE (waitFor ([&roll] { return ! roll.paintedControls.quickStartCardBounds.isEmpty(); }, 4000));
        }
        const auto strip = quickStartStartupStrip (roll.paintedControls.quickStartCardBounds).getCentre();
        const auto at = rig.fromRoll (strip.x, strip.y);
        rig.mouse->pause();
        rig.mouse->click (at.x, at.y);
    };
    toggleShowOnStartup();
    ASSERT_FALSE (getAppSettings().getShowQuickStartOnOpen());
    // Said once: the card looks twice more for anything new and says nothing.
    const int taken = card.timesTaken;
    ASSERT_TRUE (waitFor ([&card, taken] { return card.timesTaken >= taken + 2; }, 4000));
    EXPECT_FALSE (card.isShowing());

    // The drive is back: the next change writes through the link.
    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    toggleShowOnStartup();
    ASSERT_TRUE (getAppSettings().getShowQuickStartOnOpen());
    EXPECT_TRUE (getSettingsFile().isSymbolicLink());
    const auto written = juce::JSON::parse (target);
    EXPECT_EQ (written.getProperty ("sessionId", {}).toString(), sessionId) << target.loadFileAsString();
    EXPECT_TRUE ((bool) written.getProperty ("showQuickStartOnOpen", false)) << target.loadFileAsString();
    ASSERT_TRUE (waitFor ([&card, taken] { return card.timesTaken >= taken + 4; }, 4000));
    EXPECT_FALSE (card.isShowing());
}
