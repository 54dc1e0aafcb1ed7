#pragma once

#include "pianoroll/model/ChordPreviewSettings.h"

struct RollChords;

// The Space preview's view of the Stamp tool's chord: the current shape as
// voiced by its inversion, with the tool's bass and arpeggio switches, so the
// preview sounds what a click would stamp.
ChordPreviewSettings chordPreviewSettingsOf (const RollChords& chords);
