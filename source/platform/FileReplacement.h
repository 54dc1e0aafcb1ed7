#pragma once

#include <cstddef>

#include <juce_core/juce_core.h>

// Replaces `target`'s contents with `text` (UTF-8, no byte-order mark). The
// text goes to a hidden temporary file in the same folder, reaches the disk,
// and only then takes the target's place by a rename, so a crash or a full
// disk mid-write leaves either the old file or the new one, never half of
// one. A target that is a symbolic link keeps it: the file the link names
// (through every link in turn, as the system follows them) is the one
// replaced, as a write through the link would, and one that names nothing
// yet is made. A replaced file keeps its permission bits, and its group
// where the person may give it; a new one is made as any file (0644 less
// the umask). Returns false (old file untouched, temporary removed) on any
// failure, and then sets `why`, when given, to the system's reason.
bool replaceFileContents (const juce::File& target, const juce::String& text, juce::String* why = nullptr);
// The same for bytes as they stand.
bool replaceFileContents (const juce::File& target, const char* data, size_t size, juce::String* why = nullptr);
// The same with what the file `source` holds, copied a block at a time.
bool replaceFileWithCopy (const juce::File& target, const juce::File& source, juce::String* why = nullptr);
