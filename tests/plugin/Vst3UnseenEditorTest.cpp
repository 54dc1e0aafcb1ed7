#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/CreatedEditorRig.h"
#include "gui/FreshProcess.h"
#include "gui/WaitFor.h"
#include "platform/UserFolders.h"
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

// The environment of a host process of its own, with its own home folder,
// and with the display or none.
juce::StringArray hostEnvironment (const juce::File& home, bool withDisplay)
{
    // The env program takes what it unsets before what it sets.
    juce::StringArray environment;
    if (! withDisplay)
        environment.addArray ({ "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY" });
    environment.addArray ({ "HOME=" + home.getFullPathName(),
                            "XDG_CONFIG_HOME=" + home.getChildFile (".config").getFullPathName(),
                            "XDG_CACHE_HOME=" + home.getChildFile (".cache").getFullPathName(),
                            "XDG_DATA_HOME=" + home.getChildFile (".local/share").getFullPathName() });
    return environment;
}

std::unique_ptr<juce::AudioPluginInstance> builtPlugin (juce::VST3PluginFormat& format)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundleOfBinary (NOCTAVELLE_VST3_BINARY).getFullPathName());
    if (found.size() != 1)
        return {};
    juce::String error;
    return format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
}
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
            const auto settings = home.getChildFile (".config/Noctavelle/settings.json");
            ASSERT_TRUE (settings.getParentDirectory().createDirectory());
            // The framework deletes a file it is asked to fill with nothing.
            ASSERT_TRUE (damaged[i].bytes.empty() ? settings.create().wasOk()
                                                  : settings.replaceWithData (damaged[i].bytes.data(), damaged[i].bytes.size()));
            ASSERT_TRUE (runThisTestInFreshProcess (rowVariable, juce::String (i), hostEnvironment (home, false)))
                << damaged[i].what;
            // The plug-in read this very file: it kept the damaged one.
            EXPECT_TRUE (settings.getSiblingFile ("settings.json.bak").existsAsFile()) << damaged[i].what;
        }
        return;
    }

    SCOPED_TRACE (damaged[std::atoi (row)].what);
    ASSERT_EQ (std::getenv ("DISPLAY"), nullptr);
    juce::VST3PluginFormat format;
    auto instance = builtPlugin (format);
    ASSERT_NE (instance, nullptr);

    EXPECT_TRUE (instance->hasEditor());
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        EXPECT_NE (editor, nullptr);
    }
    // What the plug-in's editors posted runs on the plug-in's own message
    // thread, which looks at its queue every millisecond and tells the host
    // nothing: the wait is the time a shown editor's card is given to come.
    runMessageLoopFor ((int) (4000 * sanitizerSlowdown));
    instance.reset();
    runMessageLoopFor ((int) (200 * sanitizerSlowdown));
}

// A host that only asks whether the plug-in has an editor (a plug-in scan,
// often a process of its own) is the first to read a damaged settings.json:
// the next editor shown, in a later process, says what it found, and the
// one after that has nothing to say.
TEST (Vst3UnseenEditor, WhatAHostThatOnlyAskedFoundIsSaidOnceByTheNextEditorShown)
{
    const char* const steps[] = { "a host with no display only asks", "the next start shows its editor",
                                  "the start after that" };
    const char* const row = std::getenv (rowVariable);
    if (row == nullptr)
    {
        const auto home = NoctavelleTestEnvironment::getRoot().getChildFile ("asked-only");
        const auto settings = home.getChildFile (".config/Noctavelle/settings.json");
        ASSERT_TRUE (settings.getParentDirectory().createDirectory());
        const auto& bytes = damaged[3].bytes;
        ASSERT_TRUE (settings.replaceWithData (bytes.data(), bytes.size()));
        for (int i = 0; i < (int) std::size (steps); ++i)
            ASSERT_TRUE (runThisTestInFreshProcess (rowVariable, juce::String (i), hostEnvironment (home, i > 0))) << steps[i];
        return;
    }

    const int step = std::atoi (row);
    SCOPED_TRACE (steps[step]);
    if (step == 0)
    {
        ASSERT_EQ (std::getenv ("DISPLAY"), nullptr);
        juce::VST3PluginFormat format;
        auto instance = builtPlugin (format);
        ASSERT_NE (instance, nullptr);
        EXPECT_TRUE (instance->hasEditor());
        instance.reset();
        // It read the file: it kept the damaged one.
        EXPECT_TRUE (juce::File (juce::String (std::getenv ("XDG_CONFIG_HOME")) + "/Noctavelle/settings.json.bak").existsAsFile());
        return;
    }

    // The program's own folders in the home the host had.
    setUserFoldersOverride (nullptr);
    ASSERT_TRUE (getSettingsFile().isAChildOf (juce::File (std::getenv ("HOME")))) << getSettingsFile().getFullPathName();
    CreatedEditorRig rig;
    auto& card = rig.editor->settingsProblems;
    ASSERT_TRUE (waitFor ([&card] { return card.timesTaken > 0; }, 4000));
    if (step == 1)
    {
        ASSERT_TRUE (card.isShowing()) << "nothing was said";
        ASSERT_EQ (card.named.size(), 1);
        EXPECT_TRUE (card.named[0].startsWith (getSettingsFile().getFullPathName() + " could not be read")) << card.named[0];
    }
    else
    {
        EXPECT_FALSE (card.isShowing()) << card.named.joinIntoString ("\n");
    }
}
