#pragma once

#include <functional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/NoteData.h"

// The just-intonation dialog: shows the key it detected in the notes it was
// given, lets the user pick a root and a scale, and previews each note's
// offset as text. It changes nothing itself: its owner reads the choice and
// retunes on Apply.
class TuneDialog : public juce::Component
{
public:
    TuneDialog();

    std::function<void()> onApply;   // "Apply Tuning"
    std::function<void()> onClose;   // "Cancel"

    // Takes the notes (or one note per pitch point), highest first, detects
    // root and key, preselects both choosers and fills the preview.
    void setNotes (std::vector<NoteData> notesToShow);
    // Rebuilds the preview from the choosers.
    void updatePreview();

    int getRoot() const;    // 0 .. 11
    int getTable() const;   // 0 Just Major, 1 Just Minor, 2 Pythagorean

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    std::vector<NoteData> notes;
    juce::Label rootLabel, scaleLabel, detectedLabel;
    juce::ComboBox rootBox, scaleBox;
    juce::TextEditor preview;
    juce::TextButton applyButton { "Apply Tuning" }, cancelButton { "Cancel" };

private:
    void buildLabels();
    void buildChoosers();
    void buildPreview();
    void buildButtons();

    juce::ComponentDragger dragger;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TuneDialog)
};
