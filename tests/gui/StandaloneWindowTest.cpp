#include <gtest/gtest.h>

#include <chrono>

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
// After the modules it uses, which it does not include itself.
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "files/AudioTestFiles.h"
#include "gui/ChooserDialog.h"
#include "gui/FindChild.h"
#include "gui/ModalWindows.h"
#include "gui/OpenMenus.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/ImageBytes.h"
#include "support/LeasedFile.h"
#include "support/SanitizerSlowdown.h"
#include "support/StalledShare.h"
#include "support/StoreEdit.h"
#include "support/TestEnvironment.h"

// The standalone program's own window, built as the framework's standalone
// application builds it (the processor made as the standalone's, the editor
// from createEditor, the settings in a file), and closed as that application
// closes it: the window is deleted, and the settings file written after.

namespace
{
struct StandaloneWindowRig
{
    explicit StandaloneWindowRig (const juce::File& settingsPath) : settings (settingsPath, juce::PropertiesFile::Options())
    {
        window = std::make_unique<juce::StandaloneFilterWindow> ("Noctavelle", juce::Colours::black, &settings, false);
        window->setVisible (true);
        processor = dynamic_cast<NoctavelleAudioProcessor*> (window->getAudioProcessor());
        editor = processor != nullptr ? dynamic_cast<NoctavelleAudioProcessorEditor*> (processor->getActiveEditor()) : nullptr;
    }

    ~StandaloneWindowRig()
    {
        closeModals();
        window.reset();
        // The framework leaves its record of the wrapper that made the
        // processor behind; the other tests run as no wrapper.
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
    }

    // FILE, the item, and the chooser answered with the file, each as a
    // person clicks them.
    void pick (const juce::String& item, const juce::File& file)
    {
        clickInItsWindow (editor->fileButton);
        ASSERT_TRUE (waitFor ([&item] { return openmenus::itemTexts().contains (item); }, 2000)) << item;
        ASSERT_TRUE (openmenus::choose (item)) << item;
        auto dialog = ChooserDialog::waitForOne();
        ASSERT_NE (dialog.browser, nullptr) << item;
        dialog.choose (file, "Open");
    }

    juce::PropertiesFile settings;
    std::unique_ptr<juce::StandaloneFilterWindow> window;
    NoctavelleAudioProcessor* processor = nullptr;
    NoctavelleAudioProcessorEditor* editor = nullptr;
};

void pressBoxButton (const juce::String& text)
{
    ASSERT_TRUE (waitFor ([] { return dynamic_cast<juce::AlertWindow*> (topModal()) != nullptr; }, chooserTimeoutMs));
    auto* button = findChild<juce::TextButton> (*topModal(), [&] (juce::TextButton& b) { return b.getButtonText() == text; });
    ASSERT_NE (button, nullptr) << text;
    clickInItsWindow (*button);
}

// The pitches of the sketch a settings file on disk holds.
std::vector<int> pitchesSavedIn (const juce::File& settingsPath)
{
    juce::PropertiesFile saved (settingsPath, juce::PropertiesFile::Options());
    juce::MemoryBlock state;
    if (! state.fromBase64Encoding (saved.getValue ("filterState")) || state.isEmpty())
        return {};
    NoctavelleAudioProcessor reader;
    reader.setStateInformation (state.getData(), (int) state.getSize());
    std::vector<int> pitches;
    for (const auto& note : reader.noteStore.copyNotes())
        pitches.push_back (note.noteNumber);
    return pitches;
}
} // namespace

// A file on a server that stopped answering holds the scan's loader in its
// read. Closing the window must neither wait for it nor leave the sketch
// unwritten: the settings reach the disk before the processor's teardown.
TEST (StandaloneWindow, ClosingWhileAScanIsStuckInAReadIsBoundedAndTheSketchIsOnDisk)
{
    using namespace std::chrono;
    const auto folder = NoctavelleTestEnvironment::getRoot().getChildFile ("standalone-window").getNonexistentChildFile ("close", "");
    ASSERT_TRUE (folder.createDirectory());
    const auto settingsPath = folder.getChildFile ("Noctavelle.settings");
    LeasedFile stalled (audiotest::writeSine ("on-a-stalled-server.wav", 44100.0, 440.0, 0.2), 8000);
    ASSERT_TRUE (stalled.isLeased());

    auto rig = std::make_unique<StandaloneWindowRig> (settingsPath);
    ASSERT_NE (rig->editor, nullptr);
    storeEdit (rig->processor->noteStore).createNote (97, 3.0, 1.0);

    rig->pick ("Import Audio...", stalled.getFile());
    pressBoxButton ("Scan");
    ASSERT_TRUE (waitFor ([&] { return stalled.openWasTried(); }, 5000)) << "the scan never opened the file";

    // The application deletes the window, then writes its settings (which
    // the settings object also does as it goes): what is on disk before
    // then is what a close that never got there leaves.
    const auto closing = steady_clock::now();
    rig->window.reset();
    const auto closed = steady_clock::now();

    EXPECT_FALSE (stalled.readerWaited (closed)) << "the close waited for the read";
    EXPECT_LT (duration_cast<milliseconds> (closed - closing).count(), 500.0 * sanitizerSlowdown);
    EXPECT_EQ (pitchesSavedIn (settingsPath), std::vector<int> { 97 });
}

// A picture on a share that stopped answering holds its reader in the
// kernel for as long as the share is silent. Closing the window leaves that
// reader to end by itself: the close takes no longer than without it.
TEST (StandaloneWindow, ClosingDuringAPictureReadOnASilentShareDoesNotWaitForIt)
{
    using namespace std::chrono;
    StalledShare share;
    if (! share.isMounted())
        GTEST_SKIP() << share.whyNot();
    const auto folder = NoctavelleTestEnvironment::getRoot().getChildFile ("standalone-window").getNonexistentChildFile ("picture", "");
    ASSERT_TRUE (folder.createDirectory());
    const auto bytes = imageBytes::png (imageBytes::noise (256, 256));
    const auto picture = share.put ("picture.png", juce::MemoryBlock (bytes.data(), bytes.size()));

    auto rig = std::make_unique<StandaloneWindowRig> (folder.getChildFile ("Noctavelle.settings"));
    ASSERT_NE (rig->editor, nullptr);
    rig->pick ("Import Image...", picture);
    ASSERT_TRUE (share.waitUntilHeld (1, 5000)) << "the read never reached the share";

    const auto closing = steady_clock::now();
    rig->window.reset();
    const auto tookMs = duration_cast<milliseconds> (steady_clock::now() - closing).count();
    EXPECT_LT (tookMs, (long long) (500 * sanitizerSlowdown));
    EXPECT_FALSE (share.hadToAnswerForIt()) << "the close waited for the read";
}
