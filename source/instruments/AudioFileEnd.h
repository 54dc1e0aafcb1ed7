#pragma once

#include <cstdint>

namespace juce
{
class InputStream;
}

// Whether a compressed file's last bytes end its sound, or an interrupted
// copy or download left it cut short. The decoders cannot say: FLAC's gives
// silence up to the length its header claims, and Ogg Vorbis's ends quietly
// at the last whole page. Both look only at the file's last bytes, so they
// cost one short read however long the file.

// The frames a FLAC file's bytes hold: where its last whole frame ends, from
// the last frame header near its end. -1 when that cannot be told (no frame
// header near the end, a stream that is not FLAC, or one that could not be
// read).
std::int64_t flacFramesTheBytesHold (juce::InputStream& stream);

// True when an Ogg file ends with a whole page that closes its stream; false
// when its last page is cut off, or missing.
bool oggEndsWhole (juce::InputStream& stream);
