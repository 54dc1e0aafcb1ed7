#pragma once

// The DESIGN panel's own state besides its open flag: the Custom-theme
// colour being edited (kept between openings, so the bars come back with
// the slot) and the control a press is dragging.
struct DesignPanelState
{
    int customColourSlot = -1;          // -1 none; else background, header, accent, note, grid
    float customHue = 0.0f;
    float customSaturation = 0.0f;
    float customBrightness = 0.0f;

    enum class Drag
    {
        none,
        hue,
        saturation,
        brightness,
        gridOpacity,
        noteThickness,
        pointSize,
        playheadOpacity
    };
    Drag drag = Drag::none;

    // A drag of one of the four look sliders, which change the roll's look
    // but nothing else of the panel.
    bool isSliderDrag() const noexcept { return drag >= Drag::gridOpacity; }
};
