#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/PitchLfo.h"
#include "generators/LfoRenderer.h"
#include "gui/generators/GlowButton.h"
#include "gui/generators/PitchPointSliderLookAndFeel.h"
#include "gui/generators/WaveformCanvas.h"
#include "gui/generators/WaveformIconButton.h"
#include "gui/files/PickedFileReader.h"

// The floating panel that shapes an LFO over one segment of a curve. It does
// not know which curve: every change renders the LFO and hands the points to
// onPreview; Apply and Cancel hand control back to the opener.
class LFODialog : public juce::Component
{
public:
    LFODialog();
    ~LFODialog() override;

    std::function<void (std::vector<PitchPoint>)> onPreview;
    std::function<void()> onApply, onCancel;

    void setSegment (double t0, double p0, double t1, double p1);
    void setBaseCurve (LfoBaseFunction base) { baseCurve = std::move (base); }
    void setSpanBeats (double beats) { spanBeats = beats; }
    void setTempo (double bpm) { tempo = bpm; }
    void updateRateLabel (double speed);
    void generateAndPreview();
    void loadFromLfo (const PitchLfo& lfo);

    // The LFO as the controls now describe it, without generated points.
    PitchLfo buildLfo() const;
    double getCycles() const { return cyclesSlider.getValue(); }
    double getDepth() const { return depthSlider.getValue(); }

    // User presets are listed from lfoPresetFolder().
    void buildPresetMenu();
    void applyPresetChoice (int id);
    void loadUserPreset (int id);
    // A random shape of eight kinds, tied ends, 1 to 8 cycles and depth 2.
    void applyRandomPreset();
    static constexpr int randomPresetId = 11;
    // Writes a preset of the current settings (".nvlfop" added to a name
    // without it) and lists it; a failed write is reported to the user with
    // its reason.
    bool savePresetTo (const juce::File& target);

    WaveformCanvas shapeCanvas, depthCanvas, speedCanvas;
    juce::Slider cyclesSlider, depthSlider;
    juce::Label cyclesReadout, depthReadout, rateReadout;
    juce::Label shapeLabel { {}, "Shape" }, flipLabel { {}, "Flip:" }, cyclesLabel { {}, "Cycles" }, speedLabel { {}, "Speed" },
        depthLabel { {}, "Depth (st)" }, depthEnvLabel { {}, "Depth Env" };
    juce::ComboBox presetBox;
    GlowButton saveButton { "Save" }, applyButton { "Apply" }, cancelButton { "Cancel" };
    // Sine, triangle, saw, square; then flips and the waveform files.
    WaveformIconButton shapeButtons[4];
    WaveformIconButton flipHButton { 'H' }, flipVButton { 'V' }, importButton { 'U' }, exportButton { 'E' };
    bool perp = false;

    // 0 sine, 1 triangle, 2 saw, 3 square, -1 none of them.
    void selectShapeButton (int index);
    int getShapeChoice() const noexcept { return shapeChoice; }
    void flipVertically();
    // The waveform files' reading and writing, as the choosers' results do;
    // a damaged file or a failed write is reported to the user. A waveform
    // is read off the message thread and shown once read.
    void importWaveformFrom (const juce::File& file);
    bool exportWaveformTo (const juce::File& file);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void wireControls();
    void styleControls();
    void traceGeneration (const PitchLfo& lfo, size_t renderedCount) const;
    void onDepthChanged();
    void reportFileFailure (const juce::String& title, const juce::String& message);

    double segT0 = 0.0, segT1 = 1.0, segP0 = 0.0, segP1 = 0.0;
    // An edited LFO keeps the phase it starts at (a reversed one starts
    // where the original ended), whatever else changes; a new one starts at 0.
    double startPhase = 0.0;
    double spanBeats = 4.0, tempo = 120.0;
    LfoBaseFunction baseCurve;
    juce::ComponentDragger dragger;
    bool dragging = false;
    int shapeChoice = 0;
    PitchPointSliderLookAndFeel sliderLook;
    // The file behind each user preset's menu id: the menu shows names only.
    std::map<int, juce::File> userPresetFiles;
    // The waveform and preset files' chooser; a newer one replaces it.
    std::unique_ptr<juce::FileChooser> chooser;
    // Last: it goes first, dropping a waveform still being read.
    PickedFileReader waveformReads { *this, "waveform reader" };
};
