#include "editor/NoctavelleAudioProcessorEditor.h"

#include <limits>

#include "gui/files/FileChoosers.h"
#include "gui/files/ChosenFile.h"
#include "gui/hosting/SynthGuide.h"
#include "hosting/scan/PluginScanner.h"
#include "platform/Vst3Folders.h"
#include "plugin/NoctavelleAudioProcessor.h"

namespace
{
enum SynthMenuId
{
    browseId = 1,
    unloadId = 2,
    scanId = 3,
    allInBrowserId = 4,
    builtInSynthId = 50,
    builtInSamplerId = 51,
    firstEntryId = 100
};

juce::String checked (bool on, const char* text)
{
    return on ? juce::String (juce::CharPointer_UTF8 ("\xe2\x9c\x93 ")) + text : juce::String (text);
}

// A Linux VST3 is a bundle folder, so the chooser asks for a folder. It
// must not ask for files as well: zenity and kdialog offer one or the other,
// and given both they open a dialog that cannot pick a folder.
constexpr int pluginChooserFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;

// A menu window builds one component per item, which took seconds for a
// collection of many thousand synths; past this many the rest are reached
// through the browser, which lists them all.
constexpr int maxListedSynths = 300;
} // namespace

void NoctavelleAudioProcessorEditor::bindSynthBrowser()
{
    synthBrowser.setScanner (&processor.getPluginScanner());
    synthBrowser.onBrowse = [this] { showSynthMenu(); };
    synthBrowser.onCancelLoad = [this] { cancelPluginLoad(); };
    synthBrowser.onLoadPlugin = [this] (const juce::File& file) { startPluginLoad (file.getFullPathName()); };
    synthBrowser.onBuiltInSynth = [this] { selectBuiltInSynth(); };
    synthBrowser.onBuiltInSampler = [this] { selectBuiltInSynth(); };
    synthBrowser.onHelp = [this] { openSynthOnboarding(); repaint(); };
    synthBrowser.onResetSize = [this] { resetEditorSize(); };
    synthBrowser.onOpenScanPaths = [this] { showScanPathsDialog(); };
    addChildComponent (synthBrowser);
}

//==============================================================================
// The menu keeps the paths it lists: a scan that lands while it is open
// re-sorts the scanner's list, and the chosen item must still load what it
// showed.
juce::PopupMenu NoctavelleAudioProcessorEditor::createSynthMenu (juce::StringArray& listedPaths)
{
    auto& scanner = processor.getPluginScanner();
    const bool hosted = processor.pluginHost.isPluginLoaded();
    const bool active = processor.output.builtInActive.load();
    const bool sampler = processor.output.builtInIsSampler.load();

    juce::PopupMenu menu;
    menu.addItem (builtInSynthId, checked (active && ! sampler && ! hosted, "Noctavelle Synth (WIP)"));
    menu.addItem (builtInSamplerId, checked (sampler, "Noctavelle Sampler (WIP)"));
    menu.addSeparator();
    menu.addItem (browseId, "Browse for VST3...");

    const auto& entries = scanner.getEntries();
    listedPaths.clearQuick();
    if (! entries.isEmpty())
    {
        menu.addSeparator();
        menu.addSectionHeader ("Detected Synths");
        const int listed = juce::jmin (entries.size(), maxListedSynths);
        for (int i = 0; i < listed; ++i)
        {
            menu.addItem (firstEntryId + i, entries.getReference (i).name);
            listedPaths.add (entries.getReference (i).path);
        }
        if (entries.size() > listed)
            menu.addItem (allInBrowserId, "All " + juce::String (entries.size()) + " Synths in the Browser...");
    }
    menu.addSeparator();
    menu.addItem (scanId, scanner.hasFullScan() ? "Re-scan for all VSTs..." : "Scan for all VSTs...");
    if (hosted)
    {
        menu.addSeparator();
        menu.addItem (unloadId, "Unload: " + processor.pluginHost.getPluginName());
    }
    return menu;
}

// The menu shows what is known at once: a scan folder on a share that stopped
// answering would hold a scan for as long as it likes. The scan brings the
// menu up to date when it lands.
void NoctavelleAudioProcessorEditor::showSynthMenu()
{
    processor.getPluginScanner().startQuickScan ([safe = SafePointer<NoctavelleAudioProcessorEditor> (this)]
    {
        if (auto* editor = safe.getComponent())
            editor->putUpSynthMenu (true);
    });
    putUpSynthMenu (false);
}

// With `inPlace`, only in place of the synth menu still on screen, and only
// when its items changed.
void NoctavelleAudioProcessorEditor::putUpSynthMenu (bool inPlace)
{
    juce::StringArray listedPaths;
    auto menu = createSynthMenu (listedPaths);
    const auto options = juce::PopupMenu::Options().withTargetComponent (&synthBrowser.getBrowseButton());
    auto handler = [safe = SafePointer<NoctavelleAudioProcessorEditor> (this), listedPaths] (int id)
    {
        if (auto* editor = safe.getComponent())
            editor->handleSynthMenuResult (id, listedPaths);
    };
    if (inPlace)
        synthMenu.replaceIfOpen (menu, options, std::move (handler));
    else
        synthMenu.show (menu, options, std::move (handler));
}

void NoctavelleAudioProcessorEditor::handleSynthMenuResult (int id, const juce::StringArray& listedPaths)
{
    if (id == builtInSynthId)
    {
        unloadToBuiltInSynth();
        setActiveTab (soundSourceTab);
    }
    else if (id == builtInSamplerId)
    {
        selectBuiltInSampler();
    }
    else if (id == browseId)
    {
        // No pattern: a desktop chooser may apply it to the folders too and
        // hide the ones on the way to a bundle. It opens where instruments
        // are installed: the user's own folder is a hidden one, which a
        // chooser opened elsewhere does not list.
        pluginChooser = makeFileChooser ("Select a VST3 plugin", firstExistingVst3Folder(), {});
        pluginChooser->launchAsync (pluginChooserFlags, [safe = SafePointer<NoctavelleAudioProcessorEditor> (this)] (const juce::FileChooser& chooser)
        {
            auto* editor = safe.getComponent();
            if (editor == nullptr)
                return;
            // A path that is not UTF-8 goes on to the loader, which says
            // which of its names to rename.
            if (const auto file = chosenFile (chooser, editor); file != juce::File())
                editor->startPluginLoad (file.getFullPathName());
        });
    }
    else if (id == unloadId)
    {
        unloadToBuiltInSynth();
        setActiveTab (activeTab);
    }
    else if (id == scanId)
    {
        processor.getPluginScanner().startDeepScan ([safe = SafePointer<NoctavelleAudioProcessorEditor> (this)]
        {
            if (auto* editor = safe.getComponent())
                editor->putUpSynthMenu (true);
        });
        // Open again at once; the scan brings it up to date when it lands.
        juce::MessageManager::callAsync ([safe = SafePointer<NoctavelleAudioProcessorEditor> (this)]
        {
            if (auto* editor = safe.getComponent())
                editor->showSynthMenu();
        });
    }
    else if (id == allInBrowserId)
    {
        // The menu's own scans changed the list behind the browser's back.
        synthBrowser.rebuildSynthLists();
        setActiveTab (soundSourceTab);
    }
    else if (id >= firstEntryId)
    {
        const auto path = listedPaths[id - firstEntryId];
        if (path.isNotEmpty())
            startPluginLoad (path);
    }
}

//==============================================================================
void NoctavelleAudioProcessorEditor::startPluginLoad (const juce::String& path)
{
    synthBrowser.showLoading (true, juce::File (path).getFileNameWithoutExtension());
    setActiveTab (soundSourceTab);
    // The host calls back on the message thread; the step is posted once
    // more and checks that this editor still exists, since the window may
    // have been closed while the plug-in loaded.
    cardLoad = processor.pluginHost.loadPluginFromPath (path, [safe = SafePointer<NoctavelleAudioProcessorEditor> (this)] (bool ok, const juce::String& message)
    {
        juce::MessageManager::callAsync ([safe, ok, message]
        {
            auto* editor = safe.getComponent();
            if (editor == nullptr)
                return;
            editor->synthBrowser.showLoading (false, {});
            editor->onSynthLoaded (ok, message);
        });
    });
}

// The load is dropped, as a failed one would be: the synth hosted before the
// pick stays, playing, and the sound source's flags stay as they are. Only
// the card's own load is dropped: a restore that superseded it goes on.
void NoctavelleAudioProcessorEditor::cancelPluginLoad()
{
    processor.pluginHost.cancelLoad (cardLoad);
    synthBrowser.showLoading (false, {});
}

void NoctavelleAudioProcessorEditor::dropSupersededLoadingCard()
{
    if (synthBrowser.isLoading() && ! processor.pluginHost.isCurrentLoad (cardLoad))
        synthBrowser.showLoading (false, {});
}

void NoctavelleAudioProcessorEditor::onSynthLoaded (bool ok, const juce::String& message)
{
    if (! ok)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Failed to load plugin", message);
        return;
    }

    processor.output.builtInActive.store (false);
    processor.output.builtInIsSampler.store (false);
    for (int i = 0; i < NoctavelleAudioProcessor::numMappableParams; ++i)
        processor.clearParameterMapping (i);

    if (auto* window = showHostedPluginWindow())
        growForPluginEditor (*window);
    hostedPluginSeen = true;
    setActiveTab (soundSourceTab);

    const auto name = processor.pluginHost.getPluginName();
    const auto guide = pickSynthGuide (processor.getPluginScanner().getEntries(), name);
    setSynthInfo ({ name, guide, badgeTypeForGuide (guide) });
    synthTabButton.setLabel ("Piano Roll");
    synthTabButton.repaint();
}

juce::Component* NoctavelleAudioProcessorEditor::showHostedPluginWindow()
{
    synthBrowser.closePluginWindow();
    std::unique_ptr<juce::Component> pluginEditor (processor.pluginHost.getPluginEditor());
    if (pluginEditor == nullptr)
    {
        synthBrowser.repaint();
        return nullptr;
    }
    synthBrowser.installPluginWindow (std::move (pluginEditor));
    return synthBrowser.getPluginWindow();
}

// The largest editor the usable area of the editor's screen holds, less
// what its window puts around it (title bar, frame).
juce::Point<int> NoctavelleAudioProcessorEditor::roomOnScreen() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    auto* top = getTopLevelComponent();
    const auto* display = displays.getDisplayForRect (top->getScreenBounds());
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    if (display == nullptr)
        return { std::numeric_limits<int>::max(), std::numeric_limits<int>::max() };

    int chromeW = top->getWidth() - getWidth();
    int chromeH = top->getHeight() - getHeight();
    if (auto* peer = top->getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
        {
            chromeW += frame->getLeftAndRight();
            chromeH += frame->getTopAndBottom();
        }
    return { display->userArea.getWidth() - chromeW, display->userArea.getHeight() - chromeH };
}

// The page sits below the header and above the status strip: the editor
// grows until the plug-in's editor fits, never shrinks for it and never
// grows past the screen. What still does not fit is scaled down inside the
// page, as far as the plug-in can scale.
void NoctavelleAudioProcessorEditor::growForPluginEditor (juce::Component& pluginEditor)
{
    const auto room = roomOnScreen();
    const int w = juce::jmin (room.x, juce::jmax (getWidth(), pluginEditor.getWidth() + 12));
    const int h = juce::jmin (room.y, juce::jmax (getHeight(), pluginEditor.getHeight() + 92));
    if (w > getWidth() || h > getHeight())
    {
        const int newW = juce::jmax (w, getWidth()), newH = juce::jmax (h, getHeight());
        setResizeLimits (600, 400, juce::jmax (2000, newW + 200), juce::jmax (1200, newH + 200));
        setSize (newW, newH);
        keepWindowOnScreen();
    }
    synthBrowser.fitPluginWindow();
}

// The standalone program's window moves back inside the usable area when a
// growth pushed it past an edge; a host's window is the host's to place.
void NoctavelleAudioProcessorEditor::keepWindowOnScreen()
{
    auto* top = getTopLevelComponent();
    if (! juce::JUCEApplicationBase::isStandaloneApp() || ! top->isOnDesktop())
        return;
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    if (const auto* display = displays.getDisplayForRect (top->getScreenBounds()))
    {
        const auto bounds = top->getScreenBounds();
        const auto inside = bounds.constrainedWithin (display->userArea);
        if (inside != bounds)
            top->setTopLeftPosition (inside.getTopLeft());
    }
}

void NoctavelleAudioProcessorEditor::resetEditorSize()
{
    setResizeLimits (600, 400, 2000, 1200);
    setSize (900, 700);
    synthBrowser.fitPluginWindow();
}

//==============================================================================
void NoctavelleAudioProcessorEditor::unloadHostedSynth()
{
    synthBrowser.closePluginWindow();
    // A load still under way is dropped with it.
    processor.pluginHost.unloadHostedPlugin();
    if (synthBrowser.isLoading())
        synthBrowser.showLoading (false, {});
    hostedPluginSeen = false;
}

// Whatever played before and however the hosted synth came (loaded in this
// run or restored with a sketch), once it is unloaded the built-in synth
// plays, and the strip says so.
void NoctavelleAudioProcessorEditor::unloadToBuiltInSynth()
{
    unloadHostedSynth();
    processor.output.builtInActive.store (true);
    processor.output.builtInIsSampler.store (false);
    processor.mapBuiltInSynthParameters();
    setSynthInfo (builtInSourceInfo());
}

NoctavelleAudioProcessorEditor::SynthInfo NoctavelleAudioProcessorEditor::builtInSourceInfo() const
{
    if (! processor.output.builtInActive.load())
        return {};
    const bool sampler = processor.output.builtInIsSampler.load();
    return { sampler ? "Noctavelle Sampler" : "Noctavelle Synth", "Fully MPE compatible out of the box", 0 };
}

void NoctavelleAudioProcessorEditor::selectBuiltInSynth()
{
    unloadToBuiltInSynth();
    showSoundPage();
    synthTabButton.setLabel ("Piano Roll");
    synthTabButton.repaint();
    repaint();
}

void NoctavelleAudioProcessorEditor::selectBuiltInSampler()
{
    unloadHostedSynth();
    processor.output.builtInActive.store (true);
    processor.output.builtInIsSampler.store (true);
    // No host parameter drives the sampler: the slots keep no mapping.
    for (int i = 0; i < NoctavelleAudioProcessor::numMappableParams; ++i)
        processor.clearParameterMapping (i);
    setSynthInfo ({ "Noctavelle Sampler", "Fully MPE compatible out of the box", 0 });
    setActiveTab (soundSourceTab);
}

//==============================================================================
void NoctavelleAudioProcessorEditor::confirmSwitchSynth()
{
    auto options = juce::MessageBoxOptions()
                       .withIconType (juce::MessageBoxIconType::WarningIcon)
                       .withTitle ("Switch Synth?")
                       .withMessage ("Your current synth settings will be lost.\nAre you sure you want to load a different synth?")
                       .withButton ("Switch")
                       .withButton ("Cancel");
    juce::AlertWindow::showAsync (options, [safe = SafePointer<NoctavelleAudioProcessorEditor> (this)] (int result)
    {
        if (auto* editor = safe.getComponent(); editor != nullptr && result == 1)
            editor->switchSynthConfirmed();
    });
}

void NoctavelleAudioProcessorEditor::switchSynthConfirmed()
{
    unloadHostedSynth();
    processor.output.builtInActive.store (false);
    processor.output.builtInIsSampler.store (false);
    setSynthInfo ({});
    synthTabButton.setLabel ("Synth");
    synthTabButton.repaint();
    showSoundPage();
    resized();
    repaint();
}
