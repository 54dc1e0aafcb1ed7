#pragma once

#include <optional>
#include <vector>

#include "engine/Lane.h"

// One sample of a Perform gesture: where the playhead was, the pitch under
// the pointer and the extra lane's value.
struct PerformSample
{
    double beat = 0.0;
    double pitch = 0.0;
    double value = 0.0;
};

// The Perform tool: a gesture recorded while playback runs, one take per
// pass, and the extra expression lane it records.
struct RollPerform
{
    bool recording = false;
    std::vector<PerformSample> samples;
    std::optional<Lane> lane;                 // none records the pitch alone
    double laneValue = 0.0;
    int note = -1;                            // sounding on channel 16, -1 none
};

// The lane the Perform key steps to: none, pressure, slide, pan, then none again.
inline std::optional<Lane> nextPerformLane (std::optional<Lane> lane) noexcept
{
    if (! lane.has_value())
        return Lane::pressure;
    if (*lane == Lane::pan)
        return std::nullopt;
    return allLanes[(size_t) indexOf (*lane) + 1];
}
