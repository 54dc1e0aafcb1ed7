#pragma once

#include <array>
#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/ButtonPalette.h"

class ParamMappingTarget;

// The thin bar above the sound source's page through which the user binds
// the 128 host parameters to the source's own parameters. Learn works by
// example: press Learn (it turns green and pulses), move one control of the
// hosted instrument, press Learn again; the parameter that moved most is
// bound to the selected slot. × removes the selected slot's mapping. The
// name of the source, its tier badge (which opens its MPE guide), a help
// button and "New Synth" complete it; with no source named, only the
// background shows.
class ParamMappingStrip : public juce::Component,
                          private juce::Timer
{
public:
    // The bevelled button look, in one of the strip's palettes.
    class BevelLF : public juce::LookAndFeel_V4
    {
    public:
        BevelLF() = default;
        explicit BevelLF (const ButtonPalette& palette) : colours (palette) {}

        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted,
                                   bool down) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

        ButtonPalette colours;
    };

    // The slot selector's look: the framework's, kept apart so the selector's
    // popup can be styled without touching the other controls.
    class CappedPopupLookAndFeel : public juce::LookAndFeel_V4
    {
    };

    static constexpr int numSlots = 128;
    static constexpr int pulseIntervalMs = 33;

    ParamMappingStrip();
    ~ParamMappingStrip() override;

    // Binding none while listening ends the listening.
    void setProcessor (ParamMappingTarget* newProcessor);
    // The sound source shown: its name (empty hides every control), its MPE
    // guide (may be empty) and its badge type (0 green, 1 amber, 2 red,
    // anything else grey).
    void setSynthInfo (const juce::String& name, const juce::String& guide, int badgeType);
    // Brings the selector's item texts up to the slots' mapped names.
    void refreshParameterNames();

    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void (const juce::String&, const juce::String&)> onShowGuide;
    std::function<void()> onNewSynth;
    std::function<void()> onShowAutomationHelp;

    static const char* const generalGuideText;

    CappedPopupLookAndFeel popupLookAndFeel;
    BevelLF plainLookAndFeel;
    BevelLF learnIdleLookAndFeel;
    BevelLF learnActiveLookAndFeel;
    std::array<BevelLF, 4> badgeLookAndFeels;
    BevelLF newSynthLookAndFeel;

    ParamMappingTarget* processor = nullptr;
    juce::ComboBox parameterBox;
    juce::TextButton learnButton { "Learn" };
    juce::TextButton clearButton { juce::String::charToString ((juce::juce_wchar) 0x00D7) };
    juce::TextButton helpButton { "?" };
    juce::TextButton guideButton { "?" };
    juce::TextButton newSynthButton { "New Synth" };
    juce::String synthName;
    juce::String guideText;
    float glowPhase = 0.0f;
    bool listening = false;

private:
    void timerCallback() override;
    void learnClicked();
    void finishLearn();
    void clearClicked();
    void guideClicked();
    int firstFreeSlot() const;
    int nameWidth() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamMappingStrip)
};
