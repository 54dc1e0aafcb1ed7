#pragma once

// The MIDI note (0..127) of a sample's fundamental, found by normalised
// autocorrelation over at most 4096 frames taken a quarter into it (the
// first correlation peak within 90% of the best one); -1 when there is no
// clear pitch (silence, too few frames, a best correlation below 0.5).
// Fundamentals from about 30 Hz to 4 kHz.
int detectPitch (const float* frames, int count, double sampleRate);
