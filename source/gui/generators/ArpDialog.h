#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/NoteData.h"

// The floating panel that arpeggiates the notes it was given. Every change of
// a control recomputes the arpeggio from those notes and hands it to
// onPreview; Apply and Cancel hand control back to the opener, which keeps
// the result or puts the notes back and then removes the panel.
class ArpDialog : public juce::Component
{
public:
    ArpDialog();

    // The notes to arpeggiate; set by the opener before the first update.
    std::vector<NoteData> notes;

    std::function<void (std::vector<NoteData>)> onPreview;
    std::function<void()> onApply, onCancel;

    // Recomputes from the controls and previews (when onPreview is set).
    void regenerate();
    // 0 plain, 1 dotted, 2 triplet.
    void setNoteType (int type);
    // 0 Up, 1 Down, 2 Up/Down, 3 Random; Random draws a new seed each time.
    void setPattern (int pattern);

    int getNoteType() const noexcept { return noteType; }
    int getPattern() const noexcept { return pattern; }
    std::uint32_t getSeed() const noexcept { return seed; }

    // The step lengths of the rate knob, "1 Bar" down to "1/64".
    static constexpr int numRates = 7;
    static double rateBeats (int index) noexcept;
    static const char* rateText (int index) noexcept;

    juce::Slider rateKnob, gateKnob;
    juce::Label rateCaption { {}, "Rate" }, gateCaption { {}, "Gate" };
    juce::Label rateReadout { {}, "1/8" }, gateReadout { {}, "80%" };
    juce::Label typeCaption { {}, "Type" }, patternCaption { {}, "Pattern" };
    juce::TextButton typeButtons[3], patternButtons[4];
    juce::TextButton applyButton { "Apply" }, cancelButton { "Cancel" };

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void recolourButtons();

    int noteType = 0;
    int pattern = 0;
    std::uint32_t seed = 42;
    juce::ComponentDragger dragger;
    bool dragging = false;
};
