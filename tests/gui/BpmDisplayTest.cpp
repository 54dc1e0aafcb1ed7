/*
 * Tests BpmDisplay's tempo control: button zones, wheel, typed prompt text, rounding of the shown
 * number, and how the modal prompt behaves. The Display wrapper records every value sent through
 * onTempoChange. Presses go through a DesktopMouse on the display, and prompts are found as the
 * topmost modal AlertWindow.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/BpmDisplay.h"
#include "gui/DesktopMouse.h"
#include "gui/WaitFor.h"

namespace
{
// An 80 px display as the header lays it out: the minus zone takes presses
// at x <= 22, the plus zone at x >= 58 (its left edge is 57.5).
struct Display
{
    Display (bool linked, double host, double custom)
    {
        display.linked = linked;
        display.hostTempo = host;
        display.customTempo = custom;
        // The callback keeps this pointer, so a Display must stay where it was built and must not
        // be copied or moved.
        display.onTempoChange = [this] (double bpm) { reports.push_back (bpm); };
        display.setSize (80, 28);
    }

    BpmDisplay display;
    std::vector<double> reports;
};

juce::AlertWindow* findPrompt()
{
    // Index 0 is the topmost modal component; the cast gives null when that is not an alert window
    // or when there is none.
    auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0);
    return dynamic_cast<juce::AlertWindow*> (modal);
}

void closeAllPrompts()
{
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    // Cancelling modals closes them asynchronously, so this waits until none remain.
    waitFor ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
}

void pressButton (juce::AlertWindow& prompt, const juce::String& text)
{
    for (auto* child : prompt.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == text)
            button->triggerClick();
}
} // namespace

TEST (BpmDisplay, PressesStepClampAndToggleTheLink)
{
    struct Case
    {
        bool linked;
        double host, custom;
        float x;
        double reported;
        bool linkedAfter;
        double customAfter;
        int pressedZone;
    };
    const Case cases[] = {
        { true, 128, 120, 5, 127, false, 127, -1 },     // a step unlinks at the host's tempo first
        { true, 128, 120, 70, 129, false, 129, 1 },
        { false, 128, 20, 5, 20, false, 20, -1 },       // clamped, still reported
        { false, 128, 999, 70, 999, false, 999, 1 },
        { false, 128, 100, 22, 99, false, 99, -1 },     // x 22 is still the minus zone
        { false, 128, 100, 58, 101, false, 101, 1 },    // the plus zone starts right of 57.5
        { true, 128, 90, 23, 128, false, 128, 0 },      // centre: unlink at the host's tempo
        { false, 128, 90, 57, 128, true, 90, 0 },       // centre: link again, custom kept
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "x " << c.x << " linked " << c.linked << " custom " << c.custom);
        Display d (c.linked, c.host, c.custom);
        DesktopMouse mouse (d.display);
        mouse.click (c.x, 14);

        ASSERT_EQ (d.reports.size(), 1u);
        EXPECT_DOUBLE_EQ (d.reports[0], c.reported);
        EXPECT_EQ (d.display.linked, c.linkedAfter);
        EXPECT_DOUBLE_EQ (d.display.customTempo, c.customAfter);
        // pressedZone stays on the pressed side: -1 for minus, 1 for plus, 0 for the centre.
        EXPECT_EQ (d.display.pressedZone, c.pressedZone);
        EXPECT_DOUBLE_EQ (d.display.getEffectiveTempo(), c.reported);
    }
}

TEST (BpmDisplay, ThePressedHighlightClearsItself)
{
    Display d (false, 120, 120);
    DesktopMouse mouse (d.display);
    mouse.click (5, 14);
    EXPECT_EQ (d.display.pressedZone, -1);
    // The highlight falls back to 0 on its own within a second, with no further input.
    EXPECT_TRUE (waitFor ([&] { return d.display.pressedZone == 0; }, 1000));
}

TEST (BpmDisplay, WheelMovesFivePerUnitUnroundedAndClamped)
{
    struct Case
    {
        bool linked;
        double host, custom;
        float deltaY;
        double expected;
    };
    const Case cases[] = {
        { true, 120, 60, 0.25f, 121.25 },   // unlinks at the host's tempo, not rounded
        { true, 128, 60, -0.5f, 125.5 },
        { false, 120, 998, 1.0f, 999 },
        { false, 120, 22, -1.0f, 20 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "delta " << c.deltaY << " custom " << c.custom);
        Display d (c.linked, c.host, c.custom);
        DesktopMouse mouse (d.display);
        mouse.wheel (40, 14, c.deltaY);

        ASSERT_EQ (d.reports.size(), 1u);
        EXPECT_NEAR (d.reports[0], c.expected, 1.0e-6);
        // Every wheel step leaves the display unlinked.
        EXPECT_FALSE (d.display.linked);
        EXPECT_NEAR (d.display.customTempo, c.expected, 1.0e-6);
    }
}

TEST (BpmDisplay, PromptTextWithinTwentyTo999BecomesTheCustomTempo)
{
    struct Case
    {
        const char* text;
        bool applied;
        double tempo;
    };
    const Case cases[] = {
        { "88.5", true, 88.5 }, { "20", true, 20 }, { "999", true, 999 }, { " 140 ", true, 140 },
        { "96bpm", true, 96 },  { "15", false, 0 }, { "1000", false, 0 }, { "-120", false, 0 },
        { "abc", false, 0 },    { "", false, 0 },   { "19.99", false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        Display d (true, 128, 100);
        EXPECT_EQ (d.display.applyPromptText (c.text), c.applied);
        if (c.applied)
        {
            ASSERT_EQ (d.reports.size(), 1u);
            EXPECT_DOUBLE_EQ (d.reports[0], c.tempo);
            EXPECT_FALSE (d.display.linked);
            EXPECT_DOUBLE_EQ (d.display.customTempo, c.tempo);
        }
        else
        {
            // Rejected text reports nothing and leaves both the link and the custom tempo as they
            // were.
            EXPECT_TRUE (d.reports.empty());
            EXPECT_TRUE (d.display.linked);
            EXPECT_DOUBLE_EQ (d.display.customTempo, 100);
        }
    }
}

TEST (BpmDisplay, ShownNumberRoundsHalvesAwayFromZero)
{
    Display d (false, 120, 88.5);
    // 88.5 shows as 89 and 120.49 as 120; when linked, the host tempo is shown, so 127.5 becomes
    // 128.
    EXPECT_EQ (d.display.getTempoText(), "89");
    d.display.customTempo = 120.49;
    EXPECT_EQ (d.display.getTempoText(), "120");
    d.display.linked = true;
    d.display.hostTempo = 127.5;
    EXPECT_EQ (d.display.getTempoText(), "128");
}

TEST (BpmDisplay, RightClickPromptSetsTheTypedTempoOnOk)
{
    Display d (true, 120, 100);
    DesktopMouse mouse (d.display);
    mouse.click (40, 14, true);
    EXPECT_TRUE (d.reports.empty()) << "a right press only opens the prompt";

    auto* prompt = findPrompt();
    ASSERT_NE (prompt, nullptr);
    EXPECT_EQ (prompt->getName(), "Set BPM");
    ASSERT_NE (prompt->getTextEditor ("bpm"), nullptr);
    // The field starts with the current tempo at one decimal place.
    EXPECT_EQ (prompt->getTextEditorContents ("bpm"), "120.0");

    prompt->getTextEditor ("bpm")->setText ("88.5");
    pressButton (*prompt, "OK");
    // The OK click arrives asynchronously, hence the wait for the report.
    ASSERT_TRUE (waitFor ([&] { return ! d.reports.empty(); }));
    EXPECT_DOUBLE_EQ (d.reports[0], 88.5);
    EXPECT_FALSE (d.display.linked);
    EXPECT_TRUE (waitFor ([] { return findPrompt() == nullptr; }));
}

TEST (BpmDisplay, CancelledPromptChangesNothing)
{
    Display d (true, 120, 100);
    d.display.showTempoPrompt();
    auto* prompt = findPrompt();
    ASSERT_NE (prompt, nullptr);
    prompt->getTextEditor ("bpm")->setText ("90");
    pressButton (*prompt, "Cancel");
    ASSERT_TRUE (waitFor ([] { return findPrompt() == nullptr; }));
    EXPECT_TRUE (d.reports.empty());
    EXPECT_TRUE (d.display.linked);
}

// The test passes if OK closes the prompt without calling into the deleted display.
TEST (BpmDisplayLifetime, PromptOutlivingItsDisplayIgnoresOk)
{
    // The display goes away while its prompt is open: OK must not reach it.
    auto d = std::make_unique<Display> (true, 120, 100);
    d->display.showTempoPrompt();
    auto* prompt = findPrompt();
    ASSERT_NE (prompt, nullptr);
    d.reset();
    prompt->getTextEditor ("bpm")->setText ("90");
    pressButton (*prompt, "OK");
    EXPECT_TRUE (waitFor ([] { return findPrompt() == nullptr; }));
}

TEST (BpmDisplay, DoubleClickOpensThePromptOnlyInTheCentre)
{
    {
        Display d (true, 128, 100);
        DesktopMouse mouse (d.display);
        mouse.click (40, 14);
        // Two centre presses toggle the link twice, each reporting the host's 128, and the double
        // click opens the prompt.
        mouse.click (40, 14);
        // Both presses toggled the link: net unchanged, two reports.
        EXPECT_EQ (d.reports, (std::vector<double> { 128, 128 }));
        EXPECT_TRUE (d.display.linked);
        EXPECT_NE (findPrompt(), nullptr);
        // Closes the prompt so the second block starts with no modal open.
        closeAllPrompts();
    }

    Display d (false, 128, 100);
    DesktopMouse mouse (d.display);
    mouse.click (70, 14);
    mouse.click (70, 14);
    // A double click on plus is just two steps, 101 then 102, and opens no prompt.
    EXPECT_EQ (d.reports, (std::vector<double> { 101, 102 }));
    EXPECT_EQ (findPrompt(), nullptr);
}
