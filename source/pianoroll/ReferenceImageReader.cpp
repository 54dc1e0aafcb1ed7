#include "pianoroll/ReferenceImageReader.h"

#include "pianoroll/commands/ReferenceImage.h"

namespace
{
using Latest = std::weak_ptr<std::atomic<int>>;

bool isLatest (const Latest& latest, int number)
{
    const auto alive = latest.lock();
    return alive != nullptr && alive->load() == number;
}

ReferenceImageReader::Answer readFirstPicture (const std::vector<juce::File>& files, const Latest& latest, int number)
{
    ReferenceImageReader::Answer answer;
    const ImageStop stopped = [&latest, number] { return ! isLatest (latest, number); };
    for (const auto& file : files)
    {
        if (stopped())
            break;
        OutsideImage picture;
        const auto result = referenceImage::read (file, picture, stopped);
        if (result == referenceImage::LoadResult::shown)
        {
            answer.picture = std::move (picture);
            break;
        }
        if (result == referenceImage::LoadResult::refused)
            answer.refused.emplace_back (file, picture.refusal);
    }
    return answer;
}
} // namespace

ReferenceImageReader::~ReferenceImageReader()
{
    latest->store (0);
    if (worker.joinable())
        worker.join();
}

void ReferenceImageReader::read (std::vector<juce::File> toRead, Done whenRead)
{
    const int number = latest->fetch_add (1) + 1;
    worker = std::thread (
        [previous = std::move (worker), files = std::move (toRead), done = std::move (whenRead), weak = Latest (latest),
         number]() mutable
        {
            juce::Thread::setCurrentThreadName ("image reader");
            // The earlier read saw the new number and is ending by now.
            if (previous.joinable())
                previous.join();
            if (! isLatest (weak, number))
                return;
            auto answer = std::make_shared<Answer> (readFirstPicture (files, weak, number));
            if (! isLatest (weak, number))
                return;
            juce::MessageManager::callAsync ([answer, reply = std::move (done), weak, number]
                                             {
                                                 if (isLatest (weak, number))
                                                     reply (std::move (*answer));
                                             });
        });
}
