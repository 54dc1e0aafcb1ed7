#include "files/images/StillImageDecoders.h"

#include <csetjmp>
#include <cstdio>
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
    cmyk
};

// A progressive file has about ten scans; thousands of tiny ones make a
// few kilobytes cost minutes.
constexpr int maxJpegScans = 256;
// The decoder's own buffers (a progressive file keeps every coefficient).
constexpr long maxJpegWorkBytes = 256L << 20;

struct JpegErrors
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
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

void jpegCountScans (j_common_ptr info)
{
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr> (info)->input_scan_number > maxJpegScans)
        jpegFail (info);
}

// Every object here is plain memory: a longjmp out of the library skips no
// destructor. The picture itself is the caller's.
JpegOutcome readJpeg (const std::uint8_t* data, std::size_t size, PixelTarget& target, std::int64_t& width,
                      std::int64_t& height)
{
    jpeg_decompress_struct info {};
    JpegErrors errors {};
    jpeg_progress_mgr progress {};
    info.err = jpeg_std_error (&errors.base);
    errors.base.error_exit = jpegFail;
    errors.base.emit_message = jpegWarning;
    progress.progress_monitor = jpegCountScans;
    if (setjmp (errors.jump) != 0)
    {
        const bool overMemory = errors.base.msg_code == JERR_NO_BACKING_STORE;
        jpeg_destroy_decompress (&info);
        return overMemory ? JpegOutcome::overMemory : JpegOutcome::damaged;
    }

    jpeg_create_decompress (&info);
    info.mem->max_memory_to_use = maxJpegWorkBytes;
    info.progress = &progress;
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
    jpeg_start_decompress (&info);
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
std::uint32_t readLe32 (const std::uint8_t* d)
{
    return (std::uint32_t) d[0] | ((std::uint32_t) d[1] << 8) | ((std::uint32_t) d[2] << 16) | ((std::uint32_t) d[3] << 24);
}
int readLe16 (const std::uint8_t* d) { return d[0] | (d[1] << 8); }

// The pixels of a checked BMP, bottom row first unless the height is negative.
void copyBmpPixels (const std::uint8_t* rows, std::int64_t stride, int width, int height, int bytesPerPixel,
                    bool topDown, PixelTarget& target)
{
    for (int y = 0; y < height; ++y)
    {
        const auto* source = rows + stride * (topDown ? y : height - 1 - y);
        auto* out = target.row (y);
        for (int x = 0; x < width; ++x, source += bytesPerPixel, out += 4)
            reinterpret_cast<juce::PixelARGB*> (out)->setARGB (255, source[2], source[1], source[0]);
    }
}
} // namespace

bool decodePng (const std::uint8_t* data, std::size_t size, juce::Image& image, juce::String& refusal)
{
    // libpng's simplified reader ends every error inside the library and
    // returns false; begin reads the chunks up to the pixels, no further.
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory (&png, data, size) == 0)
    {
        png_image_free (&png);
        refusal = damagedImageText;
        return false;
    }
    if (refusal = checkImageSize (png.width, png.height); refusal.isNotEmpty())
    {
        png_image_free (&png);
        return false;
    }

    png.format = PNG_FORMAT_BGRA;
    PixelTarget target;
    target.allocate ((int) png.width, (int) png.height);
    if (png_image_finish_read (&png, nullptr, target.row (0), (png_int_32) target.pixels->lineStride, nullptr) == 0)
    {
        png_image_free (&png);
        refusal = damagedImageText;
        return false;
    }
    for (int y = 0; y < (int) png.height; ++y)
    {
        auto* pixel = reinterpret_cast<juce::PixelARGB*> (target.row (y));
        for (int x = 0; x < (int) png.width; ++x)
            pixel[x].premultiply();
    }
    image = target.finish();
    return true;
}

bool decodeJpeg (const std::uint8_t* data, std::size_t size, juce::Image& image, juce::String& refusal)
{
    PixelTarget target;
    std::int64_t width = 0, height = 0;
    switch (readJpeg (data, size, target, width, height))
    {
        case JpegOutcome::decoded:
            image = target.finish();
            return true;
        case JpegOutcome::oversized:  refusal = checkImageSize (width, height); break;
        case JpegOutcome::overMemory:
            refusal = "It would take more than " + juce::String ((juce::int64) (maxJpegWorkBytes >> 20))
                      + " MB to decode.";
            break;
        case JpegOutcome::cmyk:       refusal = "Its colours are CMYK, which is not shown."; break;
        case JpegOutcome::damaged:    refusal = damagedImageText; break;
    }
    return false;
}

bool decodeBmp (const std::uint8_t* data, std::size_t size, juce::Image& image, juce::String& refusal)
{
    constexpr std::size_t headersBytes = 14 + 40;
    if (size < headersBytes || data[0] != 'B' || data[1] != 'M' || readLe32 (data + 14) < 40)
    {
        refusal = damagedImageText;
        return false;
    }
    const auto offset = (std::size_t) readLe32 (data + 10);
    const auto width = (std::int64_t) (std::int32_t) readLe32 (data + 18);
    const auto signedHeight = (std::int64_t) (std::int32_t) readLe32 (data + 22);
    const int bits = readLe16 (data + 28);
    if ((bits != 24 && bits != 32) || readLe32 (data + 30) != 0 || readLe16 (data + 26) != 1)
    {
        refusal = "Only uncompressed 24- and 32-bit BMP pictures are shown.";
        return false;
    }
    const auto height = signedHeight < 0 ? -signedHeight : signedHeight;
    if (refusal = checkImageSize (width, height); refusal.isNotEmpty())
        return false;

    // Rows are padded to four bytes; all of them must be in the file.
    const auto stride = (width * bits + 31) / 32 * 4;
    if (offset < headersBytes || offset > size || (std::uint64_t) (stride * height) > size - offset)
    {
        refusal = damagedImageText;
        return false;
    }
    PixelTarget target;
    target.allocate ((int) width, (int) height);
    copyBmpPixels (data + offset, stride, (int) width, (int) height, bits / 8, signedHeight < 0, target);
    image = target.finish();
    return true;
}
