#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include <juce_core/juce_core.h>

#include "engine/NoteData.h"

// A clip that another program on this machine sends to be auditioned.
struct AuditionClip
{
    std::vector<NoteData> notes;
    juce::String name;
};

// Reads the one message the audition server understands, a JSON object
//   { "type": "AUDITION_UPDATE",
//     "payload": { "data": "<Standard MIDI File in standard Base64>", "name": "..." } }
// into notes. Anything else yields nothing: the message is simply ignored.
//
// The bytes come from outside the program, so every size is bounded before
// work is spent on it: the message, the JSON nesting (the framework's parser
// recurses once per level), the digits of a JSON number (the parser reads an
// exponent into an int, which overflows past 9 digits) and the number of notes. The note pairing is
// linear in the number of events, so no file can make a decode slow.
class AuditionClipDecoder
{
public:
    static constexpr std::size_t maxMessageBytes = 1u << 20;
    static constexpr std::size_t maxNotes = 10000;
    static constexpr int maxJsonDepth = 32;
    static constexpr int maxNumberDigits = 9;
    // Files timed in SMPTE frames are read as if they counted this many ticks
    // per quarter note.
    static constexpr int smpteTicksPerQuarter = 960;
    // A note shorter than this (in beats) gets the fallback length instead.
    static constexpr double shortestLength = 0.01;
    static constexpr double fallbackLength = 0.25;

    // The clip of an "AUDITION_UPDATE" message; nothing for any other text,
    // for a file without notes and for a clip above maxNotes.
    static std::optional<AuditionClip> decodeMessage (std::string_view text);

    // The notes of a Standard MIDI File (any format, any number of tracks),
    // in the order their note-ons come; times stay in ticks over ticks per
    // quarter note, the file's tempo is not applied. Empty when the file does
    // not read, holds no complete note or more than maxNotes.
    static std::vector<NoteData> decodeMidiFile (const void* data, std::size_t size);

private:
    static bool exceedsParserLimits (std::string_view json);
};
