#pragma once

#include <vector>

#include "engine/NoteData.h"
#include "pianoroll/model/RollFollow.h"
#include "pianoroll/model/RollView.h"

// What the follow camera reads besides the view, once per frame.
struct FollowCameraInput
{
    double playheadBeat = 0.0;
    bool playing = false;
    float smoothing = 0.0f;                   // 0 jumps to the target, 1 moves 2 % per frame
    float shakeAmount = 0.0f;                 // 0 .. 1
    double nowSeconds = 0.0;                  // drives the shake
};

// Moves the view with playback: keeps the playhead centred (not clamped, so
// the start of the sketch shows time before beat 0), follows the camera path
// or one note vertically, and shakes. While stopped or with follow off it
// only brings scrollX back into its range.
void applyFollowCamera (RollView& view, const RollFollow& follow, const std::vector<PitchPoint>& cameraPath,
                        const std::vector<NoteData>& notes, const FollowCameraInput& input);

// The camera path's row offset at a beat: held flat before the first and
// after the last point, straight or Bezier (values only) between them.
double evaluateCameraPath (const std::vector<PitchPoint>& path, double beat) noexcept;
