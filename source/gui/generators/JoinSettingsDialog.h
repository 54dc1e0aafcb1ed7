#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/generators/GlowButton.h"

// The panel that sets how joined notes glide: one of eight fixed transition
// lengths, or with Randomize a range the join draws each glide from. The
// fixed length is written through to its owner at the click; the range
// reaches the owner through onJoin and onDone. It stays open for repeated
// joins until Done.
class JoinSettingsDialog : public juce::Component
{
public:
    explicit JoinSettingsDialog (double* fixedLength);
    ~JoinSettingsDialog() override;

    std::function<void()> onJoin, onDone;

    double* lengthTarget = nullptr;
    bool hasSelection = false;   // enables Join
    bool randomize = false;
    int minIndex = 0, maxIndex = 5;
    double randMin = 0.01, randMax = 1.0;
    int seed = 0;

    GlowButton joinButton { "Join" }, doneButton { "Done" };

    // What the value text shows: the range, "Instant" or the fixed length.
    juce::String valueText() const;
    void setHasSelection (bool selected);

    // The painted controls' areas, as laid out now.
    juce::Rectangle<float> gridCell (int index) const noexcept;
    juce::Rectangle<float> rangeCell (bool maxRow, int index) const noexcept;
    juce::Rectangle<float> onBox() const noexcept { return { 122.0f, (float) randomizeRow + 2.0f, 44.0f, 26.0f }; }
    juce::Rectangle<float> offBox() const noexcept { return { 172.0f, (float) randomizeRow + 2.0f, 44.0f, 26.0f }; }
    juce::Rectangle<float> seedBox() const noexcept { return { 224.0f, (float) randomizeRow + 2.0f, 52.0f, 26.0f }; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void setRandomize (bool on);
    void pickRange (bool maxRow, int index);
    void paintGrid (juce::Graphics&) const;
    void paintToggles (juce::Graphics&) const;
    void paintRangeRow (juce::Graphics&, bool maxRow) const;

    int randomizeRow = 146, minRow = 180, maxRow = 214, helpRow = 180;
    juce::ComponentDragger dragger;
    bool dragging = false;
};
