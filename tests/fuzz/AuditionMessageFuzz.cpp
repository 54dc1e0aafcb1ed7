// libFuzzer target: the bytes a client sends the audition server, read the
// way the server reads one message. The first byte chooses whether the rest is
// taken as the whole message or as the MIDI file inside one, so that the
// fuzzer reaches the MIDI reader without having to find valid Base64 first.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/AuditionClipDecoder.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;

    const auto* rest = reinterpret_cast<const char*> (data + 1);
    const auto restSize = size - 1;

    if ((data[0] & 1) == 0)
    {
        const auto clip = AuditionClipDecoder::decodeMessage (std::string_view (rest, restSize));
        if (clip.has_value() && (clip->notes.empty() || clip->notes.size() > AuditionClipDecoder::maxNotes))
            __builtin_trap();
    }
    else
    {
        const auto notes = AuditionClipDecoder::decodeMidiFile (rest, restSize);
        if (notes.size() > AuditionClipDecoder::maxNotes)
            __builtin_trap();
        for (const auto& note : notes)
            if (! (note.lengthBeats >= AuditionClipDecoder::shortestLength) || note.noteNumber < 0 || note.noteNumber > 127)
                __builtin_trap();
    }
    return 0;
}
