/*
 * Turns the bytes of a chosen picture into an OutsideImage: sniffImageKind picks a decoder from
 * the leading magic bytes, and decodeOutsideImage hands the data to it, each decoder filling in
 * the picture or a refusal sentence. readOutsideImage first opens the file capped at
 * maxImageFileBytes and gives each failed read its own refusal before any decoding.
 */
#include "files/images/OutsideImage.h"

#include <cstring>

#include "platform/RegularFile.h"
#include "files/images/GifDecoder.h"
#include "files/images/ImageLimits.h"
#include "files/images/StillImageDecoders.h"

namespace
{
bool startsWith (const void* data, std::size_t size, const char* magic, std::size_t length)
{
    return size >= length && std::memcmp (data, magic, length) == 0;
}

void decodeGifInto (const void* data, std::size_t size, OutsideImage& out, const ImageStop& stop)
{
    // decodeGif sets a refusal only for a GIF over the limits; data that is no GIF or yields no
    // frame comes back with none, so the damaged-file sentence is used instead.
    if (! decodeGif (out.frames, data, size, &out.refusal, {}, stop))
    {
        if (out.refusal.isEmpty())
            out.refusal = damagedImageText;
        out.frames.clear();
        return;
    }
    // A single frame is kept only in image, leaving frames empty, so a non-empty frames always
    // means an animation.
    out.image = out.frames.front().image;
    if (out.frames.size() < 2)
        out.frames.clear();
}
} // namespace

ImageFileKind sniffImageKind (const void* data, std::size_t size)
{
    if (data == nullptr)
        return ImageFileKind::unknown;
    if (startsWith (data, size, "GIF", 3))
        return ImageFileKind::gif;
    if (startsWith (data, size, "\x89PNG\r\n\x1a\n", 8))
        return ImageFileKind::png;
    if (startsWith (data, size, "\xff\xd8\xff", 3))
        return ImageFileKind::jpeg;
    if (startsWith (data, size, "BM", 2))
        return ImageFileKind::bmp;
    return ImageFileKind::unknown;
}

OutsideImage decodeOutsideImage (const void* data, std::size_t size, const ImageStop& stop)
{
    OutsideImage out;
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    switch (sniffImageKind (data, size))
    {
        case ImageFileKind::gif:  decodeGifInto (data, size, out, stop); break;
        case ImageFileKind::png:  decodePng (bytes, size, out.image, out.refusal, stop); break;
        case ImageFileKind::jpeg: decodeJpeg (bytes, size, out.image, out.refusal, stop); break;
        case ImageFileKind::bmp:  decodeBmp (bytes, size, out.image, out.refusal); break;
        case ImageFileKind::unknown:
            out.refusal = "It is not a PNG, JPEG, GIF or BMP picture.";
            break;
    }
    return out;
}

OutsideImage readOutsideImage (const juce::File& file, const ImageStop& stop)
{
    juce::MemoryBlock data;
    const OpenedRegularFile opened (file, (size_t) maxImageFileBytes);
    // A lent file is refused with lentFileReason before anything is read.
    if (opened.wasLent())
        return { {}, {}, lentFileReason() };
    switch (opened.readAll (data))
    {
        case RegularFileRead::read:
            return decodeOutsideImage (data.getData(), data.getSize(), stop);
        case RegularFileRead::missing:
        case RegularFileRead::notRegular:
            return { {}, {}, "It is not a regular file." };
        case RegularFileRead::tooLarge:
            // The shift by 20 turns the byte limit into megabytes: 64 << 20 bytes shows as 64.
            return { {}, {}, "The file is larger than " + juce::String (maxImageFileBytes >> 20) + " MB." };
        case RegularFileRead::failed:
            break;
    }
    return { {}, {}, "The file could not be read." };
}
