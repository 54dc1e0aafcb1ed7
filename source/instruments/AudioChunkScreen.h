#pragma once

#include <cstdint>

namespace juce
{
class InputStream;
}

// The framework's WAV and AIFF readers trust the sizes and counts a file
// claims: they allocate what a metadata chunk claims and walk loop, cue and
// marker tables as long as the claim says, so a few hundred bytes claiming a
// 1.6 GB "smpl" chunk, an RF64 chunk of 4 GB or 65,535 AIFF markers take
// gigabytes or seconds. Every path that opens an audio file asks this first.
//
// True when the stream is neither a RIFF/RF64 WAVE nor an AIFF/AIFC file, or
// when every chunk it lists lies within the stream's bytes: RF64 sizes taken
// from its "ds64" chunk, and AIFF marker and comment tables within their own
// chunk. Only the sound ("data", "SSND") may run past the end, as the last
// chunk of a file cut short: `soundBytesMissing`, when given, says by how
// many bytes (0 when it fits).
bool audioChunksFitStream (juce::InputStream& stream, std::int64_t* soundBytesMissing = nullptr);
