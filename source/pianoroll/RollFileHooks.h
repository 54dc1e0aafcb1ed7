#pragma once

#include <functional>

#include <juce_core/juce_core.h>

// What a file dropped on the roll leads to beyond the roll itself, assigned
// by the editor that owns the file actions: the scan question for audio, and
// the notes of a MIDI or ".mpe" file replacing the sketch's (screened and
// reported as Import does, velocities kept). Unset hooks skip the file.
struct RollFileHooks
{
    std::function<void (const juce::File&)> promptAudioScan;
    std::function<void (const juce::File&)> replaceNotesFromFile;
};
