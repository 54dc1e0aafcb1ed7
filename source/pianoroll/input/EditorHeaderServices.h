#pragma once

#include "pianoroll/input/RollHeaderServices.h"

class PianoRollEditor;

// The roll's side of the header presses: its painted controls, its prompts
// and tools menu (which reach the roll only while it exists) and the bound
// processor's output switch.
class EditorHeaderServices : public RollHeaderServices
{
public:
    explicit EditorHeaderServices (PianoRollEditor& owner) : roll (owner) {}

    const RollPaintedControls& getPaintedControls() const override;
    void promptStartAtBar() override;
    void promptLoopCount() override;
    void showToolsMenu() override;
    bool togglePlaybackOutput() override;
    bool cancelAudioScan() override;
    AudioScanner* getAudioScanner() override;
    void repaintWindow() override;
    void showKeyboardMidiDialog() override;

private:
    PianoRollEditor& roll;
};
