#pragma once

#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "platform/LastInTurnCall.h"

// Plug-in nodes taken out of the graph, kept until the graph lets go of them.
// The graph's render sequences hold their nodes and drop them later, from its
// own timer; if that drop destroyed a hosted instance, the release would
// happen outside the VST3 format's lock. Kept here, the last reference is
// always this one, and it is dropped under the lock. Message thread only,
// but the construction and the destruction, which a host may call on
// another thread.
//
// A holder's end never waits for a scan, which may sit on a silent share for
// as long as it likes: the nodes it could not release are left to the
// framework's run, which releases them on the message thread once the format
// is free, whether or not another holder lives; the standalone program's end
// releases them itself (releaseLeftNodes). Inside a host the framework
// stays up from the first instance until the host exits or unloads the
// plug-in, so a host's last instance leaves its nodes to it too. A node
// left when the framework shuts down is never released: its instance's
// timers sit in that run's timer queue, which a release in a later run
// would corrupt, and the hosted modules are never unloaded, so its instance
// never outlives its module.
class RetiredPluginNodes : private juce::Timer
{
public:
    RetiredPluginNodes();
    ~RetiredPluginNodes() override;

    void add (juce::AudioProcessorGraph::Node::Ptr node);
    // Releases every node nobody else holds any more; while a scan holds
    // the format's lock, it tries again on a later check.
    void releaseUnused();
    int size() const noexcept { return (int) nodes.size(); }

    // The nodes no live holder took over, released under the format's
    // lock when it is free; true when none is left (or none was). Message
    // thread, at the standalone program's end, with the format's lock held.
    static bool releaseLeftNodes();

private:
    void timerCallback() override;
    void check();

    std::vector<juce::AudioProcessorGraph::Node::Ptr> nodes;
    // Releases come last in their turn of the event loop (see LastInTurnCall).
    LastInTurnCall lateRelease { [this] { releaseUnused(); } };
};
