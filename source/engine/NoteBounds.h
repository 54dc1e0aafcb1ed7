#pragma once

#include <algorithm>
#include <cmath>

#include "engine/NoteData.h"
#include "engine/PersistedViewValues.h"

// The one range every reader of outside notes holds a note to: ".mpe" files,
// Standard MIDI Files, clips other programs send, saved states. A few bytes
// can say "a note 2^28 quarter notes long" or "a pitch bend of 1e38
// semitones"; nothing in the program draws, plays or exports such a note
// sensibly, and a saved sketch must read back as it was written, so every
// reader clamps to the same bounds.
namespace noteBounds
{
// A note starts no later than the roll can scroll.
constexpr double latestStart = persistedLimits::furthestBeat;
// Over two hours at 120 beats per minute: longer than any held note in a
// sketch, short enough that drawing and exporting one stays cheap.
constexpr double longestLength = 16384.0;
// Semitones: a bend from any key of the keyboard to any other.
constexpr double widestPitchOffset = 128.0;

inline double clampStart (double beat) noexcept { return std::clamp (beat, 0.0, latestStart); }

inline double clampLength (double beats, double shortest) noexcept
{
    return std::clamp (beats, shortest, longestLength);
}

inline double clampPitchOffset (double semitones) noexcept
{
    return std::clamp (semitones, -widestPitchOffset, widestPitchOffset);
}

// Start and length into range; false (the note is unusable) when either is
// not a number or infinite.
inline bool clampTimes (NoteData& note, double shortestLength) noexcept
{
    if (! std::isfinite (note.startBeat) || ! std::isfinite (note.lengthBeats))
        return false;
    note.startBeat = clampStart (note.startBeat);
    note.lengthBeats = clampLength (note.lengthBeats, shortestLength);
    return true;
}

// A pitch point's value and the heights of its handles.
inline void clampPitchPoint (PitchPoint& p) noexcept
{
    p.v = clampPitchOffset (p.v);
    p.hiy = clampPitchOffset (p.hiy);
    p.hoy = clampPitchOffset (p.hoy);
}
} // namespace noteBounds
