#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <juce_core/juce_core.h>

// A folder setting whose name in settings.json is not UTF-8 text (a folder
// named on a machine set to another character set) has no String that names
// it: read as text it would name another folder, and writing that back would
// lose the person's own. Such a value is not used, and its bytes go back into
// the file as they stood.

// One string value of a member as the file holds it: its quotes, escapes and
// stray bytes included. `index` is its place in the member's list, 0 when the
// member is a lone string.
struct RawJsonString
{
    size_t index = 0;
    std::string bytes;
};

// The string values of the top-level member `name` (the value itself, or each
// string in its list) whose bytes are not well-formed UTF-8. Empty when there
// are none, or when the text is not the object the settings reader accepts.
std::vector<RawJsonString> valuesNotUtf8 (std::string_view json, std::string_view name);

// The bytes a kept value stands for: `literal` (a RawJsonString's bytes, its
// quotes included) with its quotes taken off and its escapes read as the
// settings reader reads them, a \u pair of surrogates as the one character
// it encodes. The stray bytes stay as they were: they name the person's own
// folder on disk.
std::string bytesOfString (std::string_view literal);

// Stands in for kept values while the settings are written as text, then puts
// their bytes back in place.
class KeptSettingBytes
{
public:
    // A text to write in place of `bytes`.
    juce::var placeholder (const std::string& bytes);

    // `json`, written from values that hold placeholders, with each one's
    // bytes back in its place.
    std::string restore (const juce::String& json) const;

private:
    std::vector<std::pair<std::string, std::string>> kept; // placeholder as written, bytes
};
