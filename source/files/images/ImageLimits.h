#pragma once

#include <cstddef>
#include <cstdint>

#include <juce_core/juce_core.h>

// The limits every picture from outside is held to, checked from its header
// before a pixel is decoded: a few hundred bytes can declare gigabytes.
constexpr int maxImageSide = 16384;
constexpr std::size_t maxImagePixelBytes = std::size_t { 256 } << 20;
// Larger files are refused before they are read into memory.
constexpr std::int64_t maxImageFileBytes = std::int64_t { 64 } << 20;

// The refusal of a file that is no whole picture.
extern const char* const damagedImageText;

// Why a picture of this size is refused, or empty when it is within limits.
juce::String checkImageSize (std::int64_t width, std::int64_t height);
