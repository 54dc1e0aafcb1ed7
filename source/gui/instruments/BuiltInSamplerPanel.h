#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "instruments/BuiltInSampler.h"
#include "instruments/SamplerParam.h"
#include "gui/files/PickedFileReader.h"
#include "gui/instruments/SampleWaveformView.h"

// The built-in sampler's page: loads a sample by the LOAD button's chooser or
// by a drop, shows it in the waveform view with its loop markers, and edits
// root, loop mode, interpolation, envelope and filter on the engine itself.
class BuiltInSamplerPanel : public juce::Component,
                            public juce::FileDragAndDropTarget,
                            private juce::Timer
{
public:
    BuiltInSamplerPanel();
    ~BuiltInSamplerPanel() override;

    void setEngine (BuiltInSampler* sampler);
    BuiltInSampler* getEngine() const noexcept { return engine; }
    std::function<void()> onSwitchToSynth;

    // Asks for a file and calls back with it (or nothing when cancelled). The
    // page's own opens the system's chooser; tests put in a path of their own.
    std::function<void (std::function<void (const juce::File&)>)> chooseSampleFile;

    // Loads a file into the engine, read off the message thread: the page
    // stays live, and says what it reads when that takes a while. A file
    // that cannot be read leaves the sample that was there and says why in
    // the page; a newer load drops an older one's answer.
    void loadSample (const juce::File& file);
    const juce::String& getLoadMessage() const noexcept { return loadMessage; }

    struct Control
    {
        juce::Rectangle<float> bounds;
        SamplerParam id;
        bool isKnob;
    };
    const std::vector<Control>& getControls() const noexcept { return controls; }
    juce::Rectangle<float> loadBounds, rootBounds, synthTabBounds, filterTickBounds;
    bool dropHighlight = false;
    SampleWaveformView waveform;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray&, int, int) override;
    void fileDragExit (const juce::StringArray&) override;
    void filesDropped (const juce::StringArray& files, int, int) override;

    static bool isSampleFileName (const juce::String& path);

public:
    // The page follows its engine only while it is shown.
    void visibilityChanged() override;

private:
    void timerCallback() override;
    void paintHeader (juce::Graphics&, float w);
    void paintSampleRow (juce::Graphics&, float w, float y1);
    void paintSections (juce::Graphics&, float w, float sy, float h);
    void paintEnvelopeSection (juce::Graphics&, juce::Rectangle<float> section, juce::Rectangle<float> graph);
    void paintFilterSection (juce::Graphics&, juce::Rectangle<float> section, juce::Rectangle<float> graph);
    void paintKnob (juce::Graphics&, float cx, float top, SamplerParam id, juce::Colour colour);
    void paintValueButton (juce::Graphics&, juce::Rectangle<float> r, SamplerParam id, juce::Colour colour);
    void pressValueButton (SamplerParam id);
    void toggleFilter();
    void showRootMenu();
    void openChooser();
    void takeSample (const juce::File& file, std::unique_ptr<SampleData> sample, SampleFileLoader::Refusal why,
                     bool cutShort);
    const Control* controlAt (juce::Point<float> p) const noexcept;

    BuiltInSampler* engine = nullptr;
    std::unique_ptr<juce::FileChooser> chooser;
    std::vector<Control> controls;
    juce::String loadMessage;
    int activeParam = -1;
    float lastDragY = 0.0f;
    // Last: it goes first, dropping any answer still to come.
    PickedFileReader reads;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BuiltInSamplerPanel)
};
