#pragma once

#include <functional>
#include <memory>
#include <utility>

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/OutsideReads.h"

// A window's reads of files a person picked or dropped, each off the message
// thread (OutsideReads: a new pick never waits behind a stuck one, and the
// window may close during a read without waiting for it). A read that takes
// more than a moment says so over the bottom of the component it is for,
// "Reading <name>..." with a Cancel button, until its answer comes or the
// person cancels it; a cancelled read's answer is dropped.
class PickedFileReader : private juce::Timer
{
public:
    // `shownOver` is the component the notice covers a strip of; the reader
    // is one of its members or lives no longer than it.
    PickedFileReader (juce::Component& shownOver, const char* threadName);
    ~PickedFileReader() override;

    PickedFileReader (const PickedFileReader&) = delete;
    PickedFileReader& operator= (const PickedFileReader&) = delete;

    // Runs `work` on a worker for `file`; `whenRead` gets its result on the
    // message thread unless a later read or a cancel came first. See
    // OutsideReads::read for what the two may capture.
    template <typename Result>
    void read (const juce::File& file, std::function<Result (const OutsideReads::Stop&)> work,
               std::function<void (Result)> whenRead)
    {
        begin (file);
        reads.read<Result> (std::move (work), [this, whenRead = std::move (whenRead)] (Result result) {
            end();
            whenRead (std::move (result));
        });
    }

    // Drops the read going, as the notice's Cancel button does.
    void cancel();

    // How long a read goes before the window says what it is reading.
    static constexpr int noticeAfterMs = 500;
    // The notice's component name, and its button's text.
    static constexpr const char* noticeName = "Reading";
    static constexpr const char* cancelText = "Cancel";

private:
    class Notice;
    void begin (const juce::File& file);
    void end();
    void timerCallback() override;

    juce::Component& owner;
    std::unique_ptr<Notice> notice;
    OutsideReads reads;
};

// A file's name as messages show it: the bytes of a name that is not UTF-8
// shown as replacement characters, never guessed at.
juce::String shownFileName (const juce::File& file);
