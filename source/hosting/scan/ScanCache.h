#pragma once

#include "hosting/scan/SynthEntry.h"

// The deep scan's result on disk, read back when the browser first opens so
// that a scan is not needed at each start. One line per entry, CR LF ended:
// tier|name|path|guide.

// "scan_results.cache" in the program's folder.
juce::File scanResultsCacheFile();

// The file's text for `entries`. A "|" inside a field becomes a broken bar
// and CR or LF a blank, so no field can break the line into others.
juce::String formatScanCache (const juce::Array<SynthEntry>& entries);

// The entries of a cache text: blank lines and lines of fewer than three
// fields are skipped, a tier that is not a number reads as its leading
// digits (0 when none), fields after the fourth are ignored. Unsorted.
juce::Array<SynthEntry> parseScanCache (const juce::String& text);

// Replaces the file whole (a failed write leaves the old one). False on failure.
bool writeScanCache (const juce::File& file, const juce::Array<SynthEntry>& entries);

// The file's entries; empty when it is missing or not a file.
juce::Array<SynthEntry> readScanCache (const juce::File& file);
