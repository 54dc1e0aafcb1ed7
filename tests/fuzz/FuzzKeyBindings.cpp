// Key bindings from anywhere in the settings' JSON: read, written, read again.
#include "FuzzSupport.h"
#include "engine/SafeMarkup.h"
#include "settings/KeyBindings.h"

// Each input is read both at the top level and under "shortcuts" and "modifiers", so bindings
// reach the parsers wherever the input places them.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzEnvironment::get();
    // The parse is handed 1 << 20 as its limit.
    const auto root = SafeMarkup::parseJson (reinterpret_cast<const char*> (data), size, 1 << 20);

    KeyBindings keys;
    keys.parseShortcuts (root);
    keys.parseModifiers (root);
    keys.parseShortcuts (root["shortcuts"]);
    keys.parseModifiers (root["modifiers"]);

    const auto shortcuts = keys.createShortcutsJson();
    const auto modifiers = keys.createModifiersJson();
    KeyBindings again;
    again.parseShortcuts (shortcuts);
    again.parseModifiers (modifiers);
    // The check compares serialised JSON text. Reading what was written and writing it again must
    // give identical text, so anything the writer drops or the reader misreads shows up.
    if (juce::JSON::toString (again.createShortcutsJson()) != juce::JSON::toString (shortcuts)
        || juce::JSON::toString (again.createModifiersJson()) != juce::JSON::toString (modifiers))
        fuzzFailure ("key bindings change on a round trip");
    return 0;
}
