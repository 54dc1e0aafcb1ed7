#pragma once

#include <array>
#include <functional>
#include <map>

#include <juce_gui_basics/juce_gui_basics.h>

// The small floating panel of computer-keyboard MIDI: the four key rows with
// each key's letter and note, lit while held, the octave with "−" and "+",
// and the switch. It keeps no state of its own: it reads its owner's through
// the pointers and reports every change through the callbacks, so each
// repaint shows the owner's values as they are.
class KeyboardMidiDialog : public juce::Component
{
public:
    KeyboardMidiDialog();

    std::function<void (bool)> onEnableChanged;
    std::function<void()> onClose;
    std::function<void (int)> onOctaveChanged;

    const bool* enabled = nullptr;
    const int* octave = nullptr;
    const std::map<int, int>* heldKeys = nullptr;

    // Written by every paint; empty before the first one.
    juce::Rectangle<float> enableBounds, closeBounds, octaveDownBounds, octaveUpBounds;

    // One key of the layout: the caption character (also the key code it
    // lights for) and its semitone above the octave's C; 0 marks no key.
    struct Slot
    {
        char key;
        int semitone;
    };
    using Row = std::array<Slot, 10>;
    // Upper sharps, upper naturals, lower sharps, lower naturals.
    static const std::array<Row, 4> layout;

    // Where slot `index` of `row` (0..3, as in the layout) is drawn.
    juce::Rectangle<float> keyCell (int row, int index) const noexcept;

    bool isOn() const noexcept { return enabled != nullptr && *enabled; }
    int currentOctave() const noexcept { return octave != nullptr ? *octave : 3; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void paintKeyRow (juce::Graphics&, int row, bool sharps) const;
    void paintOctave (juce::Graphics&);
    void paintToggle (juce::Graphics&);

    juce::ComponentDragger dragger;
    bool dragging = false;
};
