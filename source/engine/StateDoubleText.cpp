#include "engine/StateDoubleText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <string_view>

namespace
{
// Text into a buffer known to be large enough.
struct CharOut
{
    char* end;

    void append (std::string_view text) noexcept
    {
        std::memcpy (end, text.data(), text.size());
        end += text.size();
    }
};

// The framework shortens its fixed or scientific text: trailing zeros of the
// fraction go (one zero stays after the point), and the exponent loses its
// '+' and leading zeros (all of it when it is zero).
void appendShortened (CharOut& out, std::string_view text) noexcept
{
    const auto size = text.size();
    size_t trimStart = size, trimEnd = size;
    size_t exponentTrimStart = size, exponentTrimEnd = size;
    char current = '\0';

    for (size_t c = size - 1; c > 0; --c)
    {
        current = text[c];

        if (current == '0' && c + 1 == trimStart)
        {
            --trimStart;
        }
        else if (current == '.')
        {
            if (trimStart == c + 1 && trimStart != size && text[trimStart] == '0')
                ++trimStart;
            break;
        }
        else if (current == 'e' || current == 'E')
        {
            auto next = c + 1;
            if (next != size)
            {
                if (text[next] == '-')
                    ++next;
                exponentTrimStart = next;
                if (next != size && text[next] == '+')
                    ++next;
                exponentTrimEnd = next;
            }

            while (next != size && text[next++] == '0')
                exponentTrimEnd = next;

            if (exponentTrimEnd == size)
                exponentTrimStart = c;

            trimStart = c;
            trimEnd = trimStart;
        }
    }

    if ((trimStart != trimEnd && current == '.') || exponentTrimStart != exponentTrimEnd)
    {
        if (trimStart == trimEnd)
        {
            out.append (text.substr (0, exponentTrimStart));
            out.append (text.substr (exponentTrimEnd));
        }
        else if (exponentTrimStart == exponentTrimEnd)
        {
            out.append (text.substr (0, trimStart));
            out.append (text.substr (trimEnd));
        }
        else if (trimEnd == exponentTrimStart)
        {
            out.append (text.substr (0, trimStart));
            out.append (text.substr (exponentTrimEnd));
        }
        else
        {
            out.append (text.substr (0, trimStart));
            out.append (text.substr (trimEnd, exponentTrimStart - trimEnd));
            out.append (text.substr (exponentTrimEnd));
        }
        return;
    }

    out.append (text);
}

// The stream's fixed or scientific text at that precision: exactly rounded,
// as the C library prints it.
struct Printed
{
    Printed (double value, std::chars_format format, int places) noexcept
    {
        const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value, format, places);
        length = result.ec == std::errc() ? (size_t) (result.ptr - buffer) : 0;
    }

    std::string_view text() const { return { buffer, length }; }

    char buffer[400];
    size_t length = 0;
};

// The C library's fixed text of a number at that many places (up to 20),
// exactly rounded with ties to even, made from the double's bits in integer
// arithmetic: several times faster than the general printer, and it is all
// a sketch's curves need. Only for magnitudes from 1e-5 to 1e6.
size_t printFixed (double value, int places, char* dest) noexcept
{
    __extension__ typedef unsigned __int128 Wide; // GCC and Clang both have it
    static constexpr std::uint64_t tens[] = { 1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull,
                                              10000000ull, 100000000ull, 1000000000ull, 10000000000ull,
                                              100000000000ull, 1000000000000ull, 10000000000000ull,
                                              100000000000000ull, 1000000000000000ull, 10000000000000000ull,
                                              100000000000000000ull, 1000000000000000000ull,
                                              10000000000000000000ull };

    // magnitude = mantissa / 2^shift exactly, with 33 <= shift <= 70 here.
    int exponent = 0;
    const double fraction = std::frexp (std::abs (value), &exponent);
    const auto mantissa = (std::uint64_t) std::ldexp (fraction, 53);
    const int shift = 53 - exponent;

    Wide scaled = (Wide) mantissa * tens[std::min (places, 19)];
    if (places == 20)
        scaled *= 10;
    auto rounded = scaled >> shift;
    const Wide remainder = scaled - (rounded << shift);
    const Wide half = (Wide) 1 << (shift - 1);
    if (remainder > half || (remainder == half && (rounded & 1) != 0))
        ++rounded;

    char digits[24];
    const auto end = std::to_chars (digits, digits + sizeof (digits), (std::uint64_t) rounded).ptr;
    const auto count = (size_t) (end - digits);
    const auto placeCount = (size_t) places;

    char* out = dest;
    if (value < 0.0)
        *out++ = '-';
    if (count <= placeCount)
    {
        *out++ = '0';
        *out++ = '.';
        std::memset (out, '0', placeCount - count);
        out += placeCount - count;
        std::memcpy (out, digits, count);
        out += count;
    }
    else
    {
        const auto whole = count - placeCount;
        std::memcpy (out, digits, whole);
        out += whole;
        *out++ = '.';
        std::memcpy (out, digits + whole, placeCount);
        out += placeCount;
    }
    return (size_t) (out - dest);
}

// As many places as keep 17 significant digits, by magnitude.
int decimalPlacesFor (double magnitude) noexcept
{
    if (magnitude < 1.0)
    {
        if (magnitude >= 1.0e-3)
        {
            if (magnitude >= 1.0e-1) return 16;
            if (magnitude >= 1.0e-2) return 17;
            return 18;
        }
        return magnitude >= 1.0e-4 ? 19 : 20;
    }
    if (magnitude < 1.0e3)
    {
        if (magnitude < 1.0e1) return 15;
        if (magnitude < 1.0e2) return 14;
        return 13;
    }
    if (magnitude < 1.0e4) return 12;
    if (magnitude < 1.0e5) return 11;
    return 10;
}
} // namespace

void StateDoubleText::append (std::string& out, double value)
{
    char text[maxLength];
    out.append (text, format (value, text));
}

std::size_t StateDoubleText::format (double value, char* dest) noexcept
{
    CharOut out { dest };
    if (std::isnan (value))
        out.append (std::signbit (value) ? "-nan" : "nan");
    else
    {
        const double magnitude = std::abs (value);
        if (magnitude >= 1.0e6 || magnitude <= 1.0e-5)
            appendShortened (out, Printed (value, std::chars_format::scientific, 15).text());
        else if ((double) (int) value == value)
        {
            char whole[16];
            const auto end = std::to_chars (whole, whole + sizeof (whole), (int) value).ptr;
            out.append ({ whole, (size_t) (end - whole) });
            out.append (".0");
        }
        else
        {
            char fixed[48];
            appendShortened (out, { fixed, printFixed (value, decimalPlacesFor (magnitude), fixed) });
        }
    }
    return (std::size_t) (out.end - dest);
}
