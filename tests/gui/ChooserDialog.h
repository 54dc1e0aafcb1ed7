/*
 * Drives the modal file chooser a test waits for. waitForOne polls for a top modal window and
 * finds its file browser. choose then sets the browser's folder and file name, clicks the button
 * with the given label and waits until that dialog is no longer on top.
 */
#pragma once

#include <gtest/gtest.h>

#include "gui/FindChild.h"
#include "gui/ModalWindows.h"
#include "gui/WaitFor.h"

inline constexpr int chooserTimeoutMs = 4000;

// A chooser's dialog, answered with a path as a person would type it.
struct ChooserDialog
{
    juce::Component* dialog = nullptr;
    juce::FileBrowserComponent* browser = nullptr;

    static ChooserDialog waitForOne()
    {
        ChooserDialog d;
        // On timeout both pointers stay null, and choose must not be called on the result.
        if (waitFor ([] { return topModal() != nullptr; }, chooserTimeoutMs))
        {
            d.dialog = topModal();
            d.browser = findChild<juce::FileBrowserComponent> (*d.dialog);
        }
        return d;
    }

    void choose (const juce::File& file, const juce::String& buttonText)
    {
        browser->setRoot (file.getParentDirectory());
        browser->setFileName (file.getFileName());
        auto* button = findChild<juce::TextButton> (*dialog, [&] (juce::TextButton& b) { return b.getButtonText() == buttonText; });
        ASSERT_NE (button, nullptr) << buttonText;
        button->triggerClick();
        ASSERT_TRUE (waitFor ([this] { return topModal() != dialog; }, chooserTimeoutMs));
        runMessageLoopFor (20);
    }
};
