#pragma once

#include <functional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/NoteData.h"
#include "gui/generators/PitchPointSliderLookAndFeel.h"
#include "gui/generators/GlowButton.h"
#include "gui/generators/WaveformCanvas.h"

// "Detuned Unison": turns one note into 2 to 9 copies spread over plus and
// minus a detune, optionally faded in and out along the note by a drawn
// depth curve. Every change rebuilds all voices from the untouched source
// note and hands them to onPreview; Apply and Cancel are the opener's.
class UnisonDialog : public juce::Component
{
public:
    // The accent marks the active unit and the centre of the voice spread.
    explicit UnisonDialog (juce::Colour accentColour = juce::Colour (0xff22c55e));
    ~UnisonDialog() override;

    std::function<void (std::vector<NoteData>)> onPreview;
    std::function<void()> onApply, onCancel;

    // The note being detuned; set by the opener, never changed here.
    NoteData note;

    void buildUnisonNotes();
    // true: the detune slider counts cents; false: semitones.
    void setDetuneUnit (bool cents);
    void updateDetuneLabel();

    bool isCents() const noexcept { return centsUnit; }
    int getVoices() const noexcept { return (int) voicesSlider.getValue(); }
    double getDetuneSemitones() const noexcept;

    juce::Slider voicesSlider, detuneSlider;
    juce::Label voicesCaption { {}, "Voices" }, detuneCaption { {}, "Detune" };
    juce::Label voicesReadout { {}, "3" }, detuneReadout { {}, "2.00 st" };
    juce::Label depthCaption { {}, "Depth (draw to modulate detune over time)" };
    juce::TextButton semitonesButton { "Semitones" }, centsButton { "Cents" };
    WaveformCanvas depthCurve;
    GlowButton applyButton { "Apply" }, cancelButton { "Cancel" };

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void wireControls();
    void paintVoiceSpread (juce::Graphics&);

    juce::Colour accent;
    bool centsUnit = false;
    int previewY = 0, previewHeight = 36;
    PitchPointSliderLookAndFeel sliderLook;
    juce::ComponentDragger dragger;
    bool dragging = false;
};
