/*
 * Sorts a dropped path by its lowercased extension alone, without touching the file system: note
 * formats first, then audio, then images, else other.
 */
#include "pianoroll/model/DroppedFiles.h"

DroppedFileKind kindOfDroppedFile (const juce::String& path)
{
    // Lowercasing lets ".MID" match ".mid"; the extension keeps its dot, as the lists do.
    const auto extension = juce::File::createFileWithoutCheckingPath (path).getFileExtension().toLowerCase();
    if (extension.isEmpty())
        return DroppedFileKind::other;
    const juce::StringArray notes { ".mid", ".midi", ".mpe" };
    const juce::StringArray audio { ".wav", ".mp3", ".ogg", ".flac", ".aiff", ".aif" };
    const juce::StringArray images { ".png", ".jpg", ".jpeg", ".bmp", ".gif" };
    if (notes.contains (extension))
        return DroppedFileKind::notes;
    if (audio.contains (extension))
        return DroppedFileKind::audio;
    if (images.contains (extension))
        return DroppedFileKind::image;
    return DroppedFileKind::other;
}
