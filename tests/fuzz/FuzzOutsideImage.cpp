// Pictures from anywhere, as FILE "Import Image..." and a drop on the roll
// read them: the first bytes pick the decoder, and whatever comes in is
// either a picture within the limits or a refusal with a reason.
#include "FuzzSupport.h"
#include "files/images/ImageLimits.h"
#include "files/images/OutsideImage.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzEnvironment::get();
    const auto read = decodeOutsideImage (data, size);
    if (read.image.isValid() == read.refusal.isNotEmpty())
        fuzzFailure ("a picture and a refusal disagree");
    if (! read.image.isValid())
        return 0;

    const auto bounds = read.image.getBounds();
    if (checkImageSize (bounds.getWidth(), bounds.getHeight()).isNotEmpty())
        fuzzFailure ("a picture beyond the limits");
    if (read.image.getFormat() != juce::Image::ARGB)
        fuzzFailure ("a picture that is not ARGB");
    if (read.frames.size() == 1)
        fuzzFailure ("one frame kept as an animation");
    for (const auto& frame : read.frames)
        if (frame.image.getBounds() != bounds)
            fuzzFailure ("a frame that is not the whole canvas");
    return 0;
}
