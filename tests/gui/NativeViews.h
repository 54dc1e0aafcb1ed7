#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the display itself says about the native window the framework embeds
// a hosted plug-in's view in: a component's visible flag says nothing about
// that window, which lies over everything the editor paints.
struct NativeViewState
{
    bool exists = false;
    // Mapped, and every window above it too: a person sees it.
    bool viewable = false;
    // Relative to the window asked about in `queryNativeView`.
    juce::Rectangle<int> bounds;
};

// The X window that holds the view of a hosted plug-in's editor component
// (the framework's embedding window inside it); 0 when there is none.
unsigned long embeddedViewOf (juce::Component* pluginEditor);

NativeViewState queryNativeView (unsigned long window, unsigned long relativeTo);

// How many windows lie directly inside `window` (a plug-in's own window
// inside the one a host embeds it in); 0 when there is no such window.
int childWindowsOf (unsigned long window);

// The hosted plug-in's own window inside that embedding window resized, as
// a plug-in resizes itself: the display tells the embedding side at its next
// read. False when there is no such window.
bool resizePluginsOwnWindow (unsigned long embedding, juce::Point<int> size);
