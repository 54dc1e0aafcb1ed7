#pragma once

#include <string>

// Little-endian fields, as WAV and its chunks store them.
inline void putLe16 (std::string& s, unsigned v)
{
    s += (char) (v & 0xff);
    s += (char) ((v >> 8) & 0xff);
}

inline void putLe32 (std::string& s, unsigned v)
{
    putLe16 (s, v & 0xffff);
    putLe16 (s, v >> 16);
}

// The 44-byte header of a 16-bit PCM WAV whose data chunk claims
// `claimedDataBytes` and whose RIFF size counts `riffDataBytes` of data.
inline std::string pcm16WavHeader (unsigned channels, unsigned rate, unsigned claimedDataBytes, unsigned riffDataBytes)
{
    std::string s = "RIFF";
    putLe32 (s, 36 + riffDataBytes);
    s += "WAVEfmt ";
    putLe32 (s, 16);
    putLe16 (s, 1);
    putLe16 (s, channels);
    putLe32 (s, rate);
    putLe32 (s, rate * 2 * (channels & 0xffff));
    putLe16 (s, 2 * channels);
    putLe16 (s, 16);
    s += "data";
    putLe32 (s, claimedDataBytes);
    return s;
}
