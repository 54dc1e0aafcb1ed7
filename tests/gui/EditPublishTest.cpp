#include <gtest/gtest.h>

#include "engine/NoteStore.h"
#include "gui/generators/LFODialog.h"
#include "gui/CreatedEditorRig.h"
#include "gui/OpenMenus.h"
#include "pianoroll/model/NoteGeometry.h"
#include "support/StoreEdit.h"

// One user edit reaches the audio side as one new list of notes, with one
// undo step: a gesture that published its edit piece by piece would hand
// the audio thread half-made lists and rebuild the sketch's snapshot once
// per piece. Counted as the audio thread sees it: the snapshot it takes
// carries the number of the store's publishes.

namespace
{
constexpr int ctrl = juce::ModifierKeys::ctrlModifier;

PitchPoint point (double t, double v)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    return p;
}

bool sameSketch (const std::vector<NoteData>& a, const std::vector<NoteData>& b)
{
    const auto sameNote = [] (const NoteData& x, const NoteData& y)
    {
        const auto samePoint = [] (const PitchPoint& p, const PitchPoint& q) { return p.t == q.t && p.v == q.v; };
        return x.id == y.id && x.noteNumber == y.noteNumber && x.startBeat == y.startBeat && x.ghosted == y.ghosted
               && std::equal (x.pitchPoints.begin(), x.pitchPoints.end(), y.pitchPoints.begin(), y.pitchPoints.end(), samePoint);
    };
    return std::equal (a.begin(), a.end(), b.begin(), b.end(), sameNote);
}

struct PublishRig : CreatedEditorRig
{
    PublishRig()
    {
        getAppSettings().setRightClickMode (0); // the right button opens menus
        for (const int pitch : { 60, 64 })
        {
            const auto id = addNote (pitch, 1.0, 4.0);
            storeEdit (store()).setPitchPoints (id, { point (0.0, 0.0), point (0.3, 2.0), point (1.0, 0.0) });
            ids.push_back (id);
        }
        roll().refreshFromStore();
        publishes();
    }

    NoteStore& store() { return processor.noteStore; }

    // The store's publishes since the last call, taken as the audio thread
    // takes them (no audio runs in the test, so this is the only taker).
    int publishes()
    {
        for (int tries = 0; tries < 4 && store().changed.load(); ++tries)
            store().fetchIfChanged (snapshot);
        const auto version = snapshot != nullptr ? snapshot->getVersion() : 0;
        const auto count = (int) (version - seen);
        seen = version;
        return count;
    }

    void clickOn (juce::Component& c)
    {
        const auto at = editor->getLocalArea (&c, c.getLocalBounds()).getCentre().toFloat();
        mouse->pause();
        mouse->click (at.x, at.y);
    }

    void rightClick (juce::Point<float> at)
    {
        mouse->pause();
        mouse->click (at.x, at.y, true);
    }

    // On the note's drawn curve at a beat, in the editor's coordinates.
    juce::Point<float> onCurve (int id, double beat)
    {
        const auto note = *store().findNote (id);
        const NoteGeometry shape (note, roll().getGeometry());
        return fromRoll (roll().beatToX (beat), shape.pointY (note.pitchOffsetAtBeat (beat)));
    }

    LFODialog* lfoDialog()
    {
        auto* d = roll().lfoDialogs.getDialog();
        return d != nullptr && d->isVisible() ? d : nullptr;
    }

    std::vector<int> ids;
    const NoteSnapshot* snapshot = nullptr;
    std::uint64_t seen = 0;
};
} // namespace

TEST (EditPublish, TheLfoDialogsApplyPublishesOnceForANewItemAndForAnEditedOne)
{
    PublishRig rig;
    ASSERT_TRUE (rig.key ('a', ctrl, 'a'));
    ASSERT_TRUE (rig.key ('l', ctrl, 'l'));
    ASSERT_NE (rig.lfoDialog(), nullptr) << "Ctrl+L opens the dialog on the selected curve";
    rig.publishes(); // the preview's
    auto steps = rig.store().getUndoStepCount();

    rig.clickOn (rig.lfoDialog()->applyButton);
    ASSERT_TRUE (waitFor ([&] { return rig.lfoDialog() == nullptr; }, 2000));
    ASSERT_EQ (rig.store().findNote (rig.ids[0])->pitchLfos.size(), 1u);
    EXPECT_EQ (rig.publishes(), 1);
    EXPECT_EQ (rig.store().getUndoStepCount(), steps + 1);

    // Edit LFO... from the note's menu: Apply puts the preview back, brings
    // the stored item's points back for the undo step, then replaces it.
    rig.roll().refreshFromStore();
    rig.rightClick (rig.onCurve (rig.ids[0], 3.5));
    ASSERT_TRUE (waitFor ([] { return openmenus::itemTexts().contains ("Edit LFO..."); }));
    ASSERT_TRUE (openmenus::choose ("Edit LFO..."));
    ASSERT_TRUE (waitFor ([&] { return rig.lfoDialog() != nullptr; }, 2000));
    rig.lfoDialog()->depthSlider.setValue (3.0, juce::sendNotificationSync);
    rig.publishes();
    steps = rig.store().getUndoStepCount();

    rig.clickOn (rig.lfoDialog()->applyButton);
    ASSERT_TRUE (waitFor ([&] { return rig.lfoDialog() == nullptr; }, 2000));
    const auto items = rig.store().findNote (rig.ids[0])->pitchLfos;
    ASSERT_EQ (items.size(), 1u);
    EXPECT_DOUBLE_EQ (items[0].dp, 3.0);
    EXPECT_EQ (rig.publishes(), 1);
    EXPECT_EQ (rig.store().getUndoStepCount(), steps + 1);
}

TEST (EditPublish, EachSelectionMenuCommandPublishesOnceInOneUndoStep)
{
    const char* commands[] { "Flip Vertical", "Flip Horizontal (Reverse)", "Ghost 2 notes", "Delete 2 notes" };
    for (const juce::String command : commands)
    {
        SCOPED_TRACE (command);
        PublishRig rig;
        const auto before = rig.store().copyNotes();
        ASSERT_TRUE (rig.key ('a', ctrl, 'a'));
        rig.rightClick (rig.at (60, 1.5));
        ASSERT_TRUE (waitFor ([&] { return openmenus::itemTexts().contains (command); }));
        rig.publishes();
        const auto steps = rig.store().getUndoStepCount();

        ASSERT_TRUE (openmenus::choose (command));
        ASSERT_TRUE (waitFor ([&] { return rig.store().getUndoStepCount() == steps + 1; }, 2000));
        runMessageLoopFor (30);
        EXPECT_EQ (rig.publishes(), 1);
        EXPECT_EQ (rig.store().getUndoStepCount(), steps + 1);

        // The command did change the sketch, and its one step takes it back.
        EXPECT_FALSE (sameSketch (rig.store().copyNotes(), before));
        rig.store().undo();
        EXPECT_TRUE (sameSketch (rig.store().copyNotes(), before));
    }
}
