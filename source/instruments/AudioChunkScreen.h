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
// Where a WAV's or AIFF's sound lies in its bytes.
struct SoundInBytes
{
    bool found = false; // it lists a sound chunk ("data", "SSND")
    std::int64_t start = 0; // where its first frame begins
    // Where its bytes end: its chunk's end, or where the file's bytes end
    // (before any tag appended to it) when the chunk claims more.
    std::int64_t end = 0;
    // Its chunk claims more than the file holds ...
    bool runsPast = false;
    // ... but only because its writer could not go back to write the size
    // (it wrote to a pipe): a WAV's 0xffffffff, or sox's (0x7ffff000 in a
    // WAV, 0x7f000008 in an AIFF). Not a cut.
    bool placeholderSize = false;
};

// True when the stream is neither a RIFF/RF64 WAVE nor an AIFF/AIFC file, or
// when every chunk it lists lies within the stream's bytes: RF64 sizes taken
// from its "ds64" chunk, and AIFF marker and comment tables within their own
// chunk. Only the sound ("data", "SSND") may run past the end, as the last
// chunk of a file cut short or written through a pipe. `sound`, when given,
// says where the sound's bytes lie. Tags appended after the last chunk
// (ID3v1, APE) are no chunks and are passed over.
bool audioChunksFitStream (juce::InputStream& stream, SoundInBytes* sound = nullptr);
