#include "editor/NoctavelleAudioProcessorEditor.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "gui/hosting/SynthGuide.h"
#include "hosting/scan/PluginScanner.h"

namespace
{
// The badge of a source whose compatibility nothing has told.
constexpr int unknownTier = 3;

// Every host slot mapped onto the knob's engine parameter, while no plug-in
// is hosted (then the slots drive the plug-in instead).
template <typename Fn>
void forEachSlotOf (NoctavelleAudioProcessor& processor, SynthParam param, Fn&& fn)
{
    const int target = getSynthParamInfo (param).hostSlot;
    if (target < 0 || processor.pluginHost.isPluginLoaded())
        return;
    for (int i = 0; i < NoctavelleAudioProcessor::numMappableParams; ++i)
        if (auto* slot = processor.getMappableParameter (i); slot != nullptr && slot->mappedIndex.load() == target)
            fn (*slot);
}
} // namespace

// The pages edit the processor's engines directly; switching between them
// also switches which built-in instrument sounds.
void NoctavelleAudioProcessorEditor::bindSoundPages()
{
    synthPanel.engine = &processor.builtInSynth;
    samplerPanel.setEngine (&processor.builtInSampler);
    synthPanel.onSwitchToSampler = [this]
    {
        processor.output.builtInIsSampler.store (true);
        setSynthInfo ({ "Noctavelle Sampler", "Fully MPE compatible out of the box", 0 });
        showSoundPage();
        repaint();
    };
    samplerPanel.onSwitchToSynth = [this]
    {
        processor.output.builtInIsSampler.store (false);
        setSynthInfo ({ "Noctavelle Synth", "Fully MPE compatible out of the box", 0 });
        showSoundPage();
        repaint();
    };
    synthPanel.onParameterMoved = [this] (SynthParam param) { notifyHostOfSynthParam (param); };
    synthPanel.onGestureStarted = [this] (SynthParam param)
    {
        forEachSlotOf (processor, param, [] (MappableParameter& slot) { slot.beginChangeGesture(); });
    };
    synthPanel.onGestureEnded = [this] (SynthParam param)
    {
        forEachSlotOf (processor, param, [] (MappableParameter& slot) { slot.endChangeGesture(); });
    };
    addChildComponent (synthPanel);
    addChildComponent (samplerPanel);

    paramMappingStrip.setProcessor (&processor);
    wireMappingStrip();
    addChildComponent (paramMappingStrip);
    if (! processor.pluginHost.isPluginLoaded())
        setSynthInfo (builtInSourceInfo());
}

void NoctavelleAudioProcessorEditor::showSoundPage()
{
    // The built-in pages while a built-in instrument sounds; otherwise the
    // browser, which also carries a hosted plug-in's editor.
    const bool soundPage = activeTab == soundSourceTab;
    const bool builtIn = processor.output.builtInActive.load() && ! processor.pluginHost.isPluginLoaded();
    const bool sampler = processor.output.builtInIsSampler.load();
    synthPanel.setVisible (soundPage && builtIn && ! sampler);
    samplerPanel.setVisible (soundPage && builtIn && sampler);
    synthBrowser.setVisible (soundPage && ! builtIn);
    // The strip maps onto whatever sounds: the hosted plug-in or the
    // built-in instrument; with neither there is nothing to map.
    paramMappingStrip.setVisible (soundPage && (processor.pluginHost.isPluginLoaded() || processor.output.builtInActive.load()));
    statusBar.toFront (false);
}

// A knob the host can automate tells the host where the page put it, through
// every slot mapped onto it. The knob's fraction is the slot's normalised
// value (the same curve the slot applies), so forwarding it back to the engine
// lands on the value the page set.
void NoctavelleAudioProcessorEditor::notifyHostOfSynthParam (SynthParam param)
{
    const float value = juce::jlimit (0.0f, 1.0f, SynthKnobBinding::getFraction (processor.builtInSynth, param));
    forEachSlotOf (processor, param, [value] (MappableParameter& slot) { slot.setValueNotifyingHost (value); });
}

// A plug-in that appeared (loaded, or restored with a saved state): the
// strip lists the slots' new names and, unless the synth selection already
// named it, shows the plug-in by its own name.
void NoctavelleAudioProcessorEditor::takeInHostedPlugin()
{
    paramMappingStrip.refreshParameterNames();
    const auto name = processor.pluginHost.getPluginName();
    if (synthInfo.name != name)
    {
        const auto guide = pickSynthGuide (processor.getPluginScanner().getEntries(), name);
        setSynthInfo ({ name, guide, badgeTypeForGuide (guide) });
    }
    showSoundPage();
}

// A new source brings its own parameters: the slot selector names what the
// slots drive now.
void NoctavelleAudioProcessorEditor::setSynthInfo (const SynthInfo& info)
{
    synthInfo = info;
    paramMappingStrip.setSynthInfo (info.name, info.guide, info.badge);
    paramMappingStrip.refreshParameterNames();
}

namespace
{
const char* const automationSteps = "Select a slot from the Param dropdown (e.g. Param 1),Click Learn -- it will glow green,"
                                    "Tweak the knob/slider you want bound on the synth,Click Learn again to finish,"
                                    "The parameter is now automatable from your DAW!,Use the X button to remove a mapping";
}

void NoctavelleAudioProcessorEditor::wireMappingStrip()
{
    paramMappingStrip.onNewSynth = [this] { confirmSwitchSynth(); };
    paramMappingStrip.onShowGuide = [this] (const juce::String& name, const juce::String& guide) { openEditorGuide (name, guide); };
    paramMappingStrip.onShowAutomationHelp = [this] { openEditorGuide ("Parameter Automation", automationSteps); };
}

// One guide at a time over the whole editor; the hosted plug-in's own
// window would cover it, so it hides while the guide is up (the guide is one
// of the editor's overlays).
void NoctavelleAudioProcessorEditor::openEditorGuide (const juce::String& name, const juce::String& guide)
{
    openGuideOver (*this, guideDialog, name, guide);
}
