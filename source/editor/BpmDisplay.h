#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// The header's tempo field. Shows the effective tempo with "LINK" (following
// the host's tempo) or "CUSTOM" (its own) under it; a minus zone on the left
// and a plus zone on the right step it by one BPM, the wheel moves it by five
// per wheel unit, a centre click toggles link/custom, a right click or a
// double click in the centre opens a prompt to type it. Every change of the
// effective tempo is reported through onTempoChange.
class BpmDisplay : public juce::Component,
                   public juce::SettableTooltipClient,
                   private juce::Timer
{
public:
    BpmDisplay();

    static constexpr double minTempo = 20.0;
    static constexpr double maxTempo = 999.0;
    static constexpr int stepZoneWidth = 22;

    bool linked = true;
    double hostTempo = 120.0;
    double customTempo = 120.0;
    std::function<void (double bpm)> onTempoChange;
    int pressedZone = 0;

    double getEffectiveTempo() const { return linked ? hostTempo : customTempo; }

    // The shown number: the effective tempo rounded, halves away from zero.
    juce::String getTempoText() const;

    // Opens the "Set BPM" prompt without blocking; the result arrives later.
    void showTempoPrompt();

    // What the prompt's OK does with the typed text: a number in 20 .. 999
    // becomes the custom tempo; anything else is ignored. True when applied.
    bool applyPromptText (const juce::String& text);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseMove (const juce::MouseEvent&) override { repaint(); }
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }

private:
    enum class Zone { minus, centre, plus };

    // Left edge of the plus zone.
    float plusZoneLeft() const;
    Zone zoneForClick (int x) const;
    void unlinkAtHostTempo();
    void stepBy (double delta);
    void report (double bpm);
    void timerCallback() override;

    void paintFrame (juce::Graphics& g, float w, float h, bool hovered) const;
    void paintStepZones (juce::Graphics& g, float w, float h, bool hovered) const;
    void paintTexts (juce::Graphics& g, float h) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BpmDisplay)
};
