/*
 * Tests the key table and how it travels through the settings file. The pure tests build a
 * KeyBindings alone and check default matching, letters taken from other actions, conflict search
 * and modifier bindings. The fixture tests pair one table with an AppSettings, save, and then use
 * reload() to read the file into a fresh table as the next start would. Between them they pin that
 * only changes from the defaults are written, and that a file is read as it stands except for
 * entries that are not objects, ids without a binding and modifier conflicts.
 */
#include <gtest/gtest.h>

#include "editor/KeyStrokes.h"
#include "settings/AppSettings.h"
#include "settings/KeyBindings.h"
#include "platform/UserFolders.h"

namespace
{
using Action = KeyBindingAction;

// Key code and text character are the same value, so a Shift case passes the character Shift would
// type ('V', '?'), as a real key stroke carries it.
juce::KeyPress press (juce::juce_wchar text, int modifiers = 0)
{
    return juce::KeyPress ((int) text, juce::ModifierKeys (modifiers), text);
}

// Flags from juce::ModifierKeys, passed as the modifiers argument of press() and combined there if
// needed.
constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int alt = juce::ModifierKeys::altModifier;

// Key bindings that live in a real settings file, saved and read back the
// way two runs of the program would.
class KeyBindingsFileTest : public testing::Test
{
protected:
    // Deleting the app data folder before and after each test means every test starts with no
    // settings file, and so with default bindings, and leaves none behind for the next.
    void SetUp() override { getAppDataFolder().deleteRecursively(); }
    void TearDown() override { getAppDataFolder().deleteRecursively(); }

    // Parses the file exactly as written, so tests can check which properties were saved rather
    // than what a table reloads.
    static juce::var fileJson() { return juce::JSON::parse (getSettingsFile()); }

    // A new key table loaded from the file as the next start would.
    static std::unique_ptr<KeyBindings> reload()
    {
        auto loaded = std::make_unique<KeyBindings>();
        // This AppSettings is local and is destroyed on return; only the key table it loaded into
        // is handed back.
        AppSettings settings (*loaded);
        settings.load();
        return loaded;
    }

    // Declared before settings, so it is constructed first; C++ initialises members in declaration
    // order, and settings is given keys at construction.
    KeyBindings keys;
    AppSettings settings { keys };
};
} // namespace

TEST (KeyBindings, DefaultsMatchTheirKeys)
{
    KeyBindings keys;
    struct Case { int id; juce::KeyPress key; bool expected; };
    const Case cases[] = {
        { Action::toolPencil, press ('v'), true },
        { Action::toolPencil, press ('m'), true },
        { Action::toolPencil, press ('V', shift), true },   // Shift with the letter key
        { Action::toolPencil, press ('v', ctrl), true },    // does not yield to Ctrl
        { Action::toolCut, press ('c'), true },
        { Action::toolCut, press ('c', ctrl), false },      // yields: Ctrl+C is copy
        { Action::toolSelect, press ('h'), true },
        { Action::toolSelect, press ('e', alt), true },
        { Action::toggleHelp, press ('/'), true },
        { Action::toggleHelp, press ('?', shift), true },   // Shift+/ types '?', Help's alternate
        { Action::cycleFollow, press ('f', ctrl), true },
        { Action::zoomToFit, press ('z', ctrl), false },
        { Action::toolBrush, press ('v'), false },
        { Action::openLFODialog, press ('l'), false },      // named, never bound
        { 19, press ('v'), false },
        { -1, press ('v'), false },
    };

    // Ids 19 and -1 name no action here and must match nothing rather than fail.
    for (const auto& c : cases)
        EXPECT_EQ (keys.matches (c.id, toKeyStroke (c.key)), c.expected) << c.id << " " << c.key.getTextDescription();

    // The label joins primary and alternate in upper case with a slash, as in "V/M"; getKeyLabel
    // gives the primary alone.
    EXPECT_EQ (keys.getKeysLabel (Action::toolPencil), "V/M");
    EXPECT_EQ (keys.getKeysLabel (Action::toolCut), "C");
    EXPECT_EQ (keys.getKeyLabel (Action::toggleHelp), "/");
    EXPECT_EQ (keys.getDisplayName (Action::zoomToFit), "Zoom to Fit");
    EXPECT_EQ (keys.getShortcut (Action::quickRamp).group, "Editing");
    // openLFODialog has an id string but neither a key nor a display name.
    EXPECT_EQ (keys.getShortcut (Action::openLFODialog).key, 0);
    EXPECT_EQ (keys.getDisplayName (Action::openLFODialog), "");
    EXPECT_EQ (shortcutActionId (Action::openLFODialog), "openLFODialog");
    EXPECT_EQ (shortcutActionId (40), "unknown");
    EXPECT_EQ (shortcutActionOrder().size(), 18u);
}

TEST (KeyBindings, BindingALetterTakesItFromEveryOtherAction)
{
    KeyBindings keys;

    // Select's default primary is 'e' (its label reads "E/H" further down), so giving e to Cut
    // clears that primary and keeps Select's alternate h.
    keys.setKey (Action::toolCut, 'E');   // upper case is stored lower case
    EXPECT_EQ (keys.getShortcut (Action::toolCut).key, 'e');
    EXPECT_FALSE (keys.hasKey (Action::toolSelect));
    EXPECT_EQ (keys.getShortcut (Action::toolSelect).altKey, 'h');
    // The key is stored lower case, so 'E' typed with Shift still matches it.
    EXPECT_TRUE (keys.matches (Action::toolCut, toKeyStroke (press ('E', shift))));

    // Only Pencil's alternate is cleared; its primary v stays.
    keys.setKey (Action::chop, 'm');       // Pencil's alternate
    EXPECT_FALSE (keys.hasAltKey (Action::toolPencil));
    EXPECT_EQ (keys.getShortcut (Action::toolPencil).key, 'v');

    // setAltKey takes a letter from another action's primary just as setKey does.
    keys.setAltKey (Action::chop, 'p');    // Point's primary
    EXPECT_EQ (keys.getKeysLabel (Action::chop), "M/P");
    EXPECT_FALSE (keys.hasKey (Action::toolPoint));

    EXPECT_FALSE (keys.isDefault (Action::toolSelect));
    EXPECT_TRUE (keys.isDefault (Action::toolBrush));
    // An unknown id counts as default, since it has no binding that could differ.
    EXPECT_TRUE (keys.isDefault (99));

    // Nothing is stored for id 99, so q stays free for Brush.
    keys.setKey (99, 'q');                 // unknown id: nothing at all
    EXPECT_FALSE (keys.findKeyConflict (Action::toolBrush, 'q').conflict);

    keys.resetToDefaults();
    for (int id : shortcutActionOrder())
        EXPECT_TRUE (keys.isDefault (id)) << id;
}

TEST (KeyBindings, ConflictSearch)
{
    KeyBindings keys;
    // checked tells whether the character could be looked up at all; space, tab and 0 are not, and
    // 19 is the other id reported when no action holds the key.
    struct Case { int id; int character; bool checked; bool conflict; int other; const char* otherName; };
    const Case cases[] = {
        { Action::toolBrush, ' ', false, false, 19, "" },
        { Action::toolBrush, '\t', false, false, 19, "" },
        { Action::toolBrush, 0, false, false, 19, "" },
        { Action::toolBrush, 'q', true, false, 19, "" },
        { Action::toolBrush, 'C', true, true, Action::toolCut, "Cut" },
        { Action::toolBrush, 'h', true, true, Action::toolSelect, "Select" },   // an alternate key
        { Action::toolBrush, 'b', true, false, 19, "" },                        // its own key
        { Action::toolPencil, '?', true, true, Action::toggleHelp, "Help" },
    };

    for (const auto& c : cases)
    {
        // Upper-case 'C' finds Cut's 'c', and Brush's own 'b' is no conflict with itself.
        const auto r = keys.findKeyConflict (c.id, c.character);
        EXPECT_EQ (r.checked, c.checked) << c.character;
        EXPECT_EQ (r.conflict, c.conflict) << c.character;
        EXPECT_EQ (r.otherActionId, c.other) << c.character;
        EXPECT_EQ (r.otherDisplayName, c.otherName) << c.character;
    }
}

TEST (KeyBindings, ModifierBindings)
{
    KeyBindings keys;
    const auto ctrlDown = toModifierState (juce::ModifierKeys (ctrl));
    const auto shiftDown = toModifierState (juce::ModifierKeys (shift));
    const auto altDown = toModifierState (juce::ModifierKeys (alt));

    EXPECT_TRUE (keys.isModifierDown (ModifierAction::highlightSelect, ctrlDown));
    EXPECT_FALSE (keys.isModifierDown (ModifierAction::highlightSelect, shiftDown));
    EXPECT_TRUE (keys.isModifierDown (ModifierAction::addPitchPoints, shiftDown));
    EXPECT_FALSE (keys.isModifierDown (7, ctrlDown));
    EXPECT_FALSE (keys.hasAnyModifierConflict());

    // Moving Add Pitch Points onto Ctrl collides with Highlight Select's default Ctrl; either side
    // reports the conflict, and the name given is the other action's.
    keys.setModifier (ModifierAction::addPitchPoints, ModifierCode::ctrl);
    EXPECT_TRUE (keys.modifierConflicts (ModifierAction::highlightSelect));
    EXPECT_TRUE (keys.hasAnyModifierConflict());
    EXPECT_EQ (keys.getModifierConflictName (ModifierAction::highlightSelect), "Add Pitch Points");
    EXPECT_FALSE (keys.isModifierDefault (ModifierAction::addPitchPoints));

    // rawctrl tests the Ctrl flag and shows as "Ctrl", but is a code of its own.
    keys.setModifier (ModifierAction::addPitchPoints, ModifierCode::rawCtrl);
    // rawCtrl is a code of its own, so it does not clash with ctrl even though it tests the same
    // flag.
    EXPECT_FALSE (keys.hasAnyModifierConflict());
    EXPECT_TRUE (keys.isModifierDown (ModifierAction::addPitchPoints, ctrlDown));
    EXPECT_EQ (modifierDisplayName (keys.getModifierBinding (ModifierAction::addPitchPoints)), "Ctrl");

    // Code 9 is stored as it stands, is never held down and has an empty display name.
    keys.setModifier (ModifierAction::addPitchPoints, 9);   // stored, never held, shown as nothing
    EXPECT_FALSE (keys.isModifierDown (ModifierAction::addPitchPoints, altDown));
    EXPECT_EQ (modifierDisplayName (keys.getModifierBinding (ModifierAction::addPitchPoints)), "");

    // Modifier action 5 has no binding here: it reads as empty and as default.
    EXPECT_EQ (keys.getModifierBinding (5).displayName, "");
    EXPECT_TRUE (keys.isModifierDefault (5));

    keys.resetToDefaults();
    EXPECT_TRUE (keys.isModifierDefault (ModifierAction::addPitchPoints));
}

TEST_F (KeyBindingsFileTest, OnlyChangesAreWrittenAndReadBack)
{
    keys.setKey (Action::toolCut, 'x');
    keys.setKey (Action::toolSelect, 'y');                   // keeps its default alternate h
    keys.clearKeys (Action::toolPoint);
    keys.setModifier (ModifierAction::addPitchPoints, ModifierCode::alt);
    settings.save();

    const auto json = fileJson();
    const auto* shortcuts = json["shortcuts"].getDynamicObject();
    ASSERT_NE (shortcuts, nullptr);
    // Entries appear in the table's own order, not in the order they were set. A cleared key is
    // written as "", and Select's unchanged alternate h is written with its new key.
    EXPECT_EQ (juce::JSON::toString (json["shortcuts"], true),
               R"({"toolPoint": {"key": ""}, "toolSelect": {"key": "y", "alt": "h"}, "toolCut": {"key": "x"}})");
    EXPECT_EQ (juce::JSON::toString (json["modifiers"], true), R"({"addPitchPoints": "alt"})");

    // "shortcuts" and "modifiers" close the file, in that order.
    const auto text = getSettingsFile().loadFileAsString();
    // Both blocks come after the other settings, ending with cameraShakeAmount.
    EXPECT_LT (text.indexOf ("\"cameraShakeAmount\""), text.indexOf ("\"shortcuts\""));
    EXPECT_LT (text.indexOf ("\"shortcuts\""), text.indexOf ("\"modifiers\""));

    const auto next = reload();
    EXPECT_EQ (next->getShortcut (Action::toolCut).key, 'x');
    EXPECT_EQ (next->getKeysLabel (Action::toolSelect), "Y/H");
    EXPECT_FALSE (next->hasKey (Action::toolPoint));
    EXPECT_EQ (next->getModifierBinding (ModifierAction::addPitchPoints).modifier, ModifierCode::alt);
    EXPECT_TRUE (next->isDefault (Action::toolBrush));

    // Once everything is default, both blocks vanish from the file.
    keys.resetToDefaults();
    settings.save();
    EXPECT_FALSE (fileJson().hasProperty ("shortcuts"));
    EXPECT_FALSE (fileJson().hasProperty ("modifiers"));
}

TEST_F (KeyBindingsFileTest, ClearedAlternateStaysClearedAfterRestart)
{
    // Pencil's alternate m goes to Chop; the next start must not hand m back
    // to Pencil, or both actions would answer the same key.
    keys.setKey (Action::chop, 'm');
    // The cleared alternates must be written, or a restart would fill them from the defaults
    // again.
    keys.clearAltKey (Action::toggleHelp);
    settings.save();

    const auto next = reload();
    EXPECT_FALSE (next->hasAltKey (Action::toolPencil));
    EXPECT_EQ (next->getShortcut (Action::toolPencil).key, 'v');
    EXPECT_FALSE (next->matches (Action::toolPencil, toKeyStroke (press ('m'))));
    EXPECT_TRUE (next->matches (Action::chop, toKeyStroke (press ('m'))));
    EXPECT_FALSE (next->hasAltKey (Action::toggleHelp));
}

TEST_F (KeyBindingsFileTest, ReadingTakesTheFileAsItStands)
{
    // "K" is lower-cased, "Gx" keeps only its first letter, and entries that are not objects or
    // that name no bound id are skipped.
    getSettingsFile().replaceWithText (R"({"shortcuts": {
        "toolBrush": {"key": "K"},
        "chop": {"key": "k"},
        "toolPencil": {"alt": "q"},
        "toolSelect": "e",
        "strum": {"key": "", "alt": "Gx"},
        "openLFODialog": {"key": "l"},
        "unknown": {"key": "u"}
    }, "modifiers": {"highlightSelect": "Alt", "addPitchPoints": "rawctrl"}})");

    const auto next = reload();
    // One letter on two actions loads as it is; both answer it.
    EXPECT_TRUE (next->matches (Action::toolBrush, toKeyStroke (press ('k'))));
    // No conflict resolution runs on load, so both actions answer k.
    EXPECT_TRUE (next->matches (Action::chop, toKeyStroke (press ('k'))));
    // An entry without "key" leaves the action without a primary key.
    EXPECT_FALSE (next->hasKey (Action::toolPencil));
    EXPECT_EQ (next->getShortcut (Action::toolPencil).altKey, 'q');
    // Not an object: ignored.
    EXPECT_EQ (next->getKeysLabel (Action::toolSelect), "E/H");
    EXPECT_FALSE (next->hasKey (Action::strum));
    EXPECT_EQ (next->getShortcut (Action::strum).altKey, 'g');
    // The "unknown" entry did not take u from Unison.
    EXPECT_TRUE (next->matches (Action::unison, toKeyStroke (press ('u'))));
    // Modifier texts are case-sensitive: "Alt" is no "alt".
    EXPECT_EQ (next->getModifierBinding (ModifierAction::highlightSelect).modifier, ModifierCode::ctrl);
    // "rawctrl" reads to its own code, so it does not conflict with Highlight Select's Ctrl.
    EXPECT_EQ (next->getModifierBinding (ModifierAction::addPitchPoints).modifier, ModifierCode::rawCtrl);
    EXPECT_FALSE (next->hasAnyModifierConflict());

    // Ids without a binding are never written back.
    KeyBindings& loaded = *next;
    AppSettings rewrite (loaded);
    // Saving the loaded table drops the ids that have no binding.
    rewrite.save();
    const auto text = getSettingsFile().loadFileAsString();
    EXPECT_FALSE (text.contains ("openLFODialog"));
    EXPECT_FALSE (text.contains ("unknown"));
    EXPECT_TRUE (text.contains (R"("addPitchPoints": "rawctrl")"));
}

// The settings record and every editor share one key table: a key set
// through getKeyBindings() is the key the process's settings save.
TEST (KeyBindings, ProcessWideTableIsOne)
{
    // This test uses the process-wide table without the fixture, so it clears the folder itself at
    // both ends.
    getAppDataFolder().deleteRecursively();
    auto& settings = getAppSettings();
    getKeyBindings().setKey (Action::toolCut, 'x');
    settings.save();
    const auto saved = juce::JSON::parse (getSettingsFile());

    // Resetting the shared table keeps the changed key out of every test that runs after this one.
    getKeyBindings().resetToDefaults();
    getAppDataFolder().deleteRecursively();
    EXPECT_EQ (saved["shortcuts"]["toolCut"]["key"].toString(), "x");
}

// Two modifier actions on one modifier: held while the user edits, but never
// written, and a file that holds one (written before that was so) is not
// taken in.
TEST_F (KeyBindingsFileTest, AModifierConflictIsNeverWrittenNorRead)
{
    keys.setModifier (ModifierAction::addPitchPoints, ModifierCode::alt);   // no conflict
    keys.setModifier (ModifierAction::highlightSelect, ModifierCode::alt);  // now one
    ASSERT_TRUE (keys.hasAnyModifierConflict());
    // Of the two conflicting actions, only the one without a conflict, Add Pitch Points on Alt, is
    // written.
    settings.save();
    EXPECT_EQ (juce::JSON::toString (fileJson()["modifiers"], true), R"({"addPitchPoints": "alt"})");

    // restoreKeptModifiers puts back what was last kept: Highlight Select's Ctrl and the Alt just
    // saved.
    keys.restoreKeptModifiers();
    EXPECT_FALSE (keys.hasAnyModifierConflict());
    EXPECT_EQ (keys.getModifierBinding (ModifierAction::highlightSelect).modifier, ModifierCode::ctrl);
    EXPECT_EQ (keys.getModifierBinding (ModifierAction::addPitchPoints).modifier, ModifierCode::alt);

    getSettingsFile().replaceWithText (R"({"modifiers": {"highlightSelect": "shift", "addPitchPoints": "shift"}})");
    const auto next = reload();
    // Reading skips the conflicting Highlight Select entry and keeps its default Ctrl, while Shift
    // for Add Pitch Points is taken in.
    EXPECT_FALSE (next->hasAnyModifierConflict());
    EXPECT_EQ (next->getModifierBinding (ModifierAction::highlightSelect).modifier, ModifierCode::ctrl);
    EXPECT_EQ (next->getModifierBinding (ModifierAction::addPitchPoints).modifier, ModifierCode::shift);
}
