// The roll's cursors and what an open panel does to the pointer, driven by
// pointer events through the window of the editor the processor creates.

#include <gtest/gtest.h>

#include <functional>

#include "gui/CreatedEditorRig.h"
#include "gui/OpenMenus.h"
#include "gui/generators/KeyboardMidiDialog.h"
#include "pianoroll/model/PreferencesLayout.h"
#include "pianoroll/model/QuickStartLayout.h"

namespace
{
// The rig holds one note at pitch 60 from beat 2 for 2 beats. It paints in its constructor, so
// paintedControls holds real bounds before any case reads them.
struct CursorRig : CreatedEditorRig
{
    CursorRig()
    {
        // Holds the id addNote returns; the selection-move case selects it together with a second
        // note.
        note = addNote (60, 2.0, 2.0);
        paint();
    }

    // Paints once, so that the rectangles the pointer tests are current.
    void paint() { roll().createComponentSnapshot (roll().getLocalBounds()); }

    // Repaints first, so the hit rectangles match any state a case has just set. It then maps the
    // roll-local point through fromRoll, because the mouse is driven in the editor's coordinates.
    void moveTo (juce::Point<float> inRoll)
    {
        paint();
        const auto p = fromRoll (inRoll.x, inRoll.y);
        mouse->move (p.x, p.y);
    }

    // Beat 3 is the middle of the note spanning beats 2 to 4, and half a row below pitchToY (60)
    // is that row's centre, so the point is well inside the note.
    juce::Point<float> onNote() { return { roll().beatToX (3.0), roll().pitchToY (60) + roll().getRowHeight() / 2.0f }; }
    // Beat 10 on pitch 64 is far from the only note, so the pointer there has no note under it.
    juce::Point<float> emptyCell() { return { roll().beatToX (10.0), roll().pitchToY (64) + roll().getRowHeight() / 2.0f }; }

    juce::MouseCursor cursor() { return roll().getMouseCursor(); }
    // Joins both status strings, so the result is non-empty when either the status message or the
    // hover text is set.
    juce::String hints() { return roll().model.status.statusMessage + roll().model.status.hoverStatusText; }

    int note = -1;
};

using Where = std::function<juce::Point<float> (CursorRig&)>;
using Prepare = std::function<void (CursorRig&)>;
using Expect = std::function<juce::MouseCursor (CursorRig&)>;

// Wraps a standard cursor type in a juce::MouseCursor, so a case can compare it with the roll's
// cursor by equality.
juce::MouseCursor standard (juce::MouseCursor::StandardCursorType type) { return juce::MouseCursor (type); }
} // namespace

// The pointer at rest: the floating buttons show the hand, the play-start
// marker the move cursor, and an open panel shows only its own cursor, with
// no hint and no hover of the note under it.
TEST (RollPointer, HoverShowsTheCursorOfWhatIsOnTop)
{
    // Where and Expect are functions of the rig, because the point is read from bounds painted
    // after setup and the expected image belongs to that rig's roll.
    struct Case
    {
        const char* name;
        Prepare setup;
        Where where;
        Expect expected;
        bool hint;          // a status hint is expected
    };
    const auto nothing = [] (CursorRig&) {};
    const auto hand = [] (CursorRig&) { return standard (juce::MouseCursor::PointingHandCursor); };
    const auto arrow = [] (CursorRig&) { return standard (juce::MouseCursor::NormalCursor); };
    const auto move = [] (CursorRig& r) { return r.roll().images.moveCursor; };
    const auto onNote = [] (CursorRig& r) { return r.onNote(); };
    // Puts the play-start marker at beat 6, clear of the note (beats 2 to 4) and of the empty cell
    // at beat 10.
    const auto marker = [] (CursorRig& r) { r.roll().model.playback.playStartBeat = 6.0; };
    const Case cases[] = {
        { "a note, no panel", nothing, onNote, move, true },
        { "corner help button", nothing, [] (CursorRig& r) { return r.roll().paintedControls.helpButtonBounds.getCentre(); }, hand, false },
        { "corner link button", nothing, [] (CursorRig& r) { return r.roll().paintedControls.linkButtonBounds.getCentre(); }, hand, false },
        { "small help icon", nothing,
          [] (CursorRig& r) { return juce::Point<float> (55.0f, r.roll().getNoteAreaBounds().getBottom() - 15.0f); }, hand, false },
        { "computer-keyboard banner", [] (CursorRig& r) { r.roll().model.keyboardMidi.enabled = true; },
          [] (CursorRig& r) { return r.roll().paintedControls.keyboardBannerBounds.getCentre(); }, hand, false },
        { "play-start handle in the ruler", marker, [] (CursorRig& r) { return juce::Point<float> (r.roll().beatToX (6.0) + 2.0f, 66.0f); },
          move, false },
        { "play-start line over the notes", marker,
          [] (CursorRig& r) { return juce::Point<float> (r.roll().beatToX (6.0) + 1.0f, r.roll().pitchToY (70)); }, move, false },
        { "quick-start card", [] (CursorRig& r) { r.roll().model.panels.quickStartOpen = true; },
          [] (CursorRig& r) { return r.roll().paintedControls.quickStartCardBounds.getCentre(); }, arrow, false },
        { "quick-start close box", [] (CursorRig& r) { r.roll().model.panels.quickStartOpen = true; },
          [] (CursorRig& r) { return quickStartCloseBox (r.roll().paintedControls.quickStartCardBounds).getCentre(); }, hand, false },
        { "Preferences over a note", [] (CursorRig& r) { r.roll().model.panels.preferencesOpen = true; }, onNote, arrow, false },
        { "Preferences' Customize Shortcuts", [] (CursorRig& r) { r.roll().model.panels.preferencesOpen = true; },
          [] (CursorRig& r) { return PreferencesLayout (r.roll().getWidth(), r.roll().getHeight()).shortcutsButton().getCentre(); },
          hand, false },
        { "Preferences over a tool button", [] (CursorRig& r) { r.roll().model.panels.preferencesOpen = true; },
          [] (CursorRig& r) { return juce::Point<float> ((float) r.roll().getWidth() - 250.0f, 20.0f); }, arrow, false },
        { "Camera over a note", [] (CursorRig& r) { r.roll().model.panels.cameraSettingsOpen = true; }, onNote, arrow, false },
        { "Link over a note", [] (CursorRig& r) { r.roll().model.panels.linkPanelOpen = true; }, onNote, arrow, false },
        { "DESIGN over a note", [] (CursorRig& r) { r.roll().model.panels.designPanelOpen = true; }, onNote, arrow, false },
        { "Custom Colors over a note", [] (CursorRig& r) { r.roll().model.panels.customColours.open = true; }, onNote, arrow, false },
        { "MPE Defaults over a note", [] (CursorRig& r) { r.roll().model.expressionDefaults.open = true; }, onNote, arrow, false },
    };
    // Each case builds a fresh rig, so the panel flags and the keyboard setting of one case never
    // reach the next.
    for (const auto& c : cases)
    {
        CursorRig rig;
        // Setup runs before the paint, so the point is taken from bounds painted with the case's
        // panel already open.
        c.setup (rig);
        rig.paint();
        const auto at = c.where (rig);
        // A control that was not painted leaves empty bounds centred on the origin. The ASSERT
        // then ends the whole test, skipping the remaining cases.
        ASSERT_FALSE (at.isOrigin()) << c.name << ": the control was not painted";
        // From somewhere else first, so that the move is one the roll sees.
        rig.moveTo (rig.emptyCell() + juce::Point<float> (3.0f, 0.0f));
        // The second move lands on the case's point after a move from beside the empty cell, so
        // the roll sees it as a change of position.
        rig.moveTo (at);
        // Compares with the cursor evaluated on this rig, because the move cursor is an image held
        // by this roll.
        EXPECT_TRUE (rig.cursor() == c.expected (rig)) << c.name;
        // Prints the hint text, so a failing case shows what the status line said.
        EXPECT_EQ (rig.hints().isNotEmpty(), c.hint) << c.name << ": " << rig.hints();
    }
}

// A gesture shows its cursor from the press (or from its first real move)
// to the release, which gives the tool's cursor back.
TEST (RollPointer, DragsShowTheirCursorUntilTheRelease)
{
    // The from and to points are evaluated only after setup, and rightButton chooses the button of
    // the press.
    struct Case
    {
        const char* name;
        Prepare setup;
        Where from, to;
        bool rightButton;
        Expect during;
    };
    const auto nothing = [] (CursorRig&) {};
    const auto dragging = [] (CursorRig& r) { return r.roll().images.dragCursor; };
    const auto erasing = [] (CursorRig& r) { return r.roll().images.eraseCursor; };
    const auto moving = [] (CursorRig& r) { return r.roll().images.moveCursor; };
    const auto onNote = [] (CursorRig& r) { return r.onNote(); };
    const auto empty = [] (CursorRig& r) { return r.emptyCell(); };
    // 60 pixels to the right of the empty cell on the same row, far enough for every gesture here
    // to count as a drag.
    const auto right = [] (CursorRig& r) { return r.emptyCell() + juce::Point<float> (60.0f, 0.0f); };
    const Case cases[] = {
        { "new note", nothing, empty, right, false, dragging },
        { "note move", nothing, onNote, right, false, dragging },
        { "right-drag erase", nothing, empty, right, true, erasing },
        { "selection move", [] (CursorRig& r)
          {
              // A second note at pitch 64 from beat 2 to 3. With the select tool and both notes
              // selected, the press on the first note moves the selection, which shows the move
              // cursor.
              const auto other = r.addNote (64, 2.0, 1.0);
              r.roll().model.tools.currentTool = selectTool;
              r.roll().model.selection.selectedNotes = { r.note, other };
          },
          onNote, right, false, moving },
        { "play-start marker", nothing, [] (CursorRig& r) { return juce::Point<float> (r.roll().beatToX (1.0), 60.0f); },
          [] (CursorRig& r) { return juce::Point<float> (r.roll().beatToX (5.0), 60.0f); }, false, moving },
    };
    for (const auto& c : cases)
    {
        CursorRig rig;
        c.setup (rig);
        // Sets the cursor of the current tool and captures it after setup, so the select tool of
        // the selection case is what the release must give back.
        rig.roll().applyToolCursor();
        const auto toolCursor = rig.cursor();
        // Calls c.from twice for x and y. Both calls give the same point, because nothing changes
        // between them.
        const auto from = rig.fromRoll (c.from (rig).x, c.from (rig).y);
        const auto to = rig.fromRoll (c.to (rig).x, c.to (rig).y);
        rig.mouse->press (from.x, from.y, c.rightButton);
        // A first move halfway along the press row before the final move, so a gesture that starts
        // on its first real move has started before the check.
        rig.mouse->move ((from.x + to.x) / 2.0f, from.y);
        rig.mouse->move (to.x, to.y);
        EXPECT_TRUE (rig.cursor() == c.during (rig)) << c.name;
        rig.mouse->release (to.x, to.y);
        // After the release the cursor must be the one captured before the press.
        EXPECT_TRUE (rig.cursor() == toolCursor) << c.name << ": the release gives the tool's cursor back";
    }
}

// Ghost painting starts with a right double press and shows the erase cursor.
TEST (RollPointer, GhostPaintingShowsTheEraseCursor)
{
    CursorRig rig;
    const auto at = rig.fromRoll (rig.emptyCell().x, rig.emptyCell().y);
    // A right click, then a right press at the same point, is the right double press that starts
    // ghost painting.
    rig.mouse->click (at.x, at.y, true);
    rig.mouse->press (at.x, at.y, true);
    // ASSERT, so the cursor check runs only if the ghost brush has started.
    ASSERT_TRUE (rig.roll().model.menus.ghostBrush.active);
    EXPECT_TRUE (rig.cursor() == rig.roll().images.eraseCursor);
    // Releases so the stroke ends before the rig is destroyed.
    rig.mouse->release (at.x, at.y);
}

// With a panel over the roll the status line hides, as it does under the
// routing dialog, and comes back when they close.
TEST (RollPointer, TheStatusLineHidesUnderThePanelsAndTheRoutingDialog)
{
    CursorRig rig;
    auto& editor = *rig.editor;
    // Clicks the File button, whose centre is mapped into the editor's coordinates. It then polls
    // for up to 2000 for the named menu item, and returns whether the item was chosen.
    const auto chooseFileItem = [&] (const juce::String& item)
    {
        const auto file = editor.getLocalArea (&editor.fileButton, editor.fileButton.getLocalBounds()).getCentre().toFloat();
        rig.mouse->pause();
        rig.mouse->click (file.x, file.y);
        return waitFor ([&] { return openmenus::choose (item); }, 2000);
    };
    const auto shown = [&] { return editor.statusBar.isVisible(); };
    // The status line must be visible at the start, or its hiding could not be observed.
    ASSERT_TRUE (waitFor (shown, 2000));

    struct Case
    {
        const char* item;
        std::function<void()> close;
    };
    // Each panel closes in its own way: Escape for Design, clearing the flag for Preferences, and
    // closeRoutingDialog for the routing dialog.
    const Case cases[] = {
        { "Design...", [&] { rig.key (juce::KeyPress::escapeKey); } },
        { "Preferences...", [&] { rig.roll().model.panels.preferencesOpen = false; } },
        { "MIDI Routing...", [&] { editor.closeRoutingDialog(); } },
    };
    // All cases share one rig in order, so each close must bring the status line back before the
    // next item opens.
    for (const auto& c : cases)
    {
        ASSERT_TRUE (chooseFileItem (c.item)) << c.item;
        EXPECT_TRUE (waitFor ([&] { return ! shown(); }, 2000)) << c.item;
        c.close();
        EXPECT_TRUE (waitFor (shown, 2000)) << c.item;
    }
}

// A tool dialog over the roll covers the status line too, from the Tools
// menu's press until its own close box.
TEST (RollPointer, TheStatusLineHidesUnderAToolDialog)
{
    CursorRig rig;
    auto& roll = rig.roll();
    const auto clickInRoll = [&] (juce::Point<float> p)
    {
        const auto at = rig.fromRoll (p.x, p.y);
        rig.mouse->pause();
        rig.mouse->click (at.x, at.y);
    };
    const auto shown = [&] { return rig.editor->statusBar.isVisible(); };
    ASSERT_TRUE (waitFor (shown, 2000));
    // Repaints on every poll until the Tools menu button has bounds, because the click below is
    // aimed at their centre.
    ASSERT_TRUE (waitFor ([&] { rig.paint(); return ! roll.paintedControls.toolsMenuButtonBounds.isEmpty(); }, 2000));

    clickInRoll (roll.paintedControls.toolsMenuButtonBounds.getCentre());
    ASSERT_TRUE (waitFor ([&] { return openmenus::choose ("Computer Keyboard"); }, 2000));
    // The dialog appears only after the menu choice has been handled, so its pointer is read only
    // after this wait.
    ASSERT_TRUE (waitFor ([&] { return roll.keyboardMidiDialog.getDialog() != nullptr; }, 2000));
    auto* dialog = roll.keyboardMidiDialog.getDialog();
    EXPECT_TRUE (waitFor ([&] { return ! shown(); }, 2000));

    // closeBounds is empty until the dialog has laid out its close box.
    ASSERT_TRUE (waitFor ([&] { return ! dialog->closeBounds.isEmpty(); }, 2000));
    // closeBounds is in the dialog's coordinates; getLocalPoint maps it into the roll, and
    // clickInRoll then maps it into the editor.
    clickInRoll (roll.getLocalPoint (dialog, dialog->closeBounds.getCentre()));
    EXPECT_TRUE (waitFor (shown, 2000));
}

// At 200 % the status line is twice as high and its text twice as large:
// the line grows with it, so the Pencil's hint is not cut.
TEST (RollPointer, TheStatusHintFitsAtTwiceTheScale)
{
    // Saves the scale and restores it after the inner block, so the rig is destroyed while the
    // scale is still 200.
    auto& settings = getAppSettings();
    const auto scale = settings.uiScale;
    settings.uiScale = 200;
    {
        CursorRig rig;
        rig.editor->setSize (1600, 900);
        rig.moveTo (rig.emptyCell());
        auto& bar = rig.editor->statusBar;
        // Waits for the Pencil's hint over the empty cell before measuring it.
        ASSERT_TRUE (waitFor ([&] { return bar.message.contains ("Click: Place note"); }, 2000));
        runMessageLoopFor (100);
        // Measures the message at font height 22, the doubled text size the test comment
        // describes.
        const auto textWidth = juce::Font (22.0f).getStringWidthFloat (bar.message);
        // At 200 % the bar must be 44 high.
        EXPECT_EQ (bar.getHeight(), 44);
        // The text must fit inside the bar less 16 on each side and 10 more. At a bar width of
        // 1600, for example, that leaves 1558.
        EXPECT_GT ((float) bar.getWidth() - 16.0f * 2.0f - 10.0f, textWidth) << bar.message;
    }
    settings.uiScale = scale;
}
