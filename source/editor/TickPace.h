#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// How often the editor's tick runs. The tick mirrors state that changes while
// the user works or the sketch plays; with nothing happening it only polls
// for what other threads and programs hand over (audition clips, recorded
// notes, the host's transport, the state-dump marker), and a few polls a
// second take those soon enough. So the tick runs every 16 ms while the
// sketch plays, every 33 ms while anything moves, and slows to idleMs once
// nothing has for idleAfterMs. A pointer event anywhere in the watched
// editor, or a key on it or its roll, brings the 33 ms pace back at once.
class TickPace : private juce::MouseListener, private juce::KeyListener
{
public:
    static constexpr int playingMs = 1000 / 60;
    static constexpr int activeMs = 1000 / 30;
    static constexpr int idleMs = 250;
    static constexpr double idleAfterMs = 2000.0;

    TickPace();
    ~TickPace() override;

    // Watches pointer events in `editor` and its children, and keys reaching
    // `editor` or `keyTarget` (a focused child that takes its keys itself).
    void watch (juce::Component& editor, juce::Component& keyTarget);

    // Called on activity while the tick runs slower than activeMs, so that
    // its owner restarts it at once rather than after the slow interval.
    std::function<void (int intervalMs)> onWake;
    int currentIntervalMs = activeMs;

    void noteActivity();
    // The interval for the ticks from now on. `busy`: something animates or
    // changed on this tick.
    int nextInterval (bool playing, bool busy);

private:
    double lastActivityMs;
    juce::Component::SafePointer<juce::Component> watchedEditor, watchedKeyTarget;

    void mouseMove (const juce::MouseEvent&) override { noteActivity(); }
    void mouseEnter (const juce::MouseEvent&) override { noteActivity(); }
    void mouseExit (const juce::MouseEvent&) override { noteActivity(); }
    void mouseDown (const juce::MouseEvent&) override { noteActivity(); }
    void mouseDrag (const juce::MouseEvent&) override { noteActivity(); }
    void mouseUp (const juce::MouseEvent&) override { noteActivity(); }
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { noteActivity(); }
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    bool keyStateChanged (bool, juce::Component*) override;

    JUCE_DECLARE_NON_COPYABLE (TickPace)
};
