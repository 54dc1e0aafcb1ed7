#include "engine/SafeMarkup.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/OutsideText.h"
#include "platform/RegularFile.h"

namespace
{
bool startsWith (const char* text, size_t size, size_t at, const char* prefix) noexcept
{
    const auto length = std::strlen (prefix);
    return size - at >= length && std::memcmp (text + at, prefix, length) == 0;
}

// The position just past `terminator` at or after `from`; 0 when absent.
size_t skipPast (const char* text, size_t size, size_t from, const char* terminator) noexcept
{
    const auto length = std::strlen (terminator);
    for (size_t i = from; i + length <= size; ++i)
        if (std::memcmp (text + i, terminator, length) == 0)
            return i + length;
    return 0;
}

bool isBlank (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int hexValue (char c) noexcept
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char lowerCase (char c) noexcept { return c >= 'A' && c <= 'Z' ? (char) (c + ('a' - 'A')) : c; }

// `word` in lower case.
bool startsWithIgnoringCase (const char* p, const char* end, const char* word) noexcept
{
    for (; *word != '\0'; ++p, ++word)
        if (p == end || lowerCase (*p) != *word)
            return false;
    return true;
}

// A numeric reference's character after "&#": hexadecimal after an x, up to
// eight digits, or up to twelve decimal ones, then ';'. Only characters that
// UTF-8 can hold, and not NUL.
std::size_t numericReference (const char* p, const char* end, char32_t& c) noexcept
{
    const bool hex = p < end && (*p == 'x' || *p == 'X');
    const int base = hex ? 16 : 10;
    const std::size_t maxDigits = hex ? 8 : 12;
    const char* digits = hex ? p + 1 : p;

    std::uint64_t code = 0;
    const char* q = digits;
    for (; q < end && *q != ';'; ++q)
    {
        const int digit = hex ? hexValue (*q) : (*q >= '0' && *q <= '9' ? *q - '0' : -1);
        if (digit < 0 || (std::size_t) (q - digits) >= maxDigits)
            return 0;
        code = code * (std::uint64_t) base + (std::uint64_t) digit;
    }

    if (q == end || q == digits || code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    c = (char32_t) code;
    return (std::size_t) (q + 1 - p);
}

} // namespace

size_t SafeMarkup::readReference (const char* p, const char* end, char32_t& c) noexcept
{
    struct Named { const char* name; char32_t character; };
    static constexpr Named named[] = { { "amp;", '&' }, { "lt;", '<' }, { "gt;", '>' },
                                       { "quot;", '"' }, { "apos;", '\'' } };
    ++p;
    for (const auto& n : named)
    {
        if (startsWithIgnoringCase (p, end, n.name))
        {
            c = n.character;
            return 1 + std::strlen (n.name);
        }
    }

    if (p < end && *p == '#')
    {
        const auto length = numericReference (p + 1, end, c);
        return length == 0 ? 0 : 2 + length;
    }
    return 0;
}

namespace
{

bool isNameChar (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || c == '_' || c == '-' || c == ':' || c == '.';
}

// Walks a document's markup the way the framework's reader does on its
// well-formed path, keeping count of the open elements. Anything that would
// send the reader down another path (an instruction, comment or "<!" past
// the prolog, a tag it would read differently) is refused rather than
// guessed at, so that the count is the reader's own.
class XmlScreen
{
public:
    XmlScreen (const char* t, size_t n, SafeMarkup::ChildSpan* c) : text (t), size (n), child (c) {}

    bool run() noexcept
    {
        while (pos < size)
        {
            const auto* next = static_cast<const char*> (std::memchr (text + pos, '<', size - pos));
            const auto textEnd = next != nullptr ? (size_t) (next - text) : size;
            if (! referencesAreSafe (pos, textEnd))
                return false;
            pos = textEnd;
            if (pos < size && ! markup())
                return false;
        }
        return true;
    }

    // The reader takes a malformed reference past the end of its text, or
    // past the quote that ends a value.
    bool referencesAreSafe (size_t from, size_t to) const noexcept
    {
        for (auto at = from; at < to;)
        {
            const auto* amp = static_cast<const char*> (std::memchr (text + at, '&', to - at));
            if (amp == nullptr)
                return true;
            char32_t unused = 0;
            const auto length = SafeMarkup::readReference (amp, text + to, unused);
            if (length == 0)
                return false;
            at = (size_t) (amp - text) + length;
        }
        return true;
    }

private:
    bool markup() noexcept
    {
        if (startsWith (text, size, pos, "<?"))
            return ! rootSeen && skipTo (2, "?>");
        if (startsWith (text, size, pos, "<!--"))
            return ! rootSeen && skipTo (4, "-->");
        if (startsWith (text, size, pos, "<!"))
            return false;
        if (startsWith (text, size, pos, "</"))
            return --depth >= 0 && closeTag() && elementClosed();
        return openTag();
    }

    // After an end tag, or a start tag that closed its element itself.
    bool elementClosed() noexcept
    {
        if (depth == 0)
            rootClosed = true;
        if (depth == 1 && childStart != noChild)
        {
            child->found = true;
            child->begin = childStart;
            child->end = pos;
            childStart = noChild;
        }
        return true;
    }

    // A child of the root, while the root is open, with the tag asked for.
    bool isWantedChild (size_t nameStart) const noexcept
    {
        if (child == nullptr || child->found || childStart != noChild || depth != 1 || rootClosed)
            return false;
        const auto length = std::strlen (child->tag);
        return pos - nameStart == length && std::memcmp (text + nameStart, child->tag, length) == 0;
    }

    bool skipTo (size_t prefixLength, const char* terminator) noexcept
    {
        const auto end = skipPast (text, size, pos + prefixLength, terminator);
        pos = end;
        return end != 0;
    }

    // The reader skips to the next '>' whatever the name says.
    bool closeTag() noexcept
    {
        for (size_t i = pos + 2; i < size; ++i)
        {
            if (text[i] == '<')
                return false;
            if (text[i] == '>')
            {
                pos = i + 1;
                return true;
            }
        }
        return false;
    }

    void skipBlanks() noexcept
    {
        while (pos < size && isBlank (text[pos]))
            ++pos;
    }

    bool readName() noexcept
    {
        const auto start = pos;
        while (pos < size && isNameChar (text[pos]))
            ++pos;
        return pos != start;
    }

    // A name, then name="value" pairs in double quotes, then "/>" or ">".
    bool openTag() noexcept
    {
        const auto tagStart = pos++;
        skipBlanks();
        const auto nameStart = pos;
        if (! readName())
            return false;
        rootSeen = true;
        if (isWantedChild (nameStart))
            childStart = tagStart;

        for (;;)
        {
            skipBlanks();
            if (pos >= size)
                return false;
            if (startsWith (text, size, pos, "/>"))
            {
                pos += 2;
                return elementClosed();
            }
            if (text[pos] == '>')
            {
                ++pos;
                return ++depth <= SafeMarkup::maxDepth;
            }
            if (! readName())
                return false;
            skipBlanks();
            if (pos >= size || text[pos++] != '=')
                return false;
            skipBlanks();
            if (pos >= size || text[pos++] != '"' || ! quotedValue())
                return false;
        }
    }

    // Up to the closing quote; markup characters never appear in a value
    // the framework writes.
    bool quotedValue() noexcept
    {
        for (const auto start = pos; pos < size; ++pos)
        {
            if (text[pos] == '<' || text[pos] == '>')
                return false;
            if (text[pos] == '"')
                return referencesAreSafe (start, pos++);
        }
        return false;
    }

    static constexpr size_t noChild = ~size_t { 0 };

    const char* text;
    size_t size;
    SafeMarkup::ChildSpan* child;
    size_t pos = 0;
    int depth = 0;
    bool rootSeen = false;
    bool rootClosed = false;
    size_t childStart = noChild;
};

bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

// The framework's JSON reader gathers a number's digits before any '.' or
// exponent in a 64-bit integer, which overflows past 18 of them, and an
// exponent in an int; no real exponent has more than three digits.
constexpr size_t maxIntegerDigits = 18;
constexpr size_t maxExponentDigits = 6;

// What the digit run starting at `start` is: 0 an integer part, 1 a fraction,
// 2 an exponent.
int digitRunKind (const char* text, size_t start) noexcept
{
    if (start == 0)
        return 0;
    const char before = text[start - 1];
    if (before == '.')
        return 1;
    const bool signed_ = (before == '+' || before == '-') && start >= 2;
    const char mark = signed_ ? text[start - 2] : before;
    return (mark == 'e' || mark == 'E') ? 2 : 0;
}

// False for a run of digits longer than its kind allows; checked once per run.
bool isDigitRunTooLong (const char* text, size_t size, size_t i) noexcept
{
    if (i > 0 && isDigit (text[i - 1]))
        return false;
    size_t end = i;
    while (end < size && isDigit (text[end]))
        ++end;

    switch (digitRunKind (text, i))
    {
        case 1: return false;
        case 2: return end - i > maxExponentDigits;
        default: return end - i > maxIntegerDigits;
    }
}

} // namespace

bool SafeMarkup::isSafeXml (const char* text, size_t size, size_t maxBytes, ChildSpan* child) noexcept
{
    return text != nullptr && size <= maxBytes && isWellFormedUtf8 (text, size) && XmlScreen (text, size, child).run();
}

bool SafeMarkup::isSafeJson (const char* text, size_t size, size_t maxBytes) noexcept
{
    if (text == nullptr || size > maxBytes || ! isWellFormedUtf8 (text, size))
        return false;

    // The framework's parser takes strings in single quotes as well as
    // double ones: a bracket inside either kind is no nesting, and one
    // outside both is, whatever quote hides it from a reader of strict JSON.
    int depth = 0;
    char quote = 0;
    for (size_t i = 0; i < size; ++i)
    {
        const char c = text[i];
        if (quote != 0)
        {
            if (c == '\\')
                ++i;
            else if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
            quote = c;
        else if ((c == '[' || c == '{') && ++depth > maxDepth)
            return false;
        else if (c == ']' || c == '}')
            --depth;
        else if (isDigit (c) && isDigitRunTooLong (text, size, i))
            return false;
    }
    return true;
}

std::unique_ptr<juce::XmlElement> SafeMarkup::parseXml (const char* text, size_t size, size_t maxBytes)
{
    if (text == nullptr || size > maxBytes)
        return nullptr;
    std::string converted;
    const auto utf8 = utf8FromOutside ({ text, size }, converted);
    if (! isSafeXml (utf8.data(), utf8.size(), maxBytes))
        return nullptr;
    return juce::parseXML (documentFromOutside (utf8));
}

std::unique_ptr<juce::XmlElement> SafeMarkup::parseXmlFile (const juce::File& file, size_t maxBytes)
{
    juce::MemoryBlock bytes;
    if (! loadSmallFile (file, maxBytes, bytes))
        return nullptr;
    return parseXml (static_cast<const char*> (bytes.getData()), bytes.getSize(), maxBytes);
}

namespace
{
int hexValue (std::string_view text, std::size_t at)
{
    if (at + 4 > text.size())
        return -1;
    int value = 0;
    for (std::size_t i = at; i < at + 4; ++i)
    {
        const int digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) text[i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

bool isHighSurrogate (int unit) { return unit >= 0xd800 && unit <= 0xdbff; }
bool isLowSurrogate (int unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

void appendUtf8 (std::string& out, char32_t c)
{
    char bytes[4];
    const auto length = juce::CharPointer_UTF8::getBytesRequiredFor ((juce::juce_wchar) c);
    juce::CharPointer_UTF8 writer (bytes);
    writer.write ((juce::juce_wchar) c);
    out.append (bytes, length);
}
} // namespace

std::string SafeMarkup::joinSurrogateEscapes (std::string_view json)
{
    std::string out;
    out.reserve (json.size());
    for (std::size_t i = 0; i < json.size(); ++i)
    {
        if (json[i] != '\\' || i + 1 >= json.size())
        {
            out.push_back (json[i]);
            continue;
        }

        const int unit = json[i + 1] == 'u' ? hexValue (json, i + 2) : -1;
        if (! isHighSurrogate (unit) && ! isLowSurrogate (unit))
        {
            out.append (json.substr (i, 2));
            ++i;
            continue;
        }

        const bool paired = isHighSurrogate (unit) && i + 7 < json.size() && json[i + 6] == '\\'
                            && json[i + 7] == 'u' && isLowSurrogate (hexValue (json, i + 8));
        if (paired)
        {
            const int low = hexValue (json, i + 8);
            appendUtf8 (out, (char32_t) (0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00)));
            i += 11;
        }
        else
        {
            appendUtf8 (out, U'\ufffd');
            i += 5;
        }
    }
    return out;
}

juce::var SafeMarkup::parseJson (const char* text, size_t size, size_t maxBytes)
{
    if (text == nullptr || size > maxBytes)
        return {};
    std::string converted;
    const auto utf8 = utf8FromOutside ({ text, size }, converted);
    if (! isSafeJson (utf8.data(), utf8.size(), maxBytes))
        return {};
    // Our own files hold such pairs: the framework's writer escapes every
    // character beyond the first 65536 as one.
    const auto joined = joinSurrogateEscapes (utf8);
    return juce::JSON::parse (documentFromOutside (joined));
}

bool SafeMarkup::loadSmallFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& into)
{
    // A FIFO or a device reports no size and then never ends.
    return readRegularFile (file, maxBytes, into) == RegularFileRead::read;
}
