#pragma once

#include <vector>

#include "engine/NoteData.h"

// The rules behind the note store's per-note edits, as pure functions on one
// note. They know nothing of the store or its lock, so none of them can take
// the lock a second time: the store locks once, finds the note and calls one
// of these.

// The shortest note any edit that sets a length leaves.
constexpr double minNoteLengthBeats = 1.0 / 64.0;

// The two flat points a lane gets when it is empty or reset.
std::vector<PitchPoint> defaultLanePoints (Lane lane);
// Gives each empty lane its default points (notes entering the store).
void giveEmptyLanesDefaults (NoteData& note);

void sortByTime (std::vector<PitchPoint>& points);
bool isValidIndex (const std::vector<PitchPoint>& points, int index);
// A new time for point `index`, kept 0.001 away from its neighbours (0 and 1
// at the ends); when the neighbours are closer than 0.002 the lower bound wins.
double clampBetweenNeighbours (const std::vector<PitchPoint>& points, int index, double t);

// New length, every curve point keeping its beat; lanes never edited by hand
// are reset to their defaults instead.
void resizeKeepingBeats (NoteData& note, double lengthBeats);
// New start and length, every curve and lane point keeping its beat.
void trimKeepingBeats (NoteData& note, double startBeat, double lengthBeats);
// Moves a whole-semitone bend at the note's start into its note number.
bool absorbStartBendInto (NoteData& note);
// Replaces the indexed pitch points by one at their mean; the index of the new
// point, or -1 when fewer than two distinct indices are given or one is out
// of range (then nothing changes). Any order and repeats are accepted.
int mergePitchPointsOf (NoteData& note, std::vector<int> indices);
// Merges the rendered points of pitch LFO `index` into the pitch curve and
// removes the item; false for an index out of range.
bool bakePitchLfoOf (NoteData& note, int index);
// Replaces the items whose span overlaps the new one (touching spans stay).
void putPitchLfo (NoteData& note, const PitchLfo& lfo);
// The same among the items of the new one's lane only.
void putExprLfo (NoteData& note, const ExprLfo& lfo);
