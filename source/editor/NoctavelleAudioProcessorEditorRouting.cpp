// The "MIDI Routing" dialog and the "Record MPE Controller" window: how the
// sketch leaves the program and how live MPE input is recorded.

#include <juce_audio_devices/juce_audio_devices.h>

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "editor/RecordMpeChoices.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "settings/AppSettings.h"

namespace
{
// The settings keep the MPE range as one of the ranges synths commonly offer.
int settingsBendRangeFor (int semitones) noexcept
{
    if (semitones <= 12)
        return 12;
    if (semitones <= 24)
        return 24;
    if (semitones <= 48)
        return 48;
    return 96;
}

constexpr int memberChannelsOfZone = 15;
constexpr const char* noMidiInputText = "No MIDI input is open: choose your controller in Options > Audio/MIDI Settings.";
} // namespace

void NoctavelleAudioProcessorEditor::showRoutingDialog()
{
    if (routingDialog == nullptr)
    {
        routingDialog = std::make_unique<RoutingDialog>();
        routingDialog->onChange = [this] { applyRoutingChange(); };
        routingDialog->onClose = [this] { closeRoutingDialog(); };
    }

    const auto& out = processor.output;
    auto& dialog = *routingDialog;
    dialog.midiOutput = out.midiOutputEnabled.load();
    dialog.internalAudio = out.internalAudioEnabled.load();
    dialog.mpeBendRange = out.mpePitchBendRange.load();
    dialog.outputMode = out.midiOutputMode.load();
    dialog.wheelBendRange = out.monoBendRange.load();

    addAndMakeVisible (dialog);
    dialog.toFront (false);
    dialog.setBounds (getLocalBounds());
    dialog.repaint();
    dialog.grabKeyboardFocus();
}

void NoctavelleAudioProcessorEditor::closeRoutingDialog()
{
    if (routingDialog == nullptr)
        return;

    synthPanel.repaint();
    removeChildComponent (routingDialog.get());
    // The close arrives from inside the dialog's own mouse or key handler:
    // delete it once that handler has returned.
    juce::MessageManager::callAsync ([dialog = std::shared_ptr<RoutingDialog> (routingDialog.release())] {});
    pianoRoll.grabKeyboardFocus();
}

void NoctavelleAudioProcessorEditor::applyRoutingChange()
{
    if (routingDialog == nullptr)
        return;

    const auto& dialog = *routingDialog;
    auto& out = processor.output;
    const int oldMode = out.midiOutputMode.load();
    const int oldMpeRange = out.mpePitchBendRange.load();
    const int oldWheelRange = out.monoBendRange.load();

    out.midiOutputEnabled.exchange (dialog.midiOutput);
    out.internalAudioEnabled.exchange (dialog.internalAudio);
    out.mpePitchBendRange.exchange (dialog.mpeBendRange);
    out.midiOutputMode.exchange (dialog.outputMode);
    out.monoBendRange.exchange (dialog.wheelBendRange);

    auto& settings = getAppSettings();
    settings.pitchBendRange = settingsBendRangeFor (dialog.mpeBendRange);
    settings.save();

    // A hosted synth learns its new zone (none in pitch-wheel mode), and the
    // renderer announces the new configuration and restarts the notes under
    // the play position.
    if (dialog.outputMode != oldMode)
    {
        processor.pluginHost.queueMpeConfiguration (dialog.outputMode == mpeOutput ? memberChannelsOfZone : 0);
        processor.renderer.reset();
    }
    else if (dialog.mpeBendRange != oldMpeRange || dialog.wheelBendRange != oldWheelRange)
    {
        processor.renderer.reset();
    }

    synthPanel.repaint();
}

//==============================================================================
// A plug-in gets its MIDI from the host; the standalone program only from
// the inputs its Options window opens, and with no input device at all
// there is nothing to record from.
bool NoctavelleAudioProcessorEditor::hasMidiInputToRecord() const
{
    if (processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone
        && processor.wrapperType != juce::AudioProcessor::wrapperType_Undefined)
        return true;
    return ! juce::MidiInput::getAvailableDevices().isEmpty();
}

void NoctavelleAudioProcessorEditor::showRecordMpeDialog()
{
    const bool enabled = processor.mpeRecordEnabled.load();
    // Paragraphs without line breaks of their own: the window wraps them to
    // its width.
    auto* window = new juce::AlertWindow ("Record MPE Controller",
                                          "Capture live MPE performances from hardware controllers. "
                                          "Pitch bends, pressure, and slide are recorded as editable curves.\n\n"
                                          "Arm recording (record button in playback bar), then play your "
                                          "controller while playback is running.",
                                          juce::MessageBoxIconType::NoIcon, this);
    if (! hasMidiInputToRecord())
    {
        window->addTextBlock (noMidiInputText);
        showNotice (noMidiInputText);
    }

    window->addComboBox ("preset", recordmpe::presetNames(), "Controller");
    window->getComboBoxComponent ("preset")->setSelectedItemIndex (processor.mpeControllerPreset.load(),
                                                                  juce::dontSendNotification);
    window->addComboBox ("pbrange", recordmpe::rangeNames(), "Pitch Bend Range");
    window->getComboBoxComponent ("pbrange")->setSelectedItemIndex (
        recordmpe::rangeIndexFor (processor.mpeRecordBendRange.load()), juce::dontSendNotification);

    if (enabled)
    {
        window->addTextBlock (juce::String::fromUTF8 (processor.recordArmed.load()
                                                          ? "Status: ARMED \xe2\x80\x94 play your controller to record"
                                                          : "Status: MPE mode active \xe2\x80\x94 arm recording to capture"));
        window->addButton ("Disable MPE Recording", 3);
        window->addButton ("Update Settings", 1, juce::KeyPress (juce::KeyPress::returnKey));
    }
    else
    {
        window->addTextBlock ("Status: Disabled");
        window->addButton ("Enable MPE Recording", 1, juce::KeyPress (juce::KeyPress::returnKey));
    }
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The callback runs before the window is deleted, so its choices can
    // still be read; the editor may be gone by then.
    window->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [window, safe = SafePointer<NoctavelleAudioProcessorEditor> (this)] (int result)
                                 {
                                     if (auto* editor = safe.getComponent())
                                         editor->applyRecordMpeResult (
                                             result, window->getComboBoxComponent ("preset")->getSelectedItemIndex(),
                                             window->getComboBoxComponent ("pbrange")->getSelectedItemIndex());
                                 }),
                             true);
}

void NoctavelleAudioProcessorEditor::applyRecordMpeResult (int result, int presetIndex, int rangeIndex)
{
    if (result == 1)
    {
        const int preset = juce::jlimit (0, recordmpe::presetNames().size() - 1, presetIndex);
        processor.mpeControllerPreset.store (preset);
        processor.mpeRecordBendRange.store (recordmpe::bendRangeFor (preset, rangeIndex));
        processor.mpeRecordEnabled.store (true);
        processor.recordArmed.store (true);
    }
    else if (result == 3)
    {
        processor.mpeRecordEnabled.store (false);
        processor.recorder.stopFreeClock();
    }
}
