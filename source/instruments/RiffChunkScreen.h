#pragma once

#include <cstdint>

namespace juce
{
class InputStream;
}

// The framework's WAV reader trusts every chunk's size: it allocates what a
// metadata chunk claims and walks loop and cue tables as long as the claim
// says, so a few hundred bytes claiming a 1.6 GB "smpl" chunk take minutes
// and gigabytes. True when the stream is no RIFF/RF64 WAVE file, or when
// every chunk it lists lies within the stream's bytes.
bool riffChunksFitStream (juce::InputStream& stream);
