#include "pianoroll/ReferenceImageReader.h"

#include <thread>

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
    for (const auto& file : files)
    {
        if (! isLatest (latest, number))
            break;
        OutsideImage picture;
        const auto result = referenceImage::read (file, picture);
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

void ReferenceImageReader::read (std::vector<juce::File> toRead, Done whenRead)
{
    const int number = latest->fetch_add (1) + 1;
    std::thread ([files = std::move (toRead), done = std::move (whenRead), weak = Latest (latest), number]() mutable
                 {
                     auto answer = std::make_shared<Answer> (readFirstPicture (files, weak, number));
                     juce::MessageManager::callAsync ([answer, reply = std::move (done), weak, number]
                                                      {
                                                          if (isLatest (weak, number))
                                                              reply (std::move (*answer));
                                                      });
                 })
        .detach();
}
