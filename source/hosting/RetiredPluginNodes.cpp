#include "hosting/RetiredPluginNodes.h"

#include <algorithm>
#include <mutex>

#include "hosting/Vst3FormatLock.h"

namespace
{
using NodePtr = juce::AudioProcessorGraph::Node::Ptr;

// The graph frees replaced render sequences twice a second.
constexpr int checkIntervalMs = 250;

// The holders alive in the process and the nodes none of them took over
// yet. Never destroyed: nodes it keeps at the process's end stay.
struct Holders
{
    std::mutex lock;
    std::vector<RetiredPluginNodes*> live;
    std::vector<NodePtr> left;
    // Nodes left when the framework shut down, never touched again.
    std::vector<NodePtr> abandoned;
    bool shutdownWatched = false;
};

Holders& holders()
{
    static auto& h = *new Holders();
    return h;
}

// Deleted with the framework's own objects when it shuts down (a host's
// last instance gone): a node left then belongs to a run of the framework
// that is over, and a later holder, in the framework's next run, must not
// release it.
struct LeftAtShutdown : juce::DeletedAtShutdown
{
    ~LeftAtShutdown() override
    {
        auto& h = holders();
        const std::lock_guard<std::mutex> guard (h.lock);
        h.shutdownWatched = false;
        for (auto& node : h.left)
            h.abandoned.push_back (std::move (node));
        h.left.clear();
    }
};
} // namespace

RetiredPluginNodes::RetiredPluginNodes()
{
    auto& h = holders();
    std::vector<NodePtr> taken;
    {
        const std::lock_guard<std::mutex> guard (h.lock);
        h.live.push_back (this);
        if (! h.shutdownWatched)
        {
            new LeftAtShutdown();
            h.shutdownWatched = true;
        }
        taken.swap (h.left);
    }
    takeOver (std::move (taken));
}

RetiredPluginNodes::~RetiredPluginNodes()
{
    stopTimer();
    auto& h = holders();
    RetiredPluginNodes* heir = nullptr;
    {
        const std::lock_guard<std::mutex> guard (h.lock);
        h.live.erase (std::remove (h.live.begin(), h.live.end(), this), h.live.end());
        heir = h.live.empty() ? nullptr : h.live.back();
    }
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
    // A host's end never waits for a scan: another holder, on its own
    // checks, releases these once the format is free.
    {
        const std::lock_guard<std::mutex> guard (h.lock);
        for (auto& node : nodes)
            h.left.push_back (std::move (node));
    }
    nodes.clear();
    if (heir != nullptr)
        heir->startTimer (checkIntervalMs);
}

void RetiredPluginNodes::add (NodePtr node)
{
    if (node == nullptr)
        return;
    nodes.push_back (std::move (node));
    check();
}

void RetiredPluginNodes::takeOver (std::vector<NodePtr> taken)
{
    for (auto& node : taken)
        nodes.push_back (std::move (node));
    if (! nodes.empty())
        check();
}

// Never in the turn that retired a node, and then only after every other
// handler of its turn: on Linux the framework's VST3 run loop dies with the
// last instance, and the event loop may still call the loop's
// file-descriptor handler later in the same turn.
void RetiredPluginNodes::check()
{
    if (! isTimerRunning())
        startTimer (checkIntervalMs);
}

void RetiredPluginNodes::releaseUnused()
{
    auto& h = holders();
    {
        const std::lock_guard<std::mutex> guard (h.lock);
        for (auto& node : h.left)
            nodes.push_back (std::move (node));
        h.left.clear();
    }

    const auto unused = [] (const NodePtr& node) { return node->getReferenceCount() == 1; };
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

bool RetiredPluginNodes::releaseLeftNodes()
{
    auto& h = holders();
    std::vector<NodePtr> taken;
    {
        const std::lock_guard<std::mutex> guard (h.lock);
        taken.swap (h.left);
    }
    if (taken.empty())
        return true;
    const Vst3FormatLock lock (Vst3FormatLock::tryLock);
    if (lock.ownsLock())
    {
        taken.clear();
        return true;
    }
    const std::lock_guard<std::mutex> guard (h.lock);
    for (auto& node : taken)
        h.left.push_back (std::move (node));
    return false;
}
