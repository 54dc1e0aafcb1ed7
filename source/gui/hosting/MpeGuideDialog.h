#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// How to set one synth up for the program's MIDI: its name, whether it is an
// MPE or a pitch-wheel set-up, and its guide text as numbered steps, in a box
// over a dark overlay. Drawn entirely in paint; whoever opens it sizes it
// over the area it dims and deletes it from onClose.
class MpeGuideDialog : public juce::Component
{
public:
    MpeGuideDialog (const juce::String& synthName, const juce::String& guide);

    // Every way of closing calls this; the owner removes and deletes the dialog.
    std::function<void()> onClose;

    juce::String synthName;
    bool pitchWheelMode = false;
    juce::StringArray steps;
    // Where the last paint put them; empty until the first paint.
    juce::Rectangle<float> boxBounds, closeBounds, okBounds;

    // The guide's comma-separated pieces, trimmed, empty ones dropped; the
    // whole text as it came when none is left.
    static juce::StringArray splitSteps (const juce::String& guide);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    void close();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MpeGuideDialog)
};

// Opens a guide filling `parent` in place of the one `held` holds (a member
// of `parent`). Its close removes it later on the message loop, since the
// close comes from inside the dialog's own handler; `parent` hears of both
// through childrenChanged.
void openGuideOver (juce::Component& parent, std::unique_ptr<MpeGuideDialog>& held, const juce::String& name,
                    const juce::String& guide);
