#pragma once

#include <vector>

#include "engine/NoteStore.h"
#include "pianoroll/RollEditContext.h"
#include "pianoroll/input/RollPressOrder.h"
#include "pianoroll/model/LaneGeometry.h"
#include "pianoroll/model/RollClock.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/RollTestSketch.h"
#include "support/StoreEdit.h"

// A clock the test steps by hand.
class SteppedClock : public RollClock
{
public:
    double nowMs() const override { return now; }
    double now = 1000.0;
};

// The roll's model, a store and the roll's own press order, at the default
// view on a 1000 x 650 roll (30 px a beat from x 40) with the lane open: its
// content runs from y 650 - laneHeight to the bottom. Presses, drags and
// releases go through the real gestures; the roll's copy of the notes is
// refreshed before each event, as painting would.
struct LaneTestRoll
{
    static constexpr int width = 1000;
    static constexpr int height = 650;

    explicit LaneTestRoll (ExpressionTab tab = Lane::pressure, int laneHeight = 200)
    {
        model.lane.expanded = true;
        model.lane.laneHeight = laneHeight;
        model.lane.expressionLane = tab;
    }

    RollEditContext context()
    {
        RollEditContext c { model, store, notes, { model.view, width, height }, &index };
        c.clock = &clock;
        return c;
    }

    void refresh()
    {
        notes = store.copyNotes();
        index.rebuild (notes);
    }

    // A left press unless the pointer says otherwise.
    static RollPointer at (float x, float y)
    {
        RollPointer p;
        p.position = { x, y };
        p.leftButton = true;
        return p;
    }

    RollPress press (RollPointer p)
    {
        refresh();
        auto c = context();
        return gestures.press (c, p);
    }
    RollPress press (float x, float y) { return press (at (x, y)); }

    bool drag (RollPointer p)
    {
        refresh();
        auto c = context();
        return gestures.drag (c, p);
    }
    bool drag (float x, float y) { return drag (at (x, y)); }

    bool release (RollPointer p)
    {
        refresh();
        auto c = context();
        return gestures.release (c, p);
    }
    bool release (float x, float y) { return release (at (x, y)); }

    int addNote (double start, double length, int pitch = 60)
    {
        const auto id = storeEdit (store).addNote (rollTestSketch::makeNote (0, pitch, start, length));
        refresh();
        return id;
    }

    NoteData note (int id)
    {
        const auto* n = store.findNote (id);
        return n != nullptr ? *n : NoteData {};
    }

    LaneGeometry lane() const { return { model.lane, { model.view, width, height } }; }
    juce::Rectangle<float> content() const { return lane().getContentBounds(); }
    float top() const { return lane().getTop(); }
    float yOfValue (double v) const { return LaneGeometry::laneYFromValue (v, content()); }
    float yOfVelocity (int v) const { return LaneGeometry::velocityToY (v, content()); }

    RollModel model;
    NoteStore store;
    std::vector<NoteData> notes;
    RollNoteIndex index;
    RollGestures gestures = makeRollPressOrder();
    SteppedClock clock;
};
