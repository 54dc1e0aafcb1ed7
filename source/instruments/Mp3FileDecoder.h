#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <juce_core/juce_core.h>

// Decodes an MP3 file through the system's libmpg123, a maintained and widely
// fuzzed decoder; the framework's own MP3 decoder writes out of bounds on
// crafted frames and is not used.
class Mp3FileDecoder
{
public:
    struct Result
    {
        double sampleRate = 0.0;
        int numChannels = 0;
        std::vector<std::vector<float>> channels; // one list of frames each
        bool cutShort = false; // the stream ended part way through a frame
        bool soundless = false; // the stream ended whole without a frame of sound
        bool tooLong = false;  // it held more than maxSamples values
    };

    // The whole stream, decoded from where it stands; false when it decodes to no audio, when the
    // format changes part way, or when it decodes to more than maxSamples
    // values (frames x channels). A stream that ends part way through a
    // frame gives the frames before it, with `cutShort` set. Memory grows
    // with what actually decodes, never with what a header claims.
    // `shouldStop`, asked between chunks, ends the decoding early (false).
    static bool decode (juce::InputStream& input, std::int64_t maxSamples, Result& result,
                        const std::function<bool()>& shouldStop = {});
};
