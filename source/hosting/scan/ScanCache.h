#pragma once

#include "hosting/scan/SynthEntry.h"

// The deep scan's result on disk, read back when the browser first opens so
// that a scan is not needed at each start. One line per entry, CR LF ended:
// tier|name|path|guide.

// A cache of 100,000 plug-ins stays well below this; a bigger file is not
// one the program wrote.
constexpr size_t maxScanCacheBytes = 32 * 1024 * 1024;

// "scan_results.cache" in the program's folder.
juce::File scanResultsCacheFile();

// The file's text for `entries`. A "|" inside the name or the guide becomes
// a broken bar and CR or LF a blank, so no field can break the line into
// others. A path holding any of them is escaped instead ("%" as "%25", "|"
// as "%7C", CR as "%0D", LF as "%0A") and its tier field ends in "%"; every
// other line is written as earlier versions wrote it.
juce::String formatScanCache (const juce::Array<SynthEntry>& entries);

// The entries of a cache text: blank lines and lines of fewer than three
// fields are skipped, a tier that is not a number reads as its leading
// digits (0 when none), fields after the fourth are ignored, a path is
// unescaped only on a line whose tier field is digits and "%". Unsorted.
juce::Array<SynthEntry> parseScanCache (const juce::String& text);

// Replaces the file whole (a failed write leaves the old one). False on
// failure, with the system's reason in `why` when given.
bool writeScanCache (const juce::File& file, const juce::Array<SynthEntry>& entries, juce::String* why = nullptr);

// The file's entries; empty when it is missing, not a regular file (after
// following links) or larger than `maxScanCacheBytes`.
juce::Array<SynthEntry> readScanCache (const juce::File& file);
