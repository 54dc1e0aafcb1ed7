#include "engine/StateDoubleText.h"

#include <charconv>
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
            out.append (Printed (value, std::chars_format::fixed, 1).text());
        else
            appendShortened (out, Printed (value, std::chars_format::fixed, decimalPlacesFor (magnitude)).text());
    }
    return (std::size_t) (out.end - dest);
}
