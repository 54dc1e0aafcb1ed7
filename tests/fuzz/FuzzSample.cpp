// A sample file from anywhere, under each name a user could give it: loading
// never crashes, never allocates what the file cannot hold.
#include "FuzzSupport.h"
#include "instruments/SampleFileLoader.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;

    // The first byte picks the name; the rest is the file.
    static const char* const names[] = { "s.wav", "s.aiff", "s.flac", "s.ogg", "s.mp3", "README" };
    const auto file = FuzzEnvironment::get().getRoot().getChildFile (names[data[0] % 6]);
    file.replaceWithData (data + 1, size - 1);

    if (auto sample = SampleFileLoader::load (file.getFullPathName()))
        if (sample->numChannels < 1 || sample->numChannels > SampleFileLoader::maxChannels
            || sample->samples.getNumSamples() != sample->length)
            fuzzFailure ("a loaded sample is out of its bounds");

    file.deleteFile();
    return 0;
}
