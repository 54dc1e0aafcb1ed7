#include "files/images/StillImageDecoders.h"

#include <csetjmp>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <optional>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "files/images/ImageLimits.h"

namespace
{

bool fitsLimits (std::int64_t width, std::int64_t height)
{
    return checkImageSize (width, height).isEmpty();
}

// The picture being filled, made only once its header has passed the
// limits. It lives in the caller's frame, outside any setjmp scope.
struct PixelTarget
{
    juce::Image image;
    std::optional<juce::Image::BitmapData> pixels;

    void allocate (int width, int height)
    {
        image = juce::Image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
        pixels.emplace (image, juce::Image::BitmapData::readWrite);
    }

    std::uint8_t* row (int y) { return pixels->getLinePointer (y); }

    juce::Image finish()
    {
        pixels.reset();
        return std::move (image);
    }
};

//==============================================================================
enum class JpegOutcome
{
    decoded,
    damaged,
    oversized,     // the header's size is over the limits
    overMemory,    // its decoding would need more memory than allowed
    overWork,      // its scans would visit the blocks too many times
    cmyk,
    stopped
};

// A progressive file has about ten scans; thousands of tiny ones make a
// few kilobytes cost minutes.
constexpr int maxJpegScans = 256;
// Every scan visits each block of its components, even one of a few bytes,
// so the scans of a picture at the size limit cost seconds long before
// their number does. The work is counted in coefficients: a block's worth
// of each scan's band. A standard progression reads 128 a block, 403
// million for full colour at the size limit; the scans may read 480
// million, under half a second.
constexpr std::int64_t maxJpegCoefficientVisits = 480'000'000;

struct JpegErrors
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool overWork = false;
    bool stopped = false;
};

// The decoder's own buffers (a progressive file keeps every coefficient).
constexpr long maxJpegWorkBytes = 256L << 20;

// Called before each row of blocks a scan reads, while the scans are read
// in; counts the coefficients of that row against the budget.
struct JpegWork
{
    jpeg_progress_mgr base;
    bool readingScans = false;
    std::int64_t coefficientVisits = 0;
    const ImageStop* stop = nullptr;
};

[[noreturn]] void jpegFail (j_common_ptr info)
{
    std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->jump, 1);
}

// Warnings are silent, but a file that ends early is refused rather than
// shown with grey where its data stopped.
void jpegWarning (j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        jpegFail (info);
}

void jpegCountWork (j_common_ptr common)
{
    if (! common->is_decompressor)
        return;
    const auto* info = reinterpret_cast<j_decompress_ptr> (common);
    auto* work = reinterpret_cast<JpegWork*> (common->progress);
    if (isStopped (*work->stop))
    {
        reinterpret_cast<JpegErrors*> (common->err)->stopped = true;
        jpegFail (common);
    }
    if (info->input_scan_number > maxJpegScans)
        jpegFail (common);
    if (! work->readingScans)
        return;
    const auto band = (std::int64_t) std::max (1, info->Se - info->Ss + 1);
    for (int i = 0; i < info->comps_in_scan && i < MAX_COMPS_IN_SCAN; ++i)
        if (const auto* component = info->cur_comp_info[i])
            work->coefficientVisits += (std::int64_t) component->width_in_blocks * component->v_samp_factor * band;
    if (work->coefficientVisits > maxJpegCoefficientVisits)
    {
        reinterpret_cast<JpegErrors*> (common->err)->overWork = true;
        jpegFail (common);
    }
}

// Every object here is plain memory: a longjmp out of the library skips no
// destructor. The picture itself is the caller's.
JpegOutcome readJpeg (const std::uint8_t* data, std::size_t size, PixelTarget& target, std::int64_t& width,
                      std::int64_t& height, const ImageStop& stop)
{
    jpeg_decompress_struct info {};
    JpegErrors errors {};
    JpegWork work {};
    work.stop = &stop;
    info.err = jpeg_std_error (&errors.base);
    errors.base.error_exit = jpegFail;
    errors.base.emit_message = jpegWarning;
    work.base.progress_monitor = jpegCountWork;
    if (setjmp (errors.jump) != 0)
    {
        const bool overMemory = errors.base.msg_code == JERR_NO_BACKING_STORE;
        jpeg_destroy_decompress (&info);
        if (errors.stopped)
            return JpegOutcome::stopped;
        if (errors.overWork)
            return JpegOutcome::overWork;
        return overMemory ? JpegOutcome::overMemory : JpegOutcome::damaged;
    }

    jpeg_create_decompress (&info);
    info.mem->max_memory_to_use = maxJpegWorkBytes;
    info.progress = &work.base;
    jpeg_mem_src (&info, data, (unsigned long) size);
    jpeg_read_header (&info, TRUE);
    width = info.image_width;
    height = info.image_height;
    if (! fitsLimits (width, height) || info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
    {
        const bool cmyk = fitsLimits (width, height);
        jpeg_destroy_decompress (&info);
        return cmyk ? JpegOutcome::cmyk : JpegOutcome::oversized;
    }

    // Straight into the picture's own layout, opaque.
    info.out_color_space = JCS_EXT_BGRA;
    // A file of several scans is read in whole here, before the first row.
    work.readingScans = true;
    jpeg_start_decompress (&info);
    work.readingScans = false;
    target.allocate ((int) info.output_width, (int) info.output_height);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = target.row ((int) info.output_scanline);
        jpeg_read_scanlines (&info, &row, 1);
    }
    // Not finished: a file missing only its end marker is still whole.
    jpeg_destroy_decompress (&info);
    return JpegOutcome::decoded;
}

//==============================================================================
// libpng's simplified reader has no stop of its own, but it reads its input
// a few kilobytes at a time: served through a stream that fails once a stop
// is asked for, it ends there as it ends a file cut short.
struct StoppableBytes
{
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
    const ImageStop& stop;
};

ssize_t readStoppable (void* cookie, char* into, size_t wanted)
{
    auto& bytes = *static_cast<StoppableBytes*> (cookie);
    if (isStopped (bytes.stop))
        return -1;
    const auto count = std::min (wanted, bytes.size - bytes.at);
    std::memcpy (into, bytes.data + bytes.at, count);
    bytes.at += count;
    return (ssize_t) count;
}

// The stream is the caller's to close, after the reader is freed.
std::FILE* openStoppable (StoppableBytes& bytes)
{
    return fopencookie (&bytes, "rb", cookie_io_functions_t { readStoppable, nullptr, nullptr, nullptr });
}

// Undoes nothing on a stop: the picture is dropped whole.
bool premultiplyRows (PixelTarget& target, int width, int height, const ImageStop& stop)
{
    for (int y = 0; y < height; ++y)
    {
        if ((y & 63) == 0 && isStopped (stop))
            return false;
        auto* pixel = reinterpret_cast<juce::PixelARGB*> (target.row (y));
        for (int x = 0; x < width; ++x)
            pixel[x].premultiply();
    }
    return true;
}

//==============================================================================
std::uint32_t readLe32 (const std::uint8_t* d)
{
    return (std::uint32_t) d[0] | ((std::uint32_t) d[1] << 8) | ((std::uint32_t) d[2] << 16) | ((std::uint32_t) d[3] << 24);
}
int readLe16 (const std::uint8_t* d) { return d[0] | (d[1] << 8); }

// Where one channel of a 32-bit pixel lies; no bits for a missing alpha.
struct BmpChannel
{
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    std::uint8_t from (std::uint32_t pixel) const
    {
        const auto value = (pixel & mask) >> shift;
        if (bits >= 8)
            return (std::uint8_t) (value >> (bits - 8));
        const auto top = (1u << bits) - 1;
        return (std::uint8_t) ((value * 255 + top / 2) / top);
    }
};

// A mask of one run of bits, or none; false for bits that are not one run.
bool makeChannel (std::uint32_t mask, BmpChannel& channel)
{
    channel = {};
    if (mask == 0)
        return true;
    while (((mask >> channel.shift) & 1) == 0)
        ++channel.shift;
    const auto run = mask >> channel.shift;
    if ((run & (run + 1)) != 0)
        return false;
    channel.mask = mask;
    for (auto r = run; r != 0; r >>= 1)
        ++channel.bits;
    return true;
}

struct BmpLayout
{
    std::int64_t width = 0, height = 0;
    bool topDown = false;
    int bits = 0;
    std::size_t offset = 0;
    std::size_t headersEnd = 0;   // the pixels may not start before this
    BmpChannel red, green, blue, alpha;
};

enum class BmpHeader
{
    read,
    damaged,
    unsupported,
    badMasks
};

constexpr std::uint32_t bmpRgb = 0, bmpBitfields = 3, bmpAlphaBitfields = 6;

// The channel masks of a 32-bit BITFIELDS file: inside a header of 52 bytes
// or more (V2 to V5; alpha from 56 on), or after one of 40. A BI_RGB file
// has the standard masks and no alpha.
BmpHeader readBmpMasks (const std::uint8_t* data, std::size_t size, std::uint32_t compression, BmpLayout& bmp)
{
    const auto headerSize = readLe32 (data + 14);
    std::uint32_t masks[4] { 0xFF0000, 0xFF00, 0xFF, 0 };
    if (compression != bmpRgb)
    {
        const bool inHeader = headerSize >= 52;
        const int count = inHeader ? (headerSize >= 56 ? 4 : 3) : (compression == bmpAlphaBitfields ? 4 : 3);
        if (! inHeader && headerSize != 40)
            return BmpHeader::unsupported;
        if (! inHeader)
            bmp.headersEnd += (std::size_t) count * 4;
        if (size < 54 + (std::size_t) count * 4)
            return BmpHeader::damaged;
        for (int i = 0; i < count; ++i)
            masks[i] = readLe32 (data + 54 + 4 * i);
    }
    BmpChannel* channels[] { &bmp.red, &bmp.green, &bmp.blue, &bmp.alpha };
    std::uint32_t seen = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (! makeChannel (masks[i], *channels[i]) || (masks[i] & seen) != 0 || (i < 3 && masks[i] == 0))
            return BmpHeader::badMasks;
        seen |= masks[i];
    }
    return BmpHeader::read;
}

BmpHeader readBmpHeader (const std::uint8_t* data, std::size_t size, BmpLayout& bmp)
{
    if (size < 14 + 40 || data[0] != 'B' || data[1] != 'M' || readLe32 (data + 14) < 40)
        return BmpHeader::damaged;
    const auto headerSize = readLe32 (data + 14);
    bmp.offset = (std::size_t) readLe32 (data + 10);
    bmp.width = (std::int64_t) (std::int32_t) readLe32 (data + 18);
    const auto signedHeight = (std::int64_t) (std::int32_t) readLe32 (data + 22);
    bmp.topDown = signedHeight < 0;
    bmp.height = bmp.topDown ? -signedHeight : signedHeight;
    bmp.bits = readLe16 (data + 28);
    bmp.headersEnd = 14 + (std::size_t) std::min<std::uint32_t> (headerSize, 124);
    const auto compression = readLe32 (data + 30);
    const bool masked = bmp.bits == 32 && (compression == bmpBitfields || compression == bmpAlphaBitfields);
    if ((bmp.bits != 24 && bmp.bits != 32) || (compression != bmpRgb && ! masked) || readLe16 (data + 26) != 1)
        return BmpHeader::unsupported;
    return bmp.bits == 32 ? readBmpMasks (data, size, compression, bmp) : BmpHeader::read;
}

// Some writers leave every alpha at 0 in a picture meant to be opaque.
bool hasAnyAlpha (const std::uint8_t* rows, std::int64_t stride, const BmpLayout& bmp)
{
    if (bmp.alpha.bits == 0)
        return false;
    for (std::int64_t y = 0; y < bmp.height; ++y)
        for (std::int64_t x = 0; x < bmp.width; ++x)
            if ((readLe32 (rows + stride * y + x * 4) & bmp.alpha.mask) != 0)
                return true;
    return false;
}

// The pixels of a checked BMP, bottom row first unless the height is negative.
void copyBmpPixels (const std::uint8_t* rows, std::int64_t stride, const BmpLayout& bmp, PixelTarget& target)
{
    const bool withAlpha = hasAnyAlpha (rows, stride, bmp);
    const int width = (int) bmp.width, height = (int) bmp.height;
    for (int y = 0; y < height; ++y)
    {
        const auto* source = rows + stride * (bmp.topDown ? y : height - 1 - y);
        auto* out = reinterpret_cast<juce::PixelARGB*> (target.row (y));
        for (int x = 0; x < width; ++x)
        {
            if (bmp.bits == 24)
            {
                out[x].setARGB (255, source[3 * x + 2], source[3 * x + 1], source[3 * x]);
                continue;
            }
            const auto pixel = readLe32 (source + 4 * x);
            out[x].setARGB (withAlpha ? bmp.alpha.from (pixel) : 255, bmp.red.from (pixel), bmp.green.from (pixel),
                            bmp.blue.from (pixel));
            out[x].premultiply();
        }
    }
}
} // namespace

bool decodePng (const std::uint8_t* data, std::size_t size, juce::Image& image, juce::String& refusal,
                const ImageStop& stop)
{
    StoppableBytes bytes { data, size, 0, stop };
    auto* stream = openStoppable (bytes);
    if (stream == nullptr)
    {
        refusal = "The picture could not be read.";
        return false;
    }
    // libpng's simplified reader ends every error inside the library and
    // returns false; begin reads the chunks up to the pixels, no further.
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    PixelTarget target;
    const auto finish = [&] (juce::String why)
    {
        png_image_free (&png);
        std::fclose (stream);
        refusal = isStopped (stop) ? juce::String (stoppedImageText) : why;
        return refusal.isEmpty();
    };
    if (png_image_begin_read_from_stdio (&png, stream) == 0)
        return finish (damagedImageText);
    if (const auto why = checkImageSize (png.width, png.height); why.isNotEmpty())
        return finish (why);

    png.format = PNG_FORMAT_BGRA;
    target.allocate ((int) png.width, (int) png.height);
    if (png_image_finish_read (&png, nullptr, target.row (0), (png_int_32) target.pixels->lineStride, nullptr) == 0)
        return finish (damagedImageText);
    const bool whole = premultiplyRows (target, (int) png.width, (int) png.height, stop);
    if (! finish ({}) || ! whole)
        return false;
    image = target.finish();
    return true;
}

bool decodeJpeg (const std::uint8_t* data, std::size_t size, juce::Image& image, juce::String& refusal,
                 const ImageStop& stop)
{
    PixelTarget target;
    std::int64_t width = 0, height = 0;
    switch (readJpeg (data, size, target, width, height, stop))
    {
        case JpegOutcome::decoded:
            image = target.finish();
            return true;
        case JpegOutcome::oversized:  refusal = checkImageSize (width, height); break;
        case JpegOutcome::overMemory:
            refusal = "It would take more than " + juce::String ((juce::int64) (maxJpegWorkBytes >> 20))
                      + " MB to decode.";
            break;
        case JpegOutcome::overWork:   refusal = "It has too many scans to decode in reasonable time."; break;
        case JpegOutcome::cmyk:       refusal = "Its colours are CMYK, which is not shown."; break;
        case JpegOutcome::damaged:    refusal = damagedImageText; break;
        case JpegOutcome::stopped:    refusal = stoppedImageText; break;
    }
    return false;
}

bool decodeBmp (const std::uint8_t* data, std::size_t size, juce::Image& image, juce::String& refusal)
{
    BmpLayout bmp;
    switch (readBmpHeader (data, size, bmp))
    {
        case BmpHeader::read: break;
        case BmpHeader::damaged: refusal = damagedImageText; return false;
        case BmpHeader::unsupported: refusal = "Only uncompressed 24- and 32-bit BMP pictures are shown."; return false;
        case BmpHeader::badMasks: refusal = "Its colour masks are not valid."; return false;
    }
    if (refusal = checkImageSize (bmp.width, bmp.height); refusal.isNotEmpty())
        return false;

    // Rows are padded to four bytes; all of them must be in the file.
    const auto stride = (bmp.width * bmp.bits + 31) / 32 * 4;
    if (bmp.offset < bmp.headersEnd || bmp.offset > size || (std::uint64_t) (stride * bmp.height) > size - bmp.offset)
    {
        refusal = damagedImageText;
        return false;
    }
    PixelTarget target;
    target.allocate ((int) bmp.width, (int) bmp.height);
    copyBmpPixels (data + bmp.offset, stride, bmp, target);
    image = target.finish();
    return true;
}
