/*
 * Ties a 0..1 DAW parameter to a mapping target. The target's name replaces the default "Param N"
 * under a spin lock, and each value change reaches onValueChanged unless setValueWithoutForwarding
 * made it.
 */
#include "hosting/MappableParameter.h"

// Index 0 gets the ID "mappedParam0" and the name "Param 1", over 0..1 in steps of 0.0001,
// defaulting to 0.
MappableParameter::MappableParameter (int i)
    : juce::AudioParameterFloat (juce::ParameterID { "mappedParam" + juce::String (i), 1 },
                                 "Param " + juce::String (i + 1),
                                 juce::NormalisableRange<float> (0.0f, 1.0f, 0.0001f, 1.0f),
                                 0.0f),
      index (i),
      displayName (defaultName())
{
}

MappableParameter::~MappableParameter() = default;

juce::String MappableParameter::defaultName() const
{
    return "Param " + juce::String (index + 1);
}

juce::String MappableParameter::getName (int maximumStringLength) const
{
    const juce::SpinLock::ScopedLockType lock (nameLock);
    return displayName.substring (0, maximumStringLength);
}

void MappableParameter::setMapping (int targetIndex, const juce::String& targetName)
{
    // The index is atomic, so it is stored outside the lock, which guards only the names.
    mappedIndex = targetIndex;
    const juce::SpinLock::ScopedLockType lock (nameLock);
    mappedName = targetName;
    // An empty target name falls back to "Param N".
    displayName = targetName.isNotEmpty() ? targetName : defaultName();
}

void MappableParameter::clearMapping()
{
    mappedIndex = -1;
    const juce::SpinLock::ScopedLockType lock (nameLock);
    mappedName = {};
    displayName = defaultName();
}

juce::String MappableParameter::getMappedName() const
{
    const juce::SpinLock::ScopedLockType lock (nameLock);
    return mappedName;
}

void MappableParameter::setValueWithoutForwarding (float newValue)
{
    // valueChanged runs inside setValueNotifyingHost on this thread, so the flag must be set
    // before the call and cleared after it.
    forwardingSuppressed = true;
    setValueNotifyingHost (newValue);
    forwardingSuppressed = false;
}

void MappableParameter::valueChanged (float newValue)
{
    if (! forwardingSuppressed.load() && onValueChanged)
        onValueChanged (index, newValue);
}
