#pragma once

#include <vector>

#include <juce_core/juce_core.h>

#include "files/NotesFileResult.h"

// The one reader behind Import and Merge: a ".mpe" file (by its extension,
// in any case) is read as the note file, every other file as a Standard MIDI
// File. Never shows anything and never touches the sketch.
class NotesFileReader
{
public:
    // What a Standard MIDI File's notes get: the default velocity (Import,
    // Merge), or their note-on's (a dropped file). A ".mpe" file always
    // carries its own.
    enum class Velocities
    {
        byDefault,
        fromNoteOns
    };

    static NotesFileResult readNotesFile (const juce::File& file, Velocities velocities = Velocities::byDefault);
};
