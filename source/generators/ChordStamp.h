#pragma once

#include <functional>
#include <vector>

#include "engine/NoteData.h"
#include "generators/ChordStampSettings.h"

// What a stamp note is, for the ghost's colours.
enum class StampNoteKind
{
    held,       // a chord note held for the whole length
    arpeggio,   // a step of the arpeggio
    bass        // the bass note held beside the chord or the arpeggio
};

struct StampNote
{
    NoteData note;
    StampNoteKind kind = StampNoteKind::held;
};

// The arpeggio step lengths in beats, 4 down to 1/16 of a beat. Any index is
// read as the nearest end of the table.
double arpRateBeatsAt (int rateIndex) noexcept;

// The seed of the Random pattern: the ghost and the placed chord draw the
// same arpeggio.
constexpr unsigned int stampArpSeed = 42;

// The notes a stamp places for the chord `intervals` (not yet inverted) at
// root pitch `root`, start and length in beats, in creation order: the
// arpeggio as the arpeggiator returns it, then a held bass; or the held
// chord notes in interval order, then the bass. `snapPitch` moves a pitch
// 0..127 onto the locked scale (identity when none). Pitches are clamped to
// 0..127 before snapping, so notes above the keyboard stack on 127; equal
// pitches are kept. Never empty for a non-empty interval list.
std::vector<StampNote> buildStampChord (const std::vector<int>& intervals, const ChordStampSettings& settings,
                                        int root, double start, double length,
                                        const std::function<int (int)>& snapPitch);
