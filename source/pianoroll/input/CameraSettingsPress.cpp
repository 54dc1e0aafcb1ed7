/*
 * Handles presses while the Camera Settings panel is open. The layout is computed from the roll's
 * current size on each press and drag rather than kept. A press on a slider records it in
 * panels.camera.drag, which arms the gesture. Each drag writes the slider's value into the app
 * settings, and the release saves them. disarm sets the drag back to none.
 */
#include "pianoroll/input/CameraSettingsPress.h"

#include "pianoroll/model/CameraPanelLayout.h"
#include "settings/AppSettings.h"

namespace
{
using Drag = CameraPanelState::Drag;

CameraPanelLayout layoutOf (const RollEditContext& context)
{
    return CameraPanelLayout::of (context.geometry.getWidth(), context.geometry.getHeight());
}

// Live in memory only; the release saves.
void setLive (Drag slider, const CameraPanelLayout& layout, float x)
{
    auto& settings = getAppSettings();
    if (slider == Drag::smoothing)
        settings.cameraFollowSmoothing = CameraPanelLayout::valueAt (layout.smoothingSlider, x);
    else if (slider == Drag::shake)
        settings.cameraShakeAmount = CameraPanelLayout::valueAt (layout.shakeSlider, x);
}
} // namespace

RollPress CameraSettingsPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    auto& panels = context.model.panels;
    // With the panel closed, presses go on to other gestures.
    if (! panels.cameraSettingsOpen)
        return RollPress::passedOn;
    const auto layout = layoutOf (context);
    const auto at = pointer.position;
    // The close button, or any point outside the panel, closes it and uses up the press.
    if (layout.close.contains (at) || ! layout.panel.contains (at))
    {
        panels.cameraSettingsOpen = false;
        return RollPress::takenAndRepaint;
    }
    if (layout.followRow.contains (at))
    {
        auto& settings = getAppSettings();
        // The follow row flips its setting at once and arms no drag.
        settings.setCameraRightClickFollow (! settings.getCameraRightClickFollow());
        return RollPress::takenAndRepaint;
    }
    for (const auto slider : { Drag::smoothing, Drag::shake })
    {
        if ((slider == Drag::smoothing ? layout.smoothingSlider : layout.shakeSlider).contains (at))
        {
            // Recording the slider arms the gesture, and the value jumps to the press point
            // straight away.
            panels.camera.drag = slider;
            setLive (slider, layout, at.x);
            return RollPress::takenAndRepaint;
        }
    }
    // Presses on the panel's empty parts are used up, so nothing behind the modal panel acts.
    return RollPress::taken;
}

bool CameraSettingsPress::isArmed (const RollModel& model) const
{
    return model.panels.camera.drag != Drag::none;
}

void CameraSettingsPress::drag (RollEditContext& context, const RollPointer& pointer) const
{
    // Only x matters: valueAt maps it along the armed slider's bounds.
    setLive (context.model.panels.camera.drag, layoutOf (context), pointer.position.x);
}

void CameraSettingsPress::release (RollEditContext&, const RollPointer&) const
{
    // One write for the whole gesture; the values are in range already.
    getAppSettings().save();
}

void CameraSettingsPress::disarm (RollModel& model) const
{
    // Resetting to none ends isArmed.
    model.panels.camera.drag = Drag::none;
}
