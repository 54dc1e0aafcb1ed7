#include "platform/ReadyWorkers.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <pthread.h>

namespace
{
// Spares kept waiting: enough for a few picks in a row while the pool's own
// thread cannot start another.
constexpr int sparesWanted = 3;
// Workers done with their work beyond this many waiting ones end.
constexpr int mostWaiting = 6;

struct Task
{
    const char* name;
    std::function<void()> work;
};

class Pool
{
public:
    // `waitingName` names a worker with no work, `starterName` the thread
    // that starts the spares.
    Pool (const char* waiting, const char* starter) : waitingName (waiting), starterName (starter) {}

    void prepare()
    {
        std::call_once (started, [this] {
            for (int i = 0; i < sparesWanted; ++i)
                startWorker();
            std::thread ([this] { keepSparesReady(); }).detach();
        });
    }

    void run (const char* name, std::function<void()> work)
    {
        prepare();
        const std::lock_guard<std::mutex> guard (lock);
        Task task { name, std::move (work) };
        if (idle.empty())
        {
            tasks.push_back (std::move (task));
        }
        else
        {
            auto* worker = idle.back();
            idle.pop_back();
            handTo (*worker, std::move (task));
        }
        spareTaken.notify_one();
    }

private:
    // A worker's slot: its thread, and the work handed to it.
    struct Worker
    {
        pthread_t thread {};
        std::optional<Task> task;
        std::condition_variable handed;
    };

    // Under the lock. The worker bears the work's name from here on, so the
    // system's list shows the work as soon as it is handed over, not only
    // once the worker has woken to it.
    void handTo (Worker& worker, Task task)
    {
        ::pthread_setname_np (worker.thread, task.name);
        worker.task = std::move (task);
        worker.handed.notify_one();
    }

    // Under the lock: the next work waiting, else a place among the idle.
    void takeNextOrWait (Worker& worker)
    {
        if (! tasks.empty())
        {
            auto task = std::move (tasks.front());
            tasks.pop_front();
            handTo (worker, std::move (task));
            return;
        }
        ::pthread_setname_np (worker.thread, waitingName);
        idle.push_back (&worker);
    }

    // Free workers, counting work that waits for one as taking one and a
    // worker being started as free, so that no more are started meanwhile.
    int freeWorkers() const { return (int) idle.size() + starting - (int) tasks.size(); }

    bool startWorker()
    {
        auto worker = std::make_unique<Worker>();
        {
            const std::lock_guard<std::mutex> guard (lock);
            ++starting;
        }
        try
        {
            std::thread thread ([this, w = worker.get()] { serve (*w); });
            const std::lock_guard<std::mutex> guard (lock);
            --starting;
            worker->thread = thread.native_handle();
            thread.detach();
            // The thread owns its slot from here on.
            takeNextOrWait (*worker.release());
            return true;
        }
        catch (const std::system_error&)
        {
            const std::lock_guard<std::mutex> guard (lock);
            --starting;
            return false;
        }
    }

    void keepSparesReady()
    {
        ::pthread_setname_np (::pthread_self(), starterName);
        for (;;)
        {
            {
                std::unique_lock<std::mutex> guard (lock);
                spareTaken.wait (guard, [this] { return freeWorkers() < sparesWanted; });
            }
            // Waits here, not on the message thread, while the loader is
            // held. Out of threads, the system is asked again a little later.
            if (! startWorker())
                std::this_thread::sleep_for (std::chrono::milliseconds (100));
        }
    }

    void serve (Worker& worker)
    {
        std::unique_lock<std::mutex> guard (lock);
        for (;;)
        {
            worker.handed.wait (guard, [&worker] { return worker.task.has_value(); });
            auto task = std::move (*worker.task);
            worker.task.reset();
            guard.unlock();

            task.work();
            // What the work captured goes with it, here, while the worker
            // still bears the work's name.
            task.work = nullptr;

            guard.lock();
            if (freeWorkers() >= mostWaiting)
            {
                ::pthread_setname_np (worker.thread, waitingName);
                delete &worker;
                return;
            }
            takeNextOrWait (worker);
        }
    }

    const char* const waitingName;
    const char* const starterName;
    std::once_flag started;
    std::mutex lock;
    std::condition_variable spareTaken;
    std::deque<Task> tasks;
    std::vector<Worker*> idle;
    int starting = 0;
};

// Never destroyed: workers wait on their pool's lock until the process ends.
Pool& fileWork()
{
    static Pool& pool = *new Pool ("Ready worker", "Worker starter");
    return pool;
}

Pool& moduleWork()
{
    static Pool& pool = *new Pool ("Module spare", "Module starter");
    return pool;
}
} // namespace

namespace readyworkers
{
void prepare()
{
    fileWork().prepare();
    moduleWork().prepare();
}

void run (const char* threadName, std::function<void()> work)
{
    fileWork().run (threadName, std::move (work));
}

void runModuleWork (const char* threadName, std::function<void()> work)
{
    moduleWork().run (threadName, std::move (work));
}
} // namespace readyworkers
