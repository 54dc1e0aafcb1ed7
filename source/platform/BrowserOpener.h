#pragma once

#include <functional>

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

// Opens a web page in the person's browser and says, on the message thread,
// when no browser could open it. The opener runs in a process of its own
// that no one has to wait for: the program's child ends at once and is
// reaped there, the opener's own process belongs to the system, and its
// answer comes back through a pipe that is polled only while one is awaited.
class BrowserOpener : private juce::Timer
{
public:
    BrowserOpener() = default;
    ~BrowserOpener() override;

    // Tried in order, each with the page as its one argument.
    static constexpr const char* openerCommands = "xdg-open x-www-browser sensible-browser firefox chromium";

    void open (const juce::URL& page);

    // A browser that opens the page itself may hold its opener until it
    // quits: beyond this, the page is taken as shown and the answer no
    // longer awaited.
    static constexpr juce::uint32 answerWaitMs = 30000;

    // Called when none of the openers could open the page.
    std::function<void (const juce::URL&)> onNoBrowser;

private:
    void timerCallback() override;
    void stopWaiting();

    int answer = -1;
    juce::URL pendingPage;
    juce::uint32 waitingSince = 0;

    JUCE_DECLARE_NON_COPYABLE (BrowserOpener)
};
