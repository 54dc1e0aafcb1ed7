#pragma once

#include <cstddef>

#include <juce_core/juce_core.h>

// Replaces `target`'s contents with `text` (UTF-8, no byte-order mark). The
// text goes to a hidden temporary file in the same folder, reaches the disk,
// and only then takes the target's place by a rename, so a crash or a full
// disk mid-write leaves either the old file or the new one, never half of
// one. Returns false (old file untouched, temporary removed) on any failure.
bool replaceFileContents (const juce::File& target, const juce::String& text);
// The same for bytes as they stand.
bool replaceFileContents (const juce::File& target, const char* data, size_t size);
