#pragma once

#include <cstdint>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

// Collects one block's short MIDI messages in a preallocated list and hands
// them to a MidiBuffer in one linear pass, in the buffer's own order: by
// sample position, and in order of adding within a position.
//
// Adding events one by one with MidiBuffer::addEvent scans the buffer from
// the front each time, which is quadratic in the number of events; a busy
// MPE block carries close to 900 of them. Nothing here allocates once
// constructed; the target buffer must have room reserved (ensureSize) for
// its appends not to allocate either.
class MidiEventList
{
public:
    explicit MidiEventList (int capacity);

    // Starts collecting for `target`; events reach it at end() (or earlier,
    // if the list fills up).
    void begin (juce::MidiBuffer& target) noexcept;

    // A status byte and one or two data bytes. Negative positions are taken
    // as 0.
    void add (int sample, std::uint8_t status, std::uint8_t data1);
    void add (int sample, std::uint8_t status, std::uint8_t data1, std::uint8_t data2);

    // The events added from here until end() come in non-decreasing sample
    // order, so they need no sorting, only a merge with the earlier ones.
    void beginOrderedRun() noexcept;

    // Hands every collected event to the target.
    void end();

    int getCapacity() const noexcept { return static_cast<int> (events.size()); }

private:
    struct Event
    {
        std::int32_t sample;
        std::uint8_t size;
        std::uint8_t bytes[3];
    };

    std::vector<Event> events;
    int count = 0;
    int runStart = -1;
    juce::MidiBuffer* target = nullptr;

    void push (const Event& e);
    void flush();
    void sortStably (int from, int to) noexcept;
    static constexpr int recordHeaderSize = static_cast<int> (sizeof (std::int32_t) + sizeof (std::uint16_t));
    static std::uint8_t* writeRecord (std::uint8_t* dest, const Event& e) noexcept;
};
