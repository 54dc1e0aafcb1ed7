/*
 * Reads one saved "Notes" element from its raw text with a single forward cursor, `pos`, and hands
 * each element below the root to a NotesBuilder. `run` keeps the open tags on an explicit stack,
 * `openTags`, instead of recursing. `startTag` refills the one shared attribute list, so the
 * builder must read a tag's attributes inside `open`, before the next tag replaces them. Attribute
 * values stay as views into the text and are decoded only when `find` asks for them. Any form
 * outside the accepted grammar makes `read` return nothing.
 */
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

        // `decoded` is reused on each call, so a decoded value stays valid only until the next
        // `find` that decodes.
        decoded.clear();
        const char* end = a.value.data() + a.value.size();
        for (const char* p = a.value.data(); p < end;)
        {
            char32_t c = 0;
            if (*p == '&')
            {
                // `quotedValue` already checked that this reference has a nonzero length, so `p`
                // always moves forward.
                p += SafeMarkup::readReference (p, end, c); // checked when the tag was read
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
    // For example, 6,000,000 bytes of text reserve room for 100,000 notes.
    reader.builder.reserve (size / shortestNote);
    if (text == nullptr || ! reader.run())
        return std::nullopt;
    return reader.builder.takeNotes();
}

bool NotesTextReader::run()
{
    std::string_view tag;
    bool isEmpty = false;
    // The root is the "Notes" element itself and is never passed to the builder. When it is
    // written as `<Notes/>`, the loop never runs.
    if (! startTag (tag, isEmpty)) // the element's own attributes mean nothing
        return false;
    if (! isEmpty)
        openTags.push_back (tag);

    while (! openTags.empty())
    {
        skipBlanks();
        if (pos + 1 >= size || text[pos] != '<')
            return false; // text, or the end before the element closes

        // The stack size gives the new element's depth: a child of the root gets depth 1. When the
        // root and one note are open (size 2), the note's end tag closes depth 1.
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

        // A depth is refused before it is pushed, so `openTags` never grows past
        // `SafeMarkup::maxDepth`.
        if (isEmpty)
            builder.close (depth);
        else if (depth >= SafeMarkup::maxDepth)
            return false;
        else
            openTags.push_back (tag);
    }
    // Anything after the root's end tag, blanks included, refuses the whole element.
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
            // The '/' must be followed at once by '>'. `pos <= size` guards the read of `text[pos
            // - 1]`.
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
        // Refusing '<' here also stops a value with no closing quote from running on into the next
        // tag.
        if (c == '<' || c == '>')
            return false;
        if (c == '&')
        {
            char32_t unused = 0;
            const auto length = SafeMarkup::readReference (text + pos, text + size, unused);
            if (length == 0)
                return false;
            hasReferences = true;
            // `length` counts from the '&', so together with the loop's `++pos` the cursor lands
            // just past the ';'. For "&amp;", length is 5: `pos` moves 4, then 1.
            pos += length - 1;
        }
    }
    return false;
}

bool NotesTextReader::endTag (std::string_view tag)
{
    // Skips "</"; `run` already checked that both characters are there.
    pos += 2;
    std::string_view closing;
    if (! name (closing) || closing != tag)
        return false;
    skipBlanks();
    // Blanks may come between the end tag's name and its '>'.
    return pos < size && text[pos++] == '>';
}

bool NotesTextReader::name (std::string_view& into)
{
    const auto start = pos;
    while (pos < size && isNameChar (text[pos]))
        ++pos;
    into = std::string_view (text + start, pos - start);
    // A name needs at least one character, so "<>" and `="x"` with no name both fail.
    return pos != start;
}

void NotesTextReader::skipBlanks() noexcept
{
    while (pos < size && isBlank (text[pos]))
        ++pos;
}
