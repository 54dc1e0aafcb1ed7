#pragma once

#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "platform/LastInTurnCall.h"

// Plug-in nodes taken out of the graph, kept until the graph lets go of them.
// The graph's render sequences hold their nodes and drop them later, from its
// own timer; if that drop destroyed a hosted instance, the release would
// happen outside the VST3 format's lock. Kept here, the last reference is
// always this one, and it is dropped under the lock. Message thread only.
class RetiredPluginNodes : private juce::Timer
{
public:
    ~RetiredPluginNodes() override;

    void add (juce::AudioProcessorGraph::Node::Ptr node);
    // Releases every node nobody else holds any more; while a scan holds
    // the format's lock, it tries again on a later check.
    void releaseUnused();
    int size() const noexcept { return (int) nodes.size(); }

private:
    void timerCallback() override;

    std::vector<juce::AudioProcessorGraph::Node::Ptr> nodes;
    // Releases come last in their turn of the event loop (see LastInTurnCall).
    LastInTurnCall lateRelease { [this] { releaseUnused(); } };
};
