/*
 * Moves the roll's view once per frame during playback. scrollX is set so that the playhead sits
 * mid-screen. scrollY then comes either from the camera path (its value plus a fixed row) or from
 * easing toward one note's bent pitch. A sum of three sines per axis is added afterwards as shake,
 * so the shake offsets whatever scrollY the vertical step left. When stopped or following nothing,
 * only scrollX is pulled back into the content.
 */
#include "pianoroll/model/RollFollowCamera.h"

#include <algorithm>
#include <cmath>

#include "pianoroll/RollTypes.h"

namespace
{
constexpr float defaultScrollRow = 55.0f;

// The highest scrollY that still fills the view with rows; it is 0 when more rows are visible than
// exist.
float maxScrollY (float visibleRows) noexcept
{
    return std::max (0.0f, (float) RollView::numRows - visibleRows);
}

// Does nothing unless the note exists and the playhead lies between one beat before its start and
// one beat after its end; a note at beat 4 with length 2 is tracked for beats 3 to 7.
void followNote (RollView& view, int noteId, const std::vector<NoteData>& notes, const FollowCameraInput& input)
{
    const auto found = std::find_if (notes.begin(), notes.end(), [noteId] (const NoteData& n) { return n.id == noteId; });
    if (found == notes.end())
        return;
    const auto& note = *found;
    const auto beat = input.playheadBeat;
    if (beat < note.startBeat - 1.0 || beat > note.startBeat + note.lengthBeats + 1.0)
        return;

    const auto rows = view.getVisibleRows();
    const auto pitch = (double) note.noteNumber + note.pitchOffsetAtBeat (beat);
    // Puts the bent pitch's row (127 - pitch) at mid-view, clamped to the scroll range.
    const auto target = std::clamp ((float) (127.0 - pitch) - rows * 0.5f, 0.0f, maxScrollY (rows));
    // Closes a fraction of the remaining gap each frame; with smoothing 0.5 that is 51 % (1 -
    // 0.49).
    view.scrollY += (1.0f - input.smoothing * 0.98f) * (target - view.scrollY);
}

// Adds to the scroll rather than setting it, so it builds on this frame's values. Each axis's sine
// weights sum to 1, so the offset stays within 1.5 × amount rows and 0.8 × amount beats.
void shake (RollView& view, float amount, double t)
{
    constexpr double w = 6.2832;
    const auto a = (double) amount;
    view.scrollY += (float) (a * 1.5 * (0.2 * std::sin (4.13 * w * t + 0.9) + 0.5 * std::sin (0.37 * w * t + 1.7)
                                        + 0.3 * std::sin (1.41 * w * t + 2.3)));
    view.scrollX += (float) (a * 0.8 * (0.2 * std::sin (3.73 * w * t) + 0.3 * std::sin (1.17 * w * t)
                                        + 0.5 * std::sin (0.31 * w * t)));
}
} // namespace

double evaluateCameraPath (const std::vector<PitchPoint>& path, double p) noexcept
{
    if (path.empty())
        return 0.0;
    if (p <= path.front().t)
        return path.front().v;
    if (p >= path.back().t)
        return path.back().v;

    // Takes the first segment whose ends bracket p, so a point shared by two segments belongs to
    // the earlier one.
    for (size_t i = 0; i + 1 < path.size(); ++i)
    {
        const auto& a = path[i];
        const auto& b = path[i + 1];
        if (! (a.t <= p && p <= b.t))
            continue;
        const auto span = b.t - a.t;
        // Two points at the same beat give f = 0, the left point's value.
        const auto f = span > 0.0 ? (p - a.t) / span : 0.0;
        if (! a.hasHandles() && ! b.hasHandles())
            return (1.0 - f) * a.v + f * b.v;
        const auto g = 1.0 - f;
        // A camera point's in-handle shapes the segment leaving it and its
        // out-handle the one arriving, as the path is drawn.
        return g * g * g * a.v + 3.0 * g * g * f * (a.v + a.hiy) + 3.0 * g * f * f * (b.v + b.hoy) + f * f * f * b.v;
    }
    // Reached only when no segment brackets p, as for a NaN p or for points not sorted by t.
    return 0.0;
}

void applyFollowCamera (RollView& view, const RollFollow& follow, const std::vector<PitchPoint>& cameraPath,
                        const std::vector<NoteData>& notes, const FollowCameraInput& input)
{
    const auto visibleBeats = view.getVisibleBeats();
    // The user's scroll is kept as it is, only clamped to 0 .. contentBeats - visibleBeats.
    if (follow.followMode == followOff || ! input.playing)
    {
        const auto maxScrollX = std::max (0.0f, (float) view.contentBeats - visibleBeats);
        view.scrollX = std::clamp (view.scrollX, 0.0f, maxScrollX);
        return;
    }

    view.scrollX = (float) (input.playheadBeat - (double) visibleBeats * 0.5);

    // With fewer than two path points, or no followed note, scrollY is left alone apart from the
    // shake.
    if (follow.followMode == followCameraPath && cameraPath.size() >= 2)
    {
        const auto value = evaluateCameraPath (cameraPath, input.playheadBeat);
        // The path's value is a row offset from defaultScrollRow; a value of -5 gives scrollY 50
        // before clamping.
        view.scrollY = std::clamp ((float) value + defaultScrollRow, 0.0f, maxScrollY (view.getVisibleRows()));
    }
    else if (follow.followMode == followOneNote && follow.followNoteId >= 0)
    {
        followNote (view, follow.followNoteId, notes, input);
    }

    if (input.shakeAmount > 0.0f)
        shake (view, input.shakeAmount, input.nowSeconds);
}
