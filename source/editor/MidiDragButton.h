#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// The header's EXPORT button. A click opens the menu of exports; a press
// that moves more than 4 px turns into an operating-system drag of a freshly
// written MIDI file, so the sketch can be dropped straight into a DAW. The
// button only asks: its owner supplies the file and performs the exports.
class MidiDragButton : public juce::Component,
                       public juce::SettableTooltipClient
{
public:
    enum MenuId
    {
        exportMidiId = 1,
        exportMpeId = 2,
        exportAudioId = 3,
        dragHintId = 4
    };

    static constexpr int dragThreshold = 4;

    MidiDragButton();

    std::function<juce::File()> getDragFile;
    std::function<void (int id)> onExportChoice;
    std::function<bool()> canExportAudio;
    bool isDragging = false;
    bool menuShownForPress = false;

    // The export menu as the current state builds it.
    juce::PopupMenu createMenu() const;
    // What a chosen menu id does (0: dismissed).
    void handleMenuResult (int id);

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

protected:
    // Hands the file to the platform's drag and drop.
    virtual void startExternalDrag (const juce::File& file);

private:
    void beginDrag();
    void showMenu();

    JUCE_DECLARE_WEAK_REFERENCEABLE (MidiDragButton)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiDragButton)
};
