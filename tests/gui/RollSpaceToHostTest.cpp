#include <gtest/gtest.h>

#include <memory>

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "gui/WaitFor.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "settings/AppSettings.h"

namespace
{
// Made before the X11 headers, whose KeyPress macro hides the framework's class.
bool pressSpace (juce::ComponentPeer& peer)
{
    return peer.handleKeyPress (juce::KeyPress (juce::KeyPress::spaceKey, {}, ' '));
}
} // namespace

#include <X11/Xlib.h>
#include <X11/keysym.h>

// The plug-in's editor embedded in a stand-in host window, as a host embeds a
// plug-in's view: Space in the roll reaches the host's top-level window as a
// key press and release, and the sketch's own transport stays stopped.
TEST (RollSpaceToHost, SpaceReachesTheEmbeddingHostWindow)
{
    Display* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);
    const Window host = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1200, 800, 0, 0, 0);
    XSelectInput (display, host, KeyPressMask | KeyReleaseMask);
    XMapWindow (display, host);
    XSync (display, False);

    NoctavelleAudioProcessor processor;
    getAppSettings().showModeOnboarding = false;
    auto editor = std::make_unique<NoctavelleAudioProcessorEditor> (processor);
    editor->addToDesktop (0, (void*) (juce::pointer_sized_uint) host);
    editor->setVisible (true);
    editor->pianoRoll.grabKeyboardFocus();
    editor->pianoRoll.model.playback.spaceBarToHost = true;
    runMessageLoopFor (50);

    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);
    ASSERT_TRUE (pressSpace (*peer));

    const auto space = XKeysymToKeycode (display, XK_space);
    int presses = 0, releases = 0;
    waitFor ([&]
    {
        XEvent event {};
        while (XCheckWindowEvent (display, host, KeyPressMask | KeyReleaseMask, &event))
            if (event.xkey.keycode == space)
                (event.type == KeyPress ? presses : releases)++;
        return releases > 0;
    }, 3000);
    EXPECT_EQ (presses, 1);
    EXPECT_EQ (releases, 1);
    EXPECT_FALSE (processor.transport.playing.load());

    editor->removeFromDesktop();
    editor.reset();
    XDestroyWindow (display, host);
    XCloseDisplay (display);
}
