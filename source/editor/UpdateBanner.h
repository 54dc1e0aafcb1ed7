#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/BrowserOpener.h"

// The one-line notice above the roll that a newer version is out, with a
// "Download" button. A press anywhere on it opens the product page. It keeps
// no state: it paints what the process's update status says.
class UpdateBanner : public juce::Component
{
public:
    UpdateBanner();

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

    // "Update Available: v0.9.74 is out now."
    static juce::String textFor (const juce::String& version);
    // The product page on the maker's site; empty while the service is off.
    static juce::URL productPage();

    // Opens a page in the browser; the editor gives it the system's opener.
    std::function<void (const juce::URL&)> openPage;
    // The system's opener, which the editor hands to `openPage`.
    BrowserOpener browser;

    // The status line's text when no browser could open the product page.
    static juce::String noBrowserText (const juce::URL& page);
};
