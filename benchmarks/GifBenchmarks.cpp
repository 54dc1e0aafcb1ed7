#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "files/images/GifDecoder.h"
#include "pianoroll/commands/ReferenceImage.h"

namespace
{
// A GIF of `frames` full-screen frames of noise, each index its own 9-bit
// code (a clear code every 254): the slowest data per pixel for the decoder.
std::vector<std::uint8_t> noiseGif (int side, int frames)
{
    std::vector<std::uint8_t> out { 'G', 'I', 'F', '8', '9', 'a' };
    auto word = [&out] (int v) { out.push_back ((std::uint8_t) v); out.push_back ((std::uint8_t) (v >> 8)); };
    word (side);
    word (side);
    out.insert (out.end(), { 0xF7, 0, 0 });
    for (int i = 0; i < 256; ++i)
        out.insert (out.end(), { (std::uint8_t) i, (std::uint8_t) (255 - i), (std::uint8_t) (i * 7) });

    std::uint32_t seed = 1;
    for (int f = 0; f < frames; ++f)
    {
        out.insert (out.end(), { 0x21, 0xF9, 4, 0, 4, 0, 0, 0, 0x2C });
        word (0);
        word (0);
        word (side);
        word (side);
        out.insert (out.end(), { 0, 8 });
        std::vector<std::uint8_t> packed;
        std::uint32_t bits = 0;
        int count = 0;
        auto put = [&] (int code)
        {
            bits |= (std::uint32_t) code << count;
            for (count += 9; count >= 8; count -= 8, bits >>= 8)
                packed.push_back ((std::uint8_t) bits);
        };
        for (int p = 0; p < side * side; ++p)
        {
            if (p % 254 == 0)
                put (256);
            seed = seed * 1664525u + 1013904223u;
            put ((int) (seed >> 24));
        }
        put (257);
        if (count > 0)
            packed.push_back ((std::uint8_t) bits);
        for (size_t at = 0; at < packed.size(); at += 255)
        {
            const auto n = std::min<size_t> (255, packed.size() - at);
            out.push_back ((std::uint8_t) n);
            out.insert (out.end(), packed.begin() + (long) at, packed.begin() + (long) (at + n));
        }
        out.push_back (0);
    }
    out.push_back (0x3B);
    return out;
}
} // namespace

// The largest animation the limits let through: 254 frames of 512 x 512
// (with the canvas and its copy, 256 MB), decoded on the message thread.
static void BM_DecodeGifAtTheLimit (benchmark::State& state)
{
    const auto gif = noiseGif (512, 254);
    for (auto _ : state)
    {
        std::vector<GifFrame> frames;
        benchmark::DoNotOptimize (decodeGif (frames, gif.data(), gif.size()));
    }
    state.SetLabel (std::to_string (gif.size() >> 20) + " MB file");
}
BENCHMARK (BM_DecodeGifAtTheLimit)->Unit (benchmark::kMillisecond)->Iterations (3);

// One frame over the limit is refused before anything is decompressed.
static void BM_RefuseGifOverTheLimit (benchmark::State& state)
{
    const auto gif = noiseGif (512, 255);
    for (auto _ : state)
    {
        std::vector<GifFrame> frames;
        juce::String refusal;
        benchmark::DoNotOptimize (decodeGif (frames, gif.data(), gif.size(), &refusal));
    }
}
BENCHMARK (BM_RefuseGifOverTheLimit)->Unit (benchmark::kMillisecond);

// A tick that moves the animation on, and drawing the new frame over a
// roll-sized picture at the scale the overlay shows it.
static void BM_StepAndDrawGifFrame (benchmark::State& state)
{
    std::vector<GifFrame> frames;
    const auto gif = noiseGif (512, 4);
    decodeGif (frames, gif.data(), gif.size());
    ImageOverlay overlay;
    overlay.visible = true;
    overlay.image = frames.front().image;
    overlay.animation.frames = frames;
    juce::Image roll (juce::Image::ARGB, 1200, 800, true);
    juce::Graphics g (roll);
    double now = 0.0;
    for (auto _ : state)
    {
        now += 40.0;
        referenceImage::step (overlay, now);
        g.setOpacity (0.5f);
        g.drawImage (overlay.image, 100, 100, 700, 500, 0, 0, 512, 512);
    }
}
BENCHMARK (BM_StepAndDrawGifFrame)->Unit (benchmark::kMicrosecond);
