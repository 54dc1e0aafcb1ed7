#pragma once

#include <array>
#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "instruments/BuiltInSynth.h"
#include "gui/instruments/SynthKnobBinding.h"

// The built-in synthesizer's page: four sections of knobs dragged vertically,
// the filter switch and type selector, the tuning box and the live displays.
// It keeps no copy of any value; it reads and writes the engine directly, so
// a change made by the host or a loaded state shows at the next repaint.
class BuiltInSynthPanel : public juce::Component,
                          private juce::Timer
{
public:
    BuiltInSynthPanel();
    ~BuiltInSynthPanel() override;

    BuiltInSynth* engine = nullptr;
    std::function<void()> onSwitchToSampler;
    // After the page moved a knob, so the host can see a mapped value change.
    std::function<void (SynthParam)> onParameterMoved;
    // Around every change the page makes to a knob (a drag from press to
    // release, a double-click reset), so a host records one gesture for it.
    std::function<void (SynthParam)> onGestureStarted, onGestureEnded;

    // The knob under a point (its SynthParam index), -1 when none; valid
    // after a paint.
    int knobAt (juce::Point<float> p) const noexcept;
    juce::Point<float> getKnobCentre (SynthParam param) const noexcept { return knobCentres[(size_t) param]; }
    int getNumKnobs() const noexcept { return numKnobs; }

    juce::Rectangle<float> samplerTabBounds, gearBounds, filterSwitchBounds, typeSelectorBounds, tuningValueBounds;
    std::array<juce::Rectangle<float>, 3> tuningPresetBounds;
    bool tuningShown = false;

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override { repaint(); }
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    // The page follows its engine only while it is shown.
    void visibilityChanged() override;

private:
    void timerCallback() override;
    bool pressControl (juce::Point<float> p);
    void paintHeader (juce::Graphics&, float w);
    void paintSection (juce::Graphics&, const char* title, juce::Rectangle<float> r, juce::uint32 colour, float contentHeight);
    void paintKnob (juce::Graphics&, float cx, float top, SynthParam param);
    void paintKnobRow (juce::Graphics&, float firstX, float spacing, float top, std::initializer_list<SynthParam> params);
    void paintFilterControls (juce::Graphics&, juce::Rectangle<float> section, float selectorTop);
    void paintTuning (juce::Graphics&, juce::Rectangle<float> wave);
    void paintGear (juce::Graphics&);
    void endKnobGesture();
    double snapshotValues() const noexcept;

    std::array<juce::Point<float>, numSynthParams> knobCentres {};
    int numKnobs = 0;
    int dragTarget = -1;
    float lastDragY = 0.0f, dragStartY = 0.0f;
    bool tuningDrag = false;
    SynthKnobBinding::PressSnapshot saved;
    double lastSeenValues = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BuiltInSynthPanel)
};
