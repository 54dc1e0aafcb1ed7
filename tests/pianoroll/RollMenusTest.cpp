/*
 * Checks the piano roll's menu builders by turning each built RollMenuItems list into strings with
 * linesOf, so a whole menu can be compared against one expected list. For a right-click on a note,
 * locateNoteMenuTarget first works out which segment and which LFO of the note sit under the x
 * position, and buildNoteContextMenu then builds its items from that context, the model and the
 * notes. The other builders take the model and notes, a set of points, a count or a small facts
 * struct. Shortcut texts are built through getKeyBindings, so the expected strings follow whatever
 * keys are bound.
 */
#include <gtest/gtest.h>

#include "pianoroll/RollTypes.h"
#include "pianoroll/menus/LanePointsMenu.h"
#include "pianoroll/menus/NoteContextMenu.h"
#include "pianoroll/menus/PointContextMenu.h"
#include "pianoroll/menus/SelectionNoteMenu.h"
#include "pianoroll/menus/SmallNoteMenus.h"
#include "pianoroll/menus/ToolsMenu.h"
#include "pianoroll/model/RollView.h"
#include "settings/KeyBindings.h"
#include "RollTestSketch.h"

using rollTestSketch::makeNote;

namespace
{
// A menu as lines of "text|id|enabled|ticked", separators as "----".
std::vector<std::string> linesOf (const RollMenuItems& items)
{
    // Submenus are flattened in place by recursion, and each of their lines is indented by two
    // spaces, so nesting shows in one flat list.
    std::vector<std::string> lines;
    for (const auto& i : items)
    {
        // A separator is tested first, so any text or id it carries never shows up in the lines.
        if (i.separator)
            lines.push_back ("----");
        else if (! i.subItems.empty())
        {
            // A submenu header has only its text and " >"; its own id and enabled state are not
            // part of the comparison.
            lines.push_back ((i.text + " >").toStdString());
            for (const auto& line : linesOf (i.subItems))
                lines.push_back ("  " + line);
        }
        else
            lines.push_back ((i.text + "|" + juce::String (i.id) + "|" + (i.enabled ? "on" : "off")
                              + (i.ticked ? "|ticked" : "")).toStdString());
    }
    // An empty item list gives an empty vector, which is what the quick-menu test with zero notes
    // relies on.
    return lines;
}

// The bound label is upper-cased, because the expected menu texts show shortcut letters in
// capitals, as in "Ctrl+L".
std::string key (int action)
{
    return getKeyBindings().getKeyLabel (action).toUpperCase().toStdString();
}

// Every locate call uses the same 1000 by 650 geometry built on the model's view, so a beat passed
// through xOf lands on the same pixel in each test.
RollGeometry defaultGeometry (const RollModel& model) { return { model.view, 1000, 650 }; }
} // namespace

TEST (RollMenus, NoteContextMenuOfAPlainNote)
{
    RollModel model;
    model.selection.selectedNotes = { 1 };
    const std::vector<NoteData> notes { makeNote (1, 60, 0, 2) };
    // Beat 0.5 of a two-beat note that has no pitch points of its own: the context covers segment
    // 0 to 1, asks for anchors, and reports no LFO as -1.
    const auto context = locateNoteMenuTarget (notes, 1, rollTestSketch::xOf (0.5), defaultGeometry (model));
    EXPECT_EQ (context.segmentStart, 0);
    EXPECT_EQ (context.segmentEnd, 1);
    EXPECT_TRUE (context.needsAnchors);
    EXPECT_EQ (context.lfoIndex, -1);

    // With empty note and pitch clipboards, Paste (18) and Paste Pitch (15) are off, and so is
    // Align Note-On (25). Ids follow no display order, so each has to be checked by value.
    const std::vector<std::string> expected {
        "LFO...  (Ctrl+L)|8|on", "----", "Chop...  (Ctrl+" + key (KeyBindingAction::chop) + ")|23|on", "----",
        "Delete 1 note|1|on", "Copy  (Ctrl+C)|16|on", "Cut  (Ctrl+X)|17|on", "Paste  (Ctrl+V)|18|off", "----",
        "Arpeggiate 1 note|2|on", "----", "Ghost 1 note|4|on", "----", "Follow Note|5|on", "----",
        "Change Design...|6|on", "----", "Simplify Pitch Points  (Ctrl+Q)|9|on", "Set Pitch...|10|on",
        "Copy Pitch|19|on", "Paste Pitch|15|off", "----",
        "Detuned Unison...  (" + key (KeyBindingAction::unison) + ")|13|on", "----", "Align Note-On  (N)|25|off",
    };
    EXPECT_EQ (linesOf (buildNoteContextMenu (context, model, notes)), expected);
}

TEST (RollMenus, NoteContextMenuFollowsTheTargetsState)
{
    RollModel model;
    model.selection.selectedNotes = { 1, 2 };
    model.menus.pitchClipboard = 61.0;
    model.clipboards.notes = { makeNote (9, 60, 0, 1) };
    model.follow.followMode = followOneNote;
    model.follow.followNoteId = 1;
    auto target = makeNote (1, 60, 0, 2, { { 0.1, 0 }, { 0.4, 1 }, { 0.9, 0 } });
    PitchLfo lfo;
    lfo.t0 = 0.2;
    lfo.t1 = 0.5;
    target.pitchLfos = { lfo };
    target.hasChop = true;
    target.hasColour = true;
    auto other = makeNote (2, 64, 0, 1);
    other.ghosted = true;
    const std::vector<NoteData> notes { target, other };

    // Each case is a right-click beat and the segment and LFO the context should report for it.
    struct Case { double beat; int segmentStart, segmentEnd, lfoIndex; };
    // The points at t 0.1, 0.4 and 0.9 of a two-beat note sit at beats 0.2, 0.8 and 1.8, and the
    // LFO at t 0.2 to 0.5 covers beats 0.4 to 1.0. Beat 0.5 falls between the first two points and
    // inside the LFO, giving segment 0 to 1 and LFO 0. Beat 1.2 gives segment 1 to 2. Beats 0.1
    // and 1.9 lie outside the points, and there the segment spans first to last point.
    const Case cases[] = { { 0.5, 0, 1, 0 }, { 1.2, 1, 2, -1 }, { 0.1, 0, 2, -1 }, { 1.9, 0, 2, -1 } };
    for (const auto& c : cases)
    {
        const auto context = locateNoteMenuTarget (notes, 1, rollTestSketch::xOf (c.beat), defaultGeometry (model));
        EXPECT_EQ (context.segmentStart, c.segmentStart) << c.beat;
        EXPECT_EQ (context.segmentEnd, c.segmentEnd) << c.beat;
        EXPECT_EQ (context.lfoIndex, c.lfoIndex) << c.beat;
        // The note has its own points, so no anchors are needed in any of the cases.
        EXPECT_FALSE (context.needsAnchors);
    }

    const auto context = locateNoteMenuTarget (notes, 1, rollTestSketch::xOf (0.5), defaultGeometry (model));
    const auto menu = buildNoteContextMenu (context, model, notes);
    const auto lines = linesOf (menu);
    // Over an LFO, the top item "LFO..." (8) is replaced by three items that edit, bake or delete
    // that LFO.
    EXPECT_EQ (lines[0], "Edit LFO...|11|on");
    EXPECT_EQ (lines[1], "Bake LFO to Points|12|on");
    EXPECT_EQ (lines[2], "Delete LFO|14|on");
    // Each of these items comes from the state set up above: the chop, the second selected note,
    // the ghosted other note, the note being followed, and the custom colour.
    for (const auto& [id, text] : std::vector<std::pair<int, std::string>> {
             { 20, "Edit Chop..." }, { 21, "Bake Chop" }, { 22, "Delete Chop" }, { 1, "Delete 2 notes" },
             { 3, "Tune 2 notes (JI)" }, { 4, "Unghost 2 notes" }, { 5, "Stop Following Note" },
             { 6, "Change Design (2 notes)..." }, { 7, "Reset Color" }, { 26, "Convert to Standard MIDI" } })
    {
        const auto* item = findMenuItem (menu, id);
        ASSERT_NE (item, nullptr) << text;
        EXPECT_EQ (item->text.toStdString(), text);
    }
    // The note already has a chop, so "Chop..." (23) is left out rather than shown disabled.
    EXPECT_EQ (findMenuItem (menu, 23), nullptr);
    // These are enabled because of the filled note clipboard, the pitch clipboard of 61, and the
    // two selected notes. All three were off in the single-note test.
    EXPECT_TRUE (findMenuItem (menu, 18)->enabled);
    EXPECT_TRUE (findMenuItem (menu, 15)->enabled);
    EXPECT_TRUE (findMenuItem (menu, 25)->enabled);

    // Every id of the menu is its own.
    std::set<int> ids;
    // Only the top level is walked, so ids inside submenus are not part of this uniqueness check.
    for (const auto& i : menu)
    {
        if (! i.separator)
        {
            EXPECT_TRUE (ids.insert (i.id).second) << i.id;
        }
    }
}

TEST (RollMenus, NoteContextMenuOfAMissingTarget)
{
    RollModel model;
    // Note id 5 is not in the empty list, so the context comes back with segmentStart -1.
    const auto context = locateNoteMenuTarget ({}, 5, 100.0f, defaultGeometry (model));
    EXPECT_EQ (context.segmentStart, -1);
    const auto menu = buildNoteContextMenu (context, model, {});
    // With no target, the LFO entry is dropped, but the note-level items such as Delete stay.
    EXPECT_EQ (findMenuItem (menu, 8), nullptr);
    EXPECT_NE (findMenuItem (menu, 1), nullptr);
}

TEST (RollMenus, SelectionNoteMenu)
{
    RollModel model;
    model.selection.selectedNotes = { 1, 2, 3 };
    std::vector<NoteData> notes { makeNote (1, 60, 0, 1), makeNote (2, 62, 1, 1), makeNote (3, 64, 2, 1) };
    // Three selected notes bring Strum, Join and the flips that the note menu lacks. Paste is off
    // because the note clipboard is empty.
    const std::vector<std::string> expected {
        "Delete 3 notes|1|on", "Copy  (Ctrl+C)|14|on", "Cut  (Ctrl+X)|15|on", "Paste  (Ctrl+V)|16|off", "----",
        "Arpeggiate 3 notes|2|on", "Strum 3 notes  (Ctrl+" + key (KeyBindingAction::strum) + ")|13|on",
        "Join 3 notes  (" + key (KeyBindingAction::quickJoin) + ")|3|on", "Tune 3 notes|4|on", "----",
        "Ghost 3 notes|5|on", "----", "Simplify Pitch Points  (Ctrl+Q)|6|on", "Set Pitch...|9|on", "----",
        "Change Design (3 notes)...|7|on", "Reset Color|8|on", "----",
        "Detuned Unison...  (" + key (KeyBindingAction::unison) + ")|10|on", "----", "Flip Vertical|11|on",
        "Flip Horizontal (Reverse)|12|on", "Chop...  (" + key (KeyBindingAction::chop) + ")|20|on",
    };
    EXPECT_EQ (linesOf (buildSelectionNoteMenu (model, notes)), expected);

    struct Case { Lane lane; const char* text; };
    const Case lanes[] = { { Lane::pressure, "Simplify Pressure Points  (Ctrl+Q)" },
                           { Lane::slide, "Simplify Slide Points  (Ctrl+Q)" },
                           { Lane::pan, "Simplify Pan Points  (Ctrl+Q)" } };
    // One note gets a pitch point and another is ghosted. With one ghosted note out of three, the
    // Ghost entry (5) already reads "Unghost 3 notes".
    notes[1].pitchPoints = { { 0, 1 } };
    notes[2].ghosted = true;
    // Item 21's wording follows the expression lane chosen in the model; its id stays the same.
    for (const auto& c : lanes)
    {
        model.lane.expressionLane = c.lane;
        const auto menu = buildSelectionNoteMenu (model, notes);
        ASSERT_NE (findMenuItem (menu, 21), nullptr);
        EXPECT_EQ (findMenuItem (menu, 21)->text, c.text);
        EXPECT_EQ (findMenuItem (menu, 5)->text, "Unghost 3 notes");
        EXPECT_NE (findMenuItem (menu, 22), nullptr);
    }
}

TEST (RollMenus, PointContextMenu)
{
    // Each case holds the selected points, the pitch clipboard value (-1 for none) and the
    // expected menu.
    struct Case { std::set<PointRef> points; double clipboard; std::vector<std::string> lines; };
    const std::vector<std::string> base { "----", "Set Pitch...|2|on", "Copy Pitch|3|on" };
    // Builds an expected menu from the Delete line, the shared pitch items, Paste Pitch in the
    // given state, Tune Points, and Add LFO when asked for.
    const auto with = [&] (std::string first, bool paste, bool lfo)
    {
        std::vector<std::string> lines { first };
        lines.insert (lines.end(), base.begin(), base.end());
        lines.push_back (std::string ("Paste Pitch|4|") + (paste ? "on" : "off"));
        lines.push_back ("Tune Points...|5|on");
        if (lfo)
            lines.push_back ("Add LFO...|6|on");
        return lines;
    };
    // Add LFO appears only in the three-point case, where all points belong to note 1. Two points
    // spread over notes 1 and 2 do not get it, and neither does a single point or an empty set.
    const Case cases[] = {
        { {}, -1, with ("Delete Point|1|on", false, false) },
        { { { 1, 0 } }, 60, with ("Delete Point|1|on", true, false) },
        { { { 1, 1 }, { 1, 2 }, { 1, 4 } }, -1, with ("Delete 3 Points|1|on", false, true) },
        { { { 1, 1 }, { 2, 0 } }, -1, with ("Delete 2 Points|1|on", false, false) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (linesOf (buildPointContextMenu (c.points, c.clipboard)), c.lines);
    // The span runs from the lowest to the highest selected index, 1 to 4, and so covers index 3
    // even though that point is not selected.
    const auto span = pointLfoSpan ({ { 1, 1 }, { 1, 2 }, { 1, 4 } });
    EXPECT_EQ (span.noteId, 1);
    EXPECT_EQ (span.first, 1);
    EXPECT_EQ (span.last, 4);
}

TEST (RollMenus, ToolsMenu)
{
    RollModel model;
    std::vector<NoteData> notes { makeNote (1, 60, 0, 1) };
    // Ramp, Strum, LFO, Chop and Join show both the plain key and the Ctrl form of their binding.
    const auto both = [] (int action) { return "  (" + key (action) + " / Ctrl+" + key (action) + ")"; };
    // With nothing selected, every tool that needs notes is off, and so is Unghost All because no
    // note is ghosted. The grid starts on Quad, which is ticked.
    const std::vector<std::string> nothingSelected {
        "Ramp" + both (KeyBindingAction::quickRamp) + "|10|off", "Strum" + both (KeyBindingAction::strum) + "|11|off",
        "LFO" + both (KeyBindingAction::quickLFO) + "|15|off", "Chop" + both (KeyBindingAction::chop) + "|16|off",
        "Detuned Unison  (" + key (KeyBindingAction::unison) + ")|18|off", "MPE Defaults  (Auto)|21|on",
        "Join Settings" + both (KeyBindingAction::quickJoin) + "|12|on", "----", "Unghost All Notes|19|off",
        "Scale Highlight|13|on", "Grid Division >", "  Quad (1/4 beat)|1|on|ticked", "  Triplet (1/3 beat)|2|on",
        "Computer Keyboard|14|on",
    };
    EXPECT_EQ (linesOf (buildToolsMenu (model, notes, {})), nothingSelected);

    model.selection.selectedNotes = { 1 };
    model.tools.tripletGrid = true;
    model.scaleHighlight.on = true;
    notes[0].ghosted = true;
    // Once a note is selected and ghosted, the six entries that were off all turn on, and the
    // toggles add their state to their text.
    const auto menu = buildToolsMenu (model, notes, { 1, true });
    for (const auto id : { 10, 11, 15, 16, 18, 19 })
        EXPECT_TRUE (findMenuItem (menu, id)->enabled) << id;
    EXPECT_EQ (findMenuItem (menu, 21)->text, "MPE Defaults  (Manual)");
    EXPECT_EQ (findMenuItem (menu, 13)->text, "Scale Highlight  (On)");
    EXPECT_EQ (findMenuItem (menu, 14)->text, "Computer Keyboard  (On)");
    // The triplet grid ticks Triplet and clears the tick on Quad, so only one grid choice is
    // ticked at a time.
    EXPECT_TRUE (findMenuItem (menu, 2)->ticked);
    EXPECT_FALSE (findMenuItem (menu, 1)->ticked);
}

TEST (RollMenus, GhostAndQuickNoteMenus)
{
    EXPECT_EQ (linesOf (buildGhostNoteMenu()), (std::vector<std::string> { "Unghost Note|1|on", "Delete Note|2|on" }));
    // A count of zero gives no menu at all; every other count puts the number into the texts.
    EXPECT_TRUE (buildQuickNoteMenu (0).empty());
    EXPECT_EQ (linesOf (buildQuickNoteMenu (1)),
               (std::vector<std::string> { "Delete 1 note|1|on", "Copy 1 note|2|on", "----", "Ghost 1 note|3|on",
                                           "Simplify Pitch Points|4|on", "----", "Join notes|5|on" }));
    EXPECT_EQ (findMenuItem (buildQuickNoteMenu (4), 1)->text, "Delete 4 notes");
}

TEST (RollMenus, PopupMenuCarriesTheItems)
{
    // Separators are skipped while collecting, so the ids show that every real item reaches the
    // juce::PopupMenu in order.
    const auto popup = toPopupMenu (buildQuickNoteMenu (2));
    juce::PopupMenu::MenuItemIterator it (popup);
    std::vector<int> ids;
    while (it.next())
        if (! it.getItem().isSeparator)
            ids.push_back (it.getItem().itemID);
    EXPECT_EQ (ids, (std::vector<int> { 1, 2, 3, 4, 5 }));
}

TEST (RollMenus, LanePointsMenu)
{
    struct Case { LanePointsMenuFacts facts; std::vector<std::string> lines; };
    // Values show as 0 to 127, so 0.5 reads 64, 1.0 reads 127 and 0.0 reads 0. Copy appears only
    // in a single-point case, and Paste only when the clipboard value is not negative. Two points
    // with nothing to copy or paste leave two separators next to each other. Only the three-point
    // case gets Simplify.
    const Case cases[] = {
        { { 1, 0.5, true, -1 }, { "Delete 1 point|1|on", "----", "Copy value (64)|2|on" } },
        { { 1, 0.5, false, 1.0 }, { "Delete 1 point|1|on", "----", "Paste value (127) to 1 point|3|on" } },
        { { 2, 0.5, true, -1 }, { "Delete 2 points|1|on", "----", "----", "Add LFO...|4|on" } },
        { { 3, 0.5, true, 0.0 },
          { "Delete 3 points|1|on", "----", "Paste value (0) to 3 points|3|on", "----", "Add LFO...|4|on",
            "Simplify 3 points  (Ctrl+Q)|5|on" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (linesOf (buildLanePointsMenu (c.facts)), c.lines);
    EXPECT_EQ (linesOf (buildLaneSegmentMenu()), std::vector<std::string> { "Add LFO...|1|on" });
}
