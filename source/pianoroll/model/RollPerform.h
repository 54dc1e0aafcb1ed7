#pragma once

#include <vector>

// One sample of a Perform gesture: the playhead beat when taken, the pitch
// under the pointer (note number plus fraction) and the extra lane's value.
struct PerformSample
{
    double beat = 0.0;
    double pitch = 60.0;
    double value = 0.0;
};

// The Perform tool's live pitch gesture, recorded against the playing
// sketch and placed as one note on release.
struct RollPerform
{
    bool recording = false;
    std::vector<PerformSample> samples;
    int lane = 0;                 // 0 none, 1 pressure, 2 slide, 3 pan
    double laneValue = 0.0;       // 0..1
};
