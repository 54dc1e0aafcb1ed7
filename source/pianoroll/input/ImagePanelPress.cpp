/*
 * Handles presses on the reference image's settings panel. panelOf returns the last painted
 * rectangle only while the image is visible and valid; otherwise it returns an empty rectangle, so
 * presses pass on. press tests the five slider rows, then the Locked/Free switch, then Clear. A
 * slider hit stores sliderIndex, which arms the gesture, and sets the value from x. drag keeps
 * setting that slider from the pointer's x, even off the track, since the value is clamped.
 */
#include "pianoroll/input/ImagePanelPress.h"

#include <algorithm>

#include "pianoroll/commands/ReferenceImage.h"
#include "pianoroll/input/RollHeaderServices.h"
#include "pianoroll/view/RollPaintedControls.h"

namespace
{
constexpr int sliderCount = 5;
constexpr float margin = 6.0f;

// The panel as last painted, or empty while the image is not shown (the
// panel's rectangle stays until the next paint; the image goes at once).
juce::Rectangle<float> panelOf (const RollEditContext& context)
{
    const auto& overlay = context.model.imageOverlay;
    if (context.headerServices == nullptr || ! overlay.visible || ! overlay.image.isValid())
        return {};
    return context.headerServices->getPaintedControls().imagePanelBounds;
}

// Slider k's track row, as the panel's painter lays them out: four rows 26 px
// apart, and Scale H below the Locked/Free switch.
juce::Rectangle<float> sliderBounds (juce::Rectangle<float> panel, int k)
{
    // Rows 0 to 3 start 29 px below the panel top, 26 px apart; row 4 starts 155 px down. For
    // example, k 2 gives top + 81.
    const auto top = panel.getY() + 20.0f + (k < 4 ? 9.0f + 26.0f * (float) k : 135.0f);
    return { panel.getX() + margin, top, panel.getWidth() - 2.0f * margin, 14.0f };
}

void setSlider (RollEditContext& context, juce::Rectangle<float> panel, int k, float x)
{
    auto& overlay = context.model.imageOverlay;
    const auto left = panel.getX() + margin;
    // v is the pointer's fraction across the track, clamped to 0..1. The scale maps it to
    // 0.1..5.0: v 0.5 gives 2.55.
    const auto v = std::clamp ((x - left) / (panel.getWidth() - 2.0f * margin), 0.0f, 1.0f);
    const auto scale = v * 4.9f + 0.1f;
    switch (k)
    {
        case 0: overlay.opacity = v; break;
        // beat spans the whole content, and pitch spans 0..127.
        case 1: overlay.beat = (float) context.model.view.contentBeats * v; break;
        case 2: overlay.pitch = v * 127.0f; break;
        case 3:
            overlay.scaleW = scale;
            // While locked, either scale slider moves both.
            if (overlay.locked)
                overlay.scaleH = scale;
            break;
        case 4:
            overlay.scaleH = scale;
            if (overlay.locked)
                overlay.scaleW = scale;
            break;
        default: break;
    }
}
} // namespace

RollPress ImagePanelPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    const auto panel = panelOf (context);
    const auto at = pointer.position;
    if (! panel.contains (at))
        return RollPress::passedOn;

    auto& overlay = context.model.imageOverlay;
    for (int k = 0; k < sliderCount; ++k)
    {
        if (sliderBounds (panel, k).contains (at))
        {
            overlay.sliderIndex = k;
            setSlider (context, panel, k, at.x);
            return RollPress::takenAndRepaint;
        }
    }
    const auto innerWidth = panel.getWidth() - 2.0f * margin;
    const juce::Rectangle<float> lockSwitch (panel.getX() + margin + innerWidth / 2.0f - 20.0f, panel.getY() + 120.0f, 40.0f, 14.0f);
    if (lockSwitch.contains (at))
    {
        overlay.locked = ! overlay.locked;
        // Locking copies the width scale into the height scale, so they start equal.
        if (overlay.locked)
            overlay.scaleH = overlay.scaleW;
        return RollPress::takenAndRepaint;
    }
    // The Clear strip is 16 px high and 22 px above the panel's bottom.
    const juce::Rectangle<float> clear (panel.getX() + margin, panel.getBottom() - 22.0f, innerWidth, 16.0f);
    if (clear.contains (at))
    {
        referenceImage::clear (overlay);
        return RollPress::takenAndRepaint;
    }
    // Presses on the panel but on no control are still taken, so the notes beneath stay untouched.
    return RollPress::taken;
}

void ImagePanelPress::drag (RollEditContext& context, const RollPointer& pointer) const
{
    const auto panel = panelOf (context);
    const auto k = context.model.imageOverlay.sliderIndex;
    // Does nothing once the panel is gone or no slider was pressed.
    if (! panel.isEmpty() && k >= 0 && k < sliderCount)
        setSlider (context, panel, k, pointer.position.x);
}
