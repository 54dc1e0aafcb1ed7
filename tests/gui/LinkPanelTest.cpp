/*
 * Tests for the link panel, which shows the other plugin instances running in the same process.
 * The notes of another instance are drawn as ghosts in the roll. Each panel row has an eye that
 * hides that instance and a miniature that can be dragged into the note area to merge its notes.
 * OtherInstance builds a second processor and editor, while LinkRig drives the first editor's roll
 * with the mouse and reads the results from model fields, rendered pixels and the note store. The
 * tests cover hiding, single-step merges, refusal past the note limit, deletion mid-drag, the
 * empty panel, and clock-driven poll repaints.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/NotesBuilder.h"
#include "gui/CreatedEditorRig.h"
#include "gui/RepaintCounter.h"
#include "pianoroll/model/LinkPanelLayout.h"

namespace
{
// Another instance in the same process, with its own editor: its roll is
// what publishes its notes to the other instances.
struct OtherInstance
{
    OtherInstance()
    {
        // The onboarding setting is turned off before the editor is created, so the editor opens
        // straight to the roll.
        getAppSettings().showModeOnboarding = false;
        // createEditor returns a base-class pointer, so it is cast to the concrete editor type.
        editor.reset (dynamic_cast<NoctavelleAudioProcessorEditor*> (processor->createEditor()));
    }

    void addNote (int pitch, double start, double length)
    {
        // The roll reads the store only when refreshed, and it is the roll that publishes this
        // instance's notes to the others.
        storeEdit (processor->noteStore).createNote (pitch, start, length);
        editor->pianoRoll.refreshFromStore();
    }

    // The processor is declared before the editor, so the editor is destroyed first.
    std::unique_ptr<NoctavelleAudioProcessor> processor = std::make_unique<NoctavelleAudioProcessor>();
    std::unique_ptr<NoctavelleAudioProcessorEditor> editor;
};

struct LinkRig : CreatedEditorRig
{
    juce::Image snapshot() { return roll().createComponentSnapshot (roll().getLocalBounds(), true, 1.0f); }

    void click (juce::Point<float> inRoll)
    {
        // Painting first means the bounds that painting records, such as linkButtonBounds, match
        // the current state before the click.
        snapshot();
        const auto p = fromRoll (inRoll.x, inRoll.y);
        mouse->click (p.x, p.y);
        mouse->pause();
    }

    void openPanel()
    {
        snapshot();
        click (roll().paintedControls.linkButtonBounds.getCentre());
        ASSERT_TRUE (roll().model.panels.linkPanelOpen);
    }

    // Recomputes the layout from the roll's width and the current instance count, the same inputs
    // the drawn panel uses.
    LinkPanelLayout layout() { return LinkPanelLayout::of (roll().getWidth(), processor.countOtherInstances()); }

    // The middle of a pitch row at a beat, in the roll's coordinates.
    juce::Point<float> inRoll (int pitch, double beat)
    {
        // pitchToY gives the top of the row, so adding half a row height reaches its middle.
        return { roll().beatToX (beat), roll().pitchToY (pitch) + roll().getRowHeight() / 2.0f };
    }

    // Each call renders a fresh snapshot, so the pixel reflects the state at that moment.
    juce::Colour pixel (juce::Point<float> p) { return snapshot().getPixelAt ((int) p.x, (int) p.y); }

    std::vector<std::pair<int, double>> notesHere()
    {
        std::vector<std::pair<int, double>> found;
        for (const auto& note : processor.noteStore.copyNotes())
            found.emplace_back (note.noteNumber, note.startBeat);
        // Sorted by pitch and then beat, so comparisons do not depend on the store's order.
        std::sort (found.begin(), found.end());
        return found;
    }
};
} // namespace

TEST (LinkPanel, GhostsTheOtherInstanceAndItsEyeHidesThem)
{
    LinkRig rig;
    OtherInstance other;
    other.addNote (64, 1.0, 2.0);
    ASSERT_EQ (rig.processor.countOtherInstances(), 1);

    const auto ghost = rig.inRoll (64, 2.0);
    ASSERT_TRUE (rig.roll().getNoteAreaBounds().contains (ghost));
    const auto empty = rig.inRoll (64, 6.0);
    // A ghost pixel is compared with an empty spot on the same row at beat 6.
    EXPECT_NE (rig.pixel (ghost), rig.pixel (empty)) << "the other instance's note shows as a ghost";

    rig.openPanel();
    const auto row = rig.layout().rows.at (0);
    // The same eye is clicked twice: once to hide the instance, then again to show it.
    rig.click (row.eye.getCentre());
    EXPECT_TRUE (rig.roll().model.panels.linkPanelOpen) << "the eye keeps the panel open";
    EXPECT_EQ (rig.roll().model.link.hiddenInstances.size(), 1u);
    EXPECT_EQ (rig.pixel (ghost), rig.pixel (empty)) << "a closed eye hides the ghost";

    rig.click (row.eye.getCentre());
    EXPECT_NE (rig.pixel (ghost), rig.pixel (empty));

    rig.click (rig.layout().close.getCentre());
    EXPECT_FALSE (rig.roll().model.panels.linkPanelOpen);
}

TEST (LinkPanel, DraggingAMiniatureIntoTheNoteAreaMergesAsOneUndoStep)
{
    LinkRig rig;
    OtherInstance other;
    other.addNote (64, 1.0, 2.0);
    other.addNote (67, 3.5, 0.5);
    rig.addNote (60, 0.0, 1.0);
    const auto undoBefore = rig.processor.noteStore.getUndoStepCount();

    // Released over the header: nothing is added.
    rig.openPanel();
    auto miniature = rig.layout().rows.at (0).miniature.getCentre();
    // The drag is released at y 20 in roll coordinates, over the header rather than the note area,
    // so nothing is merged and the drag ends.
    rig.drag (rig.fromRoll (miniature.x, miniature.y), rig.fromRoll (200.0f, 20.0f), false);
    EXPECT_EQ (rig.notesHere().size(), 1u);
    EXPECT_FALSE (rig.roll().model.link.dragActive);

    rig.mouse->pause();
    rig.openPanel();
    miniature = rig.layout().rows.at (0).miniature.getCentre();
    const auto drop = rig.inRoll (50, 8.0);
    // Pressing on the miniature closes the panel and picks up copies of both of the other
    // instance's notes.
    rig.mouse->press (rig.fromRoll (miniature.x, miniature.y).x, rig.fromRoll (miniature.x, miniature.y).y);
    EXPECT_FALSE (rig.roll().model.panels.linkPanelOpen) << "the pick-up closes the panel";
    EXPECT_EQ (rig.roll().model.link.dragNotes.size(), 2u);
    rig.mouse->move (rig.fromRoll (drop.x, drop.y).x, rig.fromRoll (drop.x, drop.y).y);
    // While the drag is moving, its position follows the mouse in roll coordinates.
    EXPECT_EQ (rig.roll().model.link.dragPosition.toInt(), drop.toInt());
    rig.mouse->release (rig.fromRoll (drop.x, drop.y).x, rig.fromRoll (drop.x, drop.y).y);

    const std::vector<std::pair<int, double>> merged { { 60, 0.0 }, { 64, 1.0 }, { 67, 3.5 } };
    EXPECT_EQ (rig.notesHere(), merged) << "the notes keep their own beats and pitches";
    EXPECT_EQ (rig.roll().notes.size(), 3u);
    // The whole merge adds exactly one undo step.
    EXPECT_EQ (rig.processor.noteStore.getUndoStepCount(), undoBefore + 1);
    EXPECT_EQ (other.processor->noteStore.copyNotes().size(), 2u) << "the other sketch keeps its notes";

    ASSERT_TRUE (rig.key ('z', juce::ModifierKeys::ctrlModifier, 'z'));
    EXPECT_EQ (rig.notesHere().size(), 1u) << "one undo takes the whole merge back";
}

// A merge that would take the sketch past the note limit makes a sketch
// that could not be opened again: it is refused, and a toast says why.
TEST (LinkPanel, AMergePastTheNoteLimitIsRefusedWithAMessage)
{
    LinkRig rig;
    OtherInstance other;
    other.addNote (64, 1.0, 2.0);
    other.addNote (67, 3.5, 0.5);
    {
        // A single transaction fills the store to one below the limit, with quarter-beat notes at
        // pitch 30. The two incoming notes would then pass the limit by one.
        NoteStore::Transaction edit (rig.processor.noteStore);
        NoteData note;
        note.noteNumber = 30;
        note.lengthBeats = 0.25;
        for (int i = 0; i < maxSketchNotes - 1; ++i)
        {
            note.startBeat = 0.25 * i;
            edit.addNote (note);
        }
    }
    rig.roll().refreshFromStore();
    const auto undoBefore = rig.processor.noteStore.getUndoStepCount();

    rig.openPanel();
    const auto miniature = rig.layout().rows.at (0).miniature.getCentre();
    const auto drop = rig.inRoll (50, 8.0);
    rig.drag (rig.fromRoll (miniature.x, miniature.y), rig.fromRoll (drop.x, drop.y), false);

    // The refused merge leaves both the note count and the undo history unchanged.
    EXPECT_EQ (rig.processor.noteStore.copyNotes().size(), (size_t) maxSketchNotes - 1);
    EXPECT_EQ (rig.processor.noteStore.getUndoStepCount(), undoBefore);
    EXPECT_TRUE (rig.roll().model.toast.active);
    EXPECT_EQ (rig.roll().model.toast.title, "Too many notes to merge");
    EXPECT_FALSE (rig.roll().model.link.dragActive);
}

// The host may delete another instance at any moment: while its eye is
// closed, with the panel open, and in the middle of a drag of its notes.
TEST (LinkPanel, AnInstanceDeletedWhileLinkedIsHarmless)
{
    LinkRig rig;
    auto other = std::make_unique<OtherInstance>();
    other->addNote (64, 1.0, 2.0);

    rig.openPanel();
    rig.click (rig.layout().rows.at (0).eye.getCentre());
    ASSERT_EQ (rig.roll().model.link.hiddenInstances.size(), 1u);
    const auto miniature = rig.fromRoll (rig.layout().rows.at (0).miniature.getCentre().x,
                                         rig.layout().rows.at (0).miniature.getCentre().y);
    // The press takes copies of the other instance's notes while it still exists.
    rig.mouse->press (miniature.x, miniature.y);
    ASSERT_TRUE (rig.roll().model.link.dragActive);

    // Deletes the other instance while its eye is closed and the drag is still in progress.
    other.reset();
    ASSERT_EQ (rig.processor.countOtherInstances(), 0);
    const auto drop = rig.fromRoll (rig.inRoll (50, 8.0).x, rig.inRoll (50, 8.0).y);
    rig.mouse->move (drop.x, drop.y);
    // Paints while the hidden set still holds the id of the instance that has gone.
    rig.snapshot();
    rig.mouse->release (drop.x, drop.y);
    EXPECT_EQ (rig.notesHere().size(), 1u) << "the copies taken at the press still merge";

    // A new instance, perhaps at the old one's address, is not the hidden one.
    OtherInstance next;
    next.addNote (62, 1.0, 2.0);
    const auto ghost = rig.inRoll (62, 2.0);
    EXPECT_NE (rig.pixel (ghost), rig.pixel (rig.inRoll (62, 6.0))) << "the old hidden id hides nothing new";

    rig.openPanel();
    EXPECT_EQ (rig.layout().rows.size(), 1u);
    rig.click (rig.layout().rows.at (0).eye.getCentre());
    // Two hidden entries: the id of the deleted instance stays in the set alongside the new one's.
    EXPECT_EQ (rig.roll().model.link.hiddenInstances.size(), 2u);
}

TEST (LinkPanel, AloneTheDrawnPanelSaysNoOtherInstances)
{
    LinkRig rig;
    ASSERT_EQ (rig.processor.countOtherInstances(), 0);
    rig.openPanel();
    const auto layout = rig.layout();
    // With no other instances the panel is 280×100, placed 60 px down and ending 16 px from the
    // roll's right edge.
    EXPECT_EQ (layout.panel, juce::Rectangle<float> ((float) rig.roll().getWidth() - 296.0f, 60.0f, 280.0f, 100.0f));
    const auto inside = rig.pixel (layout.panel.getCentre());
    // The panel's fill brightness must be within 0.08 of the expected colour's.
    EXPECT_NEAR (inside.getBrightness(), juce::Colour (0xFF141C2Eu).getBrightness(), 0.08f);
    rig.click (layout.panel.getCentre());
    EXPECT_TRUE (rig.roll().model.panels.linkPanelOpen) << "a press inside keeps it";
    rig.click ({ 100.0f, 300.0f });
    EXPECT_FALSE (rig.roll().model.panels.linkPanelOpen) << "a press outside closes it";
}

// Another window changes the other instance's notes with no event here: the
// editor's tick repaints the roll for it, without keeping the roll's own
// timer awake, and only when something changed. Frames in between share the
// other instance's notes as they were read, never copying them again.
TEST (LinkPanel, TheEditorsTickRepaintsOnlyWhenAnotherInstanceChanged)
{
    LinkRig rig;
    OtherInstance other;
    other.addNote (64, 1.0, 2.0);
    // Stopping the roll's timer means any repaint seen here has to come from the editor's tick.
    rig.roll().stopTimer();
    // The rig's clock is advanced by one poll period, and the loop then gives the tick time to run
    // the poll.
    rig.clock.advance (RollTimerSteps::linkPollMs);
    runMessageLoopFor (300);

    auto& linked = rig.roll().linkedNotes;
    // read returns shared note data, so the test can compare the pointer to see whether a copy was
    // made.
    const auto shared = linked.read (rig.processor).notes;
    EXPECT_EQ (shared->size(), 1u);
    rig.snapshot();
    EXPECT_EQ (linked.read (rig.processor).notes, shared) << "a frame copies nothing that did not change";

    // The counter starts only after the first poll has settled.
    RepaintCounter counter (rig.roll());
    rig.clock.advance (RollTimerSteps::linkPollMs);
    runMessageLoopFor (400);
    EXPECT_EQ (counter.count(), 0) << "nothing changed: no repaint";

    other.addNote (67, 3.0, 1.0);
    runMessageLoopFor (300);
    // The change goes unseen until the rig's clock passes another poll period.
    EXPECT_EQ (counter.count(), 0) << "not before the poll's period has passed";
    rig.clock.advance (RollTimerSteps::linkPollMs);
    EXPECT_TRUE (waitFor ([&] { return counter.count() > 0; }, 1000));
    EXPECT_FALSE (rig.roll().isTimerRunning());
    EXPECT_EQ (linked.read (rig.processor).notes->size(), 2u);

    // The leaving is seen once (its ghosts go), and then nothing more.
    other.editor.reset();
    other.processor.reset();
    runMessageLoopFor (300);
    const auto beforeLeaving = counter.count();
    rig.clock.advance (RollTimerSteps::linkPollMs);
    // The poll sees the instance leave and repaints once.
    EXPECT_TRUE (waitFor ([&] { return counter.count() > beforeLeaving; }, 1000));
    const auto afterLeaving = counter.count();
    rig.clock.advance (RollTimerSteps::linkPollMs);
    runMessageLoopFor (400);
    EXPECT_EQ (counter.count(), afterLeaving) << "alone, with the panel shut, the poll repaints nothing";
}
