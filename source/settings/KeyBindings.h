#pragma once

#include <map>
#include <vector>

#include <juce_core/juce_core.h>

// Ids of the piano roll's single-key shortcut actions. openLFODialog has a
// name for the settings file but no binding, so it never matches.
struct KeyBindingAction
{
    enum : int
    {
        toolPencil = 0,
        toolPoint,
        toolPerform,
        toolSelect,
        toolCut,
        toolBrush,
        toolStamp,
        quickJoin,
        quickLFO,
        quickRamp,
        strum,
        chop,
        unison,
        zoomToFit,
        cycleFollow,
        toggleOscilloscope,
        toggleReveal,
        toggleHelp,
        openLFODialog,
        count = openLFODialog
    };
};

// Ids of the two actions bound to a modifier key rather than a letter.
struct ModifierAction
{
    enum : int
    {
        highlightSelect = 0,
        addPitchPoints = 1
    };
};

// Which modifier a modifier action uses. rawCtrl behaves as ctrl but counts
// as a different code in the conflict tests; only the settings file sets it.
struct ModifierCode
{
    enum : int
    {
        ctrl = 0,
        alt = 1,
        shift = 2,
        rawCtrl = 3
    };
};

// A key press as the bindings read it: the typed character (Shift+/ gives
// '?') and whether Ctrl was held. The editor makes one from its KeyPress.
struct KeyStroke
{
    int textCharacter = 0;
    bool ctrl = false;
};

// The modifier keys held, as the modifier actions read them.
struct ModifierState
{
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
};

struct ShortcutBinding
{
    int actionId = 0;
    int key = 0;      // lower-case character, 0 = none
    int altKey = 0;   // lower-case character, 0 = none
    bool yieldsToCtrl = false;
    juce::String displayName;
    juce::String group;
};

struct ModifierBinding
{
    int actionId = 0;
    int modifier = ModifierCode::ctrl;
    int defaultModifier = ModifierCode::ctrl;
    juce::String displayName;
    juce::String description;
};

struct KeyConflict
{
    bool checked = false;
    bool conflict = false;
    int otherActionId = 19;
    juce::String otherDisplayName;
};

// The process-wide table of shortcut keys and modifier bindings. Message
// thread only. No operation saves: callers save the settings after a change
// they want kept. A modifier set in which two actions share a modifier is
// held while the user edits, but never read from or written to the file.
class KeyBindings
{
public:
    KeyBindings();

    void addDefaultShortcuts();
    void addDefaultModifiers();

    // The "shortcuts" and "modifiers" objects of the settings file.
    void parseShortcuts (const juce::var& shortcuts);
    void parseModifiers (const juce::var& modifiers);
    // Objects holding only what differs from the defaults (possibly empty).
    juce::var createShortcutsJson() const;
    juce::var createModifiersJson() const;

    bool matches (int actionId, const KeyStroke& press) const;

    const ShortcutBinding& getShortcut (int id) const;
    juce::String getKeyLabel (int id) const;
    juce::String getAltKeyLabel (int id) const;
    juce::String getKeysLabel (int id) const;
    juce::String getDisplayName (int id) const;
    bool hasKey (int id) const;
    bool hasAltKey (int id) const;

    KeyConflict findKeyConflict (int actionId, int character) const;
    void setKey (int id, int character);
    void setAltKey (int id, int character);
    void clearKeys (int id);
    void clearAltKey (int id);
    bool isDefault (int id) const;
    void resetToDefaults();

    const ModifierBinding& getModifierBinding (int id) const;
    void setModifier (int id, int code);
    bool isModifierDown (int id, const ModifierState& mods) const;
    bool isModifierDefault (int id) const;
    bool modifierConflicts (int id) const;
    bool hasAnyModifierConflict() const;
    juce::String getModifierConflictName (int id) const;
    // Puts back the last modifier set without a conflict: what leaving the
    // shortcut editor any other way than through Done does to a conflict.
    void restoreKeptModifiers();

private:
    ShortcutBinding* findShortcut (int id);
    const ShortcutBinding* findShortcut (int id) const;
    void bindCharacter (int id, int character, bool alternate);

    std::map<int, ShortcutBinding> currentShortcuts;
    std::map<int, ShortcutBinding> defaultShortcuts;
    std::map<int, ModifierBinding> modifierBindings;
    // The last modifier codes without a conflict, by action: the settings
    // file gets these, so a conflict is never written, whoever saves.
    std::map<int, int> keptModifiers;
    void keepModifiersWithoutConflict();
};

// The process's key bindings, built with the defaults on first use.
KeyBindings& getKeyBindings();

// The action's name in the settings file ("unknown" for ids without one).
juce::String shortcutActionId (int id);
// "Ctrl", "Alt", "Shift", or empty for a code that is none of them.
juce::String modifierDisplayName (const ModifierBinding& binding);
// Row orders of the shortcut editor and the shortcut reference.
const std::vector<int>& shortcutActionOrder();
const std::vector<int>& modifierActionOrder();
