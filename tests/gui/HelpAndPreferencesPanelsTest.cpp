// The help overlay with its shortcut editor, the quick-start card and the
// Preferences panel, driven through the editor the processor creates with
// real mouse and key events.

#include <gtest/gtest.h>

#include <functional>

#include "gui/CreatedEditorRig.h"
#include "gui/OpenMenus.h"
#include "gui/RepaintCounter.h"
#include "pianoroll/model/HelpOverlayLayout.h"
#include "pianoroll/model/PreferencesLayout.h"
#include "pianoroll/model/QuickStartLayout.h"
#include "pianoroll/model/QuickStartRows.h"
#include "settings/AppSettings.h"
#include "settings/KeyBindings.h"

namespace
{
// The settings record and the key bindings are the process's, and the file
// outlives the test: all three go back to what they were, however the test ends.
class ScopedPanelSettings
{
public:
    ScopedPanelSettings()
        : s (getAppSettings()), file (getSettingsFile()), fileExisted (file.existsAsFile()), fileText (file.loadFileAsString()),
          quickStart (s.showQuickStartOnOpen), rightClick (s.rightClickMode), uiScale (s.uiScale), followOffset (s.followOffset),
          speed (s.trackpadScrollSpeed), autoExpand (s.autoExpandTimeline), hideGhosts (s.hideGhostsDuringPlayback)
    {
        getKeyBindings().resetToDefaults();
    }

    ~ScopedPanelSettings()
    {
        s.releaseSaves();
        getKeyBindings().resetToDefaults();
        s.showQuickStartOnOpen = quickStart;
        s.rightClickMode = rightClick;
        s.uiScale = uiScale;
        s.followOffset = followOffset;
        s.trackpadScrollSpeed = speed;
        s.autoExpandTimeline = autoExpand;
        s.hideGhostsDuringPlayback = hideGhosts;
        if (fileExisted)
            file.replaceWithText (fileText);
        else
            file.deleteFile();
    }

private:
    AppSettings& s;
    const juce::File file;
    const bool fileExisted;
    const juce::String fileText;
    const bool quickStart;
    const int rightClick, uiScale;
    const double followOffset;
    const float speed;
    const bool autoExpand, hideGhosts;
};

// The settings as the next run of the program reads them from the file.
struct Restarted
{
    Restarted() { settings.load(); }
    KeyBindings keys;
    AppSettings settings { keys };
};

struct PanelRig : CreatedEditorRig
{
    // Paints once, so that the rectangles the presses test are current.
    void paint() { roll().createComponentSnapshot (roll().getLocalBounds()); }

    void click (juce::Point<float> inRoll, bool right = false)
    {
        paint();
        const auto p = fromRoll (inRoll.x, inRoll.y);
        mouse->click (p.x, p.y, right);
        mouse->pause();
    }

    void chooseFileItem (const juce::String& item)
    {
        const auto file = editor->fileButton.getBounds().getCentre().toFloat();
        mouse->click (file.x, file.y);
        ASSERT_TRUE (waitFor ([&] { return openmenus::choose (item); }));
        ASSERT_TRUE (waitFor ([] { return openmenus::itemTexts().isEmpty(); }));
        runMessageLoopFor (20);
        mouse->pause();
    }

    bool type (juce::juce_wchar c, int mods = 0) { return key ((int) c, mods, c); }

    HelpOverlayLayout help() { return { roll().getWidth(), roll().getHeight() }; }
    PreferencesLayout prefs() { return { roll().getWidth(), roll().getHeight() }; }
    RollPanels& panels() { return roll().model.panels; }
    RollHelpKeys& helpKeys() { return roll().model.helpKeys; }

    void openShortcutEditor()
    {
        type ('/');
        const auto l = help();
        click ({ l.contentLeft() + 120.0f, l.py + l.ph - 32.0f }); // "Customize Shortcuts"
    }

    juce::Point<float> keyBoxOf (int action, bool alternate)
    {
        const auto l = help();
        const auto y = l.keyRowY (action, helpKeys().scroll);
        return (alternate ? l.altKeyBox (y) : l.keyBox (y)).getCentre();
    }

    juce::Point<float> doneButton() { const auto l = help(); return { l.px + l.pw - 60.0f, l.footerY() + 18.0f }; }
};

constexpr juce::Point<float> farCorner { 6.0f, 6.0f }; // outside every panel
} // namespace

// Each panel opens from its menu item, key or button and closes again.
TEST (HelpPanels, EachPanelOpensFromItsItemOrKeyAndCloses)
{
    ScopedPanelSettings restore;
    PanelRig rig;
    auto& panels = rig.panels();

    rig.chooseFileItem ("Help...");
    EXPECT_TRUE (panels.helpOpen);
    rig.click (farCorner);
    EXPECT_FALSE (panels.helpOpen) << "a press outside closes it";

    EXPECT_TRUE (rig.type ('/'));
    EXPECT_TRUE (panels.helpOpen);
    EXPECT_TRUE (rig.type ('?', juce::ModifierKeys::shiftModifier));
    EXPECT_FALSE (panels.helpOpen);

    const auto area = rig.roll().getNoteAreaBounds();
    rig.click ({ area.getX() + 15.0f, area.getBottom() - 15.0f }); // the small "?"
    EXPECT_TRUE (panels.helpOpen);
    rig.key (juce::KeyPress::escapeKey);
    EXPECT_FALSE (panels.helpOpen);

    rig.paint();
    rig.click (rig.roll().paintedControls.helpButtonBounds.getCentre());
    ASSERT_TRUE (panels.quickStartOpen);
    rig.paint();
    const auto card = rig.roll().paintedControls.quickStartCardBounds;
    rig.click ({ card.getCentreX(), card.getY() - 20.0f });
    EXPECT_TRUE (panels.quickStartOpen) << "a press outside the card leaves it open";
    rig.click (quickStartCloseBox (card).getCentre());
    EXPECT_FALSE (panels.quickStartOpen);

    rig.chooseFileItem ("Preferences...");
    ASSERT_TRUE (panels.preferencesOpen);
    rig.click (rig.prefs().closeBox().getCentre());
    EXPECT_FALSE (panels.preferencesOpen);
    rig.chooseFileItem ("Preferences...");
    rig.click ({ rig.prefs().left() + 200.0f, rig.prefs().y0 + 560.0f });
    EXPECT_TRUE (panels.preferencesOpen) << "a press on nothing inside keeps it";
    rig.click (farCorner);
    EXPECT_FALSE (panels.preferencesOpen);
}

// Each Preferences control sets its setting, in memory and in the file the
// next run reads.
TEST (HelpPanels, PreferencesControlsSetTheirSettings)
{
    ScopedPanelSettings restore;
    PanelRig rig;
    auto& s = getAppSettings();
    s.setFollowOffset (0.0);
    s.setAutoExpandTimeline (false);
    s.setHideGhostsDuringPlayback (false);

    struct Case
    {
        const char* control;
        std::function<juce::Point<float> (const PreferencesLayout&)> where;
        std::function<double (const AppSettings&)> read;
        double expected;
    };
    const auto rightClick = [] (const AppSettings& a) { return (double) a.getRightClickMode(); };
    const auto scale = [] (const AppSettings& a) { return (double) a.uiScale; };
    const auto windUp = [] (const AppSettings& a) { return a.getFollowOffset(); };
    const auto autoExpand = [] (const AppSettings& a) { return a.getAutoExpandTimeline() ? 1.0 : 0.0; };
    const auto hideGhosts = [] (const AppSettings& a) { return a.getHideGhostsDuringPlayback() ? 1.0 : 0.0; };
    const std::vector<Case> cases {
        { "Quick Delete", [] (auto& l) { return l.optionRow (1).getCentre(); }, rightClick, 1.0 },
        { "Context Menu", [] (auto& l) { return l.optionRow (0).getCentre(); }, rightClick, 0.0 },
        { "200%", [] (auto& l) { return l.scaleHit (2).getCentre(); }, scale, 200.0 },
        { "150%", [] (auto& l) { return l.scaleHit (1).getCentre(); }, scale, 150.0 },
        { "wind-up 3", [] (auto& l) { return l.windUpHit (3).getCentre(); }, windUp, 3.0 },
        { "wind-up Off", [] (auto& l) { return l.windUpHit (0).getCentre(); }, windUp, 0.0 },
        { "Auto-Expand on", [] (auto& l) { return l.checkRow (0).getCentre(); }, autoExpand, 1.0 },
        { "Hide Ghosts on", [] (auto& l) { return l.checkRow (1).getCentre(); }, hideGhosts, 1.0 },
        { "Hide Ghosts off", [] (auto& l) { return l.checkRow (1).getCentre(); }, hideGhosts, 0.0 },
        { "speed at the middle", [] (auto& l) { return l.trackpadSlider().getCentre(); },
          [] (const AppSettings& a) { return (double) a.trackpadScrollSpeed; }, 3.0 },
    };

    rig.chooseFileItem ("Preferences...");
    for (const auto& c : cases)
    {
        rig.click (c.where (rig.prefs()));
        EXPECT_NEAR (c.read (s), c.expected, 1.0e-4) << c.control;
        EXPECT_NEAR (c.read (Restarted().settings), c.expected, 1.0e-4) << c.control << " after a restart";
        EXPECT_TRUE (rig.panels().preferencesOpen) << c.control;
    }

    // Turning Auto-Expand off lets the timeline start over from 64 beats
    // rather than keep the longest it reached before.
    rig.roll().model.view.maxContentBeats = 200;
    rig.click (rig.prefs().checkRow (0).getCentre());
    EXPECT_FALSE (s.getAutoExpandTimeline());
    EXPECT_EQ (rig.roll().model.view.maxContentBeats, 64);
}

// The speed follows the pointer at every drag event, but the file is written
// once, at the release: a write per event made the drag stutter.
TEST (HelpPanels, TheSpeedSliderFollowsTheDragAndSavesOnceAtTheRelease)
{
    ScopedPanelSettings restore;
    PanelRig rig;
    getAppSettings().setTrackpadScrollSpeed (2.0f);
    rig.chooseFileItem ("Preferences...");
    rig.paint();
    const auto slider = rig.prefs().trackpadSlider();
    const auto file = getSettingsFile();
    const auto before = file.loadFileAsString();

    const auto p = [&] (float x) { return rig.fromRoll (x, slider.getCentreY()); };
    rig.mouse->press (p (slider.getX()).x, p (slider.getX()).y);
    EXPECT_FLOAT_EQ (getAppSettings().trackpadScrollSpeed, 1.0f) << "the left margin counts as the end";
    const auto middle = p (slider.getCentreX());
    rig.mouse->move (middle.x, middle.y);
    EXPECT_FLOAT_EQ (getAppSettings().trackpadScrollSpeed, 3.0f);
    const auto beyond = p (slider.getRight() + 50.0f);
    rig.mouse->move (beyond.x, beyond.y);
    EXPECT_FLOAT_EQ (getAppSettings().trackpadScrollSpeed, 5.0f) << "the pointer may leave the slider";
    EXPECT_EQ (file.loadFileAsString(), before) << "nothing written during the drag";

    rig.mouse->release (beyond.x, beyond.y);
    EXPECT_FLOAT_EQ (Restarted().settings.trackpadScrollSpeed, 5.0f);
    EXPECT_FALSE (rig.panels().trackpadSliderDragging);

    // Without a drag armed, other settings save at once again.
    getAppSettings().setUiScale (150);
    EXPECT_EQ (Restarted().settings.uiScale, 150);
}

// "Customize Shortcuts" in Preferences hands over to the shortcut editor.
TEST (HelpPanels, CustomizeShortcutsInPreferencesOpensTheEditor)
{
    ScopedPanelSettings restore;
    PanelRig rig;
    rig.chooseFileItem ("Preferences...");
    rig.click (rig.prefs().shortcutsButton().getCentre());
    EXPECT_FALSE (rig.panels().preferencesOpen);
    EXPECT_TRUE (rig.panels().helpOpen);
    EXPECT_TRUE (rig.helpKeys().editorOpen);
    EXPECT_FALSE (rig.helpKeys().captureActive);
}

// A key rebound in the editor changes what the key does in the roll at once,
// and the next run reads it from the file.
TEST (HelpPanels, ARebindingActsInTheRollAndSurvivesARestart)
{
    ScopedPanelSettings restore;
    PanelRig rig;
    rig.openShortcutEditor();
    ASSERT_TRUE (rig.helpKeys().editorOpen);

    rig.click (rig.keyBoxOf (KeyBindingAction::toolStamp, false));
    ASSERT_TRUE (rig.helpKeys().captureActive);
    EXPECT_EQ (rig.helpKeys().captureActionId, (int) KeyBindingAction::toolStamp);
    rig.type ('q');
    EXPECT_FALSE (rig.helpKeys().captureActive);
    EXPECT_EQ (getKeyBindings().getKeyLabel (KeyBindingAction::toolStamp), "Q");

    // Taking a key another action holds unbinds it there and says so.
    rig.click (rig.keyBoxOf (KeyBindingAction::toolStamp, true));
    EXPECT_TRUE (rig.helpKeys().captureAltKey);
    rig.type ('z');
    EXPECT_EQ (rig.helpKeys().statusText, "Unbound \"Zoom to Fit\" (was Z)");
    EXPECT_FALSE (getKeyBindings().hasKey (KeyBindingAction::zoomToFit));

    rig.click (rig.doneButton());
    EXPECT_FALSE (rig.helpKeys().editorOpen);
    rig.type ('/');
    EXPECT_FALSE (rig.panels().helpOpen);

    rig.type ('q');
    EXPECT_EQ (rig.roll().model.tools.currentTool, (int) stampTool);
    rig.type ('v');
    rig.type ('s');
    EXPECT_EQ (rig.roll().model.tools.currentTool, (int) pencilTool) << "S no longer picks the Stamp";

    Restarted next;
    EXPECT_EQ (next.keys.getKeyLabel (KeyBindingAction::toolStamp), "Q");
    EXPECT_EQ (next.keys.getAltKeyLabel (KeyBindingAction::toolStamp), "Z");
    EXPECT_FALSE (next.keys.hasKey (KeyBindingAction::zoomToFit));
}

// The right button on a key box: the main key gives way to the alternate,
// then goes; the alternate box just empties. Each change is saved.
TEST (HelpPanels, RightPressesClearKeysAndSayWhat)
{
    ScopedPanelSettings restore;
    PanelRig rig;
    rig.openShortcutEditor();
    const int pencil = KeyBindingAction::toolPencil, select = KeyBindingAction::toolSelect;

    struct Case
    {
        int action;
        bool alternate;
        const char* status;
        const char* key;
        const char* alt;
    };
    const Case cases[] = {
        { pencil, false, "Moved alt key to primary for \"Pencil\"", "M", "" },
        { pencil, false, "Cleared \"Pencil\"", "", "" },
        { select, true, "Cleared alt key for \"Select\"", "E", "" },
    };
    for (const auto& c : cases)
    {
        rig.click (rig.keyBoxOf (c.action, c.alternate), true);
        EXPECT_EQ (rig.helpKeys().statusText, c.status);
        EXPECT_FALSE (rig.helpKeys().captureActive) << c.status;
        Restarted next;
        EXPECT_EQ (next.keys.getKeyLabel (c.action), c.key) << c.status;
        EXPECT_EQ (next.keys.getAltKeyLabel (c.action), c.alt) << c.status;
    }

    // A right press on the row off both boxes captures the main key.
    rig.click ({ rig.help().contentLeft() + 300.0f, rig.keyBoxOf (pencil, false).y }, true);
    EXPECT_TRUE (rig.helpKeys().captureActive);
    EXPECT_FALSE (rig.helpKeys().captureAltKey);
}

// Two modifier actions on one modifier: the editor says so, keeps it out of
// the file and does not close until it is resolved.
TEST (HelpPanels, AModifierConflictShowsItsTextAndIsNeverSaved)
{
    ScopedPanelSettings restore;
    PanelRig rig;
    rig.openShortcutEditor();
    const auto l = rig.help();
    rig.click (l.editorTab (1).getCentre());
    ASSERT_EQ (rig.helpKeys().editorTab, 1);

    const auto highlightPill = l.modifierPill (0).getCentre();
    rig.click (highlightPill); // Ctrl -> Alt
    EXPECT_EQ (rig.helpKeys().statusText, "Highlight Select set to Alt");
    EXPECT_EQ (Restarted().keys.getModifierBinding (ModifierAction::highlightSelect).modifier, (int) ModifierCode::alt);

    rig.click (highlightPill); // Alt -> Shift, which Add Pitch Points holds
    EXPECT_EQ (rig.helpKeys().statusText, "Highlight Select conflicts with Add Pitch Points");
    EXPECT_EQ (Restarted().keys.getModifierBinding (ModifierAction::highlightSelect).modifier, (int) ModifierCode::alt)
        << "the conflict binds nothing in the file";

    rig.click (l.editorTab (0).getCentre());
    rig.click (rig.doneButton());
    EXPECT_TRUE (rig.helpKeys().editorOpen);
    EXPECT_EQ (rig.helpKeys().statusText, "Fix conflicts first!");
    EXPECT_EQ (rig.helpKeys().editorTab, 1) << "back to where the conflict is";
    rig.click (farCorner);
    EXPECT_TRUE (rig.panels().helpOpen) << "nor does a press outside leave it";

    rig.click (highlightPill); // Shift -> Ctrl resolves it
    EXPECT_EQ (rig.helpKeys().statusText, "Highlight Select set to Ctrl");
    rig.click (rig.doneButton());
    EXPECT_FALSE (rig.helpKeys().editorOpen);
    EXPECT_EQ (Restarted().keys.getModifierBinding (ModifierAction::highlightSelect).modifier, (int) ModifierCode::ctrl);
}

// However the editor is left with a conflict (Esc, FILE "Help...", the
// window closed), the conflict is cancelled: back to the last modifiers
// without one, in the roll and in the file, whatever saves next.
TEST (HelpPanels, AModifierConflictLeftBehindIsCancelledHoweverTheEditorCloses)
{
    struct Case
    {
        const char* name;
        std::function<void (PanelRig&)> close;
    };
    const Case cases[] = {
        { "Escape", [] (PanelRig& r) { r.key (juce::KeyPress::escapeKey); } },
        { "FILE Help...", [] (PanelRig& r) { r.chooseFileItem ("Help..."); } },
        { "the window's close box", [] (PanelRig& r) { r.editor.reset(); } },
    };
    for (const auto& c : cases)
    {
        ScopedPanelSettings restore;
        PanelRig rig;
        rig.openShortcutEditor();
        const auto l = rig.help();
        rig.click (l.editorTab (1).getCentre());
        rig.click (l.modifierPill (0).getCentre()); // Ctrl -> Alt, saved
        rig.click (l.modifierPill (0).getCentre()); // Alt -> Shift, which Add Pitch Points holds
        ASSERT_TRUE (getKeyBindings().hasAnyModifierConflict()) << c.name;

        c.close (rig);
        if (rig.editor != nullptr)
        {
            EXPECT_FALSE (rig.helpKeys().editorOpen) << c.name;
        }
        EXPECT_FALSE (getKeyBindings().hasAnyModifierConflict()) << c.name;
        EXPECT_EQ (getKeyBindings().getModifierBinding (ModifierAction::highlightSelect).modifier, (int) ModifierCode::alt)
            << c.name;
        getAppSettings().save();
        Restarted next;
        EXPECT_FALSE (next.keys.hasAnyModifierConflict()) << c.name;
        EXPECT_EQ (next.keys.getModifierBinding (ModifierAction::highlightSelect).modifier, (int) ModifierCode::alt) << c.name;
    }
}

// Typed keys search the command list; the tabs pick a category; the wheel
// scrolls it.
TEST (HelpPanels, TheReferenceSearchesByKeysAndFiltersByTab)
{
    ScopedPanelSettings restore;
    PanelRig rig;
    rig.type ('/');
    for (auto c : juce::String ("pOint"))
        rig.type (c);
    EXPECT_EQ (rig.helpKeys().searchText, "pOint");
    rig.key (juce::KeyPress::backspaceKey);
    EXPECT_EQ (rig.helpKeys().searchText, "pOin");

    const auto l = rig.help();
    rig.click (l.tab (6).getCentre());
    EXPECT_EQ (rig.helpKeys().tab, 6);
    rig.click (l.tab (0).getCentre());
    EXPECT_EQ (rig.helpKeys().tab, 0);

    const auto middle = rig.fromRoll (l.px + l.pw / 2.0f, l.listTop() + 100.0f);
    rig.mouse->wheel (middle.x, middle.y, -0.5f);
    EXPECT_GT (rig.helpKeys().scroll, 0.0f);
    rig.paint();
}

// The card's tabs and "Show on startup" act; the choice survives a restart
// and decides whether the next roll opens with the card. A still card keeps
// no timer and asks for no repaints.
TEST (HelpPanels, TheQuickStartCardPersistsShowOnStartupAndCostsNothingIdle)
{
    ScopedPanelSettings restore;
    getAppSettings().setShowQuickStartOnOpen (true);
    PanelRig rig;
    rig.paint();
    rig.click (rig.roll().paintedControls.helpButtonBounds.getCentre());
    ASSERT_TRUE (rig.panels().quickStartOpen);
    rig.paint();
    auto card = rig.roll().paintedControls.quickStartCardBounds;

    rig.click (quickStartTab (card, 3).getCentre());
    EXPECT_EQ (getQuickStartTab(), 3);
    rig.paint();
    EXPECT_EQ (rig.roll().paintedControls.quickStartCardBounds.getHeight(), 4 * 26 + 118) << "seven rows take four lines";

    card = rig.roll().paintedControls.quickStartCardBounds;
    rig.click (quickStartStartupStrip (card).getCentre());
    EXPECT_FALSE (getAppSettings().getShowQuickStartOnOpen());
    EXPECT_FALSE (Restarted().settings.getShowQuickStartOnOpen());
    EXPECT_TRUE (rig.panels().quickStartOpen);

    runMessageLoopFor (100); // the click's own repaint
    EXPECT_FALSE (rig.roll().isTimerRunning());
    {
        RepaintCounter repaints (rig.roll());
        runMessageLoopFor (300);
        EXPECT_EQ (repaints.count(), 0);
    }

    PianoRollEditor next (rig.processor.noteStore);
    EXPECT_FALSE (next.model.panels.quickStartOpen);
    setQuickStartTab (0);
}
