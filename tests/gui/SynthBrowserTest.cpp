#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/OutsideText.h"
#include "gui/ChooserDialog.h"
#include "gui/ChooserRows.h"
#include "gui/CreatedEditorRig.h"
#include "gui/FindChild.h"
#include "gui/ModalWindows.h"
#include "gui/OpenMenus.h"
#include "gui/PreviewNotePeak.h"
#include "gui/RecordingLook.h"
#include "gui/StandInDesktopChooser.h"
#include "gui/hosting/HostedPluginEditor.h"
#include "hosting/PluginDescriptionCache.h"
#include "hosting/scan/PluginScanner.h"
#include "hosting/scan/ScanCache.h"
#include "hosting/scan/ScanPaths.h"
#include "platform/Vst3Folders.h"
#include "support/SanitizerSlowdown.h"
#include "support/StalledShare.h"
#include "support/TestEnvironment.h"
#include "support/TestBundles.h"
#include "support/ThreadsNamed.h"
#include "support/WorkersEnded.h"

namespace
{
juce::AlertWindow* alertTitled (const juce::String& title)
{
    auto* alert = dynamic_cast<juce::AlertWindow*> (topModal());
    return alert != nullptr && alert->getName() == title ? alert : nullptr;
}

juce::Button* buttonOf (juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == text)
            return button;
    return nullptr;
}

// A folder the user added to the scan paths, holding only a link to the
// test instrument's bundle; taken out of the settings again afterwards.
struct ScanFolder
{
    ScanFolder()
    {
        folder.deleteRecursively();
        folder.createDirectory();
        bundleOfBinary (NOCTEST_SYNTH_BINARY).createSymbolicLink (folder.getChildFile ("Noctest Synth.vst3"), true);
        ScanPathList (getAppSettings()).addFolder (folder);
    }
    ~ScanFolder()
    {
        ScanPathList paths (getAppSettings());
        for (int i = paths.getItems().size(); --i >= 0;)
            paths.removeCustom (i);
        folder.deleteRecursively();
        scanResultsCacheFile().deleteFile();
    }
    juce::File folder = NoctavelleTestEnvironment::getRoot().getChildFile ("scan-here");
};

struct SynthBrowserRig : public testing::Test
{
    SynthBrowserRig()
    {
        getAppSettings().showSynthQuickStart = false;
        rig = std::make_unique<CreatedEditorRig>();
        // As a host does before it opens the editor.
        rig->processor.prepareToPlay (48000.0, 256);
    }
    ~SynthBrowserRig() override
    {
        closeModals();
        rig.reset();
    }

    NoctavelleAudioProcessorEditor& editor() { return *rig->editor; }
    HostedPluginEditor& browser() { return editor().synthBrowser; }

    juce::Point<float> centreOf (juce::Component& c)
    {
        return editor().getLocalArea (&c, c.getLocalBounds()).getCentre().toFloat();
    }
    void click (juce::Component& c)
    {
        const auto p = centreOf (c);
        rig->mouse->click (p.x, p.y);
        runMessageLoopFor (10);
    }

    // "New Synth" asks first; "Switch" drops the current synth for the browser.
    void switchSynth()
    {
        if (editor().activeTab != NoctavelleAudioProcessorEditor::soundSourceTab)
            click (editor().synthTabButton);
        ASSERT_TRUE (editor().paramMappingStrip.newSynthButton.isShowing());
        click (editor().paramMappingStrip.newSynthButton);
        ASSERT_TRUE (waitFor ([] { return alertTitled ("Switch Synth?") != nullptr; }));
        auto* alert = alertTitled ("Switch Synth?");
        ASSERT_NE (buttonOf (*alert, "Switch"), nullptr);
        clickInItsWindow (*buttonOf (*alert, "Switch"));
        ASSERT_TRUE (waitFor ([] { return topModal() == nullptr; }));
    }

    // A click on the name of a synth the scan listed, as a person picks it.
    void clickSynthRow (const juce::String& name)
    {
        const auto row = rowOf (name);
        ASSERT_TRUE (row.has_value()) << name;
        rig->mouse->click (row->x, row->y);
    }

    // Clicks a button that opens a menu; true once the menu is up.
    bool openMenuOf (juce::Component& button)
    {
        click (button);
        return waitFor ([] { return openPopupMenus() > 0; });
    }

    // Shows the sound page through the header's page button.
    void openSoundPage()
    {
        if (editor().activeTab != NoctavelleAudioProcessorEditor::soundSourceTab)
            click (editor().synthTabButton);
        ASSERT_TRUE (browser().isShowing());
    }

    // A new editor on the sound page, its browser listing "Cached Synth",
    // found in `folder` by an earlier scan.
    void reopenListingACachedSynth (const juce::File& folder)
    {
        ASSERT_TRUE (writeScanCache (scanResultsCacheFile(), { { "Cached Synth", folder.getFullPathName(), CompatTier::Unknown, {} } }));
        rig.reset();
        rig = std::make_unique<CreatedEditorRig>();
        rig->processor.prepareToPlay (48000.0, 256);
        switchSynth();
        openSoundPage();
        ASSERT_TRUE (rowOf ("Cached Synth").has_value());
    }

    void deepScan()
    {
        ASSERT_TRUE (waitFor ([this] { return ! browser().isQuickScanRunning(); }));
        click (browser().getDeepScanButton());
        ASSERT_TRUE (waitFor ([] { return alertTitled ("Deep Scan") != nullptr; }));
        clickInItsWindow (*buttonOf (*alertTitled ("Deep Scan"), "Scan"));
        ASSERT_TRUE (waitFor ([this] { return ! browser().isDeepScanRunning(); }, 20000));
    }

    // The row of a synth in any tier panel, in the editor's coordinates, on
    // its name (away from its "?").
    std::optional<juce::Point<float>> rowOf (const juce::String& name)
    {
        for (int p = 0; p < 4; ++p)
        {
            auto& list = browser().getPanel (p).list;
            for (int i = 0; i < list.entries.size(); ++i)
                if (list.entries.getReference (i).name == name)
                    return editor().getLocalPoint (&list, juce::Point<float> (16.0f, list.rowTop (i) + list.rowHeight / 2.0f));
        }
        return std::nullopt;
    }

    bool loaded() { return rig->processor.pluginHost.isPluginLoaded() && ! browser().isLoading(); }

    float peakOfBlockWithNote() { return peakOfBlocksWithAPreviewNote (rig->processor); }

    ScanFolder scanFolder;
    std::unique_ptr<CreatedEditorRig> rig;
};
} // namespace

// The road a person takes: New Synth, Switch, the sound page, Deep Scan,
// a click on the found synth; it loads, shows its editor and sounds; the page
// button's right-click menu unloads it.
TEST_F (SynthBrowserRig, ADeepScanFindsTheTestSynthAndAClickOnItsRowLoadsItAndItSounds)
{
    switchSynth();
    EXPECT_FALSE (rig->processor.output.builtInActive.load());
    openSoundPage();
    EXPECT_TRUE (browser().isVisible());
    EXPECT_FALSE (editor().synthPanel.isVisible());
    ASSERT_EQ (browser().getPanel (0).list.entries[0].name, "Noctavelle Synth");

    deepScan();
    ASSERT_NO_FATAL_FAILURE (clickSynthRow ("Noctest Synth"));
    EXPECT_TRUE (browser().isLoading());
    ASSERT_TRUE (waitFor ([this] { return loaded(); }));

    EXPECT_EQ (rig->processor.pluginHost.getPluginName(), "Noctest Synth");
    EXPECT_NE (browser().getPluginWindow(), nullptr);
    EXPECT_FALSE (browser().getDeepScanButton().isVisible());
    EXPECT_EQ (editor().synthTabButton.label, "Piano Roll");
    EXPECT_EQ (editor().synthInfo.badge, CompatTier::Unknown);
    EXPECT_TRUE (editor().synthInfo.guide.startsWith ("Noctest Synth may or may not be MPE compatible."));
    EXPECT_GT (peakOfBlockWithNote(), 0.001f);

    // The routing dialog, from the header's mode pill, hides the plug-in's
    // own window while it is up; a press on its veil closes it.
    click (editor().outputModePill);
    ASSERT_NE (editor().routingDialog, nullptr);
    EXPECT_FALSE (browser().getPluginWindow()->isVisible());
    rig->mouse->click (4.0f, 4.0f);
    ASSERT_TRUE (waitFor ([this] { return editor().routingDialog == nullptr; }));
    EXPECT_TRUE (browser().getPluginWindow()->isVisible());

    // "Reset Size", in the page's lower right corner, is found there as soon
    // as the page has its new size, painted or not.
    editor().setSize (1300, 900);
    ASSERT_TRUE (waitFor ([this] { return browser().getHeight() > 700; }));
    const auto reset = editor().getLocalPoint (&browser(), juce::Point<float> ((float) browser().getWidth() - 46.0f,
                                                                               (float) browser().getHeight() - 17.0f));
    rig->mouse->click (reset.x, reset.y);
    EXPECT_EQ (editor().getBounds().getWidth(), 900);
    EXPECT_EQ (editor().getBounds().getHeight(), 700);

    const auto tab = centreOf (editor().synthTabButton);
    rig->mouse->click (tab.x, tab.y, true);
    ASSERT_TRUE (waitFor ([] { return openPopupMenus() > 0; }));
    ASSERT_TRUE (openmenus::choose ("Unload Synth"));
    ASSERT_TRUE (waitFor ([this] { return ! rig->processor.pluginHost.isPluginLoaded(); }));
    EXPECT_EQ (browser().getPluginWindow(), nullptr);
    // The built-in synth plays once the hosted one is gone.
    EXPECT_GT (peakOfBlockWithNote(), 0.001f);
}

// Replacing a loaded synth asks first; Cancel keeps it, Switch drops it and
// brings the browser and its lists back, and then nothing sounds.
TEST_F (SynthBrowserRig, SwitchSynthAsksBeforeAHostedSynthIsDropped)
{
    switchSynth();
    openSoundPage();
    deepScan();
    ASSERT_NO_FATAL_FAILURE (clickSynthRow ("Noctest Synth"));
    ASSERT_TRUE (waitFor ([this] { return loaded(); }));

    ASSERT_TRUE (waitFor ([this] { return editor().paramMappingStrip.newSynthButton.isShowing(); }));
    click (editor().paramMappingStrip.newSynthButton);
    ASSERT_TRUE (waitFor ([] { return alertTitled ("Switch Synth?") != nullptr; }));
    auto* alert = alertTitled ("Switch Synth?");
    ASSERT_NE (buttonOf (*alert, "Cancel"), nullptr);
    clickInItsWindow (*buttonOf (*alert, "Cancel"));
    ASSERT_TRUE (waitFor ([] { return topModal() == nullptr; }));
    EXPECT_TRUE (rig->processor.pluginHost.isPluginLoaded());

    switchSynth();
    EXPECT_FALSE (rig->processor.pluginHost.isPluginLoaded());
    EXPECT_EQ (browser().getPluginWindow(), nullptr);
    EXPECT_TRUE (browser().isShowing());
    EXPECT_TRUE (browser().getPanel (2).isVisible() || browser().getPanel (0).isVisible());
    EXPECT_TRUE (rowOf ("Noctest Synth").has_value());
    EXPECT_EQ (editor().synthTabButton.label, "Synth");
    EXPECT_EQ (peakOfBlockWithNote(), 0.0f);
}

// The synth menu under "Browse...": its items follow the sound source, a
// found synth loads from it, and "Browse for VST3..." loads what the chooser
// picks (a bundle is a folder here).
TEST_F (SynthBrowserRig, TheSynthMenuListsTheSourcesAndLoadsFromTheListAndTheChooser)
{
    switchSynth();
    openSoundPage();
    deepScan();

    const auto openMenu = [this] { return openMenuOf (browser().getBrowseButton()); };
    ASSERT_TRUE (openMenu());
    auto items = openmenus::itemTexts();
    EXPECT_EQ (items[0], "Noctavelle Synth (WIP)");
    EXPECT_EQ (items[1], "Noctavelle Sampler (WIP)");
    EXPECT_EQ (items[2], "Browse for VST3...");
    EXPECT_TRUE (items.contains ("Noctest Synth"));
    EXPECT_TRUE (items.contains ("Re-scan for all VSTs..."));
    EXPECT_FALSE (items.joinIntoString ("|").contains ("Unload: "));
    EXPECT_FALSE (items.joinIntoString ("|").contains ("in the Browser"));

    ASSERT_TRUE (openmenus::choose ("Noctest Synth"));
    ASSERT_TRUE (waitFor ([this] { return loaded(); }));

    // The plug-in's editor covers the browser; bring it back to reach the menu.
    switchSynth();
    ASSERT_TRUE (openMenu());
    ASSERT_TRUE (openmenus::choose ("Noctavelle Sampler (WIP)"));
    ASSERT_TRUE (waitFor ([this] { return editor().samplerPanel.isVisible(); }));
    EXPECT_TRUE (rig->processor.output.builtInIsSampler.load());
    EXPECT_FALSE (browser().isVisible());

    // The chooser opens in the first VST3 folder that exists (here the
    // user's own, a hidden folder a chooser opened elsewhere does not list).
    const auto userFolder = getDefaultVst3Folders()[0];
    ASSERT_TRUE (userFolder.createDirectory());
    switchSynth();
    ASSERT_TRUE (openMenu());
    ASSERT_TRUE (openmenus::choose ("Browse for VST3..."));
    ASSERT_TRUE (waitFor ([] { return topModal() != nullptr; }));
    auto* dialog = topModal();
    auto* chooser = findChild<juce::FileBrowserComponent> (*dialog);
    ASSERT_NE (chooser, nullptr);
    EXPECT_EQ (chooser->getRoot(), userFolder);
    userFolder.deleteRecursively();
    // It asks for a folder and nothing else: the desktop's own choosers
    // (zenity, kdialog) given files and folders at once can pick no folder.
    const auto singleFile = scanFolder.folder.getChildFile ("Single File.vst3");
    ASSERT_TRUE (singleFile.replaceWithText ("not a bundle"));
    EXPECT_FALSE (chooser->isFileSuitable (singleFile));
    const auto bundle = bundleOfBinary (NOCTEST_SYNTH_TWO_BINARY);
    EXPECT_TRUE (chooser->isDirectorySuitable (bundle));
    chooser->setRoot (bundle.getParentDirectory());
    chooser->setFileName (bundle.getFileName());
    auto* open = findChild<juce::TextButton> (*dialog, [] (juce::TextButton& b) { return b.getButtonText() == "Open"; });
    ASSERT_NE (open, nullptr);
    open->triggerClick();
    ASSERT_TRUE (waitFor ([this] { return loaded(); }));
    EXPECT_EQ (rig->processor.pluginHost.getPluginName(), "Noctest Synth 2");
}

// On a desktop with its own chooser, Browse for VST3 and the gear's "Add
// scan path..." ask it for a folder, opened in their start folder (not typed
// in as a name), and take the folder it answers.
TEST_F (SynthBrowserRig, TheFolderChoosersAskTheDesktopForAFolderFromTheirStartFolder)
{
    const auto vst3 = getDefaultVst3Folders()[0];
    ASSERT_TRUE (vst3.createDirectory());
    const auto scanStart = juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory).getFullPathName();
    const auto more = NoctavelleTestEnvironment::getRoot().getChildFile ("synths-zenity-chose");
    const auto evenMore = NoctavelleTestEnvironment::getRoot().getChildFile ("synths-kdialog-chose");
    more.createDirectory();
    evenMore.createDirectory();
    const auto bundle = bundleOfBinary (NOCTEST_SYNTH_TWO_BINARY);
    const auto loadedIt = [this] { return loaded() && rig->processor.pluginHost.getPluginName() == "Noctest Synth 2"; };
    const auto added = [] (const juce::File& f) { return [f] { return getAppSettings().customScanPaths.contains (f); }; };
    const struct
    {
        const char* program;
        const char* item;
        juce::StringArray arguments;
        juce::File answer;
        std::function<bool()> tookIt;
    } cases[] = {
        { "zenity", "Browse for VST3...",
          { "zenity", "--file-selection", "--title=Select a VST3 plugin", "--directory", "--filename=" + vst3.getFullPathName() + "/" },
          bundle, loadedIt },
        { "kdialog", "Browse for VST3...",
          { "kdialog", "--title=Select a VST3 plugin", "--getexistingdirectory", vst3.getFullPathName(), "(*)" },
          bundle, loadedIt },
        { "zenity", "Add scan path...",
          { "zenity", "--file-selection", "--title=Select VST3 scan directory", "--directory", "--filename=" + scanStart + "/" },
          more, added (more) },
        { "kdialog", "Add scan path...",
          { "kdialog", "--title=Select VST3 scan directory", "--getexistingdirectory", scanStart, "(*)" },
          evenMore, added (evenMore) },
    };
    for (const auto& c : cases)
    {
        const auto row = juce::String (c.program) + " " + c.item;
        SCOPED_TRACE (row);
        StandInDesktopChooser desktop (c.program);
        desktop.answer (c.answer);
        // To the browser, from the built-in synth or the one the last row loaded.
        if (rig->processor.pluginHost.isPluginLoaded() || rig->processor.output.builtInActive.load())
            switchSynth();
        ASSERT_TRUE (waitFor ([this] { return ! rig->processor.pluginHost.isPluginLoaded(); })) << row;
        openSoundPage();
        const bool browse = juce::String (c.item) == "Browse for VST3...";
        ASSERT_TRUE (openMenuOf (browse ? browser().getBrowseButton() : browser().getGearButton())) << row;
        ASSERT_TRUE (openmenus::choose (c.item)) << row;
        juce::StringArray arguments;
        ASSERT_TRUE (waitFor ([&] { return ! (arguments = desktop.takeArguments()).isEmpty(); })) << row;
        EXPECT_EQ (arguments.joinIntoString (" | "), c.arguments.joinIntoString (" | "));
        ASSERT_TRUE (waitFor (c.tookIt)) << row;
        EXPECT_EQ (topModal(), nullptr) << row;
    }
    vst3.deleteRecursively();
}

// "Browse for VST3..." into a bundle whose own name, or a folder on its way,
// is not UTF-8: the chooser, once the person has gone into it, answers with
// the name's own bytes, which name that bundle alone. It was refused as if
// it might be another ("which file you meant is unknown"); the loader now
// says which name to rename.
TEST_F (SynthBrowserRig, BrowseForVst3IntoANameNotUtf8SaysWhichNameToRename)
{
    const auto root = NoctavelleTestEnvironment::getRoot().getChildFile ("bundles-not-utf8");
    root.deleteRecursively();
    const auto shown = [] (const char* text) { return juce::String::fromUTF8 (text); };
    // The folder the chooser is shown, then the names gone into: folders,
    // and last the bundle.
    const struct
    {
        const char* shownFolder;
        std::vector<std::string> into;
        juce::String message;
    } cases[] = {
        { "own", { "Voil\xe0 Synth.vst3" },
          shown ("\"Voil\xef\xbf\xbd Synth.vst3\" cannot be loaded: its name is not UTF-8 text. Rename the bundle and choose it again.") },
        { "way", { "Synths \xe9t\xe9", "Noctest.vst3" },
          shown ("\"Noctest.vst3\" cannot be loaded: the folder \"Synths \xef\xbf\xbdt\xef\xbf\xbd\" in its path is not UTF-8 text. "
                 "Rename that folder and choose the bundle again.") },
    };
    RecordingLook look;
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    switchSynth();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        const auto folder = root.getChildFile (c.shownFolder);
        ASSERT_TRUE (folder.createDirectory());
        auto path = std::string (folder.getFullPathName().toRawUTF8());
        for (size_t i = 0; i + 1 < c.into.size(); ++i)
            ASSERT_EQ (::mkdir ((path += "/" + c.into[i]).c_str(), 0700), 0);
        ASSERT_EQ (::symlink (bundleOfBinary (NOCTEST_SYNTH_BINARY).getFullPathName().toRawUTF8(), (path + "/" + c.into.back()).c_str()), 0);
        look.boxes.clear();

        ASSERT_TRUE (openMenuOf (browser().getBrowseButton()));
        ASSERT_TRUE (openmenus::choose ("Browse for VST3..."));
        auto dialog = ChooserDialog::waitForOne();
        ASSERT_NE (dialog.browser, nullptr);
        dialog.browser->setRoot (folder);
        auto* list = findChild<juce::FileListComponent> (*dialog.dialog);
        ASSERT_TRUE (list != nullptr && waitFor ([list] { return list->getModel()->getNumRows() == 1; }, chooserTimeoutMs));
        for (size_t i = 0; i < c.into.size(); ++i)
            enterChooserRow (dialog, 0, 1);
        auto* open = findChild<juce::TextButton> (*dialog.dialog, [] (juce::TextButton& b) { return b.getButtonText() == "Open"; });
        ASSERT_NE (open, nullptr);
        ASSERT_TRUE (waitFor ([open] { return open->isEnabled(); }, chooserTimeoutMs));
        clickInItsWindow (*open);

        ASSERT_TRUE (waitFor ([&look] { return ! look.boxes.isEmpty(); }, chooserTimeoutMs));
        EXPECT_EQ (look.boxes.joinIntoString ("\n"), "Failed to load plugin: " + c.message);
        closeModals();
        EXPECT_FALSE (rig->processor.pluginHost.isPluginLoaded());
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    root.deleteRecursively();
}

// The editor closed while a load or a scan is still running: the late steps
// find it gone and do nothing; the next editor shows the loaded synth.
TEST_F (SynthBrowserRig, ClosingTheEditorWhileALoadOrAScanIsPendingIsHarmless)
{
    switchSynth();
    openSoundPage();
    deepScan();
    ASSERT_NO_FATAL_FAILURE (clickSynthRow ("Noctest Synth"));
    ASSERT_TRUE (browser().isLoading());
    rig->editor.reset();
    rig->mouse.reset();
    ASSERT_TRUE (waitFor ([this] { return rig->processor.pluginHost.isPluginLoaded(); }));
    EXPECT_TRUE (waitForWorkersToEnd ({ "Synth module", "Module release" }));

    rig->editor.reset (dynamic_cast<NoctavelleAudioProcessorEditor*> (rig->processor.createEditor()));
    rig->mouse = std::make_unique<DesktopMouse> (*rig->editor);
    ASSERT_TRUE (waitFor ([this] { return browser().getPluginWindow() != nullptr; }));

    // A scan folder on a share that stopped answering: the scans are still
    // walking when the editor goes, however soon a walk of local folders
    // would have ended (within the message loop's turn that started it, on
    // a loaded machine).
    StalledShare share ((int) (8000 * sanitizerSlowdown));
    if (! share.isMounted())
        GTEST_SKIP() << share.whyNot();
    const auto installs = NoctavelleTestEnvironment::getRoot().getNonexistentChildFile ("held-deep-scan", "");
    ASSERT_TRUE (installs.createDirectory());
    ASSERT_TRUE (ScanPathList (getAppSettings()).addFolder (share.putFolder ("stalled-list synths", installs)));

    switchSynth();
    openSoundPage();
    click (browser().getQuickScanButton());
    click (browser().getDeepScanButton());
    ASSERT_TRUE (waitFor ([] { return alertTitled ("Deep Scan") != nullptr; }));
    clickInItsWindow (*buttonOf (*alertTitled ("Deep Scan"), "Scan"));
    // The question's answer arrives on the message loop.
    ASSERT_TRUE (waitFor ([this] { return browser().isDeepScanRunning(); }));
    rig->editor.reset();
    rig->mouse.reset();
    share.answerNow();
    EXPECT_TRUE (waitForWorkersToEnd ({ "Synth scan" }));
    EXPECT_FALSE (rig->processor.getPluginScanner().isScanRunning());
    EXPECT_FALSE (share.hadToAnswerForIt());
}

// The gear's menu lists the default folders and the user's; a folder picked
// in its chooser joins the list, and a folder's "Remove this path" takes it
// out again. The settings keep the list.
TEST_F (SynthBrowserRig, TheGearMenuAddsAndRemovesScanFolders)
{
    switchSynth();
    openSoundPage();
    const auto openGearMenu = [this] { return openMenuOf (browser().getGearButton()); };
    ASSERT_TRUE (openGearMenu());
    // The default folders' lines are disabled: screen readers skip them.
    EXPECT_EQ (openmenus::itemTexts(), (juce::StringArray { "VST3 Scan Paths", scanFolder.folder.getFullPathName(), "Add scan path..." }));

    const auto another = NoctavelleTestEnvironment::getRoot().getChildFile ("more-synths");
    another.createDirectory();
    ASSERT_TRUE (openmenus::choose ("Add scan path..."));
    ASSERT_TRUE (waitFor ([] { return topModal() != nullptr; }));
    auto* dialog = topModal();
    auto* chooser = findChild<juce::FileBrowserComponent> (*dialog);
    ASSERT_NE (chooser, nullptr);
    chooser->setRoot (another.getParentDirectory());
    chooser->setFileName (another.getFileName());
    auto* open = findChild<juce::TextButton> (*dialog, [] (juce::TextButton& b) { return b.getButtonText() == "Open"; });
    ASSERT_NE (open, nullptr);
    open->triggerClick();
    ASSERT_TRUE (waitFor ([] { return topModal() == nullptr; }));
    runMessageLoopFor (20);
    ASSERT_EQ (getAppSettings().customScanPaths, (juce::Array<juce::File> { scanFolder.folder, another }));

    ASSERT_TRUE (openGearMenu());
    ASSERT_TRUE (openmenus::choose (scanFolder.folder.getFullPathName()));
    ASSERT_TRUE (waitFor ([] { return openmenus::itemTexts().contains ("Remove this path"); }));
    ASSERT_TRUE (openmenus::choose ("Remove this path"));
    ASSERT_TRUE (waitFor ([another] { return getAppSettings().customScanPaths == juce::Array<juce::File> { another }; }));
}

// A bundle the loader cannot open: the loading card goes and a warning
// names the failure; the synth that was there stays.
TEST_F (SynthBrowserRig, AFailedLoadWarnsAndLeavesTheLoadingCard)
{
    scanFolder.folder.getChildFile ("Broken Synth.vst3").createDirectory();
    switchSynth();
    openSoundPage();
    deepScan();
    const auto row = rowOf ("Broken Synth");
    ASSERT_TRUE (row.has_value());
    rig->mouse->click (row->x, row->y);
    ASSERT_TRUE (waitFor ([] { return alertTitled ("Failed to load plugin") != nullptr; }));
    EXPECT_FALSE (browser().isLoading());
    EXPECT_TRUE (browser().getDeepScanButton().isVisible());
    EXPECT_FALSE (rig->processor.pluginHost.isPluginLoaded());
    EXPECT_FALSE (rig->processor.output.builtInActive.load());
}

// The menu loads what it showed: a scan that lands while it is open re-sorts
// the scanner's list (a new bundle now comes first), and a click on the synth
// still loads that synth, not whatever took its place in the list.
TEST_F (SynthBrowserRig, TheSynthMenuLoadsTheSynthItShowedAfterAScanLandsWhileItIsOpen)
{
    switchSynth();
    openSoundPage();
    deepScan();
    scanFolder.folder.getChildFile ("Aardvark Verb.vst3").createDirectory();

    ASSERT_TRUE (openMenuOf (browser().getBrowseButton()));
    ASSERT_FALSE (openmenus::itemTexts().contains ("Aardvark Verb"));
    // What the browser's Deep Scan worker does when it finishes.
    auto& scanner = rig->processor.getPluginScanner();
    auto landed = std::make_shared<bool> (false);
    scanner.startDeepScan ([landed] { *landed = true; });
    ASSERT_TRUE (waitFor ([landed] { return *landed; }, 20000));
    ASSERT_EQ (scanner.getEntries()[0].name, "Aardvark Verb");
    ASSERT_GT (openPopupMenus(), 0);

    ASSERT_TRUE (openmenus::choose ("Noctest Synth"));
    ASSERT_TRUE (waitFor ([this] { return loaded() || alertTitled ("Failed to load plugin") != nullptr; }));
    EXPECT_EQ (alertTitled ("Failed to load plugin"), nullptr);
    EXPECT_EQ (rig->processor.pluginHost.getPluginName(), "Noctest Synth");
}

// Thousands of synths found: the menu lists the first few hundred and ends
// with an item that shows the browser, whose lists hold every one of them.
TEST_F (SynthBrowserRig, AVeryLargeCollectionShowsAShortMenuAndTheBrowserHoldsAll)
{
    for (int i = 0; i < 320; ++i)
        scanFolder.folder.getChildFile ("Many " + juce::String (i).paddedLeft ('0', 3) + ".vst3").createDirectory();
    switchSynth();
    openSoundPage();
    deepScan();
    ASSERT_EQ (rig->processor.getPluginScanner().getEntries().size(), 321);

    ASSERT_TRUE (openMenuOf (browser().getBrowseButton()));
    const auto items = openmenus::itemTexts();
    int listed = 0;
    for (const auto& item : items)
        listed += item.startsWith ("Many ") ? 1 : 0;
    EXPECT_EQ (listed, 300);
    EXPECT_TRUE (items.contains ("Many 299"));
    EXPECT_FALSE (items.contains ("Noctest Synth"));
    EXPECT_TRUE (items.contains ("Re-scan for all VSTs..."));

    ASSERT_TRUE (openmenus::choose ("All 321 Synths in the Browser..."));
    ASSERT_TRUE (waitFor ([] { return openPopupMenus() == 0; }));
    EXPECT_TRUE (browser().isShowing());
    int rows = 0;
    for (int p = 0; p < 4; ++p)
        rows += browser().getPanel (p).list.entries.size();
    EXPECT_EQ (rows, 322); // and the built-in synth's row
    EXPECT_TRUE (rowOf ("Many 319").has_value());
    EXPECT_TRUE (rowOf ("Noctest Synth").has_value());
}

// A run that restored a hosted synth from a folder the user added to the
// scans (no default folder, never loaded here): it loads, and after "New
// Synth" -> "Switch" the browser shows its lists, read from the scan cache.
TEST_F (SynthBrowserRig, ASynthRestoredFromAUserScanFolderLoadsAndSwitchShowsAFilledBrowser)
{
    const auto folder = NoctavelleTestEnvironment::getRoot().getChildFile ("restore-here");
    folder.createDirectory();
    const auto restoredBundle = folder.getChildFile ("Noctest Synth.vst3");
    ASSERT_TRUE (bundleOfBinary (NOCTEST_SYNTH_BINARY).createSymbolicLink (restoredBundle, true));

    juce::MemoryBlock saved;
    {
        PluginHost probe;
        ASSERT_TRUE (loadAndWait (probe, bundleOfBinary (NOCTEST_SYNTH_BINARY).getFullPathName()));
        auto description = probe.getDescription();
        description.fileOrIdentifier = restoredBundle.getFullPathName();
        juce::XmlElement element ("HostedPlugin");
        element.setAttribute ("filePath", restoredBundle.getFullPathName());
        element.addChildElement (description.createXml().release());
        // A sketch from another machine: kept as it is, and saved with it.
        NoctavelleAudioProcessor other;
        other.pluginHost.readHostedPluginState (element);
        runMessageLoopFor (50);
        ASSERT_FALSE (other.pluginHost.isPluginLoaded());
        other.getStateInformation (saved);
    }
    ASSERT_TRUE (writeScanCache (scanResultsCacheFile(), { { "Noctest Synth", restoredBundle.getFullPathName(), CompatTier::Unknown, {} } }));
    ASSERT_TRUE (ScanPathList (getAppSettings()).addFolder (folder));

    rig->processor.setStateInformation (saved.getData(), (int) saved.getSize());
    ASSERT_TRUE (waitFor ([this] { return rig->processor.pluginHost.isPluginLoaded(); })) << "the scan folder was not consulted";
    openSoundPage();
    ASSERT_TRUE (waitFor ([this] { return browser().getPluginWindow() != nullptr; }));

    switchSynth();
    EXPECT_EQ (browser().getPluginWindow(), nullptr);
    ASSERT_TRUE (browser().isShowing());
    ASSERT_FALSE (browser().getPanel (0).list.entries.isEmpty());
    EXPECT_EQ (browser().getPanel (0).list.entries[0].name, "Noctavelle Synth");
    EXPECT_TRUE (rowOf ("Noctest Synth").has_value());
    folder.deleteRecursively();
}

// Browse for VST3, when the synth's description cache holds an entry for it
// with a stray byte in its name (damaged, or written by another tool): the
// entry names no class of the module, so the synth failed to load every
// time. It is dropped, the module described again, and the synth loads.
TEST_F (SynthBrowserRig, BrowseForVst3LoadsASynthWhoseCachedDescriptionHoldsAStrayByte)
{
    const auto bundle = bundleOfBinary (NOCTEST_SYNTH_BINARY);
    const auto entry = pluginCacheFile (bundle.getFullPathName());
    {
        // The entry as a first load writes it, then damaged.
        NoctavelleAudioProcessor first;
        ASSERT_TRUE (loadAndWait (first.pluginHost, bundle.getFullPathName()));
    }
    juce::MemoryBlock written;
    ASSERT_TRUE (entry.loadFileAsData (written));
    auto bytes = written.toString().toStdString();
    const std::string name = " name=\"Noctest Synth\"";
    ASSERT_NE (bytes.find (name), std::string::npos) << bytes;
    bytes.replace (bytes.find (name), name.size(), " name=\"Noctest Synth\xe9\"");
    ASSERT_TRUE (entry.replaceWithData (bytes.data(), bytes.size()));

    switchSynth();
    openSoundPage();
    ASSERT_TRUE (openMenuOf (browser().getBrowseButton()));
    ASSERT_TRUE (openmenus::choose ("Browse for VST3..."));
    auto dialog = ChooserDialog::waitForOne();
    ASSERT_NE (dialog.browser, nullptr);
    dialog.choose (bundle, "Open");
    ASSERT_TRUE (waitFor ([this] { return loaded() || topModal() != nullptr; }));
    ASSERT_TRUE (loaded()) << "a message box is open: " << (topModal() != nullptr);
    EXPECT_EQ (rig->processor.pluginHost.getPluginName(), "Noctest Synth");

    juce::MemoryBlock described;
    ASSERT_TRUE (entry.loadFileAsData (described));
    EXPECT_TRUE (isWellFormedUtf8 (static_cast<const char*> (described.getData()), described.getSize()))
        << "the entry was described again";
}

namespace
{
double msSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

// A way a person starts a scan, and what shows once its folder answered.
struct HeldScanRow
{
    const char* name;
    bool withCache; // the browser's lists come from the scan cache, not a scan
    std::function<void (SynthBrowserRig&)> start;
    std::function<bool (SynthBrowserRig&)> broughtUpToDate;
};
} // namespace

// A scan folder on a share that stopped answering, reached by each way a
// person starts a scan on the editor createEditor builds: the window answers
// at once and shows what is known; when the share answers, the menu on screen
// or the browser's lists are brought up to date; while it is held, the
// editor and the processor go at once.
TEST_F (SynthBrowserRig, AScanFolderOnASilentShareNeverHoldsTheWindowOrItsClose)
{
    const double liveMs = 3000.0 * sanitizerSlowdown, closeMs = 1500.0 * sanitizerSlowdown;
    const auto menuShows = [] (const char* item) { return [item] (SynthBrowserRig&) { return openmenus::itemTexts().contains (item); }; };
    const auto rowShows = [] (const char* synth) { return [synth] (SynthBrowserRig& t) { return t.rowOf (synth).has_value(); }; };

    const HeldScanRow rows[] = {
        { "the browser's first showing without a cache", false,
          [] (SynthBrowserRig& t)
          {
              t.switchSynth();
              t.openSoundPage();
              EXPECT_TRUE (t.browser().isQuickScanRunning());
          },
          rowShows ("Diva") },
        { "Quick Scan", true,
          [] (SynthBrowserRig& t)
          {
              t.click (t.browser().getQuickScanButton());
              EXPECT_EQ (t.browser().getQuickScanButton().getButtonText(), "Scanning...");
          },
          rowShows ("Diva") },
        { "Deep Scan", true,
          [] (SynthBrowserRig& t)
          {
              t.click (t.browser().getDeepScanButton());
              ASSERT_TRUE (waitFor ([] { return alertTitled ("Deep Scan") != nullptr; }));
              clickInItsWindow (*buttonOf (*alertTitled ("Deep Scan"), "Scan"));
              EXPECT_TRUE (waitFor ([&t] { return t.browser().isDeepScanRunning(); }, 2000));
          },
          rowShows ("Held Synth") },
        { "the synth menu", true,
          [] (SynthBrowserRig& t)
          {
              ASSERT_TRUE (t.openMenuOf (t.browser().getBrowseButton()));
              EXPECT_TRUE (openmenus::itemTexts().contains ("Cached Synth")) << "what is known";
          },
          menuShows ("Diva") },
        { "Scan for all VSTs...", false,
          [] (SynthBrowserRig& t)
          {
              t.switchSynth();
              t.openSoundPage();
              ASSERT_TRUE (t.openMenuOf (t.browser().getBrowseButton()));
              ASSERT_TRUE (openmenus::choose ("Scan for all VSTs..."));
              EXPECT_TRUE (waitFor ([] { return openmenus::itemTexts().contains ("Scan for all VSTs..."); }, 2000))
                  << "the menu opens again at once";
          },
          menuShows ("Held Synth") },
    };

    const auto installs = NoctavelleTestEnvironment::getRoot().getNonexistentChildFile ("held-scan", "");
    installs.getChildFile ("Diva.vst3/Contents/x86_64-linux").createDirectory();       // a name the quick scan knows
    installs.getChildFile ("Held Synth.vst3/Contents/x86_64-linux").createDirectory(); // only a deep scan finds it

    for (const auto& row : rows)
        for (const bool answer : { true, false })
        {
            SCOPED_TRACE (juce::String (row.name) + (answer ? ", then the share answers" : ", then all goes"));
            StalledShare share ((int) (8000 * sanitizerSlowdown));
            if (! share.isMounted())
            {
                GTEST_SKIP() << share.whyNot();
            }
            ScanPathList paths (getAppSettings());
            ASSERT_TRUE (paths.addFolder (share.putFolder ("stalled-list synths", installs)));
            scanResultsCacheFile().deleteFile();
            if (row.withCache)
            {
                ASSERT_TRUE (writeScanCache (scanResultsCacheFile(), { { "Cached Synth", installs.getFullPathName(), CompatTier::Unknown, {} } }));
            }

            rig.reset();
            rig = std::make_unique<CreatedEditorRig>();
            rig->processor.prepareToPlay (48000.0, 256);
            if (row.withCache)
            {
                switchSynth();
                openSoundPage();
                ASSERT_TRUE (rowOf ("Cached Synth").has_value());
            }

            const auto starting = std::chrono::steady_clock::now();
            row.start (*this);
            ASSERT_TRUE (share.waitUntilHeld (1, 5000)) << "the scan never reached the share";
            EXPECT_LT (msSince (starting), liveMs) << "the window waited for the scan";

            if (answer)
            {
                share.answerNow();
                EXPECT_TRUE (waitFor ([&] { return row.broughtUpToDate (*this); }, 5000));
                closeModals();
                rig.reset();
            }
            else
            {
                const auto closing = std::chrono::steady_clock::now();
                rig.reset();
                EXPECT_LT (msSince (closing), closeMs) << "the editor or the processor waited for the scan";
            }
            EXPECT_FALSE (share.hadToAnswerForIt()) << "something waited on the share";
            paths.removeCustom (getAppSettings().customScanPaths.size() - 1);
        }
    installs.deleteRecursively();
}

// A quick scan held by a scan folder on a share that stopped answering is
// asked for again, by each way a person does so: no second scan starts
// beside it (each would be one more worker held by the share). The menu
// shows what is known meanwhile, and the one scan, once the share answers,
// brings the menu on screen or the browser's lists up to date.
TEST_F (SynthBrowserRig, AQuickScanHeldByASilentShareIsNotJoinedByAnother)
{
    const auto openMenu = [] (SynthBrowserRig& t)
    {
        ASSERT_TRUE (t.openMenuOf (t.browser().getBrowseButton()));
        EXPECT_TRUE (openmenus::itemTexts().contains ("Cached Synth")) << "what is known";
    };
    const auto closeMenu = []
    {
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (waitFor ([] { return openPopupMenus() == 0; }, 2000));
    };
    const HeldScanRow rows[] = {
        { "the synth menu, opened five times", true,
          [&] (SynthBrowserRig& t)
          {
              for (int i = 0; i < 5; ++i)
              {
                  if (i > 0)
                  {
                      ASSERT_NO_FATAL_FAILURE (closeMenu());
                  }
                  ASSERT_NO_FATAL_FAILURE (openMenu (t));
              }
          },
          [] (SynthBrowserRig&) { return openmenus::itemTexts().contains ("Diva"); } },
        { "the synth menu, then Quick Scan twice", true,
          [&] (SynthBrowserRig& t)
          {
              ASSERT_NO_FATAL_FAILURE (openMenu (t));
              ASSERT_NO_FATAL_FAILURE (closeMenu());
              t.click (t.browser().getQuickScanButton());
              t.click (t.browser().getQuickScanButton());
          },
          [] (SynthBrowserRig& t) { return t.rowOf ("Diva").has_value(); } },
    };

    const auto installs = NoctavelleTestEnvironment::getRoot().getNonexistentChildFile ("held-quick-scan", "");
    installs.getChildFile ("Diva.vst3/Contents/x86_64-linux").createDirectory(); // a name the quick scan knows
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        StalledShare share ((int) (8000 * sanitizerSlowdown));
        if (! share.isMounted())
            GTEST_SKIP() << share.whyNot();
        ScanPathList paths (getAppSettings());
        ASSERT_TRUE (paths.addFolder (share.putFolder ("stalled-list synths", installs)));
        reopenListingACachedSynth (installs);
        ASSERT_FALSE (HasFatalFailure());

        row.start (*this);
        ASSERT_TRUE (share.waitUntilHeld (1, 5000)) << "the scan never reached the share";
        // A worker bears its work's name from the hand-over on.
        EXPECT_EQ (threadsNamed ("Synth scan"), 1) << "scans held by the share";

        share.answerNow();
        EXPECT_TRUE (waitFor ([&] { return row.broughtUpToDate (*this); }, 5000));
        EXPECT_TRUE (waitForWorkersToEnd ({ "Synth scan" }));
        closeModals();
        juce::PopupMenu::dismissAllActiveMenus();
        rig.reset();
        EXPECT_FALSE (share.hadToAnswerForIt()) << "something waited on the share";
        paths.removeCustom (getAppSettings().customScanPaths.size() - 1);
    }
    installs.deleteRecursively();
}

// A Quick Scan asked for while another scan is held by a silent share, after
// a scan folder was added or a synth installed in a folder that scan had
// already read: what the person's request brings, once the share answers,
// holds the new synth, on the browser's lists when the button says it is
// done, or on the synth menu still open.
TEST_F (SynthBrowserRig, AQuickScanAskedForDuringAnotherBringsWhatWasAddedSince)
{
    struct Row
    {
        const char* name;
        bool intoNewFolder; // else into a folder the running scan had listed
        std::function<void (SynthBrowserRig&)> startHeldScan, askAgain;
        // The person's sign that the request was answered, and the new
        // synth where that answer shows.
        std::function<bool (SynthBrowserRig&)> done, shows;
    };
    const auto menuShows = [] (SynthBrowserRig&) { return openmenus::itemTexts().contains ("Diva"); };
    const Row rows[] = {
        { "the menu's scan held, a folder added, Quick Scan clicked", true,
          [] (SynthBrowserRig& t)
          {
              ASSERT_TRUE (t.openMenuOf (t.browser().getBrowseButton()));
              juce::PopupMenu::dismissAllActiveMenus();
              ASSERT_TRUE (waitFor ([] { return openPopupMenus() == 0; }, 2000));
          },
          [] (SynthBrowserRig& t)
          {
              t.click (t.browser().getQuickScanButton());
              EXPECT_EQ (t.browser().getQuickScanButton().getButtonText(), "Scanning...");
          },
          [] (SynthBrowserRig& t) { return t.browser().getQuickScanButton().getButtonText() == "Quick Scan"; },
          [] (SynthBrowserRig& t) { return t.rowOf ("Diva").has_value(); } },
        { "Quick Scan's scan held, a synth installed, the synth menu opened", false,
          [] (SynthBrowserRig& t) { t.click (t.browser().getQuickScanButton()); },
          [] (SynthBrowserRig& t) { ASSERT_TRUE (t.openMenuOf (t.browser().getBrowseButton())); },
          menuShows, menuShows },
    };

    const auto root = NoctavelleTestEnvironment::getRoot().getNonexistentChildFile ("quick-scan-asked-again", "");
    const auto read = root.getChildFile ("read"), added = root.getChildFile ("added"), empty = root.getChildFile ("empty");
    const auto customBefore = getAppSettings().customScanPaths.size();
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        StalledShare share ((int) (8000 * sanitizerSlowdown));
        if (! share.isMounted())
            GTEST_SKIP() << share.whyNot();
        root.deleteRecursively();
        ASSERT_TRUE (read.createDirectory() && added.createDirectory() && empty.createDirectory());
        ScanPathList paths (getAppSettings());
        // Listed before the held folder, so the running scan has read it.
        ASSERT_TRUE (paths.addFolder (read));
        ASSERT_TRUE (paths.addFolder (share.putFolder ("stalled-list synths", empty)));
        reopenListingACachedSynth (read);
        ASSERT_FALSE (HasFatalFailure());

        row.startHeldScan (*this);
        ASSERT_TRUE (share.waitUntilHeld (1, 5000)) << "the scan never reached the share";
        // A name the quick scan knows.
        const auto synth = (row.intoNewFolder ? added : read).getChildFile ("Diva.vst3/Contents/x86_64-linux");
        ASSERT_TRUE (synth.createDirectory());
        if (row.intoNewFolder)
        {
            ASSERT_TRUE (paths.addFolder (added));
        }
        row.askAgain (*this);

        share.answerNow();
        ASSERT_TRUE (waitFor ([&] { return row.done (*this); }, 5000)) << "never done";
        EXPECT_TRUE (row.shows (*this)) << "done without the new synth";
        EXPECT_TRUE (waitForWorkersToEnd ({ "Synth scan" }));
        juce::PopupMenu::dismissAllActiveMenus();
        rig.reset();
        while (getAppSettings().customScanPaths.size() > customBefore)
            paths.removeCustom (getAppSettings().customScanPaths.size() - 1);
    }
    root.deleteRecursively();
}
