#pragma once

#include <atomic>
#include <cstdint>

#include <juce_core/juce_core.h>

// How one persisted value is written to and read from a root attribute of the
// saved state. The C++ type picks the form (see StateValues.h: bool, int,
// float, double, and std::uint32_t for colours); the limits say what reading
// keeps, because a sketch file may come from anywhere. An absent attribute,
// or text that reads as no finite number, reads as the value's default.

// Any value of the form is kept.
struct AnyValue
{
};

// Clamped into low .. high (both included).
struct Between
{
    constexpr Between (double lowest, double highest) : low (lowest), high (highest) {}
    double low;
    double high;
};

// A member of 0 .. count - 1; anything else reads as the default.
struct OneOf
{
    constexpr explicit OneOf (int numChoices) : count (numChoices) {}
    int count;
};

// Written as it stands but never read back: a load always starts from the default.
struct ResetOnLoad
{
};

void writeStateValue (juce::XmlElement& element, const char* name, bool value);
void writeStateValue (juce::XmlElement& element, const char* name, int value);
void writeStateValue (juce::XmlElement& element, const char* name, float value);
void writeStateValue (juce::XmlElement& element, const char* name, double value);
void writeStateValue (juce::XmlElement& element, const char* name, std::uint32_t argb);

bool readStateValue (const juce::XmlElement& element, const char* name, bool defaultValue, AnyValue);
std::uint32_t readStateValue (const juce::XmlElement& element, const char* name, std::uint32_t defaultValue, AnyValue);
int readStateValue (const juce::XmlElement& element, const char* name, int defaultValue, Between limits);
int readStateValue (const juce::XmlElement& element, const char* name, int defaultValue, OneOf choices);
int readStateValue (const juce::XmlElement& element, const char* name, int defaultValue, ResetOnLoad);
float readStateValue (const juce::XmlElement& element, const char* name, float defaultValue, Between limits);
double readStateValue (const juce::XmlElement& element, const char* name, double defaultValue, Between limits);

// Where a persisted value is kept: a plain member or an atomic one that the
// audio thread reads. Loading and storing look the same for both.
template <typename T>
T loadPersisted (const T& value) noexcept
{
    return value;
}

template <typename T>
T loadPersisted (const std::atomic<T>& value) noexcept
{
    return value.load();
}

template <typename T>
void storePersisted (T& target, T value) noexcept
{
    target = value;
}

template <typename T>
void storePersisted (std::atomic<T>& target, T value) noexcept
{
    target.store (value);
}
