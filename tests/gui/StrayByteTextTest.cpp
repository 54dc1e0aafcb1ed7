#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include <sys/stat.h>

#include "editor/ModeOnboardingDialog.h"
#include "generators/LfoPresetFiles.h"
#include "gui/ChooserDialog.h"
#include "gui/CreatedEditorRig.h"
#include "gui/FindChild.h"
#include "gui/FreshProcess.h"
#include "gui/ModalWindows.h"
#include "gui/OpenMenus.h"
#include "files/MpeNotesFile.h"
#include "hosting/PluginDescriptionCache.h"
#include "settings/CustomChordFile.h"
#include "support/SanitizerSlowdown.h"
#include "support/TestEnvironment.h"

// Text files from outside with one byte of another character set in a value
// (a name typed on a machine set to Latin-1): each is read whole, the byte
// shown as U+FFFD, as the program shows any outside text.

namespace
{
const char* const freshProcessVariable = "NOCTAVELLE_STRAY_BYTE_FRESH_PROCESS";

bool runInFreshProcess (const char* row = "1")
{
    return runThisTestInFreshProcess (freshProcessVariable, row);
}

// The bytes with the first `marker` replaced by `stray`, a byte that is no UTF-8.
std::string withStrayByte (std::string bytes, const std::string& marker, const std::string& stray)
{
    const auto at = bytes.find (marker);
    EXPECT_NE (at, std::string::npos) << marker;
    if (at != std::string::npos)
        bytes.replace (at, marker.size(), stray);
    return bytes;
}

void writeBytes (const juce::File& file, const std::string& bytes)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size())) << file.getFullPathName();
}

juce::String replaced (const char* before, const char* after = "")
{
    return juce::String::fromUTF8 (before) + juce::String::fromUTF8 ("\xef\xbf\xbd") + juce::String::fromUTF8 (after);
}

// A sketch of two notes and a saved design named "Voil\xe0", kept as the
// state's own bytes: the marker and the byte that replaces it are one byte
// each, so the length the state begins with stays right.
std::string sketchWithStrayByte()
{
    NoctavelleAudioProcessor maker;
    storeEdit (maker.noteStore).createNote (60, 0.0, 1.0);
    storeEdit (maker.noteStore).createNote (67, 1.0, 0.5);
    SavedDesign design;
    design.name = "Voil@";
    maker.viewState.savedDesigns.push_back (design);
    juce::MemoryBlock state;
    maker.getStateInformation (state);
    return withStrayByte ({ static_cast<const char*> (state.getData()), state.getSize() }, "Voil@", "Voil\xe0");
}

// FILE > "Open Sketch (.nv)..." answered with the file, as a person picks it.
void openSketchFromMenu (CreatedEditorRig& rig, const juce::File& file)
{
    const auto at = rig.editor->fileButton.getBounds().getCentre().toFloat();
    rig.mouse->click (at.x, at.y);
    const juce::String item = "Open Sketch (.nv)...";
    ASSERT_TRUE (waitFor ([&item] { return openmenus::itemTexts().contains (item); }, 2000));
    ASSERT_TRUE (openmenus::choose (item));
    auto dialog = ChooserDialog::waitForOne();
    ASSERT_NE (dialog.browser, nullptr);
    dialog.choose (file, "Open");
}
} // namespace

// A zero byte in a value (a tool that writes C strings, a disk block gone
// bad) is read as any stray byte: the sketch opens, that value shows U+FFFD.
TEST (StrayByteText, ASketchWithAZeroByteInAValueIsReadWhole)
{
    auto withZero = sketchWithStrayByte();
    withZero = withStrayByte (withZero, "Voil\xe0", std::string ("Voil\0", 5));
    const auto sketch = NoctavelleTestEnvironment::getRoot().getChildFile ("zero-byte").getChildFile ("Voila.nv");
    writeBytes (sketch, withZero);

    CreatedEditorRig rig;
    const auto shown = [] (NoctavelleAudioProcessor& processor)
    {
        const auto& designs = processor.viewState.savedDesigns;
        return juce::String ((int) processor.noteStore.copyNotes().size()) + " notes, "
               + (designs.empty() ? juce::String ("no design") : designs.front().name);
    };
    const struct
    {
        const char* what;
        std::function<juce::String()> read;
    } rows[] = {
        { "FILE > Open Sketch",
          [&]
          {
              openSketchFromMenu (rig, sketch);
              // Read off the message thread: it lands once the read is done.
              waitFor ([&] { return ! rig.processor.viewState.savedDesigns.empty() || topModal() != nullptr; },
                       4000);
              return shown (rig.processor);
          } },
        { "the host's saved state",
          [&]
          {
              NoctavelleAudioProcessor restored;
              restored.setStateInformation (withZero.data(), (int) withZero.size());
              return shown (restored);
          } },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (row.read(), "2 notes, " + replaced ("Voil")) << row.what;
        EXPECT_EQ (topModal(), nullptr) << row.what << ": a message box is open";
        closeModals();
    }
}

TEST (StrayByteText, EachOutsideFileIsReadWholeWithTheStrayByteShownAsAReplacementCharacter)
{
    if (std::getenv (freshProcessVariable) == nullptr)
    {
        ASSERT_TRUE (runInFreshProcess());
        return;
    }

    const auto root = NoctavelleTestEnvironment::getRoot().getChildFile ("stray-byte");
    const auto module = root.getChildFile ("Synth.so");
    writeBytes (module, "a module of some bytes");
    const auto sketch = root.getChildFile ("Voila.nv");
    const auto mpe = root.getChildFile ("take.mpe");
    const auto wave = root.getChildFile ("wave.nvwav");

    // Read at the next start, before anything else asks for them.
    writeBytes (getSettingsFile(), withStrayByte (R"({"note": "caf@", "uiScale": 150, )"
                                                  R"("rightClickMode": 1, "showModeOnboarding": false, )"
                                                  R"("showQuickStartOnOpen": false, "sessionId": "0123abcd"})",
                                                  "caf@", "caf\xe9"));
    writeBytes (CustomChordFile::defaultFile(),
                withStrayByte (R"([{"name": "Accord @", "family": "Mine", "intervals": [0, 4, 7]}])", "@", "\xe9"));
    ASSERT_FALSE (getSettingsBackupFile().existsAsFile());

    writeBytes (sketch, sketchWithStrayByte());
    writeBytes (mpe, withStrayByte (R"({"title": "Voil@", "notes": [{"noteNumber": 60, "lengthBeats": 1}]})", "@",
                                    "\xe0"));
    writeBytes (wave, withStrayByte (R"({"name": "Voil@", "points": [{"t": 0, "v": 0.5}, {"t": 1, "v": -0.5}]})", "@",
                                     "\xe0"));
    juce::PluginDescription synth;
    synth.name = "Synth @";
    synth.pluginFormatName = "VST3";
    synth.fileOrIdentifier = module.getFullPathName();
    writePluginCache (module.getFullPathName(), synth);
    juce::MemoryBlock cache;
    ASSERT_TRUE (pluginCacheFile (module.getFullPathName()).loadFileAsData (cache));
    writeBytes (pluginCacheFile (module.getFullPathName()), withStrayByte (cache.toString().toStdString(), "Synth @", "Synth \xe9"));

    // The program starts as a host starts it: the processor, then its editor.
    NoctavelleAudioProcessor started;
    std::unique_ptr<juce::AudioProcessorEditor> startedEditor (started.createEditor());
    startedEditor->setSize (1200, 800);
    runMessageLoopFor (200);
    const bool onboardingShown = findChild<ModeOnboardingDialog> (*startedEditor) != nullptr;
    const auto chords = dynamic_cast<NoctavelleAudioProcessorEditor&> (*startedEditor).pianoRoll.model.chords.customChords;
    startedEditor.reset();

    CreatedEditorRig rig;
    auto& settings = getAppSettings();
    const struct
    {
        const char* what;
        std::function<juce::String()> shown;
        juce::String expected;
    } rows[] = {
        { "sketch, through FILE > Open Sketch",
          [&]
          {
              openSketchFromMenu (rig, sketch);
              const auto& designs = rig.processor.viewState.savedDesigns;
              return juce::String ((int) rig.processor.noteStore.copyNotes().size()) + " notes, "
                     + (designs.empty() ? juce::String ("no design") : designs.front().name);
          },
          "2 notes, " + replaced ("Voil") },
        { "settings.json, read at the start", [&] { return juce::String (settings.uiScale); }, "150" },
        { "custom_chords.json, read when the roll opens",
          [&] { return chords.empty() ? juce::String() : chords.front().name + " " + juce::String (chords.front().intervals.size()); },
          replaced ("Accord ", " 3") },
        { "MPE notes file",
          [&] { return juce::String ((int) MpeNotesFile::readFile (mpe).notes.size()) + " note"; },
          "1 note" },
        { "LFO waveform file",
          [&]
          {
              const auto points = readWaveformFile (wave);
              return juce::String (points ? (int) points->size() : 0) + " points";
          },
          "2 points" },
        // Dropped instead: a name read so names no class of the module.
        { "synth description cache",
          [&]
          {
              const auto description = readPluginCache (module.getFullPathName());
              return description == nullptr ? juce::String ("described again") : description->name;
          },
          "described again" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (row.shown(), row.expected) << row.what;

    // Nothing else of the settings was lost on the way.
    EXPECT_FALSE (onboardingShown);
    EXPECT_FALSE (getSettingsBackupFile().existsAsFile());
    EXPECT_EQ (settings.uiScale, 150);
    EXPECT_EQ (settings.getRightClickMode(), 1);
    EXPECT_FALSE (settings.getShowQuickStartOnOpen());
    EXPECT_EQ (settings.getSessionId(), "0123abcd");
    EXPECT_EQ (topModal(), nullptr) << "a message box is open";
}

// A settings.json the program cannot use whole, read at the start: the
// program says what it could not use, naming the file, and keeps what the
// person had. A folder whose name is not UTF-8 is not read as another
// folder (and then written back so); a damaged file is kept beside the
// defaults that replace it. Each row starts a process of its own.
TEST (StrayByteText, ASettingsFileThatCannotBeUsedWholeIsSaidAndKept)
{
    const auto root = NoctavelleTestEnvironment::getRoot().getChildFile ("stray-settings");
    const auto path = [&root] (const char* name) { return root.getChildFile (name).getFullPathName().toStdString(); };
    const std::string scanFolder = path ("caf") + "\xe9", midiFolder = path ("midi") + "\xe9";
    const struct
    {
        const char* what;
        std::string file;
        juce::StringArray said;       // each on the editor's card
        juce::StringArray keptBytes;  // each in settings.json after the start's save
        bool backup;
    } rows[] = {
        { "folders whose names are not UTF-8",
          R"({"customScanPaths": [")" + path ("fine") + R"(", ")" + scanFolder + R"("], "defaultMidiDirectory": ")"
              + midiFolder + R"(", "uiScale": 150})",
          { "scan folder \"" + root.getFullPathName() + "/caf" + replaced ("") + "\"",
            "default MIDI folder \"" + root.getFullPathName() + "/midi" + replaced ("") + "\"",
            getSettingsFile().getFullPathName() },
          { "\"" + juce::String (path ("fine")) + "\"", "\"uiScale\": 150", "\"sessionId\"" },
          false },
        { "a stray byte between two members",
          std::string (R"({"uiScale": 150,)") + "\xe9" + R"( "showModeOnboarding": false})",
          { getSettingsFile().getFullPathName() + " could not be read",
            "kept as " + getSettingsBackupFile().getFullPathName() },
          { "\"uiScale\": 100" },
          true },
    };

    const char* const row = std::getenv (freshProcessVariable);
    if (row == nullptr)
    {
        for (size_t i = 0; i < std::size (rows); ++i)
            ASSERT_TRUE (runInFreshProcess (std::to_string (i).c_str())) << rows[i].what;
        return;
    }
    const auto& r = rows[(size_t) std::atoi (row)];
    SCOPED_TRACE (r.what);
    root.getChildFile ("fine").createDirectory();
    writeBytes (getSettingsFile(), r.file);
    getSettingsBackupFile().deleteFile();

    // Folders that are there: a kept one whose name names none any more
    // is dropped.
    ASSERT_EQ (::mkdir (scanFolder.c_str(), 0700), 0);
    ASSERT_EQ (::mkdir (midiFolder.c_str(), 0700), 0);

    // The program starts as a host starts it: the processor, then its
    // editor, which says what it could not use once it is on screen.
    juce::String said;
    {
        NoctavelleAudioProcessor started;
        std::unique_ptr<juce::AudioProcessorEditor> editor (started.createEditor());
        editor->setSize (1200, 800);
        DesktopMouse onScreen (*editor);
        const auto& card = dynamic_cast<NoctavelleAudioProcessorEditor&> (*editor).settingsProblems;
        EXPECT_TRUE (waitFor ([&card] { return card.isShowing(); }, 4000)) << "nothing was said";
        said = card.named.joinIntoString ("|");
    }
    for (const auto& expected : r.said)
        EXPECT_TRUE (said.contains (expected)) << expected << " in " << said;

    juce::MemoryBlock saved;
    ASSERT_TRUE (getSettingsFile().loadFileAsData (saved));
    const std::string bytes (static_cast<const char*> (saved.getData()), saved.getSize());
    for (const auto& kept : r.keptBytes)
        EXPECT_NE (bytes.find (kept.toStdString()), std::string::npos) << kept << " in " << bytes;
    if (! r.backup)
    {
        // The person's own bytes, not another folder's name.
        EXPECT_NE (bytes.find ("\"" + scanFolder + "\""), std::string::npos) << bytes;
        EXPECT_NE (bytes.find ("\"" + midiFolder + "\""), std::string::npos) << bytes;
        EXPECT_EQ (getAppSettings().getCustomScanPaths(), juce::Array<juce::File> { root.getChildFile ("fine") });
        EXPECT_EQ (getAppSettings().defaultMidiDirectory, juce::File());
    }
    juce::MemoryBlock backup;
    EXPECT_EQ (getSettingsBackupFile().loadFileAsData (backup), r.backup);
    if (r.backup)
    {
        EXPECT_EQ (backup, juce::MemoryBlock (r.file.data(), r.file.size()));
    }
    getSettingsBackupFile().deleteFile();
}
