#pragma once

// The grid that follows the zoom: the closer the beats, the finer the step
// (whole bars when a beat is narrower than 6 pixels). A triplet grid divides
// beats in thirds.

// The nearest grid line to the beat, halves away from zero; may be negative.
double snapBeatToGrid (double beat, float pixelsPerBeat, bool triplet) noexcept;
// The same, never before the sketch's start.
double snapBeatToGridNonNegative (double beat, float pixelsPerBeat, bool triplet) noexcept;
