#pragma once

#include "pianoroll/input/RollChordServices.h"

class PianoRollEditor;

// The roll's side of the chord and Perform gestures: its painted panel, its
// chord file, the prompts and menus (which reach the roll only while it
// exists), its playhead and the processor's preview ring.
class EditorChordServices : public RollChordServices
{
public:
    explicit EditorChordServices (PianoRollEditor& owner) : roll (owner) {}

    const ChordPanelControls& getChordPanel() const override;
    bool saveCustomChords() override;
    void reportChordListFull() override;
    void promptChordName() override;
    void showCustomChordMenu() override;
    bool isPlaying() const override;
    double getPlayheadBeat() const override;
    double getTimelineEndBeat() override;
    void startPerformPreview (int noteNumber) override;
    void startRollTimer() override;

private:
    PianoRollEditor& roll;
};
