#pragma once

#include <vector>

#include "engine/NoteData.h"
#include "pianoroll/model/RollPlayback.h"

// Where the sketch ends, in beats: a manual loop end when one is set; while
// recording plays, the end captured when it started; else the last note's end
// rounded up to whole bars of 4 beats, or 16 beats without notes.
double getTimelineEndBeat (const RollPlayback& playback, const std::vector<NoteData>& notes, bool recordingPlays,
                           double recordEndBeat) noexcept;

// The same from the number of notes and their latest end, already measured
// (the roll's note index keeps it), so that callers on every frame or pointer
// move do not walk the sketch.
double getTimelineEndBeat (const RollPlayback& playback, std::size_t noteCount, double lastNoteEnd, bool recordingPlays,
                           double recordEndBeat) noexcept;
