#pragma once

#include <cstdint>

#include <juce_core/juce_core.h>

// The value forms of the saved state's attributes. Integers are signed
// decimal text, colours their signed 32-bit value, booleans 1 or 0, doubles
// the framework's double text, floats widened to double. Every reader takes
// an absent attribute as its default; the clamping readers also take text
// that reads as a non-finite number as the default, because a state may come
// from a file that anyone could have written.

void setIntAttribute (juce::XmlElement& element, const juce::Identifier& name, int value);
void setBoolAttribute (juce::XmlElement& element, const juce::Identifier& name, bool value);
void setDoubleAttribute (juce::XmlElement& element, const juce::Identifier& name, double value);
void setFloatAttribute (juce::XmlElement& element, const juce::Identifier& name, float value);
void setColourAttribute (juce::XmlElement& element, const juce::Identifier& name, std::uint32_t argb);

// A value's text where it lies, [begin, end): the character at `end` (a
// terminating zero, or the closing quote inside a document's text) must be
// one that ends a number. Valid UTF-8.
struct StateValueText
{
    const char* begin;
    const char* end;
};

// Leading blanks, an optional sign, then digits up to the first other
// character; no digits reads 0. Values beyond 32 bits saturate.
int parseStateInt (const juce::String& text) noexcept;
int parseStateInt (StateValueText text) noexcept;

// The framework's reading of a double's text, safe for exponents of any length.
double parseStateDouble (const juce::String& text) noexcept;
double parseStateDouble (StateValueText text) noexcept;

// The signed form we write and the unsigned form of the same bits.
std::uint32_t parseStateColour (StateValueText text) noexcept;

// True when the first non-blank character is 1, t, T, y or Y.
bool parseStateBool (StateValueText text) noexcept;

int readIntAttribute (const juce::XmlElement& element, juce::StringRef name, int defaultValue);
int readIntAttribute (const juce::XmlElement& element, juce::StringRef name, int defaultValue,
                      int minValue, int maxValue);
// True when the first non-blank character is 1, t, T, y or Y.
bool readBoolAttribute (const juce::XmlElement& element, juce::StringRef name, bool defaultValue);
double readDoubleAttribute (const juce::XmlElement& element, juce::StringRef name, double defaultValue);
double readDoubleAttribute (const juce::XmlElement& element, juce::StringRef name, double defaultValue,
                            double minValue, double maxValue);
// Narrowed from double; a value a float cannot hold reads as the default.
float readFloatAttribute (const juce::XmlElement& element, juce::StringRef name, float defaultValue);
// Accepts the signed form we write and the unsigned form of the same bits.
std::uint32_t readColourAttribute (const juce::XmlElement& element, juce::StringRef name,
                                   std::uint32_t defaultValue);
