/*
 * Starts a Perform take on a single left press in the roll body while the Perform tool is current.
 * The pitch under the pointer, snapped to the scale if the lock is on, becomes the first sample at
 * the playhead beat, a preview sounds and the roll's timer starts. The recording flag is the armed
 * state. Release commits the samples through commitPerformTake, and disarm clears the flag. While
 * playback is stopped the press is swallowed without recording.
 */
#include "pianoroll/input/PerformTakeGesture.h"

#include <cmath>

#include "pianoroll/RollTypes.h"
#include "pianoroll/commands/PerformTake.h"
#include "pianoroll/input/RollChordServices.h"
#include "pianoroll/model/ScaleTable.h"

RollPress PerformTakeGesture::press (RollEditContext& context, const RollPointer& pointer) const
{
    auto& model = context.model;
    const auto p = pointer.position;
    // Double clicks, the right button, presses in the key strip or header, and contexts without
    // chord services are left to other gestures.
    if (context.chordServices == nullptr || model.tools.currentTool != performTool || ! pointer.leftButton
        || pointer.rightButton || pointer.clickCount > 1 || p.x < RollView::keyStripWidth
        || p.y < RollView::headerHeight)
        return RollPress::passedOn;
    auto& services = *context.chordServices;
    if (! services.isPlaying())
        return RollPress::taken;

    const auto& geometry = context.geometry;
    const auto row = geometry.yToPitch (p.y);
    // The row plus the pitch offset of the pointer's distance from that row's vertical centre, so
    // the take's pitch is continuous rather than stepped by rows.
    auto pitch = row + geometry.pitchDeltaFromDy (p.y - (geometry.pitchToY (row) + geometry.getRowHeight() / 2.0f));
    // Ctrl overrides the scale lock. The snap works on the rounded pitch, so a locked first sample
    // lands on a whole semitone.
    if (model.scaleHighlight.on && model.scaleHighlight.lockToScale && ! pointer.ctrl)
        pitch = snapPitchToScale ((int) std::lround (pitch), model.scaleHighlight);

    auto& perform = model.perform;
    // Clearing drops any earlier take's samples, so each take starts from this one sample.
    perform.samples.clear();
    perform.samples.push_back ({ services.getPlayheadBeat(), pitch, perform.laneValue });
    perform.recording = true;
    services.startPerformPreview ((int) std::lround (pitch));
    services.startRollTimer();
    return RollPress::takenAndRepaint;
}

bool PerformTakeGesture::isArmed (const RollModel& model) const
{
    return model.perform.recording;
}

void PerformTakeGesture::release (RollEditContext& context, const RollPointer& pointer) const
{
    // The tool check mirrors press. The pointer's y, the current playhead beat and the timeline
    // end are handed to the commit.
    if (context.model.tools.currentTool != performTool || context.chordServices == nullptr)
        return;
    auto& services = *context.chordServices;
    commitPerformTake (context.model, context.store, context.geometry, pointer.position.y,
                       services.getPlayheadBeat(), services.getTimelineEndBeat());
}

void PerformTakeGesture::disarm (RollModel& model) const
{
    model.perform.recording = false;
}
