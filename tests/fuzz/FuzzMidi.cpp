// MIDI from a host or device, any bytes at any position, with any play-head
// position: the block never throws, crashes or records a note above 127.
#include <cstring>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "FuzzSupport.h"
#include "plugin/NoctavelleAudioProcessor.h"

namespace
{
constexpr int blockSize = 128;

// The play head hands the processor whatever position the input wrote. It lives on the stack for
// one input, which is why it is detached before returning.
class FuzzedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};

// One processor serves the whole run, prepared once at 48000 Hz with 128-sample blocks. It is
// never deleted, so its state carries over from one input to the next.
NoctavelleAudioProcessor& processor()
{
    static auto* p = [] {
        FuzzEnvironment::get();
        auto* created = new NoctavelleAudioProcessor();
        created->prepareToPlay (48000.0, blockSize);
        return created;
    }();
    return *p;
}

double readDouble (const uint8_t*& data, size_t& size)
{
    double value = 0.0;
    if (size >= sizeof (double))
    {
        std::memcpy (&value, data, sizeof (double));
        data += sizeof (double);
        size -= sizeof (double);
    }
    return value;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = processor();
    if (size < 2)
        return 0;

    // Header: settings of the block, then the host's position and tempo.
    const auto flags = data[0];
    data += 1;
    size -= 1;
    p.recordArmed.store ((flags & 1) != 0);
    p.mpeRecordEnabled.store ((flags & 2) != 0);
    p.transport.playbackMode.store ((flags & 4) != 0 ? triggerPlayback : normalPlayback);
    p.output.midiOutputMode.store ((flags & 8) != 0 ? 1 : 0);

    FuzzedPlayHead head;
    head.info.setIsPlaying ((flags & 16) != 0);
    head.info.setPpqPosition (readDouble (data, size));
    head.info.setBpm (readDouble (data, size));
    p.setPlayHead (&head);

    // Events: a sample position, a length, the bytes.
    juce::MidiBuffer midi;
    while (size >= 2)
    {
        // The position wraps into the block, and the length is 1..8 but cut to the bytes left. For
        // example, with 5 bytes left the length is at most 3, and with exactly 2 left it is 0.
        // That adds no event but still consumes the pair and ends the loop.
        const int position = data[0] % blockSize;
        const int length = juce::jmin ((int) data[1] % 8 + 1, (int) size - 2);
        if (length > 0)
            midi.addEvent (data + 2, length, position);
        data += 2 + length;
        size -= (size_t) (2 + length);
    }

    juce::AudioBuffer<float> audio (2, blockSize);
    for (int block = 0; block < 2; ++block)
    {
        audio.clear();
        // Each of the two blocks gets a fresh copy of the same events, since processBlock may
        // change the buffer it is given.
        juce::MidiBuffer copy (midi);
        p.processBlock (audio, copy);
    }

    // The vector is reused across inputs, so it is cleared before the recording ring is drained
    // into it.
    static std::vector<NoteData> recorded;
    recorded.clear();
    p.rings.recordedNotes.popAll (recorded);
    for (const auto& note : recorded)
        if (note.noteNumber < 0 || note.noteNumber > 127)
            fuzzFailure ("a recorded note lies outside 0..127");

    // Detached because the processor outlives the stack play head.
    p.setPlayHead (nullptr);
    return 0;
}
