#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

#include "engine/NoteData.h"
#include "engine/StateBinary.h"
#include "files/NotesFileResult.h"

// The ".mpe" note file: one JSON object on one line, the exchange format for
// notes with everything MPE about them (pitch curve with its handles, the
// pressure, slide and pan lanes). Other programs read and write it, so every
// key, its order and the number text are those of the framework's JSON
// writer, byte for byte.
//
// Reading takes outside text: it is screened before the framework's parser
// sees it, and what a hand-edited or hostile file could put out of range is
// mended or dropped (note number 0..127, velocities 1..127, times and pitch
// offsets within noteBounds, curve points sorted with t in 0..1, lane values
// 0..1, nothing non-finite). A file with more notes, or a curve with more
// points, than a sketch may hold is refused whole.
class MpeNotesFile
{
public:
    // The loop values the file carries for other programs; never read back.
    struct LoopValues
    {
        double loopEndBeat = -1.0;
        bool loopEndManual = false;
        double loopCount = 1.0;
    };

    static constexpr const char* formatName = "Noctavelle-MPE";
    static constexpr int formatVersion = 2;
    // The longest text a whole saved sketch may be; a larger file is
    // refused by its size, before it is read. Notes and lane points take
    // about their room in a saved sketch, so such a file could never be
    // kept; pitch points are written here at four to six times their room
    // there, so only a sketch of nearly a million of them writes a file
    // that does not read back.
    static constexpr std::size_t maxFileBytes = maxStateTextBytes;

    // The document's one line, without a line break.
    static std::string writeText (const std::vector<NoteData>& notes, const LoopValues& loop);
    // Written beside `target` and renamed over it (`replaceFileContents`): a
    // failure keeps the old file and sets `why`, when given, to its reason.
    static bool writeFile (const juce::File& target, const std::vector<NoteData>& notes, const LoopValues& loop,
                           juce::String* why = nullptr);

    // The notes of a document; no notes for anything that is no such
    // document, too large past the caps above.
    static NotesFileResult readText (const char* text, std::size_t size);
    static NotesFileResult readFile (const juce::File& file);
};
