/*
 * Tests of StatusBar's message fade, repaints and icon size under the UI scale, and of
 * OutputModePill's text, width, press and colour. Each drives the component by calling show, clear
 * and stepFade itself rather than through a timer.
 */
#include <gtest/gtest.h>

#include "settings/AppSettings.h"
#include "editor/OutputModePill.h"
#include "editor/StatusBar.h"
#include "gui/DesktopMouse.h"
#include "gui/RepaintCounter.h"

namespace
{
// U+266B, a prefix that differs from the empty one.
const juce::String beamedNotes = juce::String::charToString ((juce::juce_wchar) 0x266B);

// Each call makes new pixel data: two red images from it are different icons to the bar.
juce::Image solidImage (juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, 8, 8, true);
    image.clear (image.getBounds(), colour);
    return image;
}
} // namespace

TEST (StatusBar, ClearedMessageFadesOutOverSeventeenTicksThenEmpties)
{
    StatusBar bar;
    bar.show ({}, "Draw notes", {});
    EXPECT_FLOAT_EQ (bar.alpha, 1.0f);

    // The requested message empties at once; the shown one stays while it fades.
    bar.clear();
    EXPECT_TRUE (bar.requestedMessage.isEmpty());
    for (int tick = 1; tick <= 16; ++tick)
    {
        bar.stepFade();
        // Fading out goes by 0.06 a tick: after 16 ticks 0.04 is left, and the 17th reaches 0.
        EXPECT_GT (bar.alpha, 0.0f) << "tick " << tick;
        EXPECT_EQ (bar.message, "Draw notes") << "tick " << tick;
    }
    bar.stepFade();
    EXPECT_EQ (bar.alpha, 0.0f);
    EXPECT_TRUE (bar.message.isEmpty());
    EXPECT_TRUE (bar.prefix.isEmpty());

    // At zero further ticks stay at zero.
    bar.stepFade();
    EXPECT_EQ (bar.alpha, 0.0f);
}

TEST (StatusBar, SameMessageDuringFadeOutFadesBackInByTenthsOthersSnap)
{
    StatusBar bar;
    bar.show ({}, "Draw notes", {});
    bar.clear();
    for (int tick = 0; tick < 5; ++tick)
        bar.stepFade();
    // Five ticks of 0.06 from 1.0 give 0.7.
    EXPECT_NEAR (bar.alpha, 0.7f, 1.0e-5f);

    // The same texts again: no snap, the fade turns round.
    bar.show ({}, "Draw notes", {});
    EXPECT_NEAR (bar.alpha, 0.7f, 1.0e-5f);
    bar.stepFade();
    // Fading in goes by tenths: 0.7, 0.8, and three ticks more reach 1.0.
    EXPECT_NEAR (bar.alpha, 0.8f, 1.0e-5f);
    bar.stepFade();
    bar.stepFade();
    bar.stepFade();
    EXPECT_FLOAT_EQ (bar.alpha, 1.0f);

    // Only the prefix changes: a new message, at full opacity at once.
    bar.clear();
    bar.stepFade();
    bar.show (beamedNotes, "Draw notes", {});
    EXPECT_FLOAT_EQ (bar.alpha, 1.0f);
    EXPECT_EQ (bar.prefix, beamedNotes);

    // Images count by their pixel data: a copy is the same, a new one is not.
    const auto icon = solidImage (juce::Colours::red);
    bar.show ({}, "Draw notes", icon);
    bar.clear();
    bar.stepFade();
    bar.show ({}, "Draw notes", icon);
    // The copy shares its pixel data, so it counts as the same message and the fade turns round.
    EXPECT_LT (bar.alpha, 1.0f);
    bar.show ({}, "Draw notes", solidImage (juce::Colours::red));
    // A new image with the same colours snaps to full opacity.
    EXPECT_FLOAT_EQ (bar.alpha, 1.0f);
}

TEST (StatusBar, ShowingWhatIsShownDoesNotRepaint)
{
    StatusBar bar;
    bar.setSize (300, 22);
    RepaintCounter repaints (bar);

    bar.show ({}, "Select tool", {});
    EXPECT_EQ (repaints.count(), 1);
    for (int tick = 0; tick < 5; ++tick)
    {
        bar.show ({}, "Select tool", {});
        bar.stepFade();
    }
    // Showing the shown message at full opacity, and ticks with nothing to fade, repaint nothing.
    EXPECT_EQ (repaints.count(), 1);

    bar.show ({}, "Draw tool", {});
    EXPECT_EQ (repaints.count(), 2);
    bar.clear();
    bar.stepFade();
    EXPECT_EQ (repaints.count(), 3) << "each fade step repaints";
}

TEST (StatusBar, IconScalesWithTheUiScale)
{
    auto& settings = getAppSettings();
    const int savedScale = settings.uiScale;

    const auto iconSpan = [] (int uiScale) {
        getAppSettings().uiScale = uiScale;
        StatusBar bar;
        bar.setSize (300, 40);
        bar.show ({}, "x", solidImage (juce::Colours::red));
        const auto image = bar.createComponentSnapshot (bar.getLocalBounds());
        int first = -1, end = -1;
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // Row 20 is the middle of the 40-pixel bar; red columns there are the icon's.
            const auto c = image.getPixelAt (x, 20);
            if (c.getRed() > 200 && c.getGreen() < 50 && c.getAlpha() > 200)
            {
                first = first < 0 ? x : first;
                end = x + 1;
            }
        }
        return juce::Range<int> (first, end);
    };

    // At 100 the icon covers columns 6 to 22 (16 wide), at 200 columns 6 to 38 (32 wide): the left
    // edge stays, the width doubles.
    EXPECT_EQ (iconSpan (100), juce::Range<int> (6, 22));
    EXPECT_EQ (iconSpan (200), juce::Range<int> (6, 38));
    // Reached even when an expectation failed, since EXPECT does not return.
    settings.uiScale = savedScale;
}

TEST (OutputModePill, PressReportsAndTheTextSetsTheWidth)
{
    OutputModePill pill;
    int clicks = 0;
    pill.onClick = [&] { ++clicks; };
    const int mpeWidth = pill.getPreferredWidth();
    pill.isPitchWheel = true;
    const int pitchWheelWidth = pill.getPreferredWidth();
    EXPECT_EQ (pill.getText(), "PITCH WHEEL");
    // The longer text makes the pill more than 20 pixels wider.
    EXPECT_GT (pitchWheelWidth, mpeWidth + 20);
    EXPECT_GT (mpeWidth, 14);

    pill.setSize (pitchWheelWidth, 18);
    DesktopMouse mouse (pill);
    mouse.press (10, 9);
    // onClick runs on the press; the release adds nothing.
    EXPECT_EQ (clicks, 1);
    mouse.release (10, 9);
    EXPECT_EQ (clicks, 1);

    // Pitch wheel always draws in green, whatever the theme's accent.
    const auto image = pill.createComponentSnapshot (pill.getLocalBounds());
    // The top edge, in the middle column.
    const auto edge = image.getPixelAt (pitchWheelWidth / 2, 0);
    EXPECT_GT (edge.getGreen(), edge.getRed() * 2);
}
