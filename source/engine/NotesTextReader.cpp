#include "engine/NotesTextReader.h"

#include <cstring>

#include "engine/SafeMarkup.h"

namespace
{
bool isBlank (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isNameChar (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || c == '_' || c == '-' || c == ':' || c == '.';
}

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

// The length of the character reference at p (which points at '&') and the
// character it stands for; 0 when it is none of the standard forms.
std::size_t reference (const char* p, const char* end, char32_t& c) noexcept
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

void appendUtf8 (std::string& out, char32_t c)
{
    if (c < 0x80)
        out += (char) c;
    else if (c < 0x800)
    {
        out += (char) (0xc0 | (c >> 6));
        out += (char) (0x80 | (c & 0x3f));
    }
    else if (c < 0x10000)
    {
        out += (char) (0xe0 | (c >> 12));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
    else
    {
        out += (char) (0xf0 | (c >> 18));
        out += (char) (0x80 | ((c >> 12) & 0x3f));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
}
} // namespace

//==============================================================================
bool NotesTextReader::TagAttributes::find (const char* wanted, StateValueText& value) const
{
    const std::string_view name (wanted);
    for (const auto& a : list)
    {
        if (a.name != name)
            continue;

        if (! a.hasReferences)
        {
            // Followed by its closing quote, which ends any number.
            value = { a.value.data(), a.value.data() + a.value.size() };
            return true;
        }

        decoded.clear();
        const char* end = a.value.data() + a.value.size();
        for (const char* p = a.value.data(); p < end;)
        {
            char32_t c = 0;
            if (*p == '&')
            {
                p += reference (p, end, c); // checked when the tag was read
                appendUtf8 (decoded, c);
            }
            else
                decoded += *p++;
        }
        value = { decoded.c_str(), decoded.c_str() + decoded.size() };
        return true;
    }
    return false;
}

//==============================================================================
std::optional<LoadedNoteList> NotesTextReader::read (const char* text, std::size_t size)
{
    // The shortest note the program writes takes some 60 bytes; room that is
    // never used costs no memory, regrowing the list would.
    constexpr std::size_t shortestNote = 60;
    NotesTextReader reader (text, size);
    reader.builder.reserve (size / shortestNote);
    if (text == nullptr || ! reader.run())
        return std::nullopt;
    return reader.builder.takeNotes();
}

bool NotesTextReader::run()
{
    std::string_view tag;
    bool isEmpty = false;
    if (! startTag (tag, isEmpty)) // the element's own attributes mean nothing
        return false;
    if (! isEmpty)
        openTags.push_back (tag);

    while (! openTags.empty())
    {
        skipBlanks();
        if (pos + 1 >= size || text[pos] != '<')
            return false; // text, or the end before the element closes

        const auto depth = (int) openTags.size();
        if (text[pos + 1] == '/')
        {
            if (! endTag (openTags.back()))
                return false;
            openTags.pop_back();
            builder.close (depth - 1);
            continue;
        }

        if (! startTag (tag, isEmpty) || ! builder.open (depth, tag, attributes))
            return false;

        if (isEmpty)
            builder.close (depth);
        else if (depth >= SafeMarkup::maxDepth)
            return false;
        else
            openTags.push_back (tag);
    }
    return pos == size;
}

bool NotesTextReader::startTag (std::string_view& tag, bool& isEmpty)
{
    attributes.list.clear();
    if (pos >= size || text[pos] != '<')
        return false;
    ++pos;
    if (! name (tag))
        return false;

    for (;;)
    {
        skipBlanks();
        if (pos >= size)
            return false;
        if (text[pos] == '>')
        {
            ++pos;
            isEmpty = false;
            return true;
        }
        if (text[pos] == '/')
        {
            isEmpty = true;
            pos += 2;
            return pos <= size && text[pos - 1] == '>';
        }
        if (! attribute())
            return false;
    }
}

bool NotesTextReader::attribute()
{
    Attribute a {};
    if (! name (a.name))
        return false;
    skipBlanks();
    if (pos >= size || text[pos++] != '=')
        return false;
    skipBlanks();
    if (! quotedValue (a.value, a.hasReferences))
        return false;
    attributes.list.push_back (a);
    return true;
}

bool NotesTextReader::quotedValue (std::string_view& value, bool& hasReferences)
{
    if (pos >= size || text[pos] != '"')
        return false;
    const auto start = ++pos;
    hasReferences = false;

    for (; pos < size; ++pos)
    {
        const char c = text[pos];
        if (c == '"')
        {
            value = std::string_view (text + start, pos - start);
            ++pos;
            return true;
        }
        if (c == '<' || c == '>')
            return false;
        if (c == '&')
        {
            char32_t unused = 0;
            const auto length = reference (text + pos, text + size, unused);
            if (length == 0)
                return false;
            hasReferences = true;
            pos += length - 1;
        }
    }
    return false;
}

bool NotesTextReader::endTag (std::string_view tag)
{
    pos += 2;
    std::string_view closing;
    if (! name (closing) || closing != tag)
        return false;
    skipBlanks();
    return pos < size && text[pos++] == '>';
}

bool NotesTextReader::name (std::string_view& into)
{
    const auto start = pos;
    while (pos < size && isNameChar (text[pos]))
        ++pos;
    into = std::string_view (text + start, pos - start);
    return pos != start;
}

void NotesTextReader::skipBlanks() noexcept
{
    while (pos < size && isBlank (text[pos]))
        ++pos;
}
