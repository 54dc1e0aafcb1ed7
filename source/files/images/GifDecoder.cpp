#include "files/images/GifDecoder.h"

#include <algorithm>
#include <array>

#include "files/images/ImageLimits.h"

namespace
{
constexpr int maxCodes = 4096;
// More than an encoder ever writes without a pixel between them.
constexpr int maxIdleClearCodes = 4096;
constexpr std::uint16_t noPrefix = 0xFFFF;

int readWord (const std::uint8_t* d, std::size_t at) { return d[at] | (d[at + 1] << 8); }

struct Palette
{
    const std::uint8_t* rgb = nullptr;
    int size = 0;
};

// One image of the file as its blocks declare it, found before anything is
// decompressed.
struct ImageBlock
{
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    Palette palette;
    int minCodeSize = 2;
    std::size_t dataStart = 0;   // the first sub-block's length byte
    int delayMs = 100;
    int transparentIndex = -1;
    int disposal = 0;
};

struct GifLayout
{
    int width = 0, height = 0;
    Palette global;
    int background = 0;
    std::vector<ImageBlock> images;
};

// Walks sub-blocks from `pos` up to their zero terminator, appending their
// bytes when `out` is given. False when one runs past the data, which ends
// the file's parse after this image.
bool walkSubBlocks (const std::uint8_t* d, std::size_t size, std::size_t& pos, std::vector<std::uint8_t>* out)
{
    while (pos < size)
    {
        const std::size_t length = d[pos++];
        if (length == 0)
            return true;
        if (length > size - pos)
        {
            pos = size;
            return false;
        }
        if (out != nullptr)
            out->insert (out->end(), d + pos, d + pos + length);
        pos += length;
    }
    return true;
}

struct PendingControl
{
    int delayMs = 100;
    int transparentIndex = -1;
    int disposal = 0;
};

// The graphic-control extension at `pos`; false when it is cut short.
bool readGraphicControl (const std::uint8_t* d, std::size_t size, std::size_t& pos, PendingControl& control)
{
    if (size - pos < 8)
        return false;
    const int packed = d[pos + 3];
    const int delay = readWord (d, pos + 4) * 10;
    control.delayMs = delay == 0 ? 100 : std::max (delay, 20);
    control.transparentIndex = (packed & 1) != 0 ? d[pos + 6] : -1;
    control.disposal = (packed >> 2) & 7;
    pos += d[pos + 7] == 0 ? 8 : 7;
    return true;
}

// The image descriptor at `pos`; false when the parse ends here (cut short,
// or an impossible code size). `more` turns false when its data is cut short.
bool readImageBlock (const std::uint8_t* d, std::size_t size, std::size_t& pos, const GifLayout& layout,
                     const PendingControl& control, ImageBlock& image, bool& more)
{
    if (size - pos < 10)
        return false;
    image.left = readWord (d, pos + 1);
    image.top = readWord (d, pos + 3);
    image.width = readWord (d, pos + 5);
    image.height = readWord (d, pos + 7);
    const int packed = d[pos + 9];
    image.interlaced = (packed & 0x40) != 0;
    pos += 10;
    image.palette = layout.global;
    if ((packed & 0x80) != 0)
    {
        const int entries = 1 << ((packed & 7) + 1);
        if ((std::size_t) entries * 3 > size - pos)
            return false;
        image.palette = { d + pos, entries };
        pos += (std::size_t) entries * 3;
    }
    if (pos >= size || d[pos] < 2 || d[pos] > 11)
        return false;
    image.minCodeSize = d[pos++];
    image.dataStart = pos;
    image.delayMs = control.delayMs;
    image.transparentIndex = control.transparentIndex;
    image.disposal = control.disposal;
    more = walkSubBlocks (d, size, pos, nullptr);
    return true;
}

// The header and every image's place in the file, up to one image past
// `maxFrames` (enough to refuse the file: a few bytes an image would
// otherwise cost a hundred each). False for data that is no GIF.
bool readLayout (const std::uint8_t* d, std::size_t size, int maxFrames, GifLayout& layout)
{
    if (size < 13 || d[0] != 'G' || d[1] != 'I' || d[2] != 'F')
        return false;
    layout.width = readWord (d, 6);
    layout.height = readWord (d, 8);

    std::size_t pos = 13;
    const int packed = d[10];
    layout.background = d[11];
    if ((packed & 0x80) != 0)
    {
        const int entries = 1 << ((packed & 7) + 1);
        if ((std::size_t) entries * 3 > size - pos)
            return false;
        layout.global = { d + pos, entries };
        pos += (std::size_t) entries * 3;
    }

    PendingControl control;
    while (pos < size)
    {
        const auto introducer = d[pos];
        if (introducer == 0x3B)
            break;
        if (introducer == 0x21)
        {
            if (size - pos < 2)
                break;
            if (d[pos + 1] == 0xF9)
            {
                if (! readGraphicControl (d, size, pos, control))
                    break;
                continue;
            }
            pos += 2;
            if (! walkSubBlocks (d, size, pos, nullptr))
                break;
            continue;
        }
        if (introducer == 0x2C)
        {
            ImageBlock image;
            bool more = true;
            if (! readImageBlock (d, size, pos, layout, control, image, more))
                break;
            layout.images.push_back (image);
            control = {}; // a graphic control applies to the next image only
            if (! more || layout.images.size() > (std::size_t) maxFrames)
                break;
            continue;
        }
        ++pos;
    }
    return true;
}

// Why a well-formed file is refused, or empty when it is within the limits.
juce::String checkLimits (const GifLayout& layout, const GifLimits& limits)
{
    const auto frames = layout.images.size();
    if (frames > (std::size_t) limits.maxFrames)
        return "It has more than " + juce::String (limits.maxFrames) + " frames; at most "
               + juce::String (limits.maxFrames) + " are shown.";

    for (const auto& image : layout.images)
        if (image.left + image.width > layout.width || image.top + image.height > layout.height)
            return "A frame lies outside the picture's " + juce::String (layout.width) + " x "
                   + juce::String (layout.height) + " area.";

    // Every frame keeps a full canvas, and so do the canvas and its saved copy.
    const auto canvasBytes = (std::size_t) layout.width * (std::size_t) layout.height * 4;
    if ((frames + 2) > limits.maxPixelBytes / canvasBytes)
        return "Its frames would take more than " + juce::String ((juce::int64) (limits.maxPixelBytes >> 20))
               + " MB.";
    return {};
}

// Draws one decoded image onto the canvas: palette colours opaque, the
// transparent index and indices beyond the palette leave the canvas as it was.
void drawImage (juce::Image& canvas, const ImageBlock& image, const std::vector<std::uint8_t>& indices)
{
    const auto w = (std::size_t) image.width;
    const auto rows = (int) std::min<std::size_t> ((std::size_t) image.height, (indices.size() + w - 1) / w);
    const auto order = image.interlaced ? makeInterlacedRowOrder (image.height) : std::vector<int>();
    juce::Image::BitmapData pixels (canvas, image.left, image.top, image.width, image.height,
                                    juce::Image::BitmapData::readWrite);
    for (int r = 0; r < rows; ++r)
    {
        const int y = image.interlaced && r < (int) order.size() ? order[(size_t) r] : r;
        if (y >= image.height)
            continue;
        const auto first = (std::size_t) r * w;
        const auto count = std::min (w, indices.size() - first);
        for (std::size_t x = 0; x < count; ++x)
        {
            const int index = indices[first + x];
            if (index == image.transparentIndex || index >= image.palette.size)
                continue;
            const auto* rgb = image.palette.rgb + index * 3;
            reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer ((int) x, y))->setARGB (255, rgb[0], rgb[1], rgb[2]);
        }
    }
}

juce::Image makeCanvas (const GifLayout& layout)
{
    juce::Image canvas (juce::Image::ARGB, layout.width, layout.height, true, juce::SoftwareImageType());
    if (layout.background < layout.global.size)
    {
        const auto* rgb = layout.global.rgb + layout.background * 3;
        canvas.clear (canvas.getBounds(), juce::Colour (rgb[0], rgb[1], rgb[2]));
    }
    return canvas;
}
} // namespace

bool decodeGif (std::vector<GifFrame>& frames, const void* data, std::size_t size, juce::String* refusal,
                const GifLimits& limits, const ImageStop& stop)
{
    if (data == nullptr)
        return false;
    const auto* d = static_cast<const std::uint8_t*> (data);
    GifLayout layout;
    if (! readLayout (d, size, std::max (0, limits.maxFrames), layout) || layout.width == 0 || layout.height == 0)
        return false;
    // An oversized screen is refused by name, even when no image follows.
    auto why = checkImageSize (layout.width, layout.height);
    if (why.isEmpty() && layout.images.empty())
        return false;
    if (why.isEmpty())
        why = checkLimits (layout, limits);
    if (why.isNotEmpty())
    {
        if (refusal != nullptr)
            *refusal = why;
        return false;
    }

    auto canvas = makeCanvas (layout);
    std::vector<std::uint8_t> compressed, indices;
    const auto before = frames.size();
    for (const auto& image : layout.images)
    {
        if (isStopped (stop))
        {
            frames.resize (before);
            return false;
        }
        const auto pixels = (std::size_t) image.width * (std::size_t) image.height;
        compressed.clear();
        auto pos = image.dataStart;
        walkSubBlocks (d, size, pos, &compressed);
        indices.clear();
        indices.reserve (pixels);
        decodeLzw (compressed, indices, image.minCodeSize, pixels);

        juce::Image saved;
        if (image.disposal == 3)
            saved = canvas.createCopy();
        if (pixels > 0 && ! indices.empty())
            drawImage (canvas, image, indices);
        frames.push_back ({ canvas.createCopy(), image.delayMs });

        const juce::Rectangle<int> area (image.left, image.top, image.width, image.height);
        if (image.disposal == 2)
            canvas.clear (area.getIntersection (canvas.getBounds()));
        else if (image.disposal == 3 && saved.isValid())
            canvas = saved;
    }
    return frames.size() > before;
}

std::vector<int> makeInterlacedRowOrder (int height)
{
    std::vector<int> rows;
    rows.reserve ((size_t) std::max (0, height));
    constexpr std::array<std::pair<int, int>, 4> passes { { { 0, 8 }, { 4, 8 }, { 2, 4 }, { 1, 2 } } };
    for (const auto& [start, step] : passes)
        for (int r = start; r < height; r += step)
            rows.push_back (r);
    return rows;
}

void decodeLzw (const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& indices, int minCodeSize,
                std::size_t maxCount)
{
    if (minCodeSize < 2 || minCodeSize > 11 || indices.size() >= maxCount)
        return;

    // The root entries never change, so a clear code only rewinds the table.
    // Entries above the clear code are not reset by it: only corrupt data
    // reads one before it is defined again.
    std::array<std::uint16_t, maxCodes> prefix;
    std::array<std::uint8_t, maxCodes> suffix;
    std::array<std::uint8_t, maxCodes> stack;
    prefix.fill (noPrefix);
    suffix.fill (0);
    const int clearCode = 1 << minCodeSize;
    for (int c = 0; c < clearCode; ++c)
        suffix[(size_t) c] = (std::uint8_t) c;

    const int endCode = clearCode + 1;
    int next = 0, codeSize = 0, limit = 0;
    auto reset = [&]
    {
        next = clearCode + 2;
        codeSize = minCodeSize + 1;
        limit = 1 << codeSize;
    };
    reset();
    // Clear codes with no pixel since the last one are work without a
    // picture: megabytes of them end the image.
    int idleClears = 0;
    auto lastClearAt = indices.size();

    // The string of `code`, last index first, into `stack`; its length.
    auto walk = [&] (int code)
    {
        int length = 0;
        for (int steps = 0; steps < maxCodes && code < maxCodes; ++steps)
        {
            stack[(size_t) length++] = suffix[(size_t) code];
            if (prefix[(size_t) code] == noPrefix)
                break;
            code = prefix[(size_t) code];
        }
        return length;
    };
    auto emit = [&] (int length)
    {
        for (int i = length - 1; i >= 0 && indices.size() < maxCount; --i)
            indices.push_back (stack[(size_t) i]);
    };

    const std::size_t totalBits = bytes.size() * 8;
    std::size_t bit = 0;
    int previous = -1;
    while (indices.size() < maxCount)
    {
        if (totalBits - bit < (std::size_t) codeSize)
            break;
        std::uint32_t window = 0;
        const auto at = bit >> 3;
        for (std::size_t i = 0; i < 3 && at + i < bytes.size(); ++i)
            window |= (std::uint32_t) bytes[at + i] << (8 * i);
        const int code = (int) ((window >> (bit & 7)) & ((1u << codeSize) - 1));
        bit += (std::size_t) codeSize;

        if (code == endCode)
            break;
        if (code == clearCode)
        {
            if (indices.size() == lastClearAt && ++idleClears > maxIdleClearCodes)
                break;
            lastClearAt = indices.size();
            reset();
            previous = -1;
            continue;
        }
        if (previous < 0)
        {
            if (code < clearCode)
                indices.push_back (suffix[(size_t) code]);
            previous = code;
            continue;
        }

        std::uint8_t first = 0;
        if (code < next)
        {
            const int length = walk (code);
            first = stack[(size_t) length - 1];
            emit (length);
        }
        else if (code == next)
        {
            const int length = walk (previous);
            first = stack[(size_t) length - 1];
            emit (length);
            if (indices.size() < maxCount)
                indices.push_back (first);
        }
        else
        {
            break;
        }

        if (next < maxCodes)
        {
            prefix[(size_t) next] = (std::uint16_t) previous;
            suffix[(size_t) next] = first;
            ++next;
            if (next >= limit && codeSize < 12)
            {
                ++codeSize;
                limit <<= 1;
            }
        }
        previous = code;
    }
}
