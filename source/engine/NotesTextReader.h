#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/NoteData.h"
#include "engine/NotesBuilder.h"

// Reads a saved "Notes" element straight from the document's text, without
// building an element per note: a large sketch holds millions of them. The
// notes are those the framework's reader and NotesBuilder would give.
//
// Strict: it takes the forms the framework's writer produces and little
// else. Tags and attribute names of ASCII letters, digits and "_-:.", values
// in double quotes holding no '<' or '>' and only the standard character
// references, blanks between elements, end tags naming the element they
// close. Text, comments, instructions, other references, nesting deeper than
// SafeMarkup::maxDepth or a sketch beyond the size limits refuse the whole
// element. Iterative: the depth of the input never reaches the stack.
class NotesTextReader
{
public:
    // The notes of the one element held by [text, text + size), from its '<'
    // to the end of its end tag. The text must be valid UTF-8.
    static std::optional<LoadedNoteList> read (const char* text, std::size_t size);

private:
    NotesTextReader (const char* t, std::size_t n) : text (t), size (n) {}

    struct Attribute
    {
        std::string_view name;
        std::string_view value; // as written, before its references are read
        bool hasReferences;
    };

    // One start tag's attributes, read on request.
    class TagAttributes : public NotesBuilder::Attributes
    {
    public:
        bool find (const char* name, StateValueText& value) const override;

        std::vector<Attribute> list;

    private:
        mutable std::string decoded;
    };

    bool run();
    bool startTag (std::string_view& tag, bool& isEmpty);
    bool attribute();
    bool quotedValue (std::string_view& value, bool& hasReferences);
    bool endTag (std::string_view tag);
    bool name (std::string_view& into);
    void skipBlanks() noexcept;

    const char* text;
    std::size_t size;
    std::size_t pos = 0;
    TagAttributes attributes;
    std::vector<std::string_view> openTags;
    NotesBuilder builder;
};
