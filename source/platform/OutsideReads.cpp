#include "platform/OutsideReads.h"

#include <atomic>
#include <mutex>

#include <juce_events/juce_events.h>


// What a requester shares with its workers. `latest` and `gone` change under
// the lock on the message thread; a worker reads them under it before it
// posts, so a requester that goes never sees a post that was decided before.
struct OutsideReads::Hub
{
    std::mutex lock;
    int latest = 0;
    bool gone = false;
    // The latest read's stop flag, and whether its answer is still to come:
    // the message thread's alone.
    std::shared_ptr<std::atomic<bool>> latestStop;
    bool reading = false;
};

struct OutsideReads::Job
{
    std::shared_ptr<Hub> hub;
    int number = 0;
    std::shared_ptr<std::atomic<bool>> stopped;
    std::function<void (const Stop&)> work;
    std::function<void()> deliver;
};

OutsideReads::OutsideReads (const char* name, Workers pool) : threadName (name), workers (pool), hub (std::make_shared<Hub>())
{
}

OutsideReads::~OutsideReads()
{
    if (hub->latestStop != nullptr)
        hub->latestStop->store (true);
    const std::lock_guard<std::mutex> guard (hub->lock);
    hub->gone = true;
}

bool OutsideReads::isReading() const noexcept
{
    return hub->reading;
}

void OutsideReads::cancel()
{
    if (hub->latestStop != nullptr)
        hub->latestStop->store (true);
    hub->reading = false;
    const std::lock_guard<std::mutex> guard (hub->lock);
    ++hub->latest;
}

void OutsideReads::startWorker (std::function<void (const Stop&)> work, std::function<void()> deliver)
{
    if (hub->latestStop != nullptr)
        hub->latestStop->store (true);
    auto job = std::make_shared<Job>();
    job->hub = hub;
    job->stopped = hub->latestStop = std::make_shared<std::atomic<bool>>(false);
    job->work = std::move (work);
    job->deliver = std::move (deliver);
    {
        const std::lock_guard<std::mutex> guard (hub->lock);
        job->number = ++hub->latest;
    }
    hub->reading = true;

    workers (threadName, [job]
                       {
                           const Stop stop = [flag = job->stopped] { return flag->load(); };
                           job->work (stop);
                           job->work = nullptr;

                           auto& shared = *job->hub;
                           const std::lock_guard<std::mutex> guard (shared.lock);
                           // Posted only while the requester lives, so never
                           // after the message manager it belongs to began to go.
                           if (shared.gone || shared.latest != job->number)
                               return;
                           juce::MessageManager::callAsync ([job]
                                                            {
                                                                {
                                                                    const std::lock_guard<std::mutex> again (job->hub->lock);
                                                                    if (job->hub->gone || job->hub->latest != job->number)
                                                                        return;
                                                                }
                                                                job->hub->reading = false;
                                                                auto answer = std::move (job->deliver);
                                                                answer();
                                                            });
                       });
}
