/*
 * Tests the mode-choice dialog through a desktop mouse, checking the card bounds it computes when
 * painted, its hover state and the choices it reports. Also tests the synth quick-start overlay
 * without any window: its static hit test, which hits close it, the saved choice, and how it
 * paints while fading in. Tests that write the application's settings hold a scoped restore,
 * because the settings record and its file are shared by every test and outlive the run.
 */
#include <gtest/gtest.h>

#include "settings/AppSettings.h"
#include "editor/ModeOnboardingDialog.h"
#include "editor/SynthOnboardingOverlay.h"
#include "gui/DesktopMouse.h"
#include "gui/RepaintCounter.h"

namespace
{
// Parsed from disk, so checks see what was saved and not only the in-memory record.
juce::var savedSettings()
{
    return juce::JSON::parse (getSettingsFile().loadFileAsString());
}

// The settings record is the process's, shared by every test in it, and its
// file outlives the run: both go back to what they were when the scope ends,
// however the test ends (a failed ASSERT returns early).
class ScopedSettingsRestore
{
public:
    // Both flags and the file's text are captured here, before the test changes them; the
    // destructor writes them back.
    ScopedSettingsRestore()
        : settings (getAppSettings()),
          modeOnboarding (settings.showModeOnboarding),
          synthQuickStart (settings.showSynthQuickStart),
          file (getSettingsFile()),
          fileExisted (file.existsAsFile()),
          fileText (file.loadFileAsString())
    {
    }

    ~ScopedSettingsRestore()
    {
        settings.showModeOnboarding = modeOnboarding;
        settings.showSynthQuickStart = synthQuickStart;
        // When there was no file before, it is deleted, so a test leaves no settings file behind.
        if (fileExisted)
            file.replaceWithText (fileText);
        else
            file.deleteFile();
    }

    // Public, so tests change the same record that the destructor resets.
    AppSettings& settings;

private:
    const bool modeOnboarding, synthQuickStart;
    const juce::File file;
    const bool fileExisted;
    const juce::String fileText;
};

struct Dialog
{
    Dialog (int w, int h)
    {
        dialog.setSize (w, h);
        // Every report is kept, so a comparison with the whole list catches a press that reports
        // twice or not at all.
        dialog.onModeChosen = [this] (int mode) { choices.push_back (mode); };
    }

    // Painting lays out the card bounds; before the first paint there are no cards to hit.
    void paintOnce() { dialog.createComponentSnapshot (dialog.getLocalBounds()); }

    ModeOnboardingDialog dialog;
    std::vector<int> choices;
};
} // namespace

TEST (ModeOnboarding, APressOnACardReportsItsModeAndNothingElseDoes)
{
    Dialog d (1200, 750);
    DesktopMouse mouse (d.dialog);

    // Before the first paint there are no cards to hit.
    mouse.click (400, 400);
    EXPECT_TRUE (d.choices.empty());

    d.paintOnce();
    // Two 314 px cards with a 16 px gap span 644 px: (1200 − 644) / 2 = 278, and the second card
    // starts at 278 + 314 + 16 = 608.
    EXPECT_EQ (d.dialog.mpeCardBounds, juce::Rectangle<float> (278, 203, 314, 430));
    EXPECT_EQ (d.dialog.pitchWheelCardBounds, juce::Rectangle<float> (608, 203, 314, 430));

    struct Case { float x, y; bool right; std::vector<int> expected; };
    const Case cases[] = {
        { 400, 400, false, { 0 } },
        { 700, 620, false, { 1 } },    // anywhere on the card, not only its button
        { 277, 400, false, {} },       // left of the MPE card
        { 600, 400, false, {} },       // the gap between the cards
        { 600, 150, false, {} },       // the heading
        { 50, 50, false, {} },         // the veil
        { 921, 632, true, { 1 } },     // a right press chooses too; last pixel of the card
        { 922, 400, false, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.x << ", " << c.y);
        d.choices.clear();
        mouse.pause();
        mouse.click (c.x, c.y, c.right);
        EXPECT_EQ (d.choices, c.expected);
    }
}

TEST (ModeOnboarding, OnASmallEditorTheCardOverhangsAndHitsFollowIt)
{
    Dialog d (600, 400);
    d.paintOnce();
    // At 600 wide the same layout gives (600 − 644) / 2 = −22, so the first card overhangs the
    // left edge, and the second starts at −22 + 330 = 308.
    EXPECT_EQ (d.dialog.mpeCardBounds, juce::Rectangle<float> (-22, 28, 314, 430));
    EXPECT_EQ (d.dialog.pitchWheelCardBounds.getX(), 308.0f);

    DesktopMouse mouse (d.dialog);
    mouse.click (5, 300);
    mouse.pause();
    mouse.click (400, 100);
    EXPECT_EQ (d.choices, (std::vector<int> { 0, 1 }));
}

TEST (ModeOnboarding, HoverFollowsTheMouseBetweenCards)
{
    Dialog d (1200, 750);
    d.paintOnce();
    DesktopMouse mouse (d.dialog);

    RepaintCounter repaints (d.dialog);
    mouse.move (400, 400);
    // Entering a card repaints once; the next move stays inside it and adds none.
    EXPECT_EQ (repaints.count(), 1);
    mouse.move (420, 300);
    EXPECT_EQ (repaints.count(), 1) << "moving inside one card repaints nothing";
    EXPECT_TRUE (d.dialog.hoverMpe);
    EXPECT_FALSE (d.dialog.hoverPitchWheel);
    EXPECT_EQ (d.dialog.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    mouse.move (700, 400);
    EXPECT_EQ (repaints.count(), 2);
    EXPECT_FALSE (d.dialog.hoverMpe);
    EXPECT_TRUE (d.dialog.hoverPitchWheel);

    mouse.move (600, 100);
    EXPECT_FALSE (d.dialog.hoverMpe || d.dialog.hoverPitchWheel);
    EXPECT_EQ (d.dialog.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

TEST (ModeOnboarding, FinishingTheOnboardingIsSaved)
{
    const ScopedSettingsRestore restore;
    auto& settings = restore.settings;
    settings.showModeOnboarding = true;
    settings.save();
    ASSERT_TRUE ((bool) savedSettings().getProperty ("showModeOnboarding", false));

    // The flag must be cleared both in the record and in the saved file.
    ModeOnboardingDialog::rememberOnboardingDone();
    EXPECT_FALSE (settings.showModeOnboarding);
    EXPECT_FALSE ((bool) savedSettings().getProperty ("showModeOnboarding", true));
}

TEST (SynthOnboarding, HitTestFindsTheButtonTheBoxRowThePanelAndTheVeil)
{
    // 1200 x 750: panel (330, 130, 540, 490), button (724, 550, 110, 34),
    // box row (366, 558, 220, 18).
    using Hit = SynthOnboardingOverlay::Hit;
    struct Case { float x, y; Hit hit; };
    // Right and bottom edges are exclusive: 724 + 110 = 834, so 833.9 hits the button and 834 hits
    // the panel; the row ends at 366 + 220 = 586.
    const Case cases[] = {
        { 724, 550, Hit::gotItButton },  { 833.9f, 583.9f, Hit::gotItButton },
        { 834, 560, Hit::panel },        { 366, 558, Hit::dontShowRow },
        { 585.9f, 575.9f, Hit::dontShowRow }, // on the label, 220 px right of the box
        { 586, 560, Hit::panel },        { 366, 557.9f, Hit::panel },
        { 330, 130, Hit::panel },        { 329.9f, 300, Hit::outside },
        { 870, 300, Hit::outside },      { 600, 620, Hit::outside },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ (SynthOnboardingOverlay::hitTest (c.x, c.y, 1200, 750), c.hit);
    }

    // Only the button and a press outside the panel close the overlay.
    EXPECT_TRUE (SynthOnboardingOverlay::closes (Hit::gotItButton));
    EXPECT_TRUE (SynthOnboardingOverlay::closes (Hit::outside));
    EXPECT_FALSE (SynthOnboardingOverlay::closes (Hit::dontShowRow));
    EXPECT_FALSE (SynthOnboardingOverlay::closes (Hit::panel));
}

TEST (SynthOnboarding, OnlyATickedBoxTurnsTheExplanationOff)
{
    const ScopedSettingsRestore restore;
    auto& settings = restore.settings;
    settings.showSynthQuickStart = true;
    settings.save();

    // An unticked box changes nothing; the saved flag stays true.
    SynthOnboardingOverlay::rememberChoice (false);
    EXPECT_TRUE ((bool) savedSettings().getProperty ("showSynthQuickStart", false));

    SynthOnboardingOverlay::rememberChoice (true);
    EXPECT_FALSE (settings.showSynthQuickStart);
    EXPECT_FALSE ((bool) savedSettings().getProperty ("showSynthQuickStart", true));
}

TEST (SynthOnboarding, PanelFadesInAndSlidesUp)
{
    // Mid-fade the veil is lighter and the panel sits lower than when shown.
    const auto render = [] (float fade) {
        juce::Image image (juce::Image::ARGB, 1200, 750, true);
        juce::Graphics g (image);
        SynthOnboardingOverlay::paint (g, 1200, 750, fade, false);
        return image;
    };
    const auto start = render (0.3f), shown = render (1.0f);
    EXPECT_LT (start.getPixelAt (10, 10).getAlpha(), shown.getPixelAt (10, 10).getAlpha());
    // 0.82 × 255 = 209.1.
    EXPECT_NEAR (shown.getPixelAt (10, 10).getAlpha(), 209, 1);   // 0.82 of 255

    const auto panelTop = [] (const juce::Image& image) {
        // Scans column 600 downward for the first opaque pixel; shown, that is the panel top at
        // 130, and mid-fade it must sit more than 3 px lower.
        for (int y = 100; y < 200; ++y)
            if (image.getPixelAt (600, y).getAlpha() == 255)
                return y;
        return -1;
    };
    EXPECT_EQ (panelTop (shown), 130);
    EXPECT_GT (panelTop (start), 130 + 3);
}
