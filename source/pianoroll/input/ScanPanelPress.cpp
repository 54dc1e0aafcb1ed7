/*
 * Turns presses inside the scan panel into stores to the audio scanner's atomic settings. press
 * rebuilds the panel layout from the painted scan panel bounds and tests the sliders, the audio
 * switch, the level slider and Clear, in that order. It records the pressed slider's index in the
 * model, and drag keeps feeding the pointer's x to that slider until disarm sets the index back to
 * -1. A press on empty panel space is still taken, so nothing under the panel sees it.
 */
#include "pianoroll/input/ScanPanelPress.h"

#include "files/AudioScanner.h"
#include "pianoroll/input/RollHeaderServices.h"
#include "pianoroll/model/ScanPanelLayout.h"
#include "pianoroll/view/RollPaintedControls.h"

namespace
{
AudioScanner* scannerOf (const RollEditContext& context)
{
    return context.headerServices != nullptr ? context.headerServices->getAudioScanner() : nullptr;
}

// Maps the slider's 0..1 value per index: 0 gives a threshold from -60 to 0 dB (0.5 gives -30), 1
// the opacity as it is, 2 a brightness from 0 to 4; the level slider has its own mapping in the
// layout. Any other index changes nothing.
void setSlider (AudioScanner& scanner, const ScanPanelLayout& layout, int index, float x)
{
    const auto v = layout.sliderValue (x);
    switch (index)
    {
        case 0: scanner.thresholdDb.store (-60.0f + 60.0f * v); break;
        case 1: scanner.opacity.store (v); break;
        case 2: scanner.brightness.store (4.0f * v); break;
        case ScanPanelState::levelSlider: scanner.gain.store (layout.levelValue (x)); break;
        default: break;
    }
}
} // namespace

RollPress ScanPanelPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    auto* scanner = scannerOf (context);
    if (scanner == nullptr)
        return RollPress::passedOn;
    const auto layout = ScanPanelLayout::of (context.headerServices->getPaintedControls().scanPanelBounds);
    const auto at = pointer.position;
    if (! layout.panel.contains (at))
        return RollPress::passedOn;

    // Kept in the model so drag follows the same slider after the pointer leaves it.
    auto& index = context.model.panels.scan.sliderIndex;
    for (int k = 0; k < (int) layout.sliders.size(); ++k)
    {
        if (layout.sliders[(size_t) k].contains (at))
        {
            index = k;
            setSlider (*scanner, layout, k, at.x);
            return RollPress::takenAndRepaint;
        }
    }
    if (layout.audioSwitch.contains (at))
    {
        scanner->audioEnabled.store (! scanner->audioEnabled.load());
        return RollPress::takenAndRepaint;
    }
    // The level slider only answers while audio is on; with audio off the press falls through to
    // Clear or is just taken.
    if (scanner->audioEnabled.load() && layout.levelSlider.contains (at))
    {
        index = ScanPanelState::levelSlider;
        setSlider (*scanner, layout, index, at.x);
        return RollPress::takenAndRepaint;
    }
    if (layout.clear.contains (at))
    {
        // Any running analysis is cancelled before the clear, and audio is turned off with it.
        scanner->requestCancel();
        scanner->clear();
        scanner->audioEnabled.store (false);
        return RollPress::takenAndRepaint;
    }
    return RollPress::taken;
}

void ScanPanelPress::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto* scanner = scannerOf (context);
    const auto panel = context.headerServices != nullptr ? context.headerServices->getPaintedControls().scanPanelBounds
                                                         : juce::Rectangle<float>();
    // With no scanner or an empty painted panel, drag changes nothing.
    if (scanner != nullptr && ! panel.isEmpty())
        setSlider (*scanner, ScanPanelLayout::of (panel), context.model.panels.scan.sliderIndex, pointer.position.x);
}
