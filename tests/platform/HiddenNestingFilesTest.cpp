#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/SafeMarkup.h"
#include "generators/LfoPresetFiles.h"
#include "platform/UserFolders.h"
#include "settings/AppSettings.h"
#include "settings/CustomChordFile.h"
#include "settings/KeyBindings.h"

// The framework's JSON reader takes strings in single quotes as well, and
// recurses once per bracket: a '"' inside single quotes must not hide the
// nesting after it from the screen in front of that reader.
namespace
{
std::string deepAfter (const std::string& prefix, const std::string& suffix, int depth)
{
    return prefix + std::string ((size_t) depth, '[') + std::string ((size_t) depth, ']') + suffix;
}

bool safeJson (const std::string& text) { return SafeMarkup::isSafeJson (text.data(), text.size(), 1 << 20); }
} // namespace

TEST (HiddenNesting, TheScreenTracksBothKindsOfQuote)
{
    const int tooDeep = SafeMarkup::maxDepth + 1;
    for (const auto& text : { deepAfter ("['\"', ", "]", tooDeep), deepAfter ("{\"a\": '\"', \"b\": ", "}", tooDeep),
                              deepAfter ("['\\'\"', ", "]", tooDeep) })
        EXPECT_FALSE (safeJson (text)) << text.substr (0, 20);

    // Brackets and the other quote inside either kind of string are text.
    for (const auto& text : { std::string ("['[[[[\"', \"]]]'\"]"), std::string (R"(['it\'s', "say \"[\""])"),
                              deepAfter ("['", "']", SafeMarkup::maxDepth * 4) })
        EXPECT_TRUE (safeJson (text)) << text.substr (0, 20);
}

TEST (HiddenNesting, EveryJsonFileReadsAsDamagedInsteadOfOverflowingTheStack)
{
    // About 200 KB, as such a file was found; far deeper than any stack.
    const int depth = 100000;
    const auto folder = getAppDataFolder();
    folder.deleteRecursively();
    ASSERT_TRUE (folder.createDirectory());

    struct Reader
    {
        const char* name;
        std::string text;
        std::function<bool (const juce::File&)> readsSomething;
    };
    const std::vector<Reader> readers {
        { "custom_chords.json", deepAfter ("['\"', ", "]", depth),
          [] (const juce::File& f) { return CustomChordFile (f).load().has_value(); } },
        { "preset.nvlfop", deepAfter ("{\"cycles\": '\"', \"points\": ", "}", depth),
          [] (const juce::File& f) { return readLfoPresetFile (f).has_value(); } },
        { "shape.nvwav", deepAfter ("{\"points\": ['\"', ", "]}", depth),
          [] (const juce::File& f) { return readWaveformFile (f).has_value(); } },
    };
    for (const auto& r : readers)
    {
        const auto file = folder.getChildFile (r.name);
        ASSERT_TRUE (file.replaceWithData (r.text.data(), r.text.size()));
        EXPECT_FALSE (r.readsSomething (file)) << r.name;
    }

    // The program's start with such a settings file: it comes up with the
    // defaults, as for any damaged file.
    const auto settingsText = deepAfter ("{\"rightClickMode\": 1, \"x\": '\"', \"y\": ", "}", depth);
    ASSERT_TRUE (getSettingsFile().replaceWithData (settingsText.data(), settingsText.size()));
    KeyBindings keys;
    AppSettings settings (keys);
    settings.initialise();
    EXPECT_EQ (settings.getRightClickMode(), 0);
    folder.deleteRecursively();
}
