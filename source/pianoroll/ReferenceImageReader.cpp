/*
 * Reads a list of picked files in a background read until one decodes as a picture. It collects
 * the refused files along the way, with their reasons. readFirstPicture walks the files and checks
 * the stop flag before each one. read hands that walk to PickedFileReader, and the answer reaches
 * whenRead through it.
 */
#include "pianoroll/ReferenceImageReader.h"

#include "pianoroll/commands/ReferenceImage.h"

namespace
{
ReferenceImageReader::Answer readFirstPicture (const std::vector<juce::File>& files, const ImageStop& stopped)
{
    ReferenceImageReader::Answer answer;
    for (const auto& file : files)
    {
        // A stop checked between files ends the walk and returns whatever was gathered so far,
        // with no picture.
        if (stopped())
            break;
        OutsideImage picture;
        const auto result = referenceImage::read (file, picture, stopped);
        // The first shown picture ends the walk, so later files are never read.
        if (result == referenceImage::LoadResult::shown)
        {
            answer.picture = std::move (picture);
            break;
        }
        // Results that are neither shown nor refused (such as a missing file) are passed over with
        // no entry.
        if (result == referenceImage::LoadResult::refused)
            answer.refused.emplace_back (file, picture.refusal);
    }
    return answer;
}
} // namespace

void ReferenceImageReader::read (std::vector<juce::File> toRead, Done whenRead)
{
    // An empty list starts no read, and whenRead is never called.
    if (toRead.empty())
        return;
    // Copied before the lambda moves the vector away, since toRead is left unspecified after the
    // move.
    const auto first = toRead.front();
    reads.read<Answer> (
        first, [files = std::move (toRead)] (const OutsideReads::Stop& stop) { return readFirstPicture (files, stop); },
        std::move (whenRead));
}
