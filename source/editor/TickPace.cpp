#include "editor/TickPace.h"

namespace
{
double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }
} // namespace

TickPace::TickPace() : lastActivityMs (nowMs()) {}

TickPace::~TickPace()
{
    if (auto* editor = watchedEditor.getComponent())
    {
        editor->removeMouseListener (this);
        editor->removeKeyListener (this);
    }
    if (auto* target = watchedKeyTarget.getComponent())
        target->removeKeyListener (this);
}

void TickPace::watch (juce::Component& editor, juce::Component& keyTarget)
{
    watchedEditor = &editor;
    watchedKeyTarget = &keyTarget;
    editor.addMouseListener (this, true);
    // Keys go to the focused component first and reach the editor only when
    // nothing on the way takes them, so the roll is watched on its own.
    editor.addKeyListener (this);
    keyTarget.addKeyListener (this);
}

void TickPace::noteActivity()
{
    lastActivityMs = nowMs();
    if (currentIntervalMs > activeMs && onWake)
    {
        currentIntervalMs = activeMs;
        onWake (activeMs);
    }
}

int TickPace::nextInterval (bool playing, bool busy)
{
    if (busy)
        lastActivityMs = nowMs();

    if (playing)
        currentIntervalMs = playingMs;
    else if (nowMs() - lastActivityMs < idleAfterMs)
        currentIntervalMs = activeMs;
    else
        currentIntervalMs = idleMs;
    return currentIntervalMs;
}

// A listener only looks: the key goes on to the component.
bool TickPace::keyPressed (const juce::KeyPress&, juce::Component*)
{
    noteActivity();
    return false;
}

bool TickPace::keyStateChanged (bool, juce::Component*)
{
    noteActivity();
    return false;
}
