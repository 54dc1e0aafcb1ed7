#pragma once

#include <cstddef>
#include <string>

// The text the framework's XML writer gives a double attribute (and "nan" or
// "-nan" for NaN, as the state writes it), made without the framework's
// stream per number: saving a large sketch formats millions of them. The
// bytes must match exactly, since stored states hold them.
class StateDoubleText
{
public:
    // Room for the longest text: a sign, 16 digits, the point and a
    // three-digit exponent with its sign, or "0." and 20 places.
    static constexpr std::size_t maxLength = 32;

    static void append (std::string& out, double value);
    // Writes the text to `dest` (maxLength bytes of room); returns its length.
    static std::size_t format (double value, char* dest) noexcept;
};
