#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/FreshProcess.h"
#include "gui/WaitFor.h"
#include "support/SanitizerSlowdown.h"
#include "support/TestBundles.h"
#include "support/TestEnvironment.h"

namespace
{
const char* const rowVariable = "NOCTAVELLE_UNSEEN_EDITOR_ROW";

// Settings files the plug-in cannot use, each of which it says something
// about.
struct DamagedSettings
{
    const char* what;
    std::string bytes;
};

const DamagedSettings damaged[] = {
    { "an empty file", "" },
    { "an array", "[1, 2, 3]" },
    { "[ nested 100,000 deep", std::string (100000, '[') + std::string (100000, ']') },
    { "a stray byte between two members", std::string (R"({"uiScale": 150,)") + "\xe9" + R"( "rightClickMode": 1})" },
};
} // namespace

// A host with no display asks the plug-in whether it has an editor (which
// makes one and deletes it unseen), then makes one and deletes it: with
// each damaged settings.json, nothing it leaves behind needs a display.
// Each row is a host process of its own, with its own home folder and no
// DISPLAY at all.
TEST (Vst3UnseenEditor, ADamagedSettingsFileCrashesNoHostWithoutADisplay)
{
    const char* const row = std::getenv (rowVariable);
    if (row == nullptr)
    {
        for (int i = 0; i < (int) std::size (damaged); ++i)
        {
            const auto home = NoctavelleTestEnvironment::getRoot().getChildFile ("unseen-editor").getChildFile (juce::String (i));
            const auto config = home.getChildFile (".config");
            const auto settings = config.getChildFile ("Noctavelle").getChildFile ("settings.json");
            ASSERT_TRUE (settings.getParentDirectory().createDirectory());
            // The framework deletes a file it is asked to fill with nothing.
            ASSERT_TRUE (damaged[i].bytes.empty() ? settings.create().wasOk()
                                                  : settings.replaceWithData (damaged[i].bytes.data(), damaged[i].bytes.size()));
            ASSERT_TRUE (runThisTestInFreshProcess (rowVariable, juce::String (i),
                                                    { "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                                      "HOME=" + home.getFullPathName(),
                                                      "XDG_CONFIG_HOME=" + config.getFullPathName(),
                                                      "XDG_CACHE_HOME=" + home.getChildFile (".cache").getFullPathName(),
                                                      "XDG_DATA_HOME=" + home.getChildFile (".local/share").getFullPathName() }))
                << damaged[i].what;
            // The plug-in read this very file: it kept the damaged one.
            EXPECT_TRUE (settings.getSiblingFile ("settings.json.bak").existsAsFile()) << damaged[i].what;
        }
        return;
    }

    SCOPED_TRACE (damaged[std::atoi (row)].what);
    ASSERT_EQ (std::getenv ("DISPLAY"), nullptr);
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundleOfBinary (NOCTAVELLE_VST3_BINARY).getFullPathName());
    ASSERT_EQ (found.size(), 1);
    juce::String error;
    auto instance = format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    EXPECT_TRUE (instance->hasEditor());
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        EXPECT_NE (editor, nullptr);
    }
    // What the plug-in's editors posted runs on the plug-in's own message
    // thread, which tells the host nothing: there is nothing to wait for but
    // the time it takes.
    runMessageLoopFor ((int) (1000 * sanitizerSlowdown));
    instance.reset();
    runMessageLoopFor ((int) (200 * sanitizerSlowdown));
}
