#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's look, recording what each message box says ("title: message")
// before it builds the framework's own box.
struct RecordingLook : juce::LookAndFeel_V4
{
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message, const juce::String& b1,
                                          const juce::String& b2, const juce::String& b3, juce::MessageBoxIconType icon,
                                          int numButtons, juce::Component* associated) override
    {
        boxes.add (title + ": " + message);
        return LookAndFeel_V4::createAlertWindow (title, message, b1, b2, b3, icon, numButtons, associated);
    }

    juce::StringArray boxes;
};
