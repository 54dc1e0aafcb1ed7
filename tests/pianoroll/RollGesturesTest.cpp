/*
 * Checks how RollGestures routes pointer events through an ordered list of press regions, using
 * two fake BandGesture regions that log every call. A press asks the regions in order until one
 * does not pass it on. Drag and release then go only to the region whose isArmed is true, and each
 * release is followed by disarm. A new press made while a region is still armed disarms that
 * region first, without a release.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/NoteStore.h"
#include "pianoroll/input/RollGestures.h"

namespace
{
// A press region over a horizontal band of the roll. Its armed record lives
// in a model member, as a real gesture's does; it logs what it is asked.
class BandGesture : public RollGesture
{
public:
    BandGesture (std::string gestureName, float bandTop, float bandBottom, bool armsADrag, RollPress pressResult,
                 std::vector<std::string>& eventLog)
        : name (std::move (gestureName)), top (bandTop), bottom (bandBottom), arms (armsADrag), result (pressResult),
          log (eventLog)
    {
    }

    // Every press is logged first, even outside the band, so the log shows which regions were
    // asked. The band includes its top and excludes its bottom.
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override
    {
        log.push_back (name + " press");
        if (pointer.position.y < top || pointer.position.y >= bottom)
            return RollPress::passedOn;
        // Arming writes this band's id into the model. A region built with arms false takes the
        // press but leaves nothing armed.
        if (arms)
            context.model.follow.followNoteId = armedId();
        return result;
    }

    // A region counts as armed exactly when the model holds its id.
    bool isArmed (const RollModel& model) const override { return model.follow.followNoteId == armedId(); }
    void drag (RollEditContext&, const RollPointer&) const override { log.push_back (name + " drag"); }
    void release (RollEditContext&, const RollPointer&) const override { log.push_back (name + " release"); }
    void disarm (RollModel& model) const override
    {
        log.push_back (name + " disarm");
        model.follow.followNoteId = -1;
    }

private:
    // The band's top, truncated, is its id: 0 for the panel and 50 for the notes band.
    int armedId() const { return (int) top; }

    std::string name;
    float top, bottom;
    bool arms;
    RollPress result;
    std::vector<std::string>& log;
};

struct GestureFixture
{
    GestureFixture()
    {
        gestures.add (std::make_unique<BandGesture> ("panel", 0.0f, 100.0f, false, RollPress::taken, log));
        // Insertion order sets priority, so the panel is asked before the notes band, and the two
        // overlap from y 50 to 100.
        gestures.add (std::make_unique<BandGesture> ("notes", 50.0f, 400.0f, true, RollPress::takenAndRepaint, log));
    }

    RollPointer at (float y) const
    {
        RollPointer pointer;
        pointer.position = { 300.0f, y };
        pointer.leftButton = true;
        return pointer;
    }

    // Returns the log so far and leaves it empty for the next step.
    std::vector<std::string> takeLog() { return std::exchange (log, {}); }

    RollModel model;
    NoteStore store;
    std::vector<NoteData> notes;
    RollEditContext context { model, store, notes, { model.view, 1000, 650 } };
    std::vector<std::string> log;
    RollGestures gestures;
};
} // namespace

TEST (RollGestures, APressGoesToTheFirstRegionThatTakesIt)
{
    GestureFixture f;

    // Both bands hold y 60: the earlier region wins and the later one is not asked.
    EXPECT_EQ (f.gestures.press (f.context, f.at (60.0f)), RollPress::taken);
    EXPECT_EQ (f.takeLog(), (std::vector<std::string> { "panel press" }));
    // The panel took the press without arming, so no region is armed and the drag returns false.
    EXPECT_FALSE (f.gestures.drag (f.context, f.at (70.0f)));

    EXPECT_EQ (f.gestures.press (f.context, f.at (200.0f)), RollPress::takenAndRepaint);
    EXPECT_EQ (f.takeLog(), (std::vector<std::string> { "panel press", "notes press" }));

    // Outside every region the press passes through and arms nothing.
    EXPECT_TRUE (f.gestures.release (f.context, f.at (200.0f)));
    f.takeLog();
    EXPECT_EQ (f.gestures.press (f.context, f.at (500.0f)), RollPress::passedOn);
    EXPECT_FALSE (f.gestures.drag (f.context, f.at (500.0f)));
}

TEST (RollGestures, TheArmedGestureDragsAndOneReleaseCommitsAndDisarmsIt)
{
    GestureFixture f;
    f.gestures.press (f.context, f.at (200.0f));
    f.takeLog();

    EXPECT_TRUE (f.gestures.drag (f.context, f.at (210.0f)));
    EXPECT_TRUE (f.gestures.drag (f.context, f.at (20.0f))); // a drag over the panel still belongs to the notes
    EXPECT_TRUE (f.gestures.release (f.context, f.at (20.0f)));
    EXPECT_EQ (f.takeLog(), (std::vector<std::string> { "notes drag", "notes drag", "notes release", "notes disarm" }));

    // After the disarm nothing is armed, so further drags and releases return false and log
    // nothing.
    EXPECT_FALSE (f.gestures.drag (f.context, f.at (30.0f)));
    EXPECT_FALSE (f.gestures.release (f.context, f.at (30.0f)));
    EXPECT_TRUE (f.takeLog().empty());
}

TEST (RollGestures, APressAfterALostReleaseDisarmsTheStaleGestureWithoutCommitting)
{
    GestureFixture f;
    f.gestures.press (f.context, f.at (200.0f));
    f.takeLog();

    // The release never came; the next press lands on the panel.
    EXPECT_EQ (f.gestures.press (f.context, f.at (10.0f)), RollPress::taken);
    // The stale notes region is disarmed before the panel is asked, and its release is never
    // called.
    EXPECT_EQ (f.takeLog(), (std::vector<std::string> { "notes disarm", "panel press" }));
    EXPECT_FALSE (f.gestures.drag (f.context, f.at (200.0f)));
}
