#pragma once

#include <juce_core/juce_core.h>

// The user's own files in the generators' folders (LFO presets, rhythms).
// The folders are filled by hand, often from Windows machines, so an
// extension counts whatever its case ("Beat.MID" is a MIDI file).

// The files directly in `folder` whose extension is one of `extensions`
// (given with their dots), ignoring case, sorted by their full paths ignoring
// case; none when the folder does not exist.
juce::Array<juce::File> findUserFiles (const juce::File& folder, const juce::StringArray& extensions);

// The name a list shows for a file: its name up to the last dot. Empty for a
// file that is only an extension (".nvlfop"), which has no name to show.
juce::String listedFileName (const juce::File& file);
