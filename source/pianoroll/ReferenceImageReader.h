#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <juce_core/juce_core.h>

#include "files/images/OutsideImage.h"

// Reads the pictures a person picks or drops on a thread of its own: a
// picture at the size limit takes a second or more to decode, and the
// window goes on meanwhile. The answer comes back on the message thread,
// only while the reader exists and only for its latest read.
//
// The thread is never detached: inside a host the plug-in's code may be
// unloaded once its editor and processor are gone, so the reader joins its
// thread when it goes. A read that is superseded or abandoned stops at its
// next check, between files and inside the decoders, so that join is short.
class ReferenceImageReader
{
public:
    struct Answer
    {
        OutsideImage picture;                                  // valid when one was shown
        std::vector<std::pair<juce::File, juce::String>> refused; // the files before it, and why
    };
    using Done = std::function<void (Answer)>;

    ReferenceImageReader() = default;
    ~ReferenceImageReader();
    ReferenceImageReader (const ReferenceImageReader&) = delete;
    ReferenceImageReader& operator= (const ReferenceImageReader&) = delete;

    // Reads the files in order until one is a picture; files that are not
    // there are passed over. An earlier read still going stops at its next
    // check and its answer is dropped.
    void read (std::vector<juce::File> toRead, Done whenRead);

private:
    // The number of the latest read, 0 once the reader is going; the
    // threads and their answers hold it weakly.
    std::shared_ptr<std::atomic<int>> latest = std::make_shared<std::atomic<int>> (0);
    // The latest read's thread; each joins the one before it, so joining
    // this one joins them all.
    std::thread worker;
};
