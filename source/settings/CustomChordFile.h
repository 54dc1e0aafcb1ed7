#pragma once

#include <optional>
#include <vector>

#include <juce_core/juce_core.h>

#include "settings/CustomChordDef.h"

// The user's chords in "custom_chords.json": one JSON array of objects with
// "name", "family", "allowInversions" and "intervals", on one line.
//
// Several open instances share the file. Each keeps the list it last read
// or wrote (its baseline); a save reads the file again and merges, so that
// chords another instance added since are kept and chords another instance
// deleted stay deleted, while this instance's own additions and deletions
// win for the chords it knew.
class CustomChordFile
{
public:
    static constexpr int maxIntervals = 32;
    static constexpr int intervalLimit = 127;
    // The largest file read, and so the largest written: a list that saves
    // must load again at the next start. Far beyond the chords a person
    // makes, yet small enough to read at once when a roll opens.
    static constexpr size_t maxFileBytes = 1024 * 1024;
    // A name typed into the prompt is cut here; longer ones read from the
    // file are kept, they count against the file's size like any other.
    static constexpr int maxNameLength = 100;

    // The file in the per-user folder.
    static juce::File defaultFile();

    explicit CustomChordFile (juce::File file);

    // Reads the file; nothing when it is missing, unreadable or holds no
    // array (the caller keeps what it has). Becomes the baseline.
    std::optional<std::vector<CustomChordDef>> load();

    // Merges `chords` (this instance's list) with the file as it is now and
    // writes the result. True with `chords` replaced by the merged list; false
    // when the write failed or the merged list would not fit the file (the
    // old file stays, `chords` is left alone), with the system's reason for
    // a failed write in `why` when given.
    bool save (std::vector<CustomChordDef>& chords, juce::String* why = nullptr);

    // Whether the list, written out, stays within what the reader takes.
    static bool fits (const std::vector<CustomChordDef>& chords);

    // The parsing and writing, without the file: elements that are not
    // objects read as the default chord; intervals are clamped to -127..127,
    // at most 32 are kept, and none becomes the single interval 0.
    static std::optional<std::vector<CustomChordDef>> parse (const juce::String& text);
    static juce::String toJson (const std::vector<CustomChordDef>& chords);
    // The chords of a parsed document; nothing unless it is an array.
    static std::optional<std::vector<CustomChordDef>> fromDocument (const juce::var& document);

    // Three-way merge: the result keeps `mine` in its order, except chords
    // the baseline knew that `theirs` no longer holds, then appends the
    // chords of `theirs` that neither `mine` nor the baseline holds.
    static std::vector<CustomChordDef> merge (const std::vector<CustomChordDef>& mine,
                                              const std::vector<CustomChordDef>& baseline,
                                              const std::vector<CustomChordDef>& theirs);

private:
    juce::File file;
    std::vector<CustomChordDef> baseline;
};
