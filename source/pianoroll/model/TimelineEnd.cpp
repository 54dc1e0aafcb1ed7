/*
 * Measures the notes' latest end in one pass, then picks the end beat in a fixed order of
 * precedence: the manual loop end, then the recording end, then the note count and last end.
 */
#include "pianoroll/model/TimelineEnd.h"

#include <algorithm>
#include <cmath>

double getTimelineEndBeat (const RollPlayback& playback, const std::vector<NoteData>& notes, bool recordingPlays,
                           double recordEndBeat) noexcept
{
    double lastEnd = 0.0;
    for (const auto& note : notes)
        lastEnd = std::max (lastEnd, note.startBeat + note.lengthBeats);
    return getTimelineEndBeat (playback, notes.size(), lastEnd, recordingPlays, recordEndBeat);
}

double getTimelineEndBeat (const RollPlayback& playback, std::size_t noteCount, double lastNoteEnd, bool recordingPlays,
                           double recordEndBeat) noexcept
{
    // A manual loop end wins only when it is positive; a zero one falls through to the next rules.
    if (playback.loopEndManual && playback.loopEndBeat > 0.0)
        return playback.loopEndBeat;
    if (recordingPlays && recordEndBeat > 0.0)
        return recordEndBeat;
    if (noteCount == 0)
        return 16.0;
    // Rounds up to a multiple of 4 beats: a last end of 9.5 gives ceil(2.375) = 3, so 12, while an
    // end of exactly 8 stays 8.
    return std::ceil (lastNoteEnd * 0.25) * 4.0;
}
