#include "platform/ReadyWorkers.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <pthread.h>

namespace
{
// Spares kept waiting: enough for a few picks in a row while the pool's own
// thread cannot start another.
constexpr int sparesWanted = 3;
// Workers done with their work beyond this many waiting ones end.
constexpr int mostWaiting = 6;
constexpr const char* waitingName = "Ready worker";

struct Task
{
    const char* name;
    std::function<void()> work;
};

class Pool
{
public:
    // Never destroyed: workers wait on its lock until the process ends.
    static Pool& get()
    {
        static Pool& pool = *new Pool();
        return pool;
    }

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
        tasks.push_back ({ name, std::move (work) });
        workToDo.notify_one();
        spareTaken.notify_one();
    }

private:
    Pool() = default;

    // Free workers, counting work that waits for one as taking one.
    int freeWorkers() const { return waiting - (int) tasks.size(); }

    // A worker counts as waiting from before its start, so that no more
    // are started meanwhile.
    bool startWorker()
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            ++waiting;
        }
        try
        {
            std::thread ([this] { serve(); }).detach();
            return true;
        }
        catch (const std::system_error&)
        {
            const std::lock_guard<std::mutex> guard (lock);
            --waiting;
            return false;
        }
    }

    void keepSparesReady()
    {
        ::pthread_setname_np (::pthread_self(), "Worker starter");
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

    void serve()
    {
        ::pthread_setname_np (::pthread_self(), waitingName);
        std::unique_lock<std::mutex> guard (lock);
        for (;;)
        {
            workToDo.wait (guard, [this] { return ! tasks.empty(); });
            --waiting;
            auto task = std::move (tasks.front());
            tasks.pop_front();
            spareTaken.notify_one();
            guard.unlock();

            ::pthread_setname_np (::pthread_self(), task.name);
            task.work();
            // What the work captured goes with it, here; a waiting worker
            // no longer bears the work's name.
            task.work = nullptr;
            ::pthread_setname_np (::pthread_self(), waitingName);

            guard.lock();
            if (freeWorkers() >= mostWaiting)
                return;
            ++waiting;
        }
    }

    std::once_flag started;
    std::mutex lock;
    std::condition_variable workToDo, spareTaken;
    std::deque<Task> tasks;
    int waiting = 0;
};
} // namespace

namespace readyworkers
{
void prepare()
{
    Pool::get().prepare();
}

void run (const char* threadName, std::function<void()> work)
{
    Pool::get().run (threadName, std::move (work));
}
} // namespace readyworkers
