#include "editor/NoctavelleAudioProcessorEditor.h"
#include "plugin/NoctavelleAudioProcessor.h"

// The pages edit the processor's engines directly; switching between them
// also switches which built-in instrument sounds.
void NoctavelleAudioProcessorEditor::bindSoundPages()
{
    synthPanel.engine = &processor.builtInSynth;
    samplerPanel.setEngine (&processor.builtInSampler);
    synthPanel.onSwitchToSampler = [this]
    {
        processor.output.builtInIsSampler.store (true);
        showSoundPage();
    };
    samplerPanel.onSwitchToSynth = [this]
    {
        processor.output.builtInIsSampler.store (false);
        showSoundPage();
    };
    addChildComponent (synthPanel);
    addChildComponent (samplerPanel);
}

void NoctavelleAudioProcessorEditor::showSoundPage()
{
    const bool builtIn = activeTab == soundSourceTab && ! processor.pluginHost.isPluginLoaded();
    const bool sampler = processor.output.builtInIsSampler.load();
    synthPanel.setVisible (builtIn && ! sampler);
    samplerPanel.setVisible (builtIn && sampler);
    statusBar.toFront (false);
}
