#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/SpscRing.h"

// Carries the editor's preview messages (on-screen and computer keyboard, game
// controller, chord and expression previews) from the message thread to the
// audio thread. One producer (the message thread), one consumer (block
// processing). A full ring drops the message.
//
// 512 slots: releasing the roll sends a note-off per held note followed by an
// all-notes-off and a centred bend on every member channel, and that safety
// net must never be the part that is dropped.
class PreviewMidiFifo
{
public:
    static constexpr int numSlots = 512;
    static constexpr int capacity = numSlots - 1;

    PreviewMidiFifo() = default;

    // Message thread. Returns false when the ring was full and the message
    // was dropped.
    bool push (const juce::MidiMessage& message);

    // Audio thread: hands each waiting message, oldest first, to
    // fn (const juce::MidiMessage&); the read index is published once at the
    // end. Returns the number of messages taken.
    template <typename Fn>
    int readAll (Fn&& fn)
    {
        return ring.popAll (std::forward<Fn> (fn));
    }

    // Audio thread: drops everything waiting (output switched off).
    void discardAll();

private:
    SpscRing<juce::MidiMessage, numSlots> ring;

    JUCE_DECLARE_NON_COPYABLE (PreviewMidiFifo)
};
