#pragma once

#include <array>

#include <juce_gui_basics/juce_gui_basics.h>

#include "instruments/BuiltInSampler.h"
#include "instruments/panels/WaveformOverview.h"

// The sampler page's picture of the current sample: its first channel as a
// min/max shape, the play range and the loop with draggable markers, and the
// root note. The overview is rebuilt only when another sample is current, so
// a repaint never walks the frames of a long sample.
class SampleWaveformView : public juce::Component
{
public:
    enum Marker { none = 0, playStart, playEnd, loopStart, loopEnd };

    BuiltInSampler* engine = nullptr;

    // Rebuilds the overview when the engine holds a sample it was not built
    // for; true when it did.
    bool refreshOverview();
    const WaveformOverview& getOverview() const noexcept { return overview; }

    // Frames [viewStart, viewEnd); viewEnd below 1 is the sample's end.
    int viewStart = 0, viewEnd = 0;
    std::array<juce::Rectangle<float>, 5> markerBounds;

    int frameAtX (float x) const noexcept;
    float xOfFrame (int frame) const noexcept;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    static juce::String noteName (int note);

private:
    int getSpan() const noexcept;
    void paintMarkers (juce::Graphics&, const SampleData&);
    void paintLoop (juce::Graphics&, const SampleData&);
    void moveMarker (int frame);

    WaveformOverview overview;
    int markerDrag = none;
    bool panning = false;
    float panStartX = 0.0f;
    int panStartViewStart = 0;
};
