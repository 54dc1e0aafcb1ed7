#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <juce_core/juce_core.h>

#include "platform/ReadyWorkers.h"

// Reads of files a person picked, each on a worker thread of its own, for
// one requester (an editor, a page, a processor). The answer comes back on
// the message thread, only while the requester lives and only for its
// latest read.
//
// A file on a share that stopped answering, or one a file server keeps lent
// out, can hold a read in the kernel for as long as it likes, past any stop
// request. So nothing here ever waits for a worker: a new read does not
// queue behind an older one, and the requester may go at any time. A worker
// left behind keeps what it reads with alive by sharing it, ends by itself
// whenever the kernel lets it go, and its answer is dropped.
//
// The workers are started ahead of need (ReadyWorkers), and nothing waits
// for one: the message thread starts no thread here, so a pick never waits
// for the dynamic linker's lock that a module's load may hold. A worker
// touches only what its work captured, the framework's text, file and
// decoder classes that work uses, and the
// message queue, which it posts to only while its requester lives (checked
// under the lock the requester takes as it goes), so never while the
// framework's message manager is being deleted.
class OutsideReads
{
public:
    // Asked by the work between its steps (and by streams before each
    // read): true once the read was cancelled or superseded, or its
    // requester went.
    using Stop = std::function<bool()>;

    // Hands a worker's work to a pool of ready workers.
    using Workers = void (*) (const char* threadName, std::function<void()> work);

    // `threadName` names each worker, as the system lists it (at most 15
    // characters); `workers` is the pool they come from (reads that open a
    // module take the pool kept for module work).
    explicit OutsideReads (const char* threadName, Workers workers = readyworkers::run);
    // Drops every answer still to come and tells the workers to stop; never
    // waits for one.
    ~OutsideReads();

    OutsideReads (const OutsideReads&) = delete;
    OutsideReads& operator= (const OutsideReads&) = delete;

    // Runs `work` on a worker; `whenRead` gets its result on the message
    // thread, unless a later read, cancel() or the requester's end came
    // first. An earlier read still going is told to stop and its answer
    // dropped. Message thread only. `work` runs, and `whenRead` may be
    // destroyed, on the worker: they capture nothing that is not theirs to
    // share or that must be released on the message thread.
    template <typename Result>
    void read (std::function<Result (const Stop&)> work, std::function<void (Result)> whenRead)
    {
        auto answer = std::make_shared<std::optional<Result>>();
        startWorker ([work = std::move (work), answer] (const Stop& stop) { answer->emplace (work (stop)); },
                [whenRead = std::move (whenRead), answer] { whenRead (std::move (**answer)); });
    }

    // Drops the latest read's answer and tells its work to stop.
    void cancel();

    // From read() until its answer was given or dropped. Message thread only.
    bool isReading() const noexcept;

private:
    struct Hub;
    struct Job;
    void startWorker (std::function<void (const Stop&)> work, std::function<void()> deliver);

    const char* const threadName;
    const Workers workers;
    std::shared_ptr<Hub> hub;
};
