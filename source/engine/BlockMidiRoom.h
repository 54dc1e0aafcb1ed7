#pragma once

// The room reserved, in bytes, for MIDI held on the audio thread, so that no
// buffer there ever grows. Every buffer that receives a block's MIDI (the
// processor's, the hosted instrument's copies of it) is sized from these, so
// whatever fits the first fits the others.
namespace blockMidiRoom
{
// One block's events: the sketch's busiest block, the host's input and the
// previews (a MidiBuffer event takes 6 bytes besides its own).
constexpr int blockBytes = 1 << 16;
// What an instrument placed during the run hears first: the configuration
// and every sounding note's state, at sample 0.
constexpr int leadInBytes = 1 << 12;
// What the message thread queues for a hosted instrument: a zone's configuration.
constexpr int queuedBytes = 256;
// All a hosted instrument is handed in one block: the block with a lead-in in
// front of it and what was queued.
constexpr int hostedBlockBytes = blockBytes + leadInBytes + queuedBytes;
} // namespace blockMidiRoom
