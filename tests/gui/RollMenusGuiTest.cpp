/*
 * GUI tests that put the real plugin editor on the desktop and drive it with desktop mouse events.
 * They check when the roll's popup menus and alert-window prompts open, and that answers arriving
 * after the editor has closed change nothing. ScopedRightClickMode sets the app-wide right-click
 * setting for one test and puts the previous value back on destruction. OpenEditor owns the
 * processor, editor and mouse, adds two notes, and on teardown dismisses menus before anything
 * else is destroyed. Menus and prompts open and close later than the call that causes them, so the
 * tests wait with waitFor on openMenuWindows or on a window's SafePointer.
 */
#include <gtest/gtest.h>

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "engine/NoteStore.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "pianoroll/menus/NoteContextMenuActions.h"
#include "pianoroll/menus/RollPrompts.h"
#include "pianoroll/menus/SelectionNoteMenuActions.h"
#include "pianoroll/menus/SelectionNoteMenu.h"
#include "settings/AppSettings.h"
#include "gui/DesktopMouse.h"
#include "gui/WaitFor.h"
#include "support/StoreEdit.h"

namespace
{
// The right-click mode for one test, put back after it.
class ScopedRightClickMode
{
public:
    // The current mode is read before it is changed, so the destructor can restore it.
    explicit ScopedRightClickMode (int mode) : previous (getAppSettings().getRightClickMode())
    {
        getAppSettings().setRightClickMode (mode);
    }
    // Runs even when an ASSERT ends the test early, so no later test inherits the mode.
    ~ScopedRightClickMode() { getAppSettings().setRightClickMode (previous); }

private:
    int previous;
};

// The real editor on the desktop with two notes in its sketch.
struct OpenEditor
{
    OpenEditor()
    {
        getAppSettings().showModeOnboarding = false;
        first = storeEdit (processor.noteStore).createNote (60, 1.0, 2.0);
        second = storeEdit (processor.noteStore).createNote (64, 4.0, 2.0);
        // The notes exist before the editor is built, and the refresh below brings the roll's copy
        // up to date.
        editor = std::make_unique<NoctavelleAudioProcessorEditor> (processor);
        editor->setSize (1200, 800);
        mouse = std::make_unique<DesktopMouse> (*editor);
        roll().refreshFromStore();
    }

    // Menus are dismissed first, then the mouse and editor go. The processor, declared first, is
    // destroyed last and so outlives the editor built on it.
    ~OpenEditor()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        mouse.reset();
        editor.reset();
    }

    PianoRollEditor& roll() { return editor->pianoRoll; }

    // A note's middle in the editor's coordinates.
    juce::Point<float> middleOf (int pitch, double beat)
    {
        auto& r = roll();
        // beatToX and pitchToY give roll coordinates; adding the roll's position turns them into
        // editor coordinates. Half a row's height takes y from the row's top to its middle.
        return r.getPosition().toFloat()
               + juce::Point<float> (r.beatToX (beat), r.pitchToY (pitch) + r.getRowHeight() / 2.0f);
    }

    void closeEditor()
    {
        // The mouse was built on the editor, so it is released first; the destructor's later
        // resets then act on empty pointers.
        mouse.reset();
        editor.reset();
    }

    NoctavelleAudioProcessor processor;
    // Stay -1 until the constructor stores the created notes' ids.
    int first = -1, second = -1;
    std::unique_ptr<NoctavelleAudioProcessorEditor> editor;
    std::unique_ptr<DesktopMouse> mouse;
};

// The framework's popup menus on the desktop (their windows are named "menu").
int openMenuWindows()
{
    auto& desktop = juce::Desktop::getInstance();
    int count = 0;
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
            ++count;
    return count;
}

juce::AlertWindow* openAlertWindow()
{
    // Null when nothing is modal or the modal component is not an alert window.
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}
} // namespace

TEST (RollMenusGui, RightClickOnANoteOpensItsMenuOnRelease)
{
    // Fixing mode 0 keeps the result independent of any saved setting.
    ScopedRightClickMode contextMenu (0);
    OpenEditor e;
    const auto at = e.middleOf (60, 2.0);

    e.mouse->press (at.x, at.y, true);
    // On press the menu is only pending: the target and selection are set, but no menu window
    // opens until the release.
    EXPECT_TRUE (e.roll().model.menus.noteMenuPending);
    EXPECT_EQ (e.roll().model.menus.menuTargetNoteId, e.first);
    EXPECT_EQ (e.roll().model.selection.selectedNotes, std::set<int> { e.first });
    EXPECT_EQ (openMenuWindows(), 0);

    e.mouse->release (at.x, at.y);
    EXPECT_TRUE (waitFor ([] { return openMenuWindows() == 1; }));
    EXPECT_FALSE (e.roll().model.menus.noteMenuPending);

    // The menu is attached to the roll: closing the editor closes it, and
    // nothing of the sketch changes.
    e.closeEditor();
    // The menu window has to disappear with the editor, without any answer from the user.
    EXPECT_TRUE (waitFor ([] { return openMenuWindows() == 0; }));
    EXPECT_EQ (e.processor.noteStore.copyNotes().size(), 2u);
}

TEST (RollMenusGui, RightClickInsideASelectionOpensTheSelectionMenuAtOnce)
{
    ScopedRightClickMode contextMenu (0);
    OpenEditor e;
    // Set directly, so the press below falls inside the selection's box.
    e.roll().model.selection.selectedNotes = { e.first, e.second };
    // Between the two notes, inside the box around them.
    const auto at = e.middleOf (62, 3.5);
    e.mouse->press (at.x, at.y, true);
    // Here the menu opens on the press itself, before any release.
    EXPECT_TRUE (waitFor ([] { return openMenuWindows() == 1; }));
    e.mouse->release (at.x, at.y);
    EXPECT_FALSE (e.roll().model.menus.noteMenuPending);
}

TEST (RollMenusGui, AnswersAfterTheEditorClosedDoNothing)
{
    OpenEditor e;
    auto& roll = e.roll();
    roll.model.selection.selectedNotes = { e.first, e.second };
    // Baseline: late answers must not move this count.
    const auto before = e.processor.noteStore.getUndoStepCount();

    // A menu result and a prompt, both kept past the roll's end.
    auto lateMenuAnswer = roll.whileAlive ([] (PianoRollEditor& r, int result)
                                           { handleNoteMenuResult (r, -1, result); });
    showSelectionNoteMenu (roll, e.first);
    promptSetPitchForSelection (roll, { e.first }, setPitchMessageForNote(), e.first);
    auto* window = openAlertWindow();
    ASSERT_NE (window, nullptr);
    // Note 60 is shown as "C5" in the prompt.
    EXPECT_EQ (window->getTextEditorContents ("pitch"), "C5");
    // Becomes null once the window is deleted, so the test can see the prompt outlived the editor.
    juce::Component::SafePointer<juce::AlertWindow> safeWindow (window);

    e.closeEditor();
    EXPECT_TRUE (waitFor ([] { return openMenuWindows() == 0; }));

    // A delete answer arriving after the editor has closed.
    lateMenuAnswer (SelectionNoteMenuId::deleteNotes);
    ASSERT_NE (safeWindow.getComponent(), nullptr);
    safeWindow->getTextEditor ("pitch")->setText ("G#5");
    safeWindow->exitModalState (1);
    EXPECT_TRUE (waitFor ([&] { return safeWindow.getComponent() == nullptr; }));

    const auto notes = e.processor.noteStore.copyNotes();
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0].noteNumber, 60);
    // Neither the late delete nor the late pitch answer reached the store.
    EXPECT_EQ (e.processor.noteStore.getUndoStepCount(), before);
}

TEST (RollMenusGui, PromptAnswersEditTheSketchWhileTheRollLives)
{
    OpenEditor e;
    auto& roll = e.roll();
    promptSetPitchForSelection (roll, { e.first }, setPitchMessageForNote(), e.first);
    juce::Component::SafePointer<juce::AlertWindow> window (openAlertWindow());
    ASSERT_NE (window.getComponent(), nullptr);
    window->getTextEditor ("pitch")->setText ("G#5");
    window->exitModalState (1);
    EXPECT_TRUE (waitFor ([&] { return window.getComponent() == nullptr; }));
    // With 60 as C5, G#5 is 60 + 8 = 68.
    EXPECT_EQ (e.processor.noteStore.findNote (e.first)->noteNumber, 68);

    // Loop values: good ones are stored, bad ones change nothing.
    struct Case { const char* text; double loopStartBar; };
    // The bar value carries over from case to case: "0.75", "abc" and "99999" are rejected and
    // leave the earlier 2.5, and "3" is then accepted.
    const Case cases[] = { { "2.5", 2.5 }, { "0.75", 2.5 }, { "abc", 2.5 }, { "99999", 2.5 }, { "3", 3 } };
    for (const auto& c : cases)
    {
        // Each case opens a fresh prompt on the same roll.
        promptStartAtBar (roll);
        juce::Component::SafePointer<juce::AlertWindow> bar (openAlertWindow());
        ASSERT_NE (bar.getComponent(), nullptr);
        bar->getTextEditor ("bar")->setText (c.text);
        bar->exitModalState (1);
        EXPECT_TRUE (waitFor ([&] { return bar.getComponent() == nullptr; }));
        EXPECT_DOUBLE_EQ (roll.model.playback.loopStartBar, c.loopStartBar) << c.text;
    }
}
