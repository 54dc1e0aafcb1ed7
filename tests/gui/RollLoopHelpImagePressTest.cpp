/*
 * Checks with mouse presses on the created editor that ruler drags set a loop range, the play
 * start and a selection, that the help icon toggles help without placing a note, and that the
 * reference image's panel absorbs presses and drives its sliders and lock switch. ThreeNotes adds
 * three notes to CreatedEditorRig. Positions are worked out in roll coordinates, from the roll's
 * beat and pitch conversions and the painted panel bounds, and translated with fromRoll. The image
 * tests write a PNG to the temp directory, load it through the editor, wait until the panel has
 * been painted, and delete the file at the end.
 */
#include <gtest/gtest.h>

#include "engine/NoteStore.h"
#include "pianoroll/RollTypes.h"
#include "gui/CreatedEditorRig.h"

// Presses on the loop strip, the help icon and the reference image's panel of
// the editor the processor creates, from real mouse events.

namespace
{
// The fixed y of every ruler press, in roll coordinates.
constexpr float rulerY = 57.0f;

// Notes at beats 1 .. 3 (pitch 60), 4 .. 6 (64) and 8 .. 10 (67).
struct ThreeNotes : CreatedEditorRig
{
    ThreeNotes()
    {
        first = addNote (60, 1.0, 2.0);
        second = addNote (64, 4.0, 2.0);
        third = addNote (67, 8.0, 2.0);
    }

    // Turns a beat into roll x through the roll's own beatToX, then maps the point with fromRoll
    // for the rig's mouse.
    juce::Point<float> onRuler (double beat) { return fromRoll (roll().beatToX (beat), rulerY); }
    size_t noteCount() { return processor.noteStore.copyNotes().size(); }

    // Note ids returned by addNote. They stay -1 only until the constructor assigns them.
    int first = -1, second = -1, third = -1;
};

// A real picture file, as the FILE menu's image import reads it.
juce::File writeTestImage()
{
    // A 64 x 48 ARGB image filled with one colour.
    juce::Image picture (juce::Image::ARGB, 64, 48, true);
    picture.clear (picture.getBounds(), juce::Colours::orange);
    auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("roll_overlay_test.png");
    // FileOutputStream writes after any existing content, so an old file is removed first to keep
    // the PNG whole.
    file.deleteFile();
    // The stream closes when the function returns, before the caller reads the file.
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (picture, out);
    return file;
}
} // namespace

TEST (RollLoopRange, LettingGoSetsThePlayStartAndSelectsTheNotesInside)
{
    struct Case
    {
        const char* name;
        int tool;
        bool rightButton;
    };
    // A left drag with Select and a right drag with Pencil must give the same result.
    for (const auto c : { Case { "Select tool, left drag", selectTool, false },
                          Case { "Pencil tool, right drag", pencilTool, true } })
    {
        SCOPED_TRACE (c.name);
        ThreeNotes e;
        e.roll().model.tools.currentTool = c.tool;
        // Drawn right to left, from beat 5 back to beat 2.
        e.drag (e.onRuler (5.0), e.onRuler (2.0), c.rightButton);

        const auto& model = e.roll().model;
        EXPECT_TRUE (model.overlays.loopRange.active);
        // The play start is the lower end of the range, beat 2, even though the drag began at 5.
        EXPECT_DOUBLE_EQ (model.playback.playStartBeat, 2.0);
        // The range 2 .. 5 overlaps the first note (1 .. 3) and the second (4 .. 6) but not the
        // third (8 .. 10). Overlap is enough, since the first note starts before beat 2.
        EXPECT_EQ (model.selection.selectedNotes, (std::set<int> { e.first, e.second }));
        EXPECT_EQ (model.selection.focusNoteId, e.first);
    }
}

TEST (RollLoopRange, AnEmptyRangeLeavesThePlayStartAndTheSelection)
{
    ThreeNotes e;
    auto& model = e.roll().model;
    model.tools.currentTool = selectTool;
    model.playback.playStartBeat = 6.0;
    model.selection.selectedNotes = { e.third };
    model.selection.focusNoteId = e.third;

    const auto p = e.onRuler (3.0);
    // A click without movement spans no beats, so the earlier play start of 6 and the selection
    // must survive.
    e.mouse->click (p.x, p.y);
    EXPECT_DOUBLE_EQ (model.playback.playStartBeat, 6.0);
    EXPECT_EQ (model.selection.selectedNotes, std::set<int> { e.third });
    EXPECT_EQ (model.selection.focusNoteId, e.third);
}

TEST (RollHelpIcon, APressShowsOrHidesTheHelpAndPlacesNoNote)
{
    ThreeNotes e;
    auto& roll = e.roll();
    const auto area = roll.getNoteAreaBounds();
    // The icon is 15 px in from the note area's bottom-left corner.
    const auto icon = e.fromRoll (area.getX() + 15.0f, area.getBottom() - 15.0f);

    e.mouse->click (icon.x, icon.y);
    EXPECT_TRUE (roll.model.panels.helpOpen);
    // Three notes remain, so the press placed none.
    EXPECT_EQ (e.noteCount(), 3u);

    e.mouse->pause();
    e.mouse->click (icon.x, icon.y);
    EXPECT_FALSE (roll.model.panels.helpOpen);
    EXPECT_EQ (e.noteCount(), 3u);
}

TEST (RollImagePanel, PressesInsideThePanelNeverReachTheNotesUnderIt)
{
    ThreeNotes e;
    auto& roll = e.roll();
    const auto file = writeTestImage();
    e.editor->loadImageOverlay (file);
    // The bounds stay empty until the roll has painted the panel, and every position below is
    // taken from them.
    ASSERT_TRUE (waitFor ([&roll] { return ! roll.paintedControls.imagePanelBounds.isEmpty(); }));
    const auto panel = roll.paintedControls.imagePanelBounds;

    // A note right under the panel's title strip.
    const auto titleY = panel.getY() + 8.0f;
    // This note lies right under the title strip, so any press passing through the panel would hit
    // it.
    const auto under = e.addNote (roll.yToPitch (titleY), roll.xToBeat (panel.getX() + 20.0f), 2.0);
    const auto title = e.fromRoll (panel.getX() + 40.0f, titleY);
    // Neither a left nor a right press may select the note or queue a note menu. openPopupMenus
    // confirms that no menu opened.
    for (const bool right : { false, true })
    {
        e.mouse->pause();
        e.mouse->click (title.x, title.y, right);
        EXPECT_TRUE (roll.model.selection.selectedNotes.empty()) << right;
        EXPECT_FALSE (roll.model.menus.noteMenuPending) << right;
        EXPECT_EQ (e.noteCount(), 4u) << right;
    }
    EXPECT_EQ (openPopupMenus(), 0);

    // The Opacity slider follows a drag from its left end to past its right.
    const auto opacityY = panel.getY() + 20.0f + 14.0f;
    e.mouse->pause();
    // The drag ends 30 px past the panel's right edge, so the value clamps at 1. The slider index
    // returns to -1 after the release.
    e.drag (e.fromRoll (panel.getX() + 6.0f, opacityY), e.fromRoll (panel.getRight() + 30.0f, opacityY), false);
    EXPECT_FLOAT_EQ (roll.model.imageOverlay.opacity, 1.0f);
    EXPECT_EQ (roll.model.imageOverlay.sliderIndex, -1);
    EXPECT_EQ (e.noteCount(), 4u);

    // Clear Image drops the image; the same place then reaches the note.
    const auto clear = e.fromRoll (panel.getCentreX(), panel.getBottom() - 14.0f);
    e.mouse->pause();
    e.mouse->click (clear.x, clear.y);
    EXPECT_FALSE (roll.model.imageOverlay.visible);
    e.mouse->pause();
    // With the panel gone, the same press reaches the note underneath and selects it.
    e.mouse->click (title.x, title.y);
    EXPECT_EQ (roll.model.selection.selectedNotes, std::set<int> { under });
    file.deleteFile();
}

TEST (RollImagePanel, LockedKeepsBothScalesEqual)
{
    ThreeNotes e;
    auto& roll = e.roll();
    const auto file = writeTestImage();
    e.editor->loadImageOverlay (file);
    ASSERT_TRUE (waitFor ([&roll] { return ! roll.paintedControls.imagePanelBounds.isEmpty(); }));
    const auto panel = roll.paintedControls.imagePanelBounds;
    auto& overlay = roll.model.imageOverlay;
    // The y of the Scale W slider, counted down from the panel's top. The lock switch sits 127 px
    // below the top.
    const auto scaleW = e.fromRoll (panel.getCentreX(), panel.getY() + 20.0f + 9.0f + 78.0f + 7.0f);
    const auto lockSwitch = e.fromRoll (panel.getCentreX(), panel.getY() + 127.0f);

    // Locked (the default): Scale W at the slider's middle moves both.
    ASSERT_TRUE (overlay.locked);
    e.mouse->click (scaleW.x, scaleW.y);
    // A click at the slider's middle sets Scale W to 2.55, and while locked Scale H takes the same
    // value.
    EXPECT_NEAR (overlay.scaleW, 2.55f, 1e-4f);
    EXPECT_FLOAT_EQ (overlay.scaleH, overlay.scaleW);

    // Free: Scale W alone; locking again copies it into Scale H.
    e.mouse->pause();
    e.mouse->click (lockSwitch.x, lockSwitch.y);
    EXPECT_FALSE (overlay.locked);
    e.mouse->pause();
    const auto leftEnd = e.fromRoll (panel.getX() + 6.0f, 0.0f).x;
    // Unlocked, the left end sets only Scale W to 0.1, and Scale H keeps 2.55.
    e.mouse->click (leftEnd, scaleW.y);
    EXPECT_NEAR (overlay.scaleW, 0.1f, 1e-4f);
    EXPECT_NEAR (overlay.scaleH, 2.55f, 1e-4f);
    e.mouse->pause();
    e.mouse->click (lockSwitch.x, lockSwitch.y);
    EXPECT_TRUE (overlay.locked);
    EXPECT_FLOAT_EQ (overlay.scaleH, overlay.scaleW);
    file.deleteFile();
}
