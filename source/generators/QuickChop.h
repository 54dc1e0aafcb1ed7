#pragma once

#include <vector>

#include "engine/NoteData.h"
#include "generators/QuickChopSettings.h"

// The quick chop's arithmetic: unlike the chop dialog it cuts notes for good,
// always along the kept speed curve (no rhythm, rate or pitch following).

// The speed the quick chop reads at s (0..1): the curve with straight
// segments, handles ignored. Between points clamped to 0.05..4; before the
// first point, after the last and on a segment under 0.0001 long, the point's
// own value clamped to 0..1 (so it may be 0). Fewer than two points, or
// points out of order that leave s in no segment: 1.
double quickChopSpeedAt (const std::vector<PitchPoint>& curve, double s) noexcept;

// slices + 1 boundaries from 0 up to 1, closer together where the speed is
// high. Empty when the speed adds up to less than 0.001 over the note, or
// when fewer than one slice is asked for.
std::vector<double> quickChopBoundaries (const QuickChopSettings& settings);

// The plain new notes (id 0) that replace `note` for these boundaries: each
// sounds for its share of the note less the gap, with its velocity scaled by
// the velocity curve and the parent's pitch curve cut to its span. Colours,
// line width and the ghost flag stay; lanes, LFO items and the chop do not.
std::vector<NoteData> quickChopSlices (const NoteData& note, const std::vector<double>& boundaries,
                                       const QuickChopSettings& settings);
