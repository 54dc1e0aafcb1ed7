#pragma once

#include <juce_graphics/juce_graphics.h>

class AudioScanner;
struct RollPaintedControls;

// What a press on the header needs beyond the model: the controls as last
// painted, and the prompts, the menu and the processor's output switch that
// live outside the roll's model. The roll provides it; tests may give a fake.
class RollHeaderServices
{
public:
    virtual ~RollHeaderServices() = default;

    virtual const RollPaintedControls& getPaintedControls() const = 0;
    // The typed prompts; their answers arrive later.
    virtual void promptStartAtBar() = 0;
    virtual void promptLoopCount() = 0;
    // The tools menu below its button; its result arrives later.
    virtual void showToolsMenu() = 0;
    // Flips the processor's output; false while no processor is bound.
    virtual bool togglePlaybackOutput() = 0;
    // Stops the running analysis of imported audio; false when none runs.
    virtual bool cancelAudioScan() { return false; }
    // The bound scanner of imported audio, or null.
    virtual AudioScanner* getAudioScanner() { return nullptr; }
    // A theme change recolours the whole window, not just the roll.
    virtual void repaintWindow() {}
    // Opens the computer-keyboard dialog, or brings the open one to the front.
    virtual void showKeyboardMidiDialog() {}
};
