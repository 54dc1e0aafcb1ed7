#pragma once

#include <functional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/ChopSettings.h"
#include "generators/ChopSliceComputation.h"
#include "generators/RhythmList.h"
#include "gui/generators/PitchPointSliderLookAndFeel.h"
#include "gui/generators/GlowButton.h"
#include "gui/generators/WaveformCanvas.h"

// The floating panel that edits a non-destructive chop: slices along a speed
// curve or a rhythm, the gap with its curve, a velocity curve and whether the
// slices follow the parent's pitch. It never touches the notes: every change
// hands the new boundaries to onPreview, and Save, Bake and Cancel hand
// control back to the opener, which closes the dialog.
class ChopDialog : public juce::Component
{
public:
    // The scrolling list of rhythms, one 30-pixel row each.
    class RhythmListContent : public juce::Component
    {
    public:
        static constexpr int rowHeight = 30;

        ChopDialog* dialog = nullptr;
        int hoveredRow = -1;

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;

    private:
        void paintRow (juce::Graphics&, int row, int width) const;
    };

    ChopDialog();
    ~ChopDialog() override;

    std::function<void (std::vector<double>)> onPreview;
    std::function<void()> onSave, onBake, onCancel;

    // The cuts for the current settings (the rhythm's ranges turned into
    // boundaries in rhythm mode), and the rhythm ranges themselves.
    std::vector<double> computeCurveSlices() const;
    std::vector<ChopRange> computeRhythmSlices() const;

    // The settings as a note stores them, with freshly computed cuts.
    ChopSettings buildChopSettings() const;
    // Shows a note's stored chop without change notices. The rhythm choice
    // is the dialog's own and stays.
    void loadSettings (const ChopSettings& settings);

    void notifyChanged();
    void updateModeVisibility();
    void resizeRhythmList();
    void loadRhythms();
    void loadUserRhythms();
    void addRhythm (const juce::String& name, const RhythmPattern& pattern);
    void selectMode (int newMode);
    void selectRhythm (int index);

    // Once Save, Bake or Cancel has run, the dialog is on its way out: its
    // buttons and edits no longer reach the opener.
    bool isFinished() const noexcept { return finished; }

    int mode = 0;             // 0 slices along the speed curve, 1 rhythm
    int selectedRhythm = 0;
    int hoveredTab = -1;
    double rate = 1.0;
    std::vector<double> boundaries;
    RhythmList rhythms;
    juce::Rectangle<float> tabBoxes[2];

    juce::Slider slicesSlider, gapSlider, rateSlider;
    juce::Label slicesCaption, rateCaption, slicesReadout, rateReadout;
    juce::Label speedCaption, gapCaption, gapReadout, gapCurveCaption, velocityCaption;
    WaveformCanvas speedCurve, gapCurve, velocityCurve;
    juce::TextButton followCurveButton { "Follow Curve" };
    juce::Viewport rhythmView;
    RhythmListContent rhythmContent;
    GlowButton reloadButton, folderButton;
    GlowButton saveButton { "Save" }, bakeButton { "Bake" }, cancelButton { "Cancel" };

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;

private:
    ChopSliceRequest makeRequest() const;
    void buildControls();
    void wireControls();
    void onSlicesTyped();
    void onRateTyped();
    void finishWith (const std::function<void()>& callback);
    void layoutTabs();
    int tabAt (juce::Point<int> position) const noexcept;
    void paintTabs (juce::Graphics&);

    juce::ComponentDragger dragger;
    bool dragging = false;
    bool finished = false;
    PitchPointSliderLookAndFeel sliderLook;
};
