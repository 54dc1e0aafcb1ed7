#include "engine/StateBinary.h"

#include <cstring>
#include <string>

#include "engine/BlockTextWriter.h"
#include "engine/NotesTextReader.h"
#include "engine/OutsideText.h"
#include "engine/SafeMarkup.h"

const char* const stateRootTag = "Noctavelle";

namespace
{
constexpr juce::uint32 magicNumber = 0x21324356; // "VC2!" read little-endian
constexpr int headerBytes = 8;
} // namespace

bool isStateRootTag (const juce::String& tagName) noexcept
{
    return tagName == stateRootTag || tagName == "Vorelane";
}

void writeStateBinary (const juce::XmlElement& root, juce::MemoryBlock& destData)
{
    // The bytes of the plug-in framework's own wrapper, which every stored
    // state and sketch file holds, written here so that the state code needs
    // nothing of the plug-in framework.
    {
        juce::MemoryOutputStream out (destData, false);
        const char header[headerBytes] = { 'V', 'C', '2', '!', 0, 0, 0, 0 };
        out.write (header, headerBytes);
        root.writeTo (out, juce::XmlElement::TextFormat().singleLine());
        out.writeByte (0);
    }

    const auto textLength = (juce::uint32) destData.getSize() - headerBytes - 1;
    static_cast<juce::uint32*> (destData.getData())[1] = juce::ByteOrder::swapIfBigEndian (textLength);
}

void writeStateBinary (const juce::XmlElement& root, const juce::XmlElement& placeholder,
                       const std::function<void (BlockTextWriter&)>& writePlaceholder,
                       std::size_t expectedBytes, juce::MemoryBlock& destData)
{
    // The same form, put together here so that one child can
    // be written as text: the declaration and one space, the root's start
    // tag with its attributes, each child on the same line, the end tag.
    const auto oneLine = juce::XmlElement::TextFormat().singleLine().withoutHeader();
    juce::XmlElement bare (root.getTagName());
    for (int i = 0; i < root.getNumAttributes(); ++i)
        bare.setAttribute (root.getAttributeName (i), root.getAttributeValue (i));
    const auto startTag = bare.toString (oneLine).dropLastCharacters (2) + ">";

    // Straight into the block: a host hands a fresh one for every save, and
    // a second copy of a large sketch's text would cost as much again.
    destData.reset();
    {
        BlockTextWriter out (destData, expectedBytes + (size_t) startTag.getNumBytesAsUTF8() + 65536);
        const auto appendText = [&out] (const juce::String& text) { out.append (text.toRawUTF8(), text.getNumBytesAsUTF8()); };

        const char header[headerBytes] = { 'V', 'C', '2', '!', 0, 0, 0, 0 };
        out.append (header, headerBytes);
        appendText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> " + startTag);
        for (const auto* child : root.getChildIterator())
        {
            if (child == &placeholder)
            {
                writePlaceholder (out);
                continue;
            }
            juce::MemoryOutputStream childText;
            child->writeTo (childText, oneLine);
            out.append (static_cast<const char*> (childText.getData()), childText.getDataSize());
        }
        appendText ("</" + root.getTagName() + ">");
        out.push_back (0);
    }

    const auto textLength = (juce::uint32) destData.getSize() - headerBytes - 1;
    static_cast<juce::uint32*> (destData.getData())[1] = juce::ByteOrder::swapIfBigEndian (textLength);
}

namespace
{
std::optional<StateDocument> refuse (StateRefusal* why, StateRefusal refusal)
{
    if (why != nullptr)
        *why = refusal;
    return std::nullopt;
}
} // namespace

std::optional<StateDocument> readStateBinary (const void* data, int sizeInBytes, StateRefusal* why)
{
    // The framework's own reader of this wrapper hands any bytes to its XML
    // parser; the framing is read here so that the text passes the screen
    // first. As there, a length past the end reads what is there.
    if (data == nullptr || sizeInBytes <= headerBytes
        || juce::ByteOrder::littleEndianInt (data) != magicNumber)
        return refuse (why, StateRefusal::notState);

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return refuse (why, StateRefusal::notState);

    const auto* framed = static_cast<const char*> (data) + headerBytes;
    auto framedSize = (size_t) juce::jmin (sizeInBytes - headerBytes, length);
    // The terminator the wrapper writes, and zeros a host pads the block
    // with, follow the text. A zero inside it is a stray byte like any other
    // (the framework's reader ended the text there and lost the sketch).
    while (framedSize > 0 && framed[framedSize - 1] == 0)
        --framedSize;

    // A name typed on a machine of another character set leaves a byte
    // that is no UTF-8 in one value; it costs that character, not the sketch.
    std::string converted;
    const auto utf8 = utf8FromOutside ({ framed, framedSize }, converted);
    const auto* text = utf8.data();
    const auto size = utf8.size();

    SafeMarkup::ChildSpan notes { "Notes" };
    if (! SafeMarkup::isSafeXml (text, size, maxStateTextBytes, &notes))
        return refuse (why, StateRefusal::damagedText);

    // The rest of the document is small: the framework reads it without the
    // notes, which are nearly all of a sketch's text.
    StateDocument document;
    if (notes.found)
    {
        std::string rest (text, notes.begin);
        rest.append (text + notes.end, size - notes.end);
        document.root = juce::parseXML (documentFromOutside (rest));
    }
    else
    {
        document.root = juce::parseXML (documentFromOutside (text, size));
    }

    if (document.root == nullptr)
        return refuse (why, StateRefusal::damagedText);
    if (! isStateRootTag (document.root->getTagName()))
        return refuse (why, StateRefusal::notOurs);

    if (notes.found)
    {
        document.notes = NotesTextReader::read (text + notes.begin, notes.end - notes.begin);
        if (! document.notes)
            return refuse (why, StateRefusal::damagedNotes);
    }
    return document;
}
