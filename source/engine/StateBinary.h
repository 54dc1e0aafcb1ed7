#pragma once

#include <memory>
#include <string>

#include <juce_core/juce_core.h>

// The byte form in which hosts, the standalone program's settings and sketch
// files keep a saved state: "VC2!", the little-endian byte length of the
// text, the document as one line of UTF-8 beginning with the XML declaration
// and one space, then a zero byte.

// The longest document text read, far above any sketch within the note limit.
constexpr size_t maxStateTextBytes = 128u * 1024 * 1024;

// Root tag of the documents we write.
extern const char* const stateRootTag;

// True for the root tags we read: ours and the program's former name,
// compared exactly (a lower-case "noctavelle" is not ours).
bool isStateRootTag (const juce::String& tagName) noexcept;

// Replaces the block's contents with the wrapped document.
void writeStateBinary (const juce::XmlElement& root, juce::MemoryBlock& destData);

// The same bytes, with `placeholder` (one of the root's children, which must
// have some) written as the given text: a large child is then never built as
// elements at all.
void writeStateBinary (const juce::XmlElement& root, const juce::XmlElement& placeholder,
                       const std::string& placeholderText, juce::MemoryBlock& destData);

// The document inside the bytes when they are a wrapped document whose root
// is one of ours; nullptr otherwise (short, wrong magic, zero or negative
// length, text that does not parse or that the markup screen refuses, a root
// of another name, notes beyond the sketch limits).
std::unique_ptr<juce::XmlElement> readStateBinary (const void* data, int sizeInBytes);
