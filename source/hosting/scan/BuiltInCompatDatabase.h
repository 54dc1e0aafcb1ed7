#pragma once

#include "hosting/scan/SynthEntry.h"

// The synths the program knows out of the box, keyed by lower-case name.
// Built once per process and never changed, so every scanner and every
// worker may read it without a lock.
const CompatMap& builtInCompatDatabase();

// Fills a fresh map with the table above (what the first call builds from).
CompatMap buildBuiltInCompatDatabase();
