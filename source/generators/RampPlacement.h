#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/PitchPoint.h"

// The ramp generator's geometry: a drawn shape (t 0..1, v -1..1) laid over the
// start or the end of a note's pitch curve, inside the note or, with
// extendMidi, in time added to the note.

struct RampPlacementSettings
{
    double time = 0.25;      // beats
    bool atEnd = false;      // at the note's end instead of its start
    bool extendMidi = false; // the note grows by the ramp instead of giving part of itself
};

// A note's curve, start and length once the ramp is in. The points are in
// time order; points of equal t keep the order they were made in, so the
// point that holds the old end pitch stays ahead of the ramp's first point.
struct RampPlacement
{
    std::vector<PitchPoint> points;
    double start = 0.0;
    double length = 0.0;
};

// The shape's points squeezed into [offset, offset + fraction] of the note:
// values scaled by `amplitude` around `base`, handle heights by
// `handleAmplitude`, handle widths by the fraction.
std::vector<PitchPoint> makeRampPoints (const std::vector<PitchPoint>& shape, double fraction, double offset,
                                        double amplitude, double handleAmplitude, double base);

// The ramp over a note with the given curve (sorted by t), start and length.
// Nothing when the note or the ramp time is shorter than 0.001 beat or the
// shape has no points: such a note stays as it is. Without extendMidi the
// ramp replaces the curve over its span and 0.005 beyond its joint; with it,
// every old point survives, squeezed into the old part of the longer note.
std::optional<RampPlacement> placeRamp (const std::vector<PitchPoint>& points, double start, double length,
                                        const std::vector<PitchPoint>& shape, double amplitude,
                                        double handleAmplitude, const RampPlacementSettings& settings);

// The per-note factor of a random depth: the same key and seed always give
// the same factor, so a note keeps its depth from one preview to the next.
double rampDepthFactor (std::uint32_t key, std::uint32_t seed) noexcept;

// The rising line that a ramp without a drawn shape uses.
std::vector<PitchPoint> makeRisingRampShape();
