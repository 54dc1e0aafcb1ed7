/*
 * Checks that keys sent through a real editor window's peer reach the piano roll: edit keys change
 * the note store with one undo step each, tool and Escape keys change roll and transport state,
 * and Space either toggles the standalone transport or is posted to the host. KeyEventsFixture
 * builds the processor and editor, puts the editor on the desktop and waits until the roll holds
 * the focus in an active window. Its key() sends a KeyPress through the peer and reports whether a
 * component took it. Its pitches() reads the store's note numbers back in store order. Each test
 * builds its own fixture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "gui/WaitFor.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "settings/AppSettings.h"
#include "support/FakeHostKeyboard.h"
#include "support/StoreEdit.h"

namespace
{
constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;

// The real editor in a window of its own, its roll holding the focus, and
// keys delivered through the window's peer as the windowing system would:
// the framework decides which component hears them.
struct KeyEventsFixture
{
    KeyEventsFixture()
    {
        // Written before the editor is constructed, so the editor already sees it when it is
        // built.
        getAppSettings().showModeOnboarding = false;
        editor = std::make_unique<NoctavelleAudioProcessorEditor> (processor);
        editor->setTopLeftPosition (100, 100);
        // Gives the editor a peer of its own; key() sends every press through that peer and fails
        // without it.
        editor->addToDesktop (0);
        editor->setVisible (true);
        // A new window may not be the active one at once, and its activation
        // (late on a slow or instrumented run) moves the focus: keys reach
        // the roll only once it holds the focus in an active window.
        waitFor ([this]
        {
            // The focus is grabbed again on every poll because the window's late activation can
            // take it away after an earlier grab.
            editor->pianoRoll.grabKeyboardFocus();
            return editor->getPeer() != nullptr && editor->getPeer()->isFocused()
                   && editor->pianoRoll.hasKeyboardFocus (false);
        }, 2000);
        // Lets any focus or activation messages still queued be handled before a test sends its
        // first key.
        runMessageLoopFor (50);
    }

    ~KeyEventsFixture()
    {
        // The window is taken off the desktop before the editor is destroyed.
        editor->removeFromDesktop();
        editor.reset();
    }

    // Returns false when there is no peer, otherwise the peer's answer, which is true only when
    // some component took the key. typed is the character the key produces, or 0 for keys such as
    // arrows.
    bool key (int keyCode, int modifiers = 0, juce::juce_wchar typed = 0)
    {
        auto* peer = editor->getPeer();
        return peer != nullptr && peer->handleKeyPress (juce::KeyPress (keyCode, juce::ModifierKeys (modifiers), typed));
    }

    std::vector<int> pitches()
    {
        std::vector<int> result;
        // Keeps store order, and the expected vectors in the tests depend on that order.
        for (const auto& n : processor.noteStore.copyNotes())
            result.push_back (n.noteNumber);
        return result;
    }

    NoctavelleAudioProcessor processor;
    std::unique_ptr<NoctavelleAudioProcessorEditor> editor;
};
} // namespace

TEST (RollKeyEvents, EditKeysReachTheStoreOneUndoStepEach)
{
    KeyEventsFixture f;
    auto& store = f.processor.noteStore;
    // The notes are created straight through the store, so no key has been pressed before the
    // focus check.
    storeEdit (store).createNote (60, 0.0, 1.0);
    storeEdit (store).createNote (64, 1.0, 1.0);
    ASSERT_TRUE (f.editor->pianoRoll.hasKeyboardFocus (false));

    ASSERT_TRUE (f.key ('a', ctrl, 'a'));
    EXPECT_EQ (f.editor->pianoRoll.model.selection.selectedNotes.size(), 2u);

    // The baseline is taken after the notes exist, so only the key edits count against it.
    const auto steps = store.getUndoStepCount();
    // With both notes selected, 60 and 64 become 61 and 65 as a single step.
    ASSERT_TRUE (f.key (juce::KeyPress::upKey, shift));
    EXPECT_EQ (f.pitches(), (std::vector<int> { 61, 65 }));
    EXPECT_EQ (store.getUndoStepCount(), steps + 1);

    // The duplicates follow the originals in store order, with the same pitches.
    ASSERT_TRUE (f.key ('b', ctrl, 'b'));
    EXPECT_EQ (f.pitches(), (std::vector<int> { 61, 65, 61, 65 }));
    EXPECT_EQ (store.getUndoStepCount(), steps + 2);

    ASSERT_TRUE (f.key (juce::KeyPress::deleteKey));
    EXPECT_EQ (f.pitches(), (std::vector<int> { 61, 65 }));
    EXPECT_EQ (store.getUndoStepCount(), steps + 3);

    // The first undo restores the deleted notes and the second removes the duplicates, which
    // leaves 61 and 65.
    ASSERT_TRUE (f.key ('z', ctrl, 'z'));
    ASSERT_TRUE (f.key ('z', ctrl, 'z'));
    EXPECT_EQ (f.pitches(), (std::vector<int> { 61, 65 }));
    // Redo brings the duplicates back. The roll's own note list must also hold four, which shows
    // the redo reached the roll and not only the store.
    ASSERT_TRUE (f.key ('y', ctrl, 'y'));
    EXPECT_EQ (f.pitches(), (std::vector<int> { 61, 65, 61, 65 }));
    EXPECT_EQ (f.editor->pianoRoll.notes.size(), 4u);

    ASSERT_TRUE (f.key ('t', 0, 't'));
    EXPECT_EQ (f.editor->pianoRoll.model.tools.currentTool, (int) performTool);
    // With no panel open, Escape raises the transport's panic flag.
    ASSERT_TRUE (f.key (juce::KeyPress::escapeKey));
    EXPECT_TRUE (f.processor.transport.panicRequested.load());
}

TEST (RollKeyEvents, SpacePlaysAndStopsTheStandaloneAndReachesTheHostWhenAsked)
{
    KeyEventsFixture f;
    auto& transport = f.processor.transport;
    // Playback must start from this beat, which the position check after the first Space confirms.
    f.editor->pianoRoll.model.playback.playStartBeat = 2.0;

    ASSERT_TRUE (f.key (juce::KeyPress::spaceKey, 0, ' '));
    EXPECT_TRUE (transport.playing.load());
    EXPECT_DOUBLE_EQ (transport.playPosition.load(), 2.0);
    ASSERT_TRUE (f.key (juce::KeyPress::spaceKey, 0, ' '));
    EXPECT_FALSE (transport.playing.load());

    // spacesPosted counts the presses handed on to the host keyboard.
    ScopedFakeHostKeyboard keyboard;
    f.editor->pianoRoll.model.playback.spaceBarToHost = true;
    // The key is still reported as taken, but it is posted instead of toggling the transport.
    ASSERT_TRUE (f.key (juce::KeyPress::spaceKey, 0, ' '));
    EXPECT_EQ (keyboard->spacesPosted, 1);
    EXPECT_FALSE (transport.playing.load());
}
