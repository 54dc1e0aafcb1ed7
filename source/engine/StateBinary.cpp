#include "engine/StateBinary.h"

#include <cstring>
#include <string>

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/NoteXml.h"
#include "engine/SafeMarkup.h"

const char* const stateRootTag = "Noctavelle";

namespace
{
constexpr juce::uint32 magicNumber = 0x21324356; // "VC2!" read little-endian
constexpr int headerBytes = 8;

const juce::XmlElement* notesOf (const juce::XmlElement& root)
{
    for (const auto* child : root.getChildIterator())
        if (child->getTagName() == "Notes")
            return child;
    return nullptr;
}
} // namespace

bool isStateRootTag (const juce::String& tagName) noexcept
{
    return tagName == stateRootTag || tagName == "Vorelane";
}

void writeStateBinary (const juce::XmlElement& root, juce::MemoryBlock& destData)
{
    // The framework's wrapper writes exactly the bytes stored states and
    // sketch files hold, so it is used as it stands.
    juce::AudioProcessor::copyXmlToBinary (root, destData);
}

void writeStateBinary (const juce::XmlElement& root, const juce::XmlElement& placeholder,
                       const std::string& placeholderText, juce::MemoryBlock& destData)
{
    // The framework writer's form, put together here so that one child can
    // be given as ready text: the declaration and one space, the root's start
    // tag with its attributes, each child on the same line, the end tag.
    const auto oneLine = juce::XmlElement::TextFormat().singleLine().withoutHeader();
    juce::XmlElement bare (root.getTagName());
    for (int i = 0; i < root.getNumAttributes(); ++i)
        bare.setAttribute (root.getAttributeName (i), root.getAttributeValue (i));
    const auto startTag = bare.toString (oneLine).dropLastCharacters (2) + ">";

    // Room for all of it up front: the stream grows a block by at most a
    // megabyte at a time, copying it each time.
    destData.ensureSize (placeholderText.size() + (size_t) startTag.getNumBytesAsUTF8() + 65536);
    {
        juce::MemoryOutputStream out (destData, false);
        out.writeInt ((int) magicNumber);
        out.writeInt (0);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?> " << startTag;
        for (const auto* child : root.getChildIterator())
        {
            if (child == &placeholder)
                out.write (placeholderText.data(), placeholderText.size());
            else
                child->writeTo (out, oneLine);
        }
        out << "</" << root.getTagName() << ">";
        out.writeByte (0);
    }

    const auto textLength = (juce::uint32) destData.getSize() - headerBytes - 1;
    static_cast<juce::uint32*> (destData.getData())[1] = juce::ByteOrder::swapIfBigEndian (textLength);
}

std::unique_ptr<juce::XmlElement> readStateBinary (const void* data, int sizeInBytes)
{
    // The framework's own reader of this wrapper hands any bytes to its XML
    // parser; the framing is read here so that the text passes the screen
    // first. As there, a length past the end reads what is there and the
    // text ends at its first zero byte.
    if (data == nullptr || sizeInBytes <= headerBytes
        || juce::ByteOrder::littleEndianInt (data) != magicNumber)
        return nullptr;

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return nullptr;

    const auto* text = static_cast<const char*> (data) + headerBytes;
    auto size = (size_t) juce::jmin (sizeInBytes - headerBytes, length);
    if (const auto* zero = static_cast<const char*> (std::memchr (text, 0, size)))
        size = (size_t) (zero - text);

    auto xml = SafeMarkup::parseXml (text, size, maxStateTextBytes);
    if (xml == nullptr || ! isStateRootTag (xml->getTagName()))
        return nullptr;

    if (const auto* notes = notesOf (*xml); notes != nullptr && ! isWithinSketchLimits (*notes))
        return nullptr;

    return xml;
}
