/*
 * Forwards pushes and discards to the single-producer, single-consumer ring the class wraps.
 */
#include "engine/PreviewMidiFifo.h"

bool PreviewMidiFifo::push (const juce::MidiMessage& message)
{
    return ring.push (message);
}

void PreviewMidiFifo::discardAll()
{
    ring.discardAll();
}
