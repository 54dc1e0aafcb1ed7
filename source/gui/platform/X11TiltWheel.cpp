#include "gui/platform/X11TiltWheel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace
{
Display* asDisplay (void* d) { return static_cast<Display*> (d); }

constexpr int tiltLeft = 6;
constexpr int tiltRight = 7;
// The size of one step of the framework's own wheel buttons.
constexpr float stepSize = 50.0f / 256.0f;

// The innermost window under the pointer (so a window lying over ours is
// the one that was turned at) and the pointer's position in it.
Window windowUnderPointer (Display* display, juce::Point<int>& position)
{
    Window window = DefaultRootWindow (display);
    for (;;)
    {
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        if (! XQueryPointer (display, window, &root, &child, &rootX, &rootY, &x, &y, &mask))
            return 0;
        position = { x, y };
        if (child == 0)
            return window;
        window = child;
    }
}
} // namespace

std::shared_ptr<X11TiltWheel> X11TiltWheel::acquire()
{
    static std::weak_ptr<X11TiltWheel> shared;
    if (auto existing = shared.lock())
        return existing;

    std::shared_ptr<X11TiltWheel> reader (new X11TiltWheel());
    if (! reader->open())
        return nullptr;
    // The event loop calls every callback whose descriptor was ready, even
    // one unregistered by an earlier callback of the same round: a click that
    // closes the last window holding the reader deletes it before its turn.
    // The reader is kept until its own callback has returned.
    reader->fd = ConnectionNumber (asDisplay (reader->display));
    juce::LinuxEventLoop::registerFdCallback (reader->fd, [weak = std::weak_ptr<X11TiltWheel> (reader)] (int)
    {
        if (auto alive = weak.lock())
            alive->readPendingEvents();
    });
    shared = reader;
    return reader;
}

bool X11TiltWheel::open()
{
    auto* d = XOpenDisplay (nullptr);
    if (d == nullptr)
        return false;
    display = d;

    int event = 0, error = 0, major = 2, minor = 0;
    if (! XQueryExtension (d, "XInputExtension", &inputOpcode, &event, &error) || XIQueryVersion (d, &major, &minor) != Success)
        return false;

    // Raw events reach every client that asks, whoever holds the window's
    // own button events (the framework does).
    unsigned char mask[XIMaskLen (XI_RawButtonPress)] = {};
    XISetMask (mask, XI_RawButtonPress);
    XIEventMask events { XIAllMasterDevices, (int) sizeof (mask), mask };
    XISelectEvents (d, DefaultRootWindow (d), &events, 1);
    XFlush (d);
    return true;
}

X11TiltWheel::~X11TiltWheel()
{
    if (fd >= 0)
        juce::LinuxEventLoop::unregisterFdCallback (fd);
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

void X11TiltWheel::readPendingEvents()
{
    auto* d = asDisplay (display);
    while (XPending (d) > 0)
    {
        XEvent event;
        XNextEvent (d, &event);
        auto& cookie = event.xcookie;
        if (cookie.type != GenericEvent || cookie.extension != inputOpcode || ! XGetEventData (d, &cookie))
            continue;
        const auto* raw = static_cast<const XIRawEvent*> (cookie.data);
        const auto button = cookie.evtype == XI_RawButtonPress ? raw->detail : 0;
        XFreeEventData (d, &cookie);
        if (button == tiltLeft || button == tiltRight)
            deliver (button);
    }
}

void X11TiltWheel::deliver (int button)
{
    juce::Point<int> position;
    const auto window = windowUnderPointer (asDisplay (display), position);
    if (window == 0)
        return;

    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
    {
        auto* peer = juce::ComponentPeer::getPeer (i);
        if ((Window) reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle()) != window)
            continue;

        // Tilting left moves the view toward the start, as a leftward swipe does.
        juce::MouseWheelDetails wheel {};
        wheel.deltaX = button == tiltLeft ? stepSize : -stepSize;
        const auto scale = (float) peer->getPlatformScaleFactor();
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position.toFloat() / scale,
                                juce::Time::getCurrentTime().toMilliseconds(), wheel);
        return;
    }
}
