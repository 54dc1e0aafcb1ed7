#include <benchmark/benchmark.h>

#include "../tests/support/ImageBytes.h"
#include "PeakMemory.h"
#include "files/images/OutsideImage.h"

namespace
{
// The damaged pictures that once ended the program, as the FILE menu and a
// drop read them.
imageBytes::Bytes hostile (int which)
{
    switch (which)
    {
        case 0:  return imageBytes::wideGif();
        case 1:  return imageBytes::codeSize12Gif();
        case 2:  return imageBytes::cut (imageBytes::png (imageBytes::noise (256, 256)), 74);
        default: return imageBytes::cut (imageBytes::jpeg (imageBytes::noise (256, 256)), 300);
    }
}

const char* const names[] = { "35-byte GIF 65535 wide", "35-byte GIF LZW code size 12", "PNG cut to 74 bytes",
                              "JPEG cut to 300 bytes" };

} // namespace

// Refusing each from its header, and the memory that takes.
static void BM_RefuseDamagedOutsideImage (benchmark::State& state)
{
    const auto bytes = hostile ((int) state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (decodeOutsideImage (bytes.data(), bytes.size()));
    state.counters["peak_MB"] = peakMemory::peakRiseMb (
        [&] { benchmark::DoNotOptimize (decodeOutsideImage (bytes.data(), bytes.size())); });
    state.SetLabel (names[state.range (0)]);
}
BENCHMARK (BM_RefuseDamagedOutsideImage)->DenseRange (0, 3)->Unit (benchmark::kMicrosecond);

namespace
{
// Small files that once cost seconds or hundreds of megabytes to read.
imageBytes::Bytes costly (int which)
{
    switch (which)
    {
        case 0:  return imageBytes::progressiveJpeg (16384, 4096, 255);
        case 1:  return imageBytes::progressiveJpeg (16384, 4096, 0);
        case 2:  return imageBytes::descriptorsGif (std::size_t { 64 } << 20);
        default: return imageBytes::clearCodesGif (std::size_t { 63 } << 20);
    }
}

const char* const costlyNames[] = { "JPEG 16384 x 4096, 255 refinement scans", "JPEG 16384 x 4096, one scan",
                                    "GIF of 12-byte image descriptors", "GIF of clear codes" };
} // namespace

// Read as FILE "Import Image..." and a drop read them (off the message
// thread): CPU time per read, the file's size and the peak memory.
static void BM_ReadCostlyOutsideImage (benchmark::State& state)
{
    const auto bytes = costly ((int) state.range (0));
    juce::String refusal;
    for (auto _ : state)
    {
        auto read = decodeOutsideImage (bytes.data(), bytes.size());
        refusal = read.refusal;
        benchmark::DoNotOptimize (read);
    }
    state.counters["file_KB"] = (double) bytes.size() / 1024.0;
    state.counters["peak_MB"] = peakMemory::peakRiseMb (
        [&] { benchmark::DoNotOptimize (decodeOutsideImage (bytes.data(), bytes.size())); });
    state.SetLabel (std::string (costlyNames[state.range (0)]) + (refusal.isEmpty() ? ": shown" : ": refused"));
}
BENCHMARK (BM_ReadCostlyOutsideImage)->DenseRange (0, 3)->Unit (benchmark::kMillisecond)->Iterations (1);
