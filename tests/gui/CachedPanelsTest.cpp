/*
 * Checks that a piano roll which keeps its DESIGN panel and quick-start card as images between
 * frames paints each change as a fresh roll would. One long-lived warm roll takes a sequence of
 * changes that add up, and after each one a new cold roll gets the same size and design state and
 * is painted once. The two frames must match to within two levels per channel. Theme, quick-start
 * tab, startup flag and key bindings are process-wide, so they are saved first and restored at the
 * end.
 */
#include <gtest/gtest.h>

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/ThemeManager.h"
#include "engine/NoteStore.h"
#include "gui/RollFrame.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/model/QuickStartRows.h"
#include "settings/AppSettings.h"
#include "settings/KeyBindings.h"

namespace
{
// The largest difference of any channel between two frames.
int largestDifference (const juce::Image& a, const juce::Image& b)
{
    // Compares red, green and blue only, so alpha is ignored. `b` must be at least as large as
    // `a`. For example, pixels (10,20,30) and (12,19,30) give 2.
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            largest = std::max ({ largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                  std::abs (p.getBlue() - q.getBlue()) });
        }
    return largest;
}

void openPanels (PianoRollEditor& roll)
{
    // Both rolls start at this size. The cold roll is then resized to match the warm one, which
    // the "size" change may have grown.
    roll.setSize (1000, 700);
    roll.model.panels.designPanelOpen = true;
    roll.model.panels.quickStartOpen = true;
}

struct Change
{
    const char* what;
    std::function<void (PianoRollEditor&)> apply;
};
} // namespace

// The DESIGN panel and the quick-start card are kept as images between
// frames. After each change a roll that has painted every earlier frame must
// show what a roll painting for the first time shows: a key that leaves out
// something the panel draws would leave the old picture on screen.
TEST (CachedPanels, AWarmRollPaintsEachChangeAsAColdOneDoes)
{
    auto& themes = getThemeManager();
    // Several changes below write to shared singletons that outlive this test, so their values are
    // kept here and put back at the end.
    const auto savedThemes = themes.createThemeXml();
    const auto savedTab = getQuickStartTab();
    auto& settings = getAppSettings();
    const auto savedStartup = settings.showQuickStartOnOpen;
    const auto savedShortcuts = getKeyBindings().createShortcutsJson();
    // Starting on tab 0 makes the later switch to tab 1 a real change.
    setQuickStartTab (0);

    NoteStore store;
    PianoRollEditor warm (store);
    openPanels (warm);
    // The first paint fills the warm roll's kept images, so every later change has an old picture
    // it could wrongly reuse.
    frameOf (warm);

    // Changes apply in order and stay applied. The theme step wraps around: with three themes at
    // index 2 it goes to 0.
    const Change changes[] = {
        { "theme", [&] (PianoRollEditor&) { themes.setCurrentIndex ((themes.getCurrentIndex() + 1) % themes.getNumThemes()); } },
        { "custom slot", [] (PianoRollEditor& r) { r.model.panels.design.customColourSlot = 2; } },
        { "hue", [] (PianoRollEditor& r) { r.model.panels.design.customHue = 0.7f; } },
        { "custom colour", [&] (PianoRollEditor&) { themes.setCustomColour (1, 0xff8040c0u); } },
        { "clean ui", [] (PianoRollEditor& r) { r.model.design.cleanUi = ! r.model.design.cleanUi; } },
        { "flat background", [] (PianoRollEditor& r) { r.model.design.flatBackground = ! r.model.design.flatBackground; } },
        { "playhead colour", [] (PianoRollEditor& r) { r.model.design.playheadColour = 0xffef4444u; } },
        { "grid opacity", [] (PianoRollEditor& r) { r.model.design.gridOpacity = 0.1f; } },
        { "quick-start tab", [] (PianoRollEditor&) { setQuickStartTab (1); } },
        { "key bindings", [] (PianoRollEditor&) { for (const auto id : shortcutActionOrder()) getKeyBindings().clearKeys (id); } },
        { "show on startup", [&] (PianoRollEditor&) { settings.showQuickStartOnOpen = ! settings.showQuickStartOnOpen; } },
        { "size", [] (PianoRollEditor& r) { r.setSize (1100, 760); } },
    };
    for (const auto& change : changes)
    {
        change.apply (warm);
        NoteStore coldStore;
        // A new roll has no kept images, so its frame is the reference.
        PianoRollEditor cold (coldStore);
        openPanels (cold);
        cold.setSize (warm.getWidth(), warm.getHeight());
        // Only per-roll state is copied. Theme, tab, bindings and the startup flag already reach
        // the cold roll through the shared singletons.
        cold.model.design = warm.model.design;
        cold.model.panels.design = warm.model.panels.design;
        EXPECT_LE (largestDifference (frameOf (warm), frameOf (cold)), 2) << change.what;
    }

    themes.readThemeXml (*savedThemes);
    setQuickStartTab (savedTab);
    settings.showQuickStartOnOpen = savedStartup;
    // Resetting first undoes the cleared keys before the saved shortcuts are parsed on top.
    getKeyBindings().resetToDefaults();
    getKeyBindings().parseShortcuts (savedShortcuts);
}
