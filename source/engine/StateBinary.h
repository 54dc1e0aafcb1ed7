#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <juce_core/juce_core.h>

#include "engine/NotesBuilder.h"

class BlockTextWriter;

// The byte form in which hosts, the standalone program's settings and sketch
// files keep a saved state: "VC2!", the little-endian byte length of the
// text, the document as one line of UTF-8 beginning with the XML declaration
// and one space, then a zero byte.

// The longest document text read, far above any sketch within the note limit.
constexpr size_t maxStateTextBytes = 128u * 1024 * 1024;
// The most note text a sketch may take in from a file: half the longest
// document, so that the notes and everything else a state holds (the hosted
// instrument's own state above all) are still read back when saved.
constexpr size_t maxStateNotesBytes = maxStateTextBytes / 2;

// Root tag of the documents we write.
extern const char* const stateRootTag;

// True for the root tags we read: ours and the program's former name,
// compared exactly (a lower-case "noctavelle" is not ours).
bool isStateRootTag (const juce::String& tagName) noexcept;

// Replaces the block's contents with the wrapped document.
void writeStateBinary (const juce::XmlElement& root, juce::MemoryBlock& destData);

// The same bytes, with `placeholder` (one of the root's children) written by
// `writePlaceholder` as the writer's one-line text: a large child is then
// never built as elements at all. `expectedBytes` is a guess at that text's
// length; a good one saves growing the block.
void writeStateBinary (const juce::XmlElement& root, const juce::XmlElement& placeholder,
                       const std::function<void (BlockTextWriter&)>& writePlaceholder,
                       std::size_t expectedBytes, juce::MemoryBlock& destData);

// A saved state as read: the document without its notes, which are read
// straight from the text into notes (when the root has a "Notes" child; a
// later one stays in the document, unread, as it always did).
struct StateDocument
{
    std::unique_ptr<juce::XmlElement> root;
    std::optional<LoadedNoteList> notes;
};

// Why bytes held no state of ours.
enum class StateRefusal
{
    notState,     // too short, another magic, a zero or negative length
    damagedText,  // text that does not parse or that the markup screen refuses
    notOurs,      // a root of another name
    damagedNotes  // notes the strict notes reader refuses, or beyond the sketch limits
};

// The document inside the bytes when they are a wrapped document whose root
// is one of ours; nothing otherwise, and `why` (when given) says why. Bytes
// that are no UTF-8 read as U+FFFD, as all outside text does.
std::optional<StateDocument> readStateBinary (const void* data, int sizeInBytes, StateRefusal* why = nullptr);
