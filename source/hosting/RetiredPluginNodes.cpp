#include "hosting/RetiredPluginNodes.h"

#include <algorithm>
#include <mutex>

#include "hosting/Vst3FormatLock.h"

namespace
{
using NodePtr = juce::AudioProcessorGraph::Node::Ptr;

// The graph frees replaced render sequences twice a second.
constexpr int checkIntervalMs = 250;

class LeftNodes;

// The nodes holders left at their end, and the framework run's keeper of
// them. Never destroyed: nodes it keeps at the process's end stay.
struct Holders
{
    std::mutex lock;
    std::vector<NodePtr> left;
    // Nodes left when the framework shut down, never touched again.
    std::vector<NodePtr> abandoned;
    LeftNodes* keeper = nullptr;
};

Holders& holders()
{
    static auto& h = *new Holders();
    return h;
}

// Releases the left nodes on the message thread once the format is free.
// One per run of the framework, made with its first holder and deleted with
// the framework's own objects when it shuts down (a host's last instance
// gone): a node left then belongs to a run that is over, and a later run
// must not release it.
class LeftNodes : public juce::DeletedAtShutdown, private juce::Timer
{
public:
    // Any thread, with the holders' lock held.
    void check()
    {
        if (! isTimerRunning())
            startTimer (checkIntervalMs);
    }

    ~LeftNodes() override
    {
        {
            auto& h = holders();
            const std::lock_guard<std::mutex> guard (h.lock);
            h.keeper = nullptr;
            for (auto& node : h.left)
                h.abandoned.push_back (std::move (node));
            h.left.clear();
        }
        stopTimer();
    }

private:
    void timerCallback() override { lateRelease.request(); }

    void release()
    {
        RetiredPluginNodes::releaseLeftNodes();
        auto& h = holders();
        const std::lock_guard<std::mutex> guard (h.lock);
        if (h.left.empty())
            stopTimer();
    }

    // Releases come last in their turn of the event loop (see LastInTurnCall).
    LastInTurnCall lateRelease { [this] { release(); } };
};
} // namespace

RetiredPluginNodes::RetiredPluginNodes()
{
    auto& h = holders();
    const std::lock_guard<std::mutex> guard (h.lock);
    if (h.keeper == nullptr)
        h.keeper = new LeftNodes();
}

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
    // A host's end never waits for a scan: the run's keeper releases these
    // once the format is free. Handed over under the lock, so the keeper is
    // never touched once its run is over.
    auto& h = holders();
    const std::lock_guard<std::mutex> guard (h.lock);
    for (auto& node : nodes)
        h.left.push_back (std::move (node));
    nodes.clear();
    if (h.keeper != nullptr)
        h.keeper->check();
}

void RetiredPluginNodes::add (NodePtr node)
{
    if (node == nullptr)
        return;
    nodes.push_back (std::move (node));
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
