/*
 * Builds keyboard shortcuts and modifier-held actions from two constant default tables, reads the
 * user's changes from settings objects, and writes back only what differs from the defaults. A
 * shortcut gives an action a main and an alternate lower-cased character. Binding one through
 * setKey or setAltKey takes it from every other action, while reading settings leaves shared
 * letters alone. A modifier action holds a modifier code, and keptModifiers holds the last
 * assignment in which no two actions share a modifier; parsing falls back to it on a clash, and
 * only it is written out. One shared instance comes from getKeyBindings.
 */
#include "settings/KeyBindings.h"

#include <iterator>

namespace
{
// One row of shortcut defaults: the settings member name, the label and group shown, the main and
// alternate characters (0 for none), and whether matches refuses the action while Ctrl is held.
struct ShortcutDefault
{
    const char* jsonId;
    const char* displayName;
    const char* group;
    char key;
    char altKey;
    bool yieldsToCtrl;
};

// Indexed by KeyBindingAction id.
constexpr ShortcutDefault shortcutDefaults[] = {
    { "toolPencil", "Pencil", "Tools", 'v', 'm', false },
    { "toolPoint", "Point", "Tools", 'p', 0, true },
    { "toolPerform", "Perform", "Tools", 't', 0, true },
    { "toolSelect", "Select", "Tools", 'e', 'h', false },
    { "toolCut", "Cut", "Tools", 'c', 0, true },
    { "toolBrush", "Brush", "Tools", 'b', 0, false },
    { "toolStamp", "Stamp", "Tools", 's', 0, true },
    { "quickJoin", "Join", "Editing", 'j', 0, true },
    { "quickLFO", "LFO", "Editing", 'l', 0, true },
    { "quickRamp", "Quick Ramp", "Editing", 'r', 0, true },
    { "strum", "Strum", "Editing", 'g', 0, true },
    { "chop", "Chop", "Editing", 'k', 0, true },
    { "unison", "Unison", "Editing", 'u', 0, true },
    { "zoomToFit", "Zoom to Fit", "View", 'z', 0, true },
    { "cycleFollow", "Cycle Follow", "View", 'f', 0, false },
    { "toggleOscilloscope", "Oscilloscope", "View", 'o', 0, true },
    { "toggleReveal", "Reveal Mode", "View", 'w', 0, true },
    { "toggleHelp", "Help", "View", '/', '?', false },
};

// One row of modifier defaults; modifier is a ModifierCode value and serves as both the starting
// and the default code.
struct ModifierDefault
{
    const char* jsonId;
    const char* displayName;
    const char* description;
    int modifier;
};

// Indexed by ModifierAction id.
constexpr ModifierDefault modifierDefaults[] = {
    { "highlightSelect", "Highlight Select", "Click+drag to box-select notes", ModifierCode::ctrl },
    { "addPitchPoints", "Add Pitch Points", "Click on note to place pitch point", ModifierCode::shift },
};

// The loop bound for addDefaultModifiers, taken from the table so the two cannot disagree.
constexpr int numModifierActions = (int) std::size (modifierDefaults);

// Bindings and typed characters both pass through here, so they compare without case: 'V' and 'v'
// both become 'v'.
int toLower (int character)
{
    return (int) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) character);
}

// A binding of 0 gives an empty label; 'v' gives "V".
juce::String upperLabel (int character)
{
    if (character == 0)
        return {};
    return juce::String::charToString ((juce::juce_wchar) character).toUpperCase();
}

// The lower-cased first character of a settings value, 0 when it is empty.
int firstCharacterOf (const juce::var& value)
{
    const auto text = value.toString();
    // Only the first character counts, so a stored "vx" binds 'v'.
    return text.isEmpty() ? 0 : toLower ((int) text[0]);
}

// Ctrl and any code not listed are both written as "ctrl".
const char* modifierCodeText (int code)
{
    switch (code)
    {
        case ModifierCode::alt: return "alt";
        case ModifierCode::shift: return "shift";
        case ModifierCode::rawCtrl: return "rawctrl";
        default: return "ctrl";
    }
}

// The inverse of modifierCodeText; any unrecognised text, the empty text included, reads as ctrl.
int modifierCodeFromText (const juce::String& text)
{
    if (text == "alt") return ModifierCode::alt;
    if (text == "shift") return ModifierCode::shift;
    if (text == "rawctrl") return ModifierCode::rawCtrl;
    return ModifierCode::ctrl;
}
} // namespace

KeyBindings::KeyBindings()
{
    addDefaultShortcuts();
    addDefaultModifiers();
    // Copied only after the table is read, so defaultShortcuts is what isDefault and
    // createShortcutsJson compare against.
    defaultShortcuts = currentShortcuts;
}

void KeyBindings::addDefaultShortcuts()
{
    // Reads shortcutDefaults[id] for each id below KeyBindingAction::count, which relies on the
    // table's rows being in id order.
    for (int id = 0; id < KeyBindingAction::count; ++id)
    {
        const auto& d = shortcutDefaults[id];
        currentShortcuts[id] = ShortcutBinding { id, d.key, d.altKey, d.yieldsToCtrl, d.displayName, d.group };
    }
}

void KeyBindings::addDefaultModifiers()
{
    for (int id = 0; id < numModifierActions; ++id)
    {
        const auto& d = modifierDefaults[id];
        // The current and the default code both start from the table's value.
        modifierBindings[id] = ModifierBinding { id, d.modifier, d.modifier, d.displayName, d.description };
    }
    // Records the defaults as the kept assignment when they do not clash.
    keepModifiersWithoutConflict();
}

void KeyBindings::keepModifiersWithoutConflict()
{
    // A clashing assignment is never recorded, so keptModifiers keeps the last clash-free one.
    if (hasAnyModifierConflict())
        return;
    for (const auto& [id, binding] : modifierBindings)
        keptModifiers[id] = binding.modifier;
}

void KeyBindings::restoreKeptModifiers()
{
    // Only actions with a kept code are put back; any others keep their current code.
    for (auto& [id, binding] : modifierBindings)
        if (const auto kept = keptModifiers.find (id); kept != keptModifiers.end())
            binding.modifier = kept->second;
}

void KeyBindings::parseShortcuts (const juce::var& shortcuts)
{
    auto* object = shortcuts.getDynamicObject();
    if (object == nullptr)
        return;

    // Read as stored: two actions sharing a letter both keep it until the
    // user rebinds one of them.
    for (auto& [id, binding] : currentShortcuts)
    {
        // A missing member gives a void var with no object, so that action keeps its current
        // binding.
        const auto entry = object->getProperty (shortcutActionId (id));
        auto* fields = entry.getDynamicObject();
        if (fields == nullptr)
            continue;

        // The main key is always overwritten, and a missing or empty "key" reads as 0 (unbound).
        // "alt" is read only when present, so leaving it out keeps the default alternate, while an
        // empty "alt" clears it.
        binding.key = firstCharacterOf (fields->getProperty ("key"));
        if (fields->hasProperty ("alt"))
            binding.altKey = firstCharacterOf (fields->getProperty ("alt"));
    }
}

void KeyBindings::parseModifiers (const juce::var& modifiers)
{
    auto* object = modifiers.getDynamicObject();
    if (object == nullptr)
        return;

    for (auto& [id, binding] : modifierBindings)
    {
        const juce::Identifier name (modifierDefaults[id].jsonId);
        if (object->hasProperty (name))
            binding.modifier = modifierCodeFromText (object->getProperty (name).toString());
    }
    // Two actions on one modifier would leave one of them unreachable.
    if (hasAnyModifierConflict())
        restoreKeptModifiers();
    // When the file's assignment did not clash it becomes the kept one; after a restore the check
    // re-records the restored codes.
    keepModifiersWithoutConflict();
}

juce::var KeyBindings::createShortcutsJson() const
{
    auto* object = new juce::DynamicObject();
    // Wrapping the new object in a var at once gives it a reference-counted owner.
    juce::var result (object);

    for (const auto& [id, binding] : currentShortcuts)
    {
        // An action left at its defaults writes nothing and is read back from the table.
        if (isDefault (id))
            continue;

        auto* entry = new juce::DynamicObject();
        // An unbound key is written as an empty string, which firstCharacterOf reads back as 0.
        entry->setProperty ("key", binding.key == 0 ? juce::String()
                                                    : juce::String::charToString ((juce::juce_wchar) binding.key));
        if (binding.altKey != 0)
            entry->setProperty ("alt", juce::String::charToString ((juce::juce_wchar) binding.altKey));
        else if (defaultShortcuts.at (id).altKey != 0)
            // Without this the default alternate would come back at the next
            // start, possibly on a key the user has since given another action.
            entry->setProperty ("alt", juce::String());
        object->setProperty (shortcutActionId (id), juce::var (entry));
    }

    return result;
}

juce::var KeyBindings::createModifiersJson() const
{
    auto* object = new juce::DynamicObject();
    juce::var result (object);

    for (const auto& [id, binding] : modifierBindings)
    {
        const auto kept = keptModifiers.find (id);
        // The kept code is written, not the current one, so a clashing assignment held in memory
        // is never saved; an action with no kept code stands at its default.
        const auto code = kept != keptModifiers.end() ? kept->second : binding.defaultModifier;
        if (code != binding.defaultModifier)
            object->setProperty (modifierDefaults[id].jsonId, modifierCodeText (code));
    }

    return result;
}

bool KeyBindings::matches (int actionId, const KeyStroke& press) const
{
    const auto* binding = findShortcut (actionId);
    if (binding == nullptr)
        return false;

    // With Ctrl held, an action that yields never matches, whichever character was typed.
    if (binding->yieldsToCtrl && press.ctrl)
        return false;

    // The text character, not the key code: Shift+/ gives '?' and so reaches
    // Help's alternate key.
    const int typed = toLower (press.textCharacter);
    // An unbound slot (0) never matches, even when the press carries no character.
    return (binding->key != 0 && binding->key == typed) || (binding->altKey != 0 && binding->altKey == typed);
}

const ShortcutBinding& KeyBindings::getShortcut (int id) const
{
    // An unknown id returns a default-constructed static binding, so callers always get a valid
    // reference.
    static const ShortcutBinding none;
    const auto* binding = findShortcut (id);
    return binding != nullptr ? *binding : none;
}

juce::String KeyBindings::getKeyLabel (int id) const { return upperLabel (getShortcut (id).key); }
juce::String KeyBindings::getAltKeyLabel (int id) const { return upperLabel (getShortcut (id).altKey); }

juce::String KeyBindings::getKeysLabel (int id) const
{
    auto label = getKeyLabel (id);
    // Pencil gives "V/M"; Help, with key '/' and alternate '?', gives "//?".
    if (hasAltKey (id))
        label << "/" << getAltKeyLabel (id);
    return label;
}

juce::String KeyBindings::getDisplayName (int id) const { return getShortcut (id).displayName; }
bool KeyBindings::hasKey (int id) const { return getShortcut (id).key != 0; }
bool KeyBindings::hasAltKey (int id) const { return getShortcut (id).altKey != 0; }

KeyConflict KeyBindings::findKeyConflict (int actionId, int character) const
{
    KeyConflict result;
    const int c = toLower (character);
    // These characters are never reported as conflicts, and checked stays false for them.
    if (c == 0 || c == '\t' || c == '\n' || c == ' ')
        return result;

    for (const auto& [id, binding] : currentShortcuts)
    {
        // Stops at the first other action holding the character as its main or alternate key.
        if (id != actionId && (binding.key == c || binding.altKey == c))
        {
            result.conflict = true;
            result.otherActionId = id;
            result.otherDisplayName = binding.displayName;
            break;
        }
    }

    // checked means the character was compared against the bindings, whether or not a clash was
    // found.
    result.checked = true;
    return result;
}

void KeyBindings::setKey (int id, int character) { bindCharacter (id, character, false); }
void KeyBindings::setAltKey (int id, int character) { bindCharacter (id, character, true); }

void KeyBindings::bindCharacter (int id, int character, bool alternate)
{
    auto* binding = findShortcut (id);
    if (binding == nullptr)
        return;

    // A letter belongs to one action: taking it removes it everywhere else.
    const int c = toLower (character);
    // For example, setAltKey on Pencil with 'C' lowers it to 'c', clears Cut's key, and replaces
    // Pencil's alternate 'm' with 'c'.
    for (auto& [otherId, other] : currentShortcuts)
    {
        if (otherId == id)
            continue;
        if (other.key == c) other.key = 0;
        if (other.altKey == c) other.altKey = 0;
    }

    (alternate ? binding->altKey : binding->key) = c;
}

void KeyBindings::clearKeys (int id)
{
    // Clears both keys; clearAltKey below clears only the alternate.
    if (auto* binding = findShortcut (id))
        binding->key = binding->altKey = 0;
}

void KeyBindings::clearAltKey (int id)
{
    if (auto* binding = findShortcut (id))
        binding->altKey = 0;
}

bool KeyBindings::isDefault (int id) const
{
    const auto current = currentShortcuts.find (id);
    const auto original = defaultShortcuts.find (id);
    // Unknown ids count as default, so they are never written.
    if (current == currentShortcuts.end() || original == defaultShortcuts.end())
        return true;

    return current->second.key == original->second.key && current->second.altKey == original->second.altKey;
}

void KeyBindings::resetToDefaults()
{
    // keptModifiers is not cleared; addDefaultModifiers records the defaults there when they do
    // not clash.
    currentShortcuts.clear();
    addDefaultShortcuts();
    addDefaultModifiers();
}

const ModifierBinding& KeyBindings::getModifierBinding (int id) const
{
    static const ModifierBinding none;
    const auto it = modifierBindings.find (id);
    return it != modifierBindings.end() ? it->second : none;
}

void KeyBindings::setModifier (int id, int code)
{
    const auto it = modifierBindings.find (id);
    if (it != modifierBindings.end())
        it->second.modifier = code;
    // A code that clashes stays in memory but not in keptModifiers, so it is not saved until the
    // clash is resolved.
    keepModifiersWithoutConflict();
}

bool KeyBindings::isModifierDown (int id, const ModifierState& mods) const
{
    const auto it = modifierBindings.find (id);
    if (it == modifierBindings.end())
        return false;

    switch (it->second.modifier)
    {
        case ModifierCode::ctrl:
        // Both ctrl codes read the same Ctrl state here; they differ only in the text that is
        // saved.
        case ModifierCode::rawCtrl: return mods.ctrl;
        case ModifierCode::alt: return mods.alt;
        case ModifierCode::shift: return mods.shift;
        default: return false;
    }
}

bool KeyBindings::isModifierDefault (int id) const
{
    const auto it = modifierBindings.find (id);
    // Compares the current code, not the kept one; unknown ids count as default.
    return it == modifierBindings.end() || it->second.modifier == it->second.defaultModifier;
}

bool KeyBindings::modifierConflicts (int id) const
{
    return getModifierConflictName (id).isNotEmpty();
}

bool KeyBindings::hasAnyModifierConflict() const
{
    // True as soon as any action shares its modifier with another.
    for (const auto& [id, binding] : modifierBindings)
        if (modifierConflicts (id))
            return true;
    return false;
}

juce::String KeyBindings::getModifierConflictName (int id) const
{
    const auto it = modifierBindings.find (id);
    if (it == modifierBindings.end())
        return {};

    // Returns the label of the first other action on the same modifier, or empty text when there
    // is none.
    for (const auto& [otherId, other] : modifierBindings)
        if (otherId != id && other.modifier == it->second.modifier)
            return other.displayName;
    return {};
}

ShortcutBinding* KeyBindings::findShortcut (int id)
{
    const auto it = currentShortcuts.find (id);
    return it != currentShortcuts.end() ? &it->second : nullptr;
}

const ShortcutBinding* KeyBindings::findShortcut (int id) const
{
    const auto it = currentShortcuts.find (id);
    return it != currentShortcuts.end() ? &it->second : nullptr;
}

KeyBindings& getKeyBindings()
{
    static KeyBindings bindings;
    return bindings;
}

juce::String shortcutActionId (int id)
{
    // Ids in the table give their jsonId; openLFODialog has a name but no table row, and any other
    // id gives "unknown".
    if (id >= 0 && id < KeyBindingAction::count)
        return shortcutDefaults[id].jsonId;
    if (id == KeyBindingAction::openLFODialog)
        return "openLFODialog";
    return "unknown";
}

juce::String modifierDisplayName (const ModifierBinding& binding)
{
    switch (binding.modifier)
    {
        case ModifierCode::ctrl:
        // Both ctrl codes show as "Ctrl"; an unlisted code shows as empty text.
        case ModifierCode::rawCtrl: return "Ctrl";
        case ModifierCode::alt: return "Alt";
        case ModifierCode::shift: return "Shift";
        default: return {};
    }
}

const std::vector<int>& shortcutActionOrder()
{
    // Built once, on first call: the ids from 0 up to KeyBindingAction::count minus one, in order.
    static const std::vector<int> order = [] {
        std::vector<int> ids;
        for (int id = 0; id < KeyBindingAction::count; ++id)
            ids.push_back (id);
        return ids;
    }();
    return order;
}

const std::vector<int>& modifierActionOrder()
{
    // A fixed order of the two modifier actions, the same as the table's.
    static const std::vector<int> order { ModifierAction::highlightSelect, ModifierAction::addPitchPoints };
    return order;
}
