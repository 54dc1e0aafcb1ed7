#pragma once

#include <array>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "instruments/BuiltInSampler.h"
#include "gui/instruments/WaveformOverview.h"

// The sampler page's picture of the current sample: its first channel as a
// min/max shape, the play range, the loop with its crossfade and their
// draggable markers, and the root note. The overview is rebuilt only when
// another sample is current, so a repaint never walks the frames of a long
// sample. The wheel zooms about the pointer, a drag elsewhere pans.
class SampleWaveformView : public juce::Component
{
public:
    enum Marker { none = 0, playStart, playEnd, loopStart, loopEnd, crossfade };

    BuiltInSampler* engine = nullptr;

    // Rebuilds the overview when the engine holds a sample it was not built
    // for; true when it did.
    bool refreshOverview();
    const WaveformOverview& getOverview() const noexcept { return overview; }

    // Frames [viewStart, viewEnd); viewEnd below 1 is the sample's end.
    int viewStart = 0, viewEnd = 0;
    // In the order of Marker, from playStart; rewritten at each paint.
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
    void paintShape (juce::Graphics&, juce::Colour accent);
    void paintPlayRange (juce::Graphics&, const SampleData&);
    void paintLoop (juce::Graphics&, const SampleData&);
    void paintCrossfade (juce::Graphics&, const SampleData&);
    void moveMarker (const SampleData&, int frame);
    void setCrossfadeFrom (SampleData&, int frame);

    WaveformOverview overview;
    std::vector<juce::Range<float>> columns;
    int markerDrag = none;
    bool panning = false;
    float panStartX = 0.0f;
    int panStartViewStart = 0;
};
