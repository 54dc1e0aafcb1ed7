/*
 * Creates the processor's host-visible parameters: a run of mappable slots, an internal undo-guard
 * value and a play trigger. A slot's value change is passed to its mapped target. That target is a
 * parameter of the hosted plug-in when one is loaded, otherwise one of eight built-in synthesizer
 * settings shaped by the table's curves. After each mapping edit the slot's listeners get its
 * value again and the host is told parameter info changed.
 */
#include "plugin/NoctavelleAudioProcessor.h"

namespace
{
// What the first eight slots drive when they are mapped onto the built-in
// synthesizer, with the value curve of each.
struct BuiltInSynthSlot
{
    const char* name;
    void (*apply) (BuiltInSynth&, float);
};

// Worked curves: Cutoff is 20 Hz at 0, about 632 Hz at 0.5 and 20000 Hz at 1. Level runs from -60
// dB to +6 dB. Attack, decay and release run from 0 to 32.
const std::array<BuiltInSynthSlot, 8> builtInSynthSlots { {
    { "Cutoff",    [] (BuiltInSynth& s, float v) { s.setCutoff (20.0 * std::pow (1000.0, (double) v)); } },
    { "Resonance", [] (BuiltInSynth& s, float v) { s.setResonance (v); } },
    { "Attack",    [] (BuiltInSynth& s, float v) { s.setAttack (32.0 * v); } },
    { "Decay",     [] (BuiltInSynth& s, float v) { s.setDecay (32.0 * v); } },
    { "Sustain",   [] (BuiltInSynth& s, float v) { s.setSustain (v); } },
    { "Release",   [] (BuiltInSynth& s, float v) { s.setRelease (32.0 * v); } },
    { "Detune",    [] (BuiltInSynth& s, float v) { s.setDetune (100.0 * v); } },
    { "Level",     [] (BuiltInSynth& s, float v) { s.setLevelDb (66.0f * v - 60.0f); } },
} };

void announceMappingChange (juce::AudioProcessor& processor, MappableParameter& slot)
{
    // Resends the slot's current normalised value so listeners see it under the new mapping.
    slot.sendValueChangedMessageToListeners (static_cast<juce::AudioProcessorParameter&> (slot).getValue());
    processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withParameterInfoChanged (true));
}
} // namespace

void NoctavelleAudioProcessor::createParameters()
{
    for (int i = 0; i < numMappableParams; ++i)
    {
        auto* slot = new MappableParameter (i);
        slot->onValueChanged = [this] (int index, float value) { forwardMappedParameter (index, value); };
        mappableParams[(size_t) i] = slot;
        // The processor takes ownership, so the raw pointers kept in mappableParams live as long
        // as it does.
        addParameter (slot);
    }

    // The default of 0.5 makes the first markSessionDirty call move the value to 0.51.
    undoGuardParam = new juce::AudioParameterFloat (juce::ParameterID { "_undo_guard", 1 }, "_internal",
                                                    juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f);
    addParameter (undoGuardParam);

    playTriggerParam = new juce::AudioParameterFloat (juce::ParameterID { "play_trigger", 1 }, "Play Trigger",
                                                      juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f);
    addParameter (playTriggerParam);
}

MappableParameter* NoctavelleAudioProcessor::getMappableParameter (int slot) const noexcept
{
    return juce::isPositiveAndBelow (slot, numMappableParams) ? mappableParams[(size_t) slot] : nullptr;
}

void NoctavelleAudioProcessor::forwardMappedParameter (int slot, float value)
{
    if (! forwardingEnabled.load())
        return;

    auto* parameter = getMappableParameter (slot);
    if (parameter == nullptr)
        return;

    // A negative index means the slot is unmapped.
    const int target = parameter->mappedIndex.load();
    if (target < 0)
        return;

    if (pluginHost.isPluginLoaded())
    {
        const PluginHost::ScopedInstanceAccess access (pluginHost);
        if (auto* instance = access.get())
        {
            const auto& parameters = instance->getParameters();
            // An index past the hosted plug-in's parameter count is dropped, and the call still
            // returns without touching the synthesizer.
            if (target < parameters.size())
                parameters[target]->setValue (value);
            return;
        }
    }

    // Reached when no plug-in is loaded or the scoped access yields no instance.
    if (! output.builtInActive.load())
        return;

    // The synthesizer is addressed even while the sampler sounds.
    if (target < (int) builtInSynthSlots.size())
        builtInSynthSlots[(size_t) target].apply (builtInSynth, value);
}

void NoctavelleAudioProcessor::mapBuiltInSynthParameters()
{
    // Every mapped slot is cleared first, so no slot keeps a hosted index. Then slot j is mapped
    // to synthesizer setting j.
    for (auto* slot : mappableParams)
        if (slot->isMapped())
            slot->clearMapping();

    for (int j = 0; j < (int) builtInSynthSlots.size(); ++j)
    {
        auto& slot = *mappableParams[(size_t) j];
        slot.setMapping (j, builtInSynthSlots[(size_t) j].name);
        announceMappingChange (*this, slot);
    }
}

void NoctavelleAudioProcessor::clearParameterMapping (int slot)
{
    if (auto* parameter = getMappableParameter (slot))
    {
        parameter->clearMapping();
        announceMappingChange (*this, *parameter);
    }
}

void NoctavelleAudioProcessor::setParameterMapping (int slot, int hostedIndex, const juce::String& name)
{
    if (auto* parameter = getMappableParameter (slot))
    {
        parameter->setMapping (hostedIndex, name);
        announceMappingChange (*this, *parameter);
    }
}

void NoctavelleAudioProcessor::markSessionDirty()
{
    if (undoGuardParam == nullptr)
        return;

    // Alternating values make every call a real change the host records.
    const float next = undoGuardParam->get() > 0.5f ? 0.49f : 0.51f;
    // The gesture brackets the change so the host takes it as one edit.
    undoGuardParam->beginChangeGesture();
    undoGuardParam->setValueNotifyingHost (undoGuardParam->convertTo0to1 (next));
    undoGuardParam->endChangeGesture();
}
