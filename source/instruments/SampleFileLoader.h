#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "instruments/SampleData.h"

// Decodes an audio file (WAV, AIFF, FLAC, Ogg Vorbis, MP3) into a new
// SampleData, on the thread that asks. A failure throws nothing and shows
// nothing: the caller gets nothing, and why, and keeps its current sample.
// A file cut short while it is read, in any format, gives the sound before
// the cut, or nothing when there is none.
//
// The file's extension picks the decoder; only a file whose extension names
// no audio format is recognised by its content, and MP3 is decoded for
// ".mp3" files alone.
class SampleFileLoader
{
public:
    // The most sample values (frames x channels) a file may hold: ten
    // minutes of stereo at 192 kHz, about 880 MB as floats. Only sound a
    // file holds counts: a header's claim is believed only as far as the
    // bytes hold it, and what is read is held as it comes, never at the
    // length a header claims.
    static constexpr std::int64_t maxTotalSamples = 10LL * 60 * 192000 * 2;
    // The most channels a sample may have; a header claiming more is refused.
    static constexpr std::int64_t maxChannels = 8;

    // Why a file gave no audio.
    enum class Refusal
    {
        none,
        notRegular,      // a pipe, a device, a folder
        unreadable,      // gone, or no permission
        lent,            // another program (a file server) holds it for now
        cutShort,        // cut short (on disk or while it was read) before any of its sound
        noSound,         // whole, but without a frame of sound
        tooLong,         // more than maxTotalSamples
        tooManyChannels, // more than maxChannels
        noMemory,        // its sound would not fit in memory
        notAudio         // damaged, or in no format it reads
    };
    // The reason in a sentence, to follow "Could not load <name>".
    static juce::String describe (Refusal refusal);

    // The decoded sample with its loop set to the whole sample and its root
    // detected, or null when the path is empty, not a regular file (a pipe,
    // a device), not decodable, holds no sound, holds more than
    // maxTotalSamples or claims more than maxChannels, would not fit in
    // memory, or when another program has lent it out (refused at once: a
    // person waits). `why`, when given, says why there is none. `shouldStop`
    // ends every read of the file once true. A file cut short on disk (an
    // interrupted copy) gives every frame its bytes hold, one cut while it
    // was read the sound before the cut, and `cutShort` says so. Tags
    // appended after the sound are no cut.
    static std::unique_ptr<SampleData> load (const juce::String& path, Refusal* why = nullptr,
                                             const std::function<bool()>& shouldStop = {},
                                             bool* cutShort = nullptr);

    // The file's channels averaged into one, with the checks of load() but
    // without recognising any file by its content and without the stereo
    // copy or the root detection: read a chunk at a time. A lent file is
    // waited for; `shouldStop` ends that wait and any read of the file, so
    // the decode stops within one read. False on any failure or when
    // stopped.
    static bool decodeToMono (const juce::String& path, std::vector<float>& mono, double& sampleRate,
                              const std::function<bool()>& shouldStop = {}, Refusal* why = nullptr);

    // The name shown for a file: the stem between the last path separator and
    // the last dot, or the whole file part when that would be empty
    // ("README", ".wav").
    static juce::String nameFromPath (const juce::String& path);
};
