/*
 * Checks how the header buttons respond to the mouse and how they draw, using DesktopMouse events
 * and component snapshots. A table pairs each button type with whether its onClick fires on the
 * press or only on a release inside, and wire builds each button with onClick counting into a
 * WiredButton. Pixel helpers count opaque pixels in an area and find the mean x of the red record
 * dot, so that the drawing tests are judged by pixels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "editor/FileButton.h"
#include "editor/FollowButton.h"
#include "editor/MetronomeButton.h"
#include "editor/PlayButton.h"
#include "editor/RecordButton.h"
#include "editor/RevealButton.h"
#include "editor/SoundButton.h"
#include "editor/SynthTabButton.h"
#include "editor/UndoRedoButton.h"
#include "gui/DesktopMouse.h"

namespace
{
// One header button with its onClick wired to a counter.
struct WiredButton
{
    // Owns the button, so the counter that the button's callback updates lives exactly as long as
    // the button does.
    std::unique_ptr<juce::Component> component;
    int clicks = 0;
};

template <typename Button>
std::unique_ptr<WiredButton> wire()
{
    auto wired = std::make_unique<WiredButton>();
    auto button = std::make_unique<Button>();
    // The raw pointer stays valid, because the WiredButton it points to owns the button that holds
    // the lambda.
    button->onClick = [w = wired.get()] { ++w->clicks; };
    // At 60 × 28, the point (20, 14) lies inside the button and (90, 14) lies outside it.
    button->setSize (60, 28);
    wired->component = std::move (button);
    return wired;
}

struct ClickSemantics
{
    const char* name;
    std::function<std::unique_ptr<WiredButton>()> make;
    bool actsOnPress;
};

// true marks a button whose onClick fires on the press; false marks one that waits for a release
// inside.
const ClickSemantics semantics[] = {
    { "FileButton", wire<FileButton>, true },
    { "FollowButton", wire<FollowButton>, true },
    { "RevealButton", wire<RevealButton>, true },
    { "UndoRedoButton", wire<UndoRedoButton>, false },
    { "SynthTabButton", wire<SynthTabButton>, false },
    { "SoundButton", wire<SoundButton>, false },
    { "PlayButton", wire<PlayButton>, false },
    { "RecordButton", wire<RecordButton>, false },
    { "MetronomeButton", wire<MetronomeButton>, false },
};

// Counts pixels with an alpha above 200 in the area, whose right and bottom edges are excluded.
int countOpaque (const juce::Image& image, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += image.getPixelAt (x, y).getAlpha() > 200 ? 1 : 0;
    return n;
}

// Mean x of the pixels that are clearly red (the record dot).
float redCentreX (const juce::Image& image)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (c.getRed() > 200 && c.getGreen() < 100 && c.getBlue() < 100 && c.getAlpha() > 200)
            {
                sum += x;
                ++n;
            }
        }
    // Returns −1 when no pixel passes the red test.
    return n > 0 ? (float) (sum / n) : -1.0f;
}
} // namespace

TEST (HeaderButtons, ActOnPressOrOnReleaseInsideAsEachKindDoes)
{
    for (const auto& kind : semantics)
    {
        SCOPED_TRACE (kind.name);
        auto wired = kind.make();
        DesktopMouse mouse (*wired->component);

        mouse.press (20, 14);
        EXPECT_EQ (wired->clicks, kind.actsOnPress ? 1 : 0) << "after the press";
        mouse.release (20, 14);
        EXPECT_EQ (wired->clicks, 1) << "after a release inside";

        // Dragged off before the release: only press-acting buttons have acted.
        mouse.pause();
        mouse.press (20, 14);
        // x 90 is past the 60 px width, so the release comes outside the button.
        mouse.move (90, 14);
        mouse.release (90, 14);
        EXPECT_EQ (wired->clicks, kind.actsOnPress ? 2 : 1) << "after a release outside";
    }
}

TEST (HeaderButtons, UnavailableUndoIgnoresAReleaseInside)
{
    UndoRedoButton undo;
    int clicks = 0;
    undo.onClick = [&] { ++clicks; };
    // With available false, a full click inside must not reach onClick.
    undo.available = false;
    undo.setSize (26, 28);
    DesktopMouse mouse (undo);

    mouse.click (13, 14);
    EXPECT_EQ (clicks, 0);
    undo.available = true;
    mouse.pause();
    mouse.click (13, 14);
    EXPECT_EQ (clicks, 1);
}

TEST (HeaderButtons, RightPressOnThePageToggleNeverClicks)
{
    SynthTabButton tab;
    int clicks = 0;
    tab.onClick = [&] { ++clicks; };
    tab.setSize (100, 28);
    DesktopMouse mouse (tab);

    // The true argument makes this a right press, which must not click even when it is released
    // inside.
    mouse.press (50, 14, true);
    mouse.release (50, 14);
    EXPECT_EQ (clicks, 0);

    mouse.pause();
    mouse.click (50, 14);
    EXPECT_EQ (clicks, 1);
}

// A button whose owner left its callbacks unset ignores left and right
// clicks (an empty std::function would throw) and is left as it was: the
// first click once it is wired acts exactly once.
template <typename Button>
void expectUnwiredClicksIgnored (const char* name)
{
    SCOPED_TRACE (name);
    Button button;
    button.setSize (60, 28);
    DesktopMouse mouse (button);
    EXPECT_NO_THROW (mouse.click (10, 10));
    mouse.pause();
    EXPECT_NO_THROW (mouse.click (10, 10, true));
    mouse.pause();

    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    mouse.click (10, 10);
    EXPECT_EQ (clicks, 1);
}

TEST (HeaderButtons, EmptyCallbacksAreSkipped)
{
    expectUnwiredClicksIgnored<FileButton> ("FileButton");
    expectUnwiredClicksIgnored<FollowButton> ("FollowButton");
    expectUnwiredClicksIgnored<RevealButton> ("RevealButton");
    expectUnwiredClicksIgnored<UndoRedoButton> ("UndoRedoButton");
    expectUnwiredClicksIgnored<SynthTabButton> ("SynthTabButton");
    expectUnwiredClicksIgnored<SoundButton> ("SoundButton");
    expectUnwiredClicksIgnored<PlayButton> ("PlayButton");
    expectUnwiredClicksIgnored<RecordButton> ("RecordButton");
    expectUnwiredClicksIgnored<MetronomeButton> ("MetronomeButton");
}

TEST (HeaderButtons, GroupedTransportButtonsDrawOnlyTheirIcons)
{
    PlayButton play;
    SoundButton sound;
    MetronomeButton metronome;
    // The casts give the initializer list a single element type.
    for (juce::Component* c : { (juce::Component*) &play, (juce::Component*) &sound, (juce::Component*) &metronome })
        c->setSize (28, 28);

    // Own background: the corners' inner ring is covered.
    const auto frameArea = juce::Rectangle<int> (2, 10, 3, 8);
    EXPECT_GT (countOpaque (play.createComponentSnapshot (play.getLocalBounds()), frameArea), 0);
    play.grouped = true;
    EXPECT_EQ (countOpaque (play.createComponentSnapshot (play.getLocalBounds()), frameArea), 0);

    // A grouped muted sound button is a translucent red cell, never opaque.
    sound.grouped = true;
    sound.audioOn = false;
    const auto mutedCell = sound.createComponentSnapshot (sound.getLocalBounds()).getPixelAt (3, 3);
    EXPECT_GT (mutedCell.getRed(), mutedCell.getGreen());
    // 0x66 alpha, within 2, is the translucent red fill of the muted cell.
    EXPECT_NEAR (mutedCell.getAlpha(), 0x66, 2);

    // The metronome's background picture shows only when it stands alone.
    metronome.on = true;
    EXPECT_TRUE (metronome.onImage.isValid());
    EXPECT_TRUE (metronome.offImage.isValid());
    EXPECT_EQ (metronome.onImage.getWidth(), 27);
    EXPECT_EQ (metronome.offImage.getHeight(), 29);
    // The same small area shows the background picture when the button stands alone and is empty
    // once it is grouped.
    EXPECT_GT (countOpaque (metronome.createComponentSnapshot (metronome.getLocalBounds()), { 3, 5, 3, 3 }), 0);
    metronome.grouped = true;
    EXPECT_EQ (countOpaque (metronome.createComponentSnapshot (metronome.getLocalBounds()), { 3, 5, 3, 3 }), 0);
}

TEST (HeaderButtons, RecordDotMovesLeftForTheMpeBadge)
{
    RecordButton record;
    record.grouped = true;
    record.setSize (56, 28);
    // The red centre is measured without the badge and then again with it.
    const float centred = redCentreX (record.createComponentSnapshot (record.getLocalBounds()));
    record.mpeBadge = true;
    const float badged = redCentreX (record.createComponentSnapshot (record.getLocalBounds()));

    // D = min(14, h' - 8) = 14: centred on w'/2 + 1 = 28, with the badge on r + 6 = 13.
    EXPECT_NEAR (centred, 28.0f, 1.5f);
    EXPECT_NEAR (badged, 13.0f, 1.5f);
}

TEST (HeaderButtons, EveryFollowModeButOffShowsActive)
{
    FollowButton follow;
    follow.setSize (72, 30);
    // Mode 0 must not show the exact active green at (6, 15); modes 1 to 3 must.
    for (int mode : { 0, 1, 2, 3 })
    {
        follow.followMode = mode;
        const auto fill = follow.createComponentSnapshot (follow.getLocalBounds()).getPixelAt (6, 15);
        EXPECT_EQ (fill == juce::Colour (0xFF26AE4C), mode != 0) << "mode " << mode;
    }
}
