/*
 * Helpers for joining notes into one: the glide length at each event, beat-to-fraction conversion,
 * pitch-point proximity, and the pitch offset of the latest sounding note.
 */
#include "engine/JoinComputations.h"

#include <algorithm>
#include <cmath>

double transitionLengthAt (std::uint32_t k, const JoinSettings& settings) noexcept
{
    if (! settings.randomize)
        return settings.transitionLength;
    const auto r = joinTransitionHash (k, settings.seed);
    // The hash is scaled by 1/65535, so 0 gives randomMin and 65535 gives randomMax.
    return settings.randomMin + (settings.randomMax - settings.randomMin) * r / 65535.0;
}

double toMergedNoteTime (double beat, double mergedStart, double mergedLength) noexcept
{
    // Example: beat 3 in a note starting at 2 and lasting 4 gives 0.25.
    return (beat - mergedStart) / mergedLength;
}

bool hasPitchPointNear (const std::vector<MergeEvent>& events, double beat, double distance) noexcept
{
    return std::any_of (events.begin(), events.end(), [=] (const MergeEvent& e)
                        { return e.kind == MergeEvent::pitchPoint && std::abs (e.time - beat) < distance; });
}

double currentPitchOffset (const std::vector<NoteData>& notes, const std::vector<int>& sounding,
                           int mergedPitch) noexcept
{
    if (sounding.empty())
        return 0.0;
    const auto index = sounding.back();
    // A stale or invalid index reads as no offset rather than indexing out of range.
    if (index < 0 || index >= (int) notes.size())
        return 0.0;
    // Example: note 64 over a merged pitch of 60 gives +4 semitones.
    return notes[(size_t) index].noteNumber - mergedPitch;
}
