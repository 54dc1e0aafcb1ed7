#pragma once

#include <array>
#include <functional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/PitchPoint.h"
#include "gui/generators/DialogFrame.h"
#include "gui/generators/GlowButton.h"
#include "gui/generators/PitchPointSliderLookAndFeel.h"
#include "gui/generators/WaveformCanvas.h"
#include "gui/generators/WaveformIconButton.h"

// "Ramp Generator": a drawn pitch glide into a note's start or out of its end,
// with a depth in semitones and a time in beats. It knows no notes: after
// each change it hands the points of its reference note to onPreview; the
// opener reads the settings to ramp every note, and does the rest on Apply
// and Cancel.
class RampDialog : public juce::Component
{
public:
    static constexpr int shapeCount = 5;
    static constexpr std::array<double, 6> quickTimes { 0.0625, 0.125, 0.25, 0.5, 1.0, 2.0 };

    RampDialog();
    ~RampDialog() override;

    std::function<void (std::vector<PitchPoint>)> onPreview;
    std::function<void()> onApply, onCancel;

    double time = 0.25;          // beats
    bool extendMidi = false;
    bool freeTime = true;        // FREE: from the time slider; SNAP: from the quick row
    bool atEnd = false;
    bool randomDepth = false;
    int seed = 0;
    double referenceLength = 4.0; // beats, the note the dialog previews with
    double referenceBase = 0.0;   // semitones, its curve at its start
    double tempo = 120.0;

    double getDepth() const { return depthSlider.getValue(); }
    // The ramp over a note of the given length whose curve starts at `base`.
    std::vector<PitchPoint> buildRampPoints (double noteLength, double base) const;
    void previewShape();
    void updateTimeLabel();
    void selectShape (int index);

    WaveformCanvas shapeCanvas;
    std::array<WaveformIconButton, shapeCount> shapeButtons;
    juce::Slider depthSlider, timeSlider;
    juce::Label depthReadout, timeReadout;
    GlowButton applyButton { "Apply" }, cancelButton { "Cancel" };

    // The painted controls, as the last layout placed them.
    juce::Rectangle<float> startPill, endPill, freeSnapToggle, extendOn, extendOff, randomOn, randomOff, newSeedButton;
    QuickValueRow quickTimeRow;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void wireControls();
    void onDepthChanged();
    void onDepthTyped();
    bool clickPaintedControl (juce::Point<int> mouse);
    void toggleFreeTime();
    void placeAt (bool end);

    juce::ComponentDragger dragger;
    bool dragging = false;
    PitchPointSliderLookAndFeel sliderLook;
};
