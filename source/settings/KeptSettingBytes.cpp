#include "settings/KeptSettingBytes.h"

#include "engine/OutsideText.h"
#include "engine/SafeMarkup.h"

namespace
{
// Walks a JSON text's bytes as the framework's parser reads them (strings in
// double or single quotes), far enough to find members and list elements. A
// stray byte is only ever inside a string: anywhere else the parser refused
// the file already.
class JsonBytes
{
public:
    explicit JsonBytes (std::string_view json) : text (json) {}

    std::vector<RawJsonString> valuesNotUtf8 (std::string_view name)
    {
        std::vector<RawJsonString> found;
        if (text.substr (0, 3) == "\xef\xbb\xbf")
            at = 3; // a byte-order mark, which the reader drops
        if (! take ('{'))
            return {};
        if (take ('}'))
            return {};
        for (;;)
        {
            std::string_view key;
            if (! string (key) || ! take (':'))
                return {};
            const bool wanted = key.size() == name.size() + 2 && key.substr (1, name.size()) == name;
            if (wanted)
                found.clear(); // the parser keeps a repeated member's last value
            if (! (wanted ? strings (found) : skipValue()))
                return {};
            if (take ('}'))
                return found;
            if (! take (','))
                return {};
        }
    }

private:
    void skipSpace()
    {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
            ++at;
    }

    bool take (char c)
    {
        skipSpace();
        if (at < text.size() && text[at] == c)
        {
            ++at;
            return true;
        }
        return false;
    }

    bool startsString()
    {
        skipSpace();
        return at < text.size() && (text[at] == '"' || text[at] == '\'');
    }

    bool string (std::string_view& literal)
    {
        if (! startsString())
            return false;
        const auto begin = at;
        const char quote = text[at++];
        while (at < text.size() && text[at] != quote)
            at += text[at] == '\\' ? 2u : 1u;
        if (at >= text.size())
            return false;
        literal = text.substr (begin, ++at - begin);
        return true;
    }

    // The member's value: a string, or a list whose strings are looked at.
    bool strings (std::vector<RawJsonString>& found)
    {
        std::string_view literal;
        if (startsString())
        {
            if (! string (literal))
                return false;
            addIfNotUtf8 (found, 0, literal);
            return true;
        }
        if (! take ('['))
            return skipValue();
        if (take (']'))
            return true;
        for (size_t index = 0;; ++index)
        {
            if (startsString())
            {
                if (! string (literal))
                    return false;
                addIfNotUtf8 (found, index, literal);
            }
            else if (! skipValue())
            {
                return false;
            }
            if (take (']'))
                return true;
            if (! take (','))
                return false;
        }
    }

    static void addIfNotUtf8 (std::vector<RawJsonString>& found, size_t index, std::string_view literal)
    {
        if (! isWellFormedUtf8 (literal))
            found.push_back ({ index, std::string (literal) });
    }

    // Any value, nested lists and objects whole.
    bool skipValue()
    {
        std::string_view literal;
        if (startsString())
            return string (literal);
        skipSpace();
        int depth = 0;
        while (at < text.size())
        {
            const char c = text[at];
            if (c == '"' || c == '\'')
            {
                if (! string (literal))
                    return false;
                continue;
            }
            if (depth == 0 && (c == ',' || c == '}' || c == ']'))
                return true;
            if (c == '[' || c == '{')
                ++depth;
            else if ((c == ']' || c == '}') && --depth == 0)
            {
                ++at;
                return true;
            }
            ++at;
        }
        return false;
    }

    std::string_view text;
    size_t at = 0;
};
} // namespace

std::vector<RawJsonString> valuesNotUtf8 (std::string_view json, std::string_view name)
{
    return JsonBytes (json).valuesNotUtf8 (name);
}

namespace
{
// Four hexadecimal digits at `at`, or -1.
int hexUnit (std::string_view text, size_t at)
{
    if (at + 4 > text.size())
        return -1;
    int value = 0;
    for (size_t i = at; i < at + 4; ++i)
    {
        const int digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) text[i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}
} // namespace

std::string bytesOfString (std::string_view literal)
{
    std::string bytes;
    if (literal.size() < 2)
        return bytes;
    // Surrogate escapes first, as the settings reader joins them: a pair
    // becomes its character, a lone half U+FFFD.
    const auto inner = SafeMarkup::joinSurrogateEscapes (literal.substr (1, literal.size() - 2));
    for (size_t i = 0; i < inner.size(); ++i)
    {
        if (inner[i] != '\\' || i + 1 >= inner.size())
        {
            bytes += inner[i];
            continue;
        }
        const char escaped = inner[++i];
        switch (escaped)
        {
            case 'a': bytes += '\a'; break;
            case 'b': bytes += '\b'; break;
            case 'f': bytes += '\f'; break;
            case 'n': bytes += '\n'; break;
            case 'r': bytes += '\r'; break;
            case 't': bytes += '\t'; break;
            case 'u':
            {
                const auto unit = hexUnit (inner, i + 1);
                if (unit < 0)
                {
                    bytes += escaped;
                    break;
                }
                i += 4;
                bytes += juce::String::charToString ((juce::juce_wchar) unit).toStdString();
                break;
            }
            default: bytes += escaped; break;
        }
    }
    return bytes;
}

juce::var KeptSettingBytes::placeholder (const std::string& bytes)
{
    // No setting holds a control character, and the writer escapes it, so
    // the placeholder as written is found nowhere else.
    const auto text = juce::String::charToString ((juce::juce_wchar) 1) + "kept setting " + juce::String ((int) kept.size());
    kept.emplace_back (juce::JSON::toString (text).toStdString(), bytes);
    return text;
}

std::string KeptSettingBytes::restore (const juce::String& json) const
{
    auto bytes = json.toStdString();
    for (const auto& [written, original] : kept)
        if (const auto at = bytes.find (written); at != std::string::npos)
            bytes.replace (at, written.size(), original);
    return bytes;
}
