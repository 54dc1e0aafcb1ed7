#pragma once

#include "pianoroll/model/RollView.h"

// Zooming about the pointer: after the zoom changes, the scroll is set so
// that what lay under the pointer before lies under it again (within the
// scroll's limits). Callers read the beat or row first, change the zoom,
// then anchor.
namespace anchoredZoom
{
// Puts `beat` back under x for a roll `width` pixels wide.
void keepBeatAtX (RollView& view, int width, float x, double beat) noexcept;
// Puts the top edge of `pitch`'s row at y for a roll `height` pixels high.
void keepRowAtY (RollView& view, int height, float y, int pitch) noexcept;
} // namespace anchoredZoom
