/*
 * Routes each persisted value type to the attribute helpers in StateValues.h. Writers store the
 * value as it stands. Readers pick their check from the limit tag passed last, so the overload is
 * chosen by both the value's type and its tag.
 */
#include "engine/PersistedValue.h"

#include "engine/StateValues.h"

void writeStateValue (juce::XmlElement& element, const char* name, bool value)
{
    setBoolAttribute (element, name, value);
}

void writeStateValue (juce::XmlElement& element, const char* name, int value)
{
    setIntAttribute (element, name, value);
}

void writeStateValue (juce::XmlElement& element, const char* name, float value)
{
    setFloatAttribute (element, name, value);
}

void writeStateValue (juce::XmlElement& element, const char* name, double value)
{
    setDoubleAttribute (element, name, value);
}

void writeStateValue (juce::XmlElement& element, const char* name, std::uint32_t argb)
{
    setColourAttribute (element, name, argb);
}

bool readStateValue (const juce::XmlElement& element, const char* name, bool defaultValue, AnyValue)
{
    return readBoolAttribute (element, name, defaultValue);
}

std::uint32_t readStateValue (const juce::XmlElement& element, const char* name, std::uint32_t defaultValue, AnyValue)
{
    return readColourAttribute (element, name, defaultValue);
}

int readStateValue (const juce::XmlElement& element, const char* name, int defaultValue, Between limits)
{
    // The limits are cut to int before they reach the reader, so a fractional bound such as 0.5
    // would become 0.
    return readIntAttribute (element, name, defaultValue, static_cast<int> (limits.low), static_cast<int> (limits.high));
}

int readStateValue (const juce::XmlElement& element, const char* name, int defaultValue, OneOf choices)
{
    const int value = readIntAttribute (element, name, defaultValue);
    // An index out of range falls back to the default rather than being clamped: with OneOf (4), a
    // stored 4 or -1 reads as the default, while 3 reads as 3.
    return (value >= 0 && value < choices.count) ? value : defaultValue;
}

int readStateValue (const juce::XmlElement&, const char*, int defaultValue, ResetOnLoad)
{
    // The element and name go unread, so whatever was saved under this attribute is ignored.
    return defaultValue;
}

float readStateValue (const juce::XmlElement& element, const char* name, float defaultValue, Between limits)
{
    // Clamped as a double first, so text beyond a float's range reads as a bound.
    return static_cast<float> (readDoubleAttribute (element, name, defaultValue, limits.low, limits.high));
}

double readStateValue (const juce::XmlElement& element, const char* name, double defaultValue, Between limits)
{
    return readDoubleAttribute (element, name, defaultValue, limits.low, limits.high);
}
