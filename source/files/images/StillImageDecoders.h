#pragma once

#include <cstddef>
#include <cstdint>

#include <juce_graphics/juce_graphics.h>

#include "files/images/ImageStop.h"

// Decoders of one-picture files from outside (PNG and JPEG through the
// system's libpng and libjpeg, whose own error handling ends a damaged file
// cleanly, and uncompressed BMP). Each reads the picture's size from its
// header and refuses it against the limits in ImageLimits.h before any
// pixel is decoded. On success `image` is an ARGB picture; otherwise
// `refusal` says why, in a sentence for the person who chose the file. A
// stop ends a PNG or JPEG within a few milliseconds of work.
bool decodePng (const std::uint8_t* data, std::size_t size, juce::Image& image, juce::String& refusal,
                const ImageStop& stop = {});
bool decodeJpeg (const std::uint8_t* data, std::size_t size, juce::Image& image, juce::String& refusal,
                 const ImageStop& stop = {});
// Uncompressed 24- and 32-bit pictures. A 32-bit one has the standard
// channels (the fourth byte unused) or the channel masks of its BITFIELDS
// header, alpha included when it has one.
bool decodeBmp (const std::uint8_t* data, std::size_t size, juce::Image& image, juce::String& refusal);
