/*
 * Paints the roll into an offscreen image and counts near-white pixels in a box around its centre.
 * The test checks that the toast adds such pixels, that it dims them after 100 steps, and that the
 * count returns to the toast-free baseline once the toast is inactive.
 */
#include <gtest/gtest.h>

#include "gui/RollTestRig.h"

namespace
{
juce::Image paintRoll (PianoRollEditor& roll)
{
    juce::Image image (juce::Image::ARGB, roll.getWidth(), roll.getHeight(), true);
    juce::Graphics g (image);
    roll.paint (g);
    return image;
}

// How many pixels of the toast's box are near white: its text.
int whitePixelsInTheToastBox (const juce::Image& image, float yOffset)
{
    const int cx = image.getWidth() / 2;
    // The box top sits 27 pixels above the centre, raised further by the toast's drift; a 400-high
    // image with offset 0 gives top 173, so rows 163 to 232 are scanned.
    const int top = (int) (image.getHeight() * 0.5f - yOffset - 27.0f);
    int white = 0;
    for (int y = top - 10; y < top + 60; ++y)
        for (int x = cx - 270; x < cx + 270; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200)
                ++white;
        }
    return white;
}
} // namespace

TEST (ToastLayer, DrawsTheToastOverTheRollAndFadesWithIt)
{
    RollTestRig rig;
    const auto plain = whitePixelsInTheToastBox (paintRoll (rig.roll), 0.0f);

    rig.roll.showOutputDisabledToast();
    const auto shown = whitePixelsInTheToastBox (paintRoll (rig.roll), 0.0f);
    EXPECT_GT (shown, plain + 100);

    // Drifted and half faded the text is dimmer: fewer pixels stay near white.
    for (int i = 0; i < 100; ++i)
        rig.roll.stepToast();
    const auto toast = rig.roll.model.toast;
    const auto faded = whitePixelsInTheToastBox (paintRoll (rig.roll), toast.yOffset);
    EXPECT_LT (faded, shown);

    while (rig.roll.model.toast.active)
        rig.roll.stepToast();
    // Once the toast is inactive, the count must match the baseline exactly.
    EXPECT_EQ (whitePixelsInTheToastBox (paintRoll (rig.roll), 0.0f), plain);
}
