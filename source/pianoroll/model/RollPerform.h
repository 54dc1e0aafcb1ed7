#pragma once

#include <vector>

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
    int lane = 0;                             // 0 none, 1 pressure, 2 slide, 3 pan
    double laneValue = 0.0;
    int note = -1;                            // sounding on channel 16, -1 none
};
