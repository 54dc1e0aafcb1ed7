#pragma once

// The SCAN panel's dragged control: 0 Threshold, 1 Opacity, 2 Brightness,
// 4 the audio level beside the Audio switch, -1 none.
struct ScanPanelState
{
    static constexpr int levelSlider = 4;
    int sliderIndex = -1;
};
