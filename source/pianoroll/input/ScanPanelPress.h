#pragma once

#include "pianoroll/input/RollGesture.h"

// The SCAN panel floats over the note area while a scan is shown: every
// press inside it is its own. Its sliders set the spectrogram's threshold,
// opacity and brightness and, with Audio on, the level the file is heard at
// under the sketch; Clear Scan drops the scan and its audio.
class ScanPanelPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override { return model.panels.scan.sliderIndex >= 0; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override { model.panels.scan.sliderIndex = -1; }
};
