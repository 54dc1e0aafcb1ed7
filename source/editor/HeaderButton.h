#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// What the header's small buttons share: a tooltip, the pointing-hand cursor,
// a repaint on hover and onClick. Transport buttons act on a release inside
// (so a press can still be dragged off); menu and segment buttons act on the
// press, so what they open appears at once. None takes the keyboard focus,
// which stays with the roll. Subclasses paint.
class HeaderButton : public juce::Component,
                     public juce::SettableTooltipClient
{
public:
    enum class ActsOn { release, press };

    std::function<void()> onClick;

    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    void mouseDown (const juce::MouseEvent&) override;
    // On a release-acting button the owner repaints after changing the state.
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    HeaderButton (const juce::String& tooltip, ActsOn when);

private:
    const ActsOn actsOn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderButton)
};
