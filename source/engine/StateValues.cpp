#include "engine/StateValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/OutsideText.h"

namespace
{
StateValueText textOf (const juce::String& text) noexcept
{
    const auto* begin = text.toRawUTF8();
    return { begin, begin + text.getNumBytesAsUTF8() };
}

// Parses like parseStateInt but keeps 64 bits, so that a colour written
// unsigned by another tool keeps its bits.
std::int64_t parseWideInt (StateValueText text) noexcept
{
    auto p = juce::CharPointer_UTF8 (text.begin).findEndOfWhitespace();
    const bool negative = *p == '-';
    if (negative || *p == '+')
        ++p;

    constexpr std::int64_t limit = std::int64_t { 1 } << 40;
    std::int64_t value = 0;
    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        value = std::min (limit, value * 10 + (c - '0'));

    return negative ? -value : value;
}

bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

const char* skipDigits (const char* p, const char* end) noexcept
{
    while (p < end && isDigit (*p))
        ++p;
    return p;
}

// The framework's reader copies up to 18 significant digits and hands them
// to the C library, which rounds exactly. A plain number with fewer digits
// and a modest exponent reads the same through the standard library's exact
// parser, without the copy or the locale; saving a sketch writes millions of
// these. Anything else (signs of zero, "nan", long or odd forms) is left to
// the framework.
bool readPlainNumber (StateValueText text, double& value) noexcept
{
    constexpr int maxDigits = 17;
    constexpr int maxExponent = 300;

    const char* p = text.begin;
    if (p < text.end && *p == '-')
        ++p;

    const char* integer = p;
    while (p < text.end && *p == '0')
        ++p;
    const char* significant = p;
    p = skipDigits (p, text.end);
    if (p == integer)
        return false;
    auto digits = p - significant;

    if (p < text.end && *p == '.')
    {
        const char* fraction = ++p;
        p = skipDigits (p, text.end);
        if (p == fraction)
            return false;
        digits += p - fraction;
    }

    if (p < text.end && (*p == 'e' || *p == 'E'))
    {
        if (++p < text.end && (*p == '-' || *p == '+'))
            ++p;
        const char* exponent = p;
        p = skipDigits (p, text.end);
        int magnitude = 0;
        for (const char* d = exponent; d < p && magnitude <= maxExponent; ++d)
            magnitude = magnitude * 10 + (*d - '0');
        if (p == exponent || magnitude > maxExponent)
            return false;
    }

    if (p != text.end || digits == 0 || digits > maxDigits)
        return false;

    const auto result = std::from_chars (text.begin, text.end, value);
    return result.ec == std::errc() && result.ptr == text.end;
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
    return parseStateInt (textOf (text));
}

int parseStateInt (StateValueText text) noexcept
{
    const auto wide = parseWideInt (text);
    return static_cast<int> (std::clamp<std::int64_t> (wide, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max()));
}

std::uint32_t parseStateColour (StateValueText text) noexcept
{
    return static_cast<std::uint32_t> (parseWideInt (text));
}

bool parseStateBool (StateValueText text) noexcept
{
    // As the framework's own boolean reader.
    const auto first = *juce::CharPointer_UTF8 (text.begin).findEndOfWhitespace();
    return first == '1' || first == 't' || first == 'y' || first == 'T' || first == 'Y';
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
    return parseStateDouble (textOf (text));
}

double parseStateDouble (StateValueText text) noexcept
{
    double plain = 0.0;
    if (readPlainNumber (text, plain))
        return plain;

    // The framework's reader gathers the exponent in an int, which overflows
    // on a long one; such an exponent means "too large" or "too small", which
    // a short one of the same sign says as well.
    const auto* mark = std::find_if (text.begin, text.end, [] (char c) { return c == 'e' || c == 'E'; });
    if (mark != text.end)
    {
        auto digits = mark + 1;
        if (digits < text.end && (*digits == '-' || *digits == '+'))
            ++digits;
        while (digits + 1 < text.end && *digits == '0' && isDigit (digits[1]))
            ++digits; // leading zeros add nothing, to the reader either
        const auto end = skipDigits (digits, text.end);
        if (end - digits > 6)
        {
            const auto shortened = std::string (text.begin, digits) + "999999" + std::string (end, text.end);
            return textFromOutside (shortened).getDoubleValue();
        }
    }
    return juce::CharacterFunctions::getDoubleValue (juce::CharPointer_UTF8 (text.begin));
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
        return parseStateColour (textOf (element.getStringAttribute (name)));

    return defaultValue;
}
