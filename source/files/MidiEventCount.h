#pragma once

#include <cstddef>
#include <cstdint>

// How many events the framework's reader makes of a Standard MIDI File's
// bytes, counted without making one. That reader keeps an object of about a
// hundred bytes for each event, so a file of a few bytes an event costs
// thirty times its size; this walk costs one pass over the bytes and no
// memory. It steps through the header and the chunks, and over each event,
// as that reader does: running status, a sysex up to its end byte, a meta
// event by its stated length, and a track or a file that stops where that
// reader stops. Counting ends once past `limit`.
std::size_t countMidiFileEvents (const std::uint8_t* data, std::size_t size, std::size_t limit);
