#pragma once

#include <juce_core/juce_core.h>

// What the roll takes from a drop, by the file's extension in any case.
enum class DroppedFileKind
{
    other,
    notes,   // ".mid", ".midi", ".mpe"
    audio,   // ".wav", ".mp3", ".ogg", ".flac", ".aiff", ".aif"
    image    // ".png", ".jpg", ".jpeg", ".bmp", ".gif"
};

DroppedFileKind kindOfDroppedFile (const juce::String& path);
