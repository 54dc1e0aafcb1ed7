#include "engine/StateValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Parses like parseStateInt but keeps 64 bits, so that a colour written
// unsigned by another tool keeps its bits.
std::int64_t parseWideInt (const juce::String& text) noexcept
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';
    if (negative || *p == '+')
        ++p;

    constexpr std::int64_t limit = std::int64_t { 1 } << 40;
    std::int64_t value = 0;
    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        value = std::min (limit, value * 10 + (c - '0'));

    return negative ? -value : value;
}
} // namespace

void setIntAttribute (juce::XmlElement& element, const juce::Identifier& name, int value)
{
    element.setAttribute (name, value);
}

void setBoolAttribute (juce::XmlElement& element, const juce::Identifier& name, bool value)
{
    element.setAttribute (name, value ? 1 : 0);
}

void setDoubleAttribute (juce::XmlElement& element, const juce::Identifier& name, double value)
{
    // The framework's writer converts NaN to int on its way, which is
    // undefined behaviour; it ends up writing "nan", so write that directly.
    if (std::isnan (value))
        element.setAttribute (name, std::signbit (value) ? "-nan" : "nan");
    else
        element.setAttribute (name, value);
}

void setFloatAttribute (juce::XmlElement& element, const juce::Identifier& name, float value)
{
    setDoubleAttribute (element, name, static_cast<double> (value));
}

void setColourAttribute (juce::XmlElement& element, const juce::Identifier& name, std::uint32_t argb)
{
    element.setAttribute (name, static_cast<int> (argb));
}

int parseStateInt (const juce::String& text) noexcept
{
    const auto wide = parseWideInt (text);
    return static_cast<int> (std::clamp<std::int64_t> (wide, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max()));
}

int readIntAttribute (const juce::XmlElement& element, juce::StringRef name, int defaultValue)
{
    if (element.hasAttribute (name))
        return parseStateInt (element.getStringAttribute (name));

    return defaultValue;
}

int readIntAttribute (const juce::XmlElement& element, juce::StringRef name, int defaultValue,
                      int minValue, int maxValue)
{
    return std::clamp (readIntAttribute (element, name, defaultValue), minValue, maxValue);
}

bool readBoolAttribute (const juce::XmlElement& element, juce::StringRef name, bool defaultValue)
{
    return element.getBoolAttribute (name, defaultValue);
}

double parseStateDouble (const juce::String& text) noexcept
{
    // The framework's reader gathers the exponent in an int, which overflows
    // on a long one; such an exponent means "too large" or "too small", which
    // a short one of the same sign says as well.
    const int mark = text.indexOfAnyOf ("eE");
    if (mark >= 0)
    {
        auto digits = mark + 1;
        if (text[digits] == '-' || text[digits] == '+')
            ++digits;
        while (text[digits] == '0' && juce::CharacterFunctions::isDigit (text[digits + 1]))
            ++digits; // leading zeros add nothing, to the reader either
        auto end = digits;
        while (juce::CharacterFunctions::isDigit (text[end]))
            ++end;
        if (end - digits > 6)
            return (text.substring (0, digits) + "999999" + text.substring (end)).getDoubleValue();
    }
    return text.getDoubleValue();
}

double readDoubleAttribute (const juce::XmlElement& element, juce::StringRef name, double defaultValue)
{
    if (! element.hasAttribute (name))
        return defaultValue;
    const auto value = parseStateDouble (element.getStringAttribute (name));
    return std::isfinite (value) ? value : defaultValue;
}

double readDoubleAttribute (const juce::XmlElement& element, juce::StringRef name, double defaultValue,
                            double minValue, double maxValue)
{
    return std::clamp (readDoubleAttribute (element, name, defaultValue), minValue, maxValue);
}

float readFloatAttribute (const juce::XmlElement& element, juce::StringRef name, float defaultValue)
{
    const auto value = readDoubleAttribute (element, name, defaultValue);
    constexpr auto largest = static_cast<double> (std::numeric_limits<float>::max());
    return std::abs (value) <= largest ? static_cast<float> (value) : defaultValue;
}

std::uint32_t readColourAttribute (const juce::XmlElement& element, juce::StringRef name,
                                   std::uint32_t defaultValue)
{
    if (element.hasAttribute (name))
        return static_cast<std::uint32_t> (parseWideInt (element.getStringAttribute (name)));

    return defaultValue;
}
