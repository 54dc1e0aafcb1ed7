#pragma once

#include <cstddef>
#include <vector>

#include <juce_core/juce_core.h>

#include "engine/NoteData.h"
#include "files/NotesFileResult.h"

// The notes of a Standard MIDI File for Import and Merge. A note's beat is
// its tick over the file's ticks per quarter note, so the notes sit on the
// file's bars whatever its tempo changes say; a file timed in SMPTE frames
// goes through seconds, at the tempo of the first tempo event of its first
// track (120 without one).
//
// Notes pair up as the framework's own reading pairs them: within a track a
// second note-on of a sounding key ends the first; across the whole file a
// note-off closes the latest open note-on of its channel and key. Open notes
// at the end are dropped; a note shorter than shortestLength beats gets
// fallbackLength. Velocities are the default unless `keepVelocities` asks
// for each note-on's (clamped to 1..127). The pairing is linear in the
// number of events, so no file makes it slow.
class MidiFileImport
{
public:
    static constexpr double shortestLength = 0.01;
    static constexpr double fallbackLength = 0.25;
    static constexpr double defaultTempo = 120.0;
    // Far above any real file; a larger one is refused unread.
    static constexpr std::size_t maxFileBytes = 64u << 20;
    // Far above any real file too, and what bounds the cost: the framework
    // keeps about a hundred bytes for each event it reads, so a file of more
    // is refused after counting them, before it is read.
    static constexpr std::size_t maxEvents = 2'000'000;

    // No notes for bytes that are no Standard MIDI File and for a file
    // without a complete note; too large for one past the caps above or with
    // more notes than a sketch may hold.
    static NotesFileResult read (const void* data, std::size_t size, bool keepVelocities = false);
    static NotesFileResult readFile (const juce::File& file, bool keepVelocities = false);
};
