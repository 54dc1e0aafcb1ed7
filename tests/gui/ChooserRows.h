#pragma once

#include <gtest/gtest.h>

#include "gui/ChooserDialog.h"

// Two presses of the left button at `at` in `inside`, close enough in time
// to be a double click, sent through the window's peer as the windowing
// system delivers them.
inline void doubleClickThroughPeer (juce::Component& inside, juce::Point<int> at)
{
    auto* window = inside.getTopLevelComponent();
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto p = window->getLocalPoint (&inside, at).toFloat();
    const auto time = juce::Time::currentTimeMillis();
    const juce::ModifierKeys up, down (juce::ModifierKeys::leftButtonModifier);
    int step = 0;
    for (const auto& mods : { up, down, up, down, up })
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time + 30 * step++);
}

// Enters the folder on row `row` of the chooser's list with a double click,
// as a person goes into it, and waits for its `rows` rows. The browser then
// holds the folder as the list read it, bytes and all.
inline void enterChooserRow (const ChooserDialog& dialog, int row, int rows)
{
    auto* list = findChild<juce::FileListComponent> (*dialog.dialog);
    ASSERT_NE (list, nullptr);
    const auto before = dialog.browser->getRoot().getFullPathName();
    // The list's rows follow its folder a message later: a click before then
    // lands on a row that still holds a file of the folder shown before.
    list->updateContent();
    doubleClickThroughPeer (*list, list->getRowPosition (row, true).getCentre());
    ASSERT_TRUE (waitFor ([&] { return dialog.browser->getRoot().getFullPathName() != before; }, chooserTimeoutMs));
    ASSERT_TRUE (waitFor ([list, rows] { return list->getModel()->getNumRows() == rows; }, chooserTimeoutMs))
        << list->getModel()->getNumRows();
}
