#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "files/images/OutsideImage.h"
#include "gui/files/PickedFileReader.h"

// Reads the pictures a person picks or drops off the message thread: a
// picture at the size limit takes a second or more to decode, and one on a
// share that stopped answering may never come. The window goes on meanwhile
// and says what it reads once that takes a while; the answer comes back on
// the message thread, only while the reader exists and only for its latest
// read. A read that is superseded or abandoned stops at its next check,
// between files and inside the decoders; one the kernel holds in a read is
// left to end by itself (see OutsideReads).
class ReferenceImageReader
{
public:
    struct Answer
    {
        OutsideImage picture;                                  // valid when one was shown
        std::vector<std::pair<juce::File, juce::String>> refused; // the files before it, and why
    };
    using Done = std::function<void (Answer)>;

    // `shownOver` is the roll the pictures are for.
    explicit ReferenceImageReader (juce::Component& shownOver) : reads (shownOver, "image reader") {}

    // Reads the files in order until one is a picture; files that are not
    // there are passed over. An earlier read still going is told to stop and
    // its answer is dropped.
    void read (std::vector<juce::File> toRead, Done whenRead);

private:
    PickedFileReader reads;
};
