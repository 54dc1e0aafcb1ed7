#include "hosting/RetiredPluginNodes.h"

#include <algorithm>

#include "hosting/Vst3FormatLock.h"

namespace
{
// The graph frees replaced render sequences twice a second.
constexpr int checkIntervalMs = 250;
} // namespace

RetiredPluginNodes::~RetiredPluginNodes()
{
    stopTimer();
    if (nodes.empty())
        return;
    {
        const Vst3FormatLock lock (Vst3FormatLock::tryLock);
        if (lock.ownsLock())
        {
            nodes.clear();
            return;
        }
    }
    // A host's end never waits for a scan, which may sit on a silent share
    // for as long as it likes: its nodes go to a keeper that releases them
    // once the format is free. The keeper is never destroyed, so none is
    // released outside the lock as the process ends.
    static auto* keeper = new RetiredPluginNodes();
    for (auto& node : nodes)
        keeper->add (std::move (node));
    nodes.clear();
}

void RetiredPluginNodes::add (juce::AudioProcessorGraph::Node::Ptr node)
{
    if (node == nullptr)
        return;
    nodes.push_back (std::move (node));
    // Never in the turn that retired it, and then only after every other
    // handler of its turn: on Linux the framework's VST3 run loop dies with
    // the last instance, and the event loop may still call the loop's
    // file-descriptor handler later in the same turn.
    if (! isTimerRunning())
        startTimer (checkIntervalMs);
}

void RetiredPluginNodes::releaseUnused()
{
    const auto unused = [] (const juce::AudioProcessorGraph::Node::Ptr& node) { return node->getReferenceCount() == 1; };
    if (std::any_of (nodes.begin(), nodes.end(), unused))
    {
        // While a scan holds the format, the release waits for a later
        // check rather than the message thread for the scan.
        const Vst3FormatLock lock (Vst3FormatLock::tryLock);
        if (lock.ownsLock())
            nodes.erase (std::remove_if (nodes.begin(), nodes.end(), unused), nodes.end());
    }

    if (nodes.empty())
        stopTimer();
    else if (! isTimerRunning())
        startTimer (checkIntervalMs);
}

void RetiredPluginNodes::timerCallback()
{
    lateRelease.request();
}
