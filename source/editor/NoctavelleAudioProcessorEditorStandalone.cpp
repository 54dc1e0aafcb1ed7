#include "editor/NoctavelleAudioProcessorEditor.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
// After the modules it uses, which it does not include itself.
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "plugin/StandaloneEnd.h"

// The standalone program's window puts the sketch into the settings as it
// closes, but the settings file is written only once the processor is gone,
// and a processor's teardown may take its time (a scan's loader stuck in a
// read waits out its limit first) or, should anything in it hang, never end.
// The editor goes first, so here the sketch, with the view just written
// back, reaches the disk before any of that. Elsewhere (a plug-in) the
// editor's window is not the standalone's and nothing happens.
void NoctavelleAudioProcessorEditor::saveStandaloneSettingsNow()
{
    auto* window = dynamic_cast<juce::StandaloneFilterWindow*> (getTopLevelComponent());
    auto* holder = window != nullptr ? window->getPluginHolder() : nullptr;
    if (holder == nullptr)
        return;
    holder->savePluginState();
    // At the program's end the framework records the audio devices only
    // after the processor has gone: here they reach the disk with the rest.
    if (standaloneend::isEnding())
        holder->saveAudioDeviceState();
    if (auto* file = dynamic_cast<juce::PropertiesFile*> (holder->settings.get()))
        file->saveIfNeeded();
}
