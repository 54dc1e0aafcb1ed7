// GIF files from anywhere, as a dropped reference image: decoding stays
// within the limits, and every frame is a whole canvas with a delay the
// roll can step.
#include "FuzzSupport.h"
#include "files/images/GifDecoder.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzEnvironment::get();
    // Small limits keep each input fast; the checks are the same.
    GifLimits limits;
    limits.maxPixelBytes = std::size_t { 8 } << 20;
    limits.maxFrames = 256;

    std::vector<GifFrame> frames;
    juce::String refusal;
    const bool decoded = decodeGif (frames, data, size, &refusal, limits);
    if (decoded == frames.empty())
        fuzzFailure ("the result disagrees with the frames made");
    if (refusal.isNotEmpty() && ! frames.empty())
        fuzzFailure ("a refused file left frames behind");
    if (frames.size() > (size_t) limits.maxFrames)
        fuzzFailure ("more frames than the limit");

    const auto canvas = frames.empty() ? juce::Rectangle<int>() : frames.front().image.getBounds();
    for (const auto& frame : frames)
    {
        if (frame.image.getBounds() != canvas || canvas.isEmpty() || frame.image.getFormat() != juce::Image::ARGB)
            fuzzFailure ("a frame that is not the whole canvas");
        if (frame.delayMs < 20)
            fuzzFailure ("a delay shorter than the floor");
    }
    if ((frames.size() + 2) * (size_t) canvas.getWidth() * (size_t) canvas.getHeight() * 4 > limits.maxPixelBytes
        && ! frames.empty())
        fuzzFailure ("frames beyond the byte limit");
    return 0;
}
