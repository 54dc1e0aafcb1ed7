#include "editor/NoctavelleAudioProcessorEditor.h"

#include "gui/files/FileChoosers.h"
#include "gui/hosting/SynthGuide.h"
#include "hosting/scan/PluginScanner.h"
#include "plugin/NoctavelleAudioProcessor.h"

namespace
{
enum SynthMenuId
{
    browseId = 1,
    unloadId = 2,
    scanId = 3,
    builtInSynthId = 50,
    builtInSamplerId = 51,
    firstEntryId = 100
};

juce::String checked (bool on, const char* text)
{
    return on ? juce::String (juce::CharPointer_UTF8 ("\xe2\x9c\x93 ")) + text : juce::String (text);
}

// A Linux VST3 is a bundle folder, so the chooser takes folders as well as
// files.
constexpr int pluginChooserFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                                   | juce::FileBrowserComponent::canSelectDirectories;
} // namespace

void NoctavelleAudioProcessorEditor::bindSynthBrowser()
{
    synthBrowser.setScanner (&processor.getPluginScanner());
    synthBrowser.onBrowse = [this] { showSynthMenu(); };
    synthBrowser.onLoadPlugin = [this] (const juce::File& file) { startPluginLoad (file.getFullPathName()); };
    synthBrowser.onBuiltInSynth = [this] { selectBuiltInSynth(); };
    synthBrowser.onBuiltInSampler = [this] { selectBuiltInSynth(); };
    synthBrowser.onHelp = [this] { openSynthOnboarding(); repaint(); };
    synthBrowser.onResetSize = [this] { resetEditorSize(); };
    synthBrowser.onOpenScanPaths = [this] { showScanPathsDialog(); };
    addChildComponent (synthBrowser);
}

//==============================================================================
juce::PopupMenu NoctavelleAudioProcessorEditor::createSynthMenu()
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
    if (! entries.isEmpty())
    {
        menu.addSeparator();
        menu.addSectionHeader ("Detected Synths");
        for (int i = 0; i < entries.size(); ++i)
            menu.addItem (firstEntryId + i, entries.getReference (i).name);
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

void NoctavelleAudioProcessorEditor::showSynthMenu()
{
    processor.getPluginScanner().quickScan();
    createSynthMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&synthBrowser.getBrowseButton()),
                                     [safe = SafePointer<NoctavelleAudioProcessorEditor> (this)] (int id)
                                     {
                                         if (auto* editor = safe.getComponent())
                                             editor->handleSynthMenuResult (id);
                                     });
}

void NoctavelleAudioProcessorEditor::handleSynthMenuResult (int id)
{
    if (id == builtInSynthId)
    {
        unloadHostedSynth();
        processor.output.builtInActive.store (true);
        processor.output.builtInIsSampler.store (false);
        processor.mapBuiltInSynthParameters();
        setActiveTab (soundSourceTab);
    }
    else if (id == builtInSamplerId)
    {
        selectBuiltInSampler();
    }
    else if (id == browseId)
    {
        pluginChooser = makeFileChooser ("Select a VST3 plugin", {}, "*.vst3");
        pluginChooser->launchAsync (pluginChooserFlags, [safe = SafePointer<NoctavelleAudioProcessorEditor> (this)] (const juce::FileChooser& chooser)
        {
            auto* editor = safe.getComponent();
            const auto file = chooser.getResult();
            if (editor != nullptr && file != juce::File())
                editor->startPluginLoad (file.getFullPathName());
        });
    }
    else if (id == unloadId)
    {
        unloadHostedSynth();
        synthTabButton.setLabel ("Synth");
        showSoundPage();
        repaint();
    }
    else if (id == scanId)
    {
        processor.getPluginScanner().deepScan();
        juce::MessageManager::callAsync ([safe = SafePointer<NoctavelleAudioProcessorEditor> (this)]
        {
            if (auto* editor = safe.getComponent())
                editor->showSynthMenu();
        });
    }
    else if (id >= firstEntryId)
    {
        const auto& entries = processor.getPluginScanner().getEntries();
        const int index = id - firstEntryId;
        const auto path = index < entries.size() ? entries.getReference (index).path : juce::String();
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
    processor.pluginHost.loadPluginFromPath (path, [safe = SafePointer<NoctavelleAudioProcessorEditor> (this)] (bool ok, const juce::String& message)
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

// The page sits below the header and above the status strip: the editor
// grows until the plug-in's editor fits, and never shrinks for it.
void NoctavelleAudioProcessorEditor::growForPluginEditor (juce::Component& pluginEditor)
{
    const int w = juce::jmax (getWidth(), pluginEditor.getWidth() + 12);
    const int h = juce::jmax (getHeight(), pluginEditor.getHeight() + 92);
    if (w == getWidth() && h == getHeight())
        return;
    setResizeLimits (600, 400, juce::jmax (2000, w + 200), juce::jmax (1200, h + 200));
    setSize (w, h);
}

void NoctavelleAudioProcessorEditor::resetEditorSize()
{
    setResizeLimits (600, 400, 2000, 1200);
    setSize (900, 700);
}

//==============================================================================
void NoctavelleAudioProcessorEditor::unloadHostedSynth()
{
    synthBrowser.closePluginWindow();
    processor.pluginHost.unloadHostedPlugin();
    hostedPluginSeen = false;
}

void NoctavelleAudioProcessorEditor::selectBuiltInSynth()
{
    unloadHostedSynth();
    processor.output.builtInActive.store (true);
    processor.output.builtInIsSampler.store (false);
    processor.mapBuiltInSynthParameters();
    showSoundPage();
    synthTabButton.setLabel ("Piano Roll");
    synthTabButton.repaint();
    setSynthInfo ({ "Noctavelle Synth", "Fully MPE compatible out of the box", 0 });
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
