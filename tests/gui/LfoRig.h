#pragma once

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/NoteStore.h"
#include "gui/generators/LFODialog.h"
#include "gui/RollMouse.h"
#include "gui/RollTestRig.h"
#include "support/StoreEdit.h"

// A roll in a window with one note whose pitch curve has three points, and
// helpers to reach the LFO dialog's controls with the mouse.
namespace lfotest
{
inline PitchPoint point (double t, double v)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    return p;
}

struct LfoRig : RollTestRig
{
    LfoRig()
    {
        noteId = addNote (60, 0.0, 4.0);
        storeEdit (processor.noteStore).setPitchPoints (noteId, { point (0.0, 0.0), point (0.5, 1.0), point (1.0, 0.0) });
        roll.refreshFromStore();
    }

    NoteData note (int id = -1)
    {
        for (const auto& n : processor.noteStore.copyNotes())
            if (n.id == (id < 0 ? noteId : id))
                return n;
        ADD_FAILURE() << "no note";
        return {};
    }

    LFODialog& dialog()
    {
        auto* d = roll.lfoDialogs.getDialog();
        EXPECT_NE (d, nullptr);
        return *d;
    }

    // The centre of a dialog control in the roll's coordinates.
    juce::Point<float> centreOf (juce::Component& c)
    {
        return roll.getLocalArea (&c, c.getLocalBounds()).getCentre().toFloat();
    }

    void clickOn (juce::Component& c)
    {
        const auto at = centreOf (c);
        mouse.click (at.x, at.y);
    }

    RollMouse mouse { roll };
    int noteId = -1;
};

inline bool sameCurve (const std::vector<PitchPoint>& a, const std::vector<PitchPoint>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].t != b[i].t || a[i].v != b[i].v || a[i].hox != b[i].hox || a[i].hix != b[i].hix)
            return false;
    return true;
}
} // namespace lfotest
