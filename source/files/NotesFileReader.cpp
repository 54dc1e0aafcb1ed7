/*
 * Picks the reader by extension alone, ignoring case; the velocity choice reaches only the MIDI
 * reader.
 */
#include "files/NotesFileReader.h"

#include "files/MidiFileImport.h"
#include "files/MpeNotesFile.h"

NotesFileResult NotesFileReader::readNotesFile (const juce::File& file, Velocities velocities)
{
    if (file.getFileExtension().equalsIgnoreCase (".mpe"))
        return MpeNotesFile::readFile (file);
    return MidiFileImport::readFile (file, velocities == Velocities::fromNoteOns);
}
