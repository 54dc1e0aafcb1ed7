#pragma once

#include <array>
#include <optional>

// One of a note's three expression lanes. The one name for a lane across the
// note model, its edits, live recording and the roll; numbers appear only
// where a lane is stored (savedNumberOf) or indexes a per-lane array.
enum class Lane
{
    pressure,
    slide,
    pan
};

constexpr std::array<Lane, 3> allLanes { Lane::pressure, Lane::slide, Lane::pan };

// A position in per-lane arrays sized allLanes.size().
constexpr int indexOf (Lane lane) noexcept
{
    return lane == Lane::pressure ? 0 : lane == Lane::slide ? 1 : 2;
}

// The number a saved sketch stores for a lane (an expression LFO's "type").
// Saved files depend on these values: never renumber them.
constexpr int savedNumberOf (Lane lane) noexcept
{
    return lane == Lane::pressure ? 0 : lane == Lane::slide ? 1 : 2;
}

// The lane a saved number names; nothing for a number no lane was saved as.
constexpr std::optional<Lane> laneFromSavedNumber (int number) noexcept
{
    switch (number)
    {
        case 0: return Lane::pressure;
        case 1: return Lane::slide;
        case 2: return Lane::pan;
        default: return std::nullopt;
    }
}

// What a lane reads when it holds no points: full pressure, centred slide and pan.
constexpr double emptyLaneValue (Lane lane) noexcept
{
    return lane == Lane::pressure ? 1.0 : 0.5;
}
