#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

// Before the X headers, whose macros clash with the test framework's names.
#include "gui/WaitFor.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "gui/TestDisplay.h"

// A click the display sent while the message thread was asking the display
// something (which window has the focus): the reply's read takes the click's
// events along into the X library's queue, and from there they still reach
// the window, though the pointer stays where it is and nothing else comes.

namespace
{
struct ClickedWindow : juce::Component
{
    ClickedWindow()
    {
        setBounds (200, 200, 160, 120);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
    }

    ~ClickedWindow() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
    void mouseEnter (const juce::MouseEvent&) override { ++entered; }
    void mouseUp (const juce::MouseEvent&) override { ++clicks; }

    int entered = 0, clicks = 0;
};
} // namespace

TEST (DisplayEvents, AClickReadAlongWithAReplyReachesItsWindow)
{
    auto* d = testDisplay();
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (d == nullptr || ! XTestQueryExtension (d, &eventBase, &errorBase, &major, &minor))
        GTEST_SKIP() << "the display has no XTest";

    ClickedWindow window;
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto centre = window.getScreenBounds().getCentre();
    XTestFakeMotionEvent (d, -1, centre.x, centre.y, CurrentTime);
    XSync (d, False);
    ASSERT_TRUE (waitFor ([&] { return window.entered > 0; }));
    // Let what showing and entering the window brought be handled, so that
    // the click comes alone. Too short a wait could only hide the fault,
    // never fail a sound program: the click would come with events the
    // connection still had to read, and be handed on with them.
    runMessageLoopFor (200);

    XTestFakeButtonEvent (d, 1, True, CurrentTime);
    XTestFakeButtonEvent (d, 1, False, CurrentTime);
    XSync (d, False);
    // The server has sent the click; the question's reply comes after it.
    [[maybe_unused]] const bool focused = peer->isFocused();

    EXPECT_TRUE (waitFor ([&] { return window.clicks > 0; }, 3000)) << "the click waited for the pointer's next move";
}
