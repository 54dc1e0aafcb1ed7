/*
 * X11 helpers for tests of native plugin views. They find the X window embedded in a plugin
 * editor, report whether a window exists, whether it is mapped and where it sits relative to
 * another window, count its children, and resize the plugin's own window inside the embedding.
 * Each helper gets the display from testDisplay and returns an empty result when there is no
 * display or the window id is 0.
 */
#include "gui/NativeViews.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include "gui/TestDisplay.h"

namespace
{
// A depth-first search that returns the host window of the first XEmbedComponent found, or 0 if
// there is none.
unsigned long findEmbedded (juce::Component& c)
{
    if (auto* embedded = dynamic_cast<juce::XEmbedComponent*> (&c))
        return embedded->getHostWindowID();
    for (auto* child : c.getChildren())
        if (const auto found = findEmbedded (*child))
            return found;
    return 0;
}
} // namespace

unsigned long embeddedViewOf (juce::Component* pluginEditor)
{
    return pluginEditor != nullptr ? findEmbedded (*pluginEditor) : 0;
}

NativeViewState queryNativeView (unsigned long window, unsigned long relativeTo)
{
    NativeViewState state;
    auto* d = testDisplay();
    if (d == nullptr || window == 0)
        return state;
    // Syncing after ignoreXErrors is installed, and again before the old handler is restored,
    // keeps any errors from these requests (for example a window that has gone) inside the
    // ignoring handler.
    auto* previous = XSetErrorHandler (ignoreXErrors);
    XSync (d, False);
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (d, (Window) window, &attributes) != 0)
    {
        state.exists = true;
        state.viewable = attributes.map_state == IsViewable;
        int x = 0, y = 0;
        Window child = 0;
        if (relativeTo != 0)
            XTranslateCoordinates (d, (Window) window, (Window) relativeTo, 0, 0, &x, &y, &child);
        state.bounds = { x, y, attributes.width, attributes.height };
    }
    XSync (d, False);
    XSetErrorHandler (previous);
    return state;
}

int childWindowsOf (unsigned long window)
{
    auto* d = testDisplay();
    if (d == nullptr || window == 0)
        return 0;
    auto* previous = XSetErrorHandler (ignoreXErrors);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (d, (Window) window, &root, &parent, &children, &count) == 0)
        count = 0;
    if (children != nullptr)
        XFree (children);
    XSync (d, False);
    XSetErrorHandler (previous);
    return (int) count;
}

bool resizePluginsOwnWindow (unsigned long embedding, juce::Point<int> size)
{
    auto* d = testDisplay();
    if (d == nullptr || embedding == 0)
        return false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (d, (Window) embedding, &root, &parent, &children, &count) == 0)
        return false;
    // The first child of the embedding window is taken as the plugin's own window. With no
    // children the function returns false.
    const Window own = count > 0 ? children[0] : 0;
    if (children != nullptr)
        XFree (children);
    if (own == 0)
        return false;
    XResizeWindow (d, own, (unsigned int) size.x, (unsigned int) size.y);
    XSync (d, False);
    return true;
}
