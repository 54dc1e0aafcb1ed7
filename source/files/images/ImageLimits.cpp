/*
 * Gives the refusal sentence for a declared picture size, or empty when it fits; sides of zero or
 * less count as damage.
 */
#include "files/images/ImageLimits.h"

const char* const damagedImageText = "The file is damaged or cut short.";

juce::String checkImageSize (std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0)
        return damagedImageText;
    if (width > maxImageSide || height > maxImageSide)
        return "It is " + juce::String (width) + " x " + juce::String (height) + " pixels; at most "
               + juce::String (maxImageSide) + " on a side are shown.";
    // A 16384 x 16384 picture passes the side check but needs 1 GB at 4 bytes a pixel, so it is
    // refused here.
    if ((std::uint64_t) width * (std::uint64_t) height * 4 > maxImagePixelBytes)
        return "It would take more than " + juce::String ((juce::int64) (maxImagePixelBytes >> 20))
               + " MB to show.";
    return {};
}
