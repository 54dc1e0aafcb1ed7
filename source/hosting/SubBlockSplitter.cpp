#include "hosting/SubBlockSplitter.h"

#include "engine/BlockMidiRoom.h"

namespace
{
// What is carried from one block into the next, at most.
constexpr int carryBytes = 16384;
constexpr int blockBytes = blockMidiRoom::hostedBlockBytes;

constexpr int channelPressureControl = 128;
constexpr int pitchBendControl = 129;

bool isChannelMessage (const juce::uint8* data, int size) noexcept
{
    return size > 0 && data[0] >= 0x80 && data[0] < 0xf0;
}

int channelIndexOf (const juce::uint8* data) noexcept
{
    return data[0] & 0x0f;
}

// Data entry (6, 38), NRPN (98, 99) and RPN (100, 101) numbers, and data
// increment and decrement (96, 97): the parts of a sequence whose order is
// its meaning.
bool isParameterNumberPart (int control) noexcept
{
    return control == 6 || control == 38 || (control >= 96 && control <= 101);
}
} // namespace

SubBlockSplitter::SubBlockSplitter()
{
    // A sub-block may hold what was carried in and the whole block, and
    // every event of the block may wait at one sample.
    current.ensureSize (carryBytes + blockBytes);
    held.ensureSize (blockBytes);
    carriedIn.ensureSize (carryBytes);
    carriedOut.ensureSize (carryBytes);
}

void SubBlockSplitter::appendInOrder (juce::MidiBuffer& into, const juce::uint8* data, int size, int position)
{
    // The buffer's layout: per event its position (int32), its size (uint16)
    // and its bytes, in order of position. Short messages go in one copy.
    constexpr int headerSize = (int) (sizeof (juce::int32) + sizeof (juce::uint16));
    juce::uint8 event[headerSize + 16];
    juce::writeUnaligned<juce::int32> (event, position);
    juce::writeUnaligned<juce::uint16> (event + sizeof (juce::int32), (juce::uint16) size);
    if (size <= 16)
    {
        std::copy (data, data + size, event + headerSize);
        into.data.addArray (static_cast<const juce::uint8*> (event), headerSize + size);
        return;
    }
    into.data.addArray (static_cast<const juce::uint8*> (event), headerSize);
    into.data.addArray (data, size);
}

void SubBlockSplitter::reset() noexcept
{
    carriedIn.clear();
    carriedOut.clear();
}

void SubBlockSplitter::begin (int numSamples) noexcept
{
    carriedIn.swapWith (carriedOut);
    carriedOut.clear();
    blockLength = numSamples;
    carrying = false;
    held.clear();
    heldPosition = -1;
    beginSubBlock (0);
}

int SubBlockSplitter::controlOf (const juce::uint8* data, int size) noexcept
{
    if (! isChannelMessage (data, size))
        return -1;

    switch (data[0] & 0xf0)
    {
        case 0xb0: return size >= 3 ? (data[1] & 0x7f) : -1;
        case 0xd0: return size >= 2 ? channelPressureControl : -1;
        case 0xe0: return size >= 3 ? pitchBendControl : -1;
        default: return -1;
    }
}

int SubBlockSplitter::boundaryBefore (const juce::uint8* data, int size, int position, int control) noexcept
{
    if (carrying)
        return carryHasRoom (size) ? carryAll : noBoundary;

    if (control < 0)
        return noBoundary;

    // Events waiting at an earlier sample belong to the current sub-block.
    if (position != heldPosition && heldPosition >= 0)
        commitHeld();

    if (position > start)
        return position;

    const int channel = channelIndexOf (data);
    const bool clash = controlsUsed[(size_t) channel].test ((size_t) control)
                       || eventsUsed.test ((size_t) channel)
                       || parameterNumberUsed
                       || (anyControl && isParameterNumberPart (control));
    if (! clash)
        return noBoundary;

    if (start + 1 < blockLength)
        return start + 1;

    // Only a stream that never fits fills the carry; the rest then goes
    // into the block's last sub-block rather than growing the buffer.
    return carryHasRoom (size) ? carryAll : noBoundary;
}

bool SubBlockSplitter::carryHasRoom (int size) const noexcept
{
    return carriedOut.data.size() + 6 + size <= carryBytes;
}

void SubBlockSplitter::beginSubBlock (int at) noexcept
{
    current.clear();
    start = at;
    for (auto& used : controlsUsed)
        used.reset();
    eventsUsed.reset();
    anyControl = false;
    parameterNumberUsed = false;

    // Events held at the new start come first in it.
    if (heldPosition == at)
        commitHeld();
}

void SubBlockSplitter::add (const juce::uint8* data, int size, int position, int control)
{
    if (control >= 0)
    {
        // Whatever waits came before it (only when the block is out of room
        // can anything still wait here).
        if (heldPosition >= 0)
            commitHeld();
        controlsUsed[(size_t) channelIndexOf (data)].set ((size_t) control);
        anyControl = true;
        parameterNumberUsed = parameterNumberUsed || isParameterNumberPart (control);
        // Past the start only when the block is out of room.
        appendInOrder (current, data, size, std::max (position, start) - start);
        return;
    }

    if (position <= start)
    {
        markEvent (data, size);
        appendInOrder (current, data, size, 0);
        return;
    }

    if (position != heldPosition && heldPosition >= 0)
        commitHeld();
    appendInOrder (held, data, size, position);
    heldPosition = position;
}

void SubBlockSplitter::commitHeld()
{
    if (heldPosition < 0)
        return;
    for (const auto m : held)
    {
        markEvent (m.data, m.numBytes);
        appendInOrder (current, m.data, m.numBytes, m.samplePosition - start);
    }
    held.clear();
    heldPosition = -1;
}

void SubBlockSplitter::markEvent (const juce::uint8* data, int size) noexcept
{
    if (isChannelMessage (data, size))
        eventsUsed.set ((size_t) channelIndexOf (data));
}
