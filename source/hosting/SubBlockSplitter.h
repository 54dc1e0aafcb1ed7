#pragma once

#include <algorithm>
#include <array>
#include <bitset>

#include <juce_audio_basics/juce_audio_basics.h>

// Cuts a block's MIDI into the sub-blocks a hosted VST3 instrument must be
// processed in to hear every controller value. The framework's VST3 hosting
// turns controllers, pitch bend and channel pressure into parameter changes:
// one value per controller and call, applied at the call's first sample, and
// delivered in the instrument's parameter order rather than the MIDI's. So a
// sub-block starts wherever the MIDI holds such a message, and again where
// one would otherwise meet, in the same sub-block,
//   - a second value of its controller on its channel,
//   - a note (or other event) of its channel sent before it, or
//   - a parameter-number or data-entry message (RPN, NRPN): each of those
//     has a sub-block of its own, so the sequences arrive whole and in order.
// Messages at one sample that need several sub-blocks are spread over the
// following samples; what no longer fits into the block is carried, in
// order, to the start of the next one (up to the room reserved for it).
// Notes keep their sample position inside their sub-block.
//
// Real-time: split() takes no lock and allocates nothing as long as a
// block's MIDI fits the room reserved in the constructor.
class SubBlockSplitter
{
public:
    SubBlockSplitter();

    // Forgets what was carried over from the last block.
    void reset() noexcept;

    // Takes the events of `block` at firstSample .. firstSample + numSamples
    // - 1 (a stretch of numSamples samples) and calls process (start,
    // length, midi) for consecutive sub-blocks that cover the stretch, start
    // counted from its first sample; `midi` holds the sub-block's messages
    // at positions relative to its start and is reused for the next one.
    template <typename Process>
    void split (const juce::MidiBuffer& block, int firstSample, int numSamples, Process&& process)
    {
        begin (numSamples);
        for (const auto m : carriedIn)
            place (m.data, m.numBytes, 0, process);
        for (auto it = block.findNextSamplePosition (firstSample); it != block.cend(); ++it)
        {
            const auto m = *it;
            if (m.samplePosition >= firstSample + numSamples)
                break;
            place (m.data, m.numBytes, m.samplePosition - firstSample, process);
        }
        commitHeld();
        process (start, numSamples - start, current);
    }

    // Adds an event after all others in constant time; `position` must not
    // be earlier than the last event's. MidiBuffer::addEvent looks for the
    // place from the front, which makes a busy block's copy quadratic.
    static void appendInOrder (juce::MidiBuffer& into, const juce::uint8* data, int size, int position);

private:
    static constexpr int numControls = 130; // 128 controllers, channel pressure, pitch bend
    static constexpr int carryAll = -2;
    static constexpr int noBoundary = -1;

    template <typename Process>
    void place (const juce::uint8* data, int size, int position, Process& process)
    {
        const int control = controlOf (data, size);
        for (int at = boundaryBefore (data, size, position, control); at != noBoundary;
             at = boundaryBefore (data, size, position, control))
        {
            if (at == carryAll)
            {
                appendInOrder (carriedOut, data, size, 0);
                carrying = true;
                return;
            }
            process (start, at - start, current);
            beginSubBlock (at);
        }
        add (data, size, position, control);
    }

    // The controller number, 128 for channel pressure, 129 for pitch bend:
    // what the framework makes a parameter of; -1 for the other messages.
    static int controlOf (const juce::uint8* data, int size) noexcept;
    void begin (int numSamples) noexcept;
    // Where a new sub-block must start before this message can be added, or
    // noBoundary, or carryAll when the block has no room left for it.
    int boundaryBefore (const juce::uint8* data, int size, int position, int control) noexcept;
    bool carryHasRoom (int size) const noexcept;
    void beginSubBlock (int at) noexcept;
    void add (const juce::uint8* data, int size, int position, int control);
    void commitHeld();
    void markEvent (const juce::uint8* data, int size) noexcept;

    int blockLength = 0;
    int start = 0;
    juce::MidiBuffer current;

    // Events after the sub-block's start wait here until it is known whether
    // a controller at their own sample begins a new sub-block (they then
    // belong to it, so that they still come before that controller).
    juce::MidiBuffer held;
    int heldPosition = -1; // -1: nothing held

    // Once one message of the block is carried, all later ones follow it.
    bool carrying = false;

    juce::MidiBuffer carriedIn, carriedOut;

    std::array<std::bitset<numControls>, 16> controlsUsed {};
    std::bitset<16> eventsUsed;
    bool anyControl = false;
    bool parameterNumberUsed = false;
};
