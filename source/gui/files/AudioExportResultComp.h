#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The panel of the export's result dialog: what was rendered, and a zone
// from which the file is dragged into a host or a folder.
class AudioExportResultComp : public juce::Component
{
public:
    static constexpr int panelWidth = 380;
    static constexpr int panelHeight = 170;

    AudioExportResultComp (const juce::String& filePath, const juce::String& durationText, const juce::String& sizeText);
    ~AudioExportResultComp() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    juce::Rectangle<int> getDragZone() const noexcept { return { 12, 38, getWidth() - 24, 70 }; }
    bool isHovering() const noexcept { return hovering; }
    bool hasStartedDrag() const noexcept { return dragStarted; }

    const juce::String filePath;
    const juce::String durationText;
    const juce::String sizeText;

    // The external drag, replaceable by tests; by default the framework's.
    std::function<void (const juce::StringArray&)> startExternalDrag;

private:
    void paintHeader (juce::Graphics&);
    void paintDragZone (juce::Graphics&);

    bool hovering = false;
    bool dragStarted = false;
};
