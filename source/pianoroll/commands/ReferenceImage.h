#pragma once

#include <juce_core/juce_core.h>

#include "files/images/OutsideImage.h"
#include "pianoroll/model/ImageOverlay.h"
#include "pianoroll/model/RollView.h"

// Showing, stepping and dropping the reference image laid over the notes.
namespace referenceImage
{
enum class LoadResult
{
    shown,
    notAnImage,   // no file there: the caller may try another
    refused       // no picture, damaged or over the limits; `refusal` says why
};

// Reads an image file: `shown` when `read` holds a picture to show. The
// file's bytes, not its name, pick the decoder. Touches nothing shared, so
// it may run on any thread; `stop` may end it early, as a refusal.
LoadResult read (const juce::File& file, OutsideImage& read, const ImageStop& stop = {});

// Lays a read picture into the overlay, placed at the view's first visible
// beat with its top at note 60, half opaque, at the current zoom. A GIF of
// two or more frames animates from its first frame, starting at `nowMs`;
// any other image (a one-frame GIF too) is still and stops an earlier
// animation.
void show (ImageOverlay& overlay, const RollView& view, OutsideImage read, double nowMs);

// Drops the image and its frames.
void clear (ImageOverlay& overlay);

// True while a shown image has frames to step through.
bool isAnimating (const ImageOverlay& overlay);

// Moves the animation on to `nowMs`: at most one frame per call, the rest of
// the elapsed time carried over; a delay of 0 or less counts as 100 ms.
// True when the shown frame changed.
bool step (ImageOverlay& overlay, double nowMs);
} // namespace referenceImage
