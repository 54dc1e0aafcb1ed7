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
// cost one short read however long the file. Tags that taggers append after
// the sound (ID3v1, APEv2, an ID3v2 tag with its footer) are neither sound
// nor a sign of a cut: both judge the bytes before them.

// Where the stream's bytes end once the tags appended after its sound are
// set aside: its length when it ends with none.
std::int64_t endBeforeTrailingTags (juce::InputStream& stream);

// The frames a FLAC file's bytes hold: where its last whole frame ends, from
// the last frame header near its end, wherever a cut after it lands (in a
// frame or in a header). -1 when that cannot be told (no frame
// header near the end, a stream that is not FLAC, or one that could not be
// read).
std::int64_t flacFramesTheBytesHold (juce::InputStream& stream);

// True when an Ogg file ends with a whole page that closes its stream; false
// when its last page is cut off, or missing.
bool oggEndsWhole (juce::InputStream& stream);
