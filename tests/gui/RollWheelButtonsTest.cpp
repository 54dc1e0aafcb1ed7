#include <gtest/gtest.h>

#include <functional>

#include "gui/CreatedEditorRig.h"
#include "gui/DisplayInput.h"

namespace
{
constexpr int wheelUp = 4, wheelDown = 5, tiltLeft = 6, tiltRight = 7;

// The editor from createEditor, zoomed in so the view can travel both ways,
// with the display's own pointer resting over the middle of its note area:
// the wheel's buttons are pressed on the display and reach the roll as the
// windowing system delivers them.
struct WheelRig : CreatedEditorRig
{
    WheelRig()
    {
        auto& view = roll().model.view;
        view.zoomX = 8.0f;
        view.zoomY = 2.0f;
        centreView();
        const auto middle = fromRoll (roll().getNoteAreaBounds().getCentreX(), roll().getNoteAreaBounds().getCentreY());
        display.movePointer (editor->localPointToGlobal (middle.toInt()));
    }

    ~WheelRig() { display.releaseShift(); }

    void centreView()
    {
        auto& view = roll().model.view;
        view.scrollX = view.getMaxScrollX() / 2.0f;
        view.scrollY = view.getMaxScrollY() / 2.0f;
    }

    // Waits for the step to arrive: the display delivers it asynchronously.
    bool turn (int button, const std::function<bool()>& arrived)
    {
        display.clickButton (button);
        return waitFor (arrived, 2000);
    }

    DisplayInput display;
};
} // namespace

// A plain wheel scrolls the pitch rows; with Shift it pans in time, and a
// tilt wheel's sideways buttons pan in time as a trackpad's sideways swipe
// does: left toward the start, right toward the end.
TEST (RollWheelButtons, ShiftAndTiltPanInTimeAndThePlainWheelScrollsPitch)
{
    WheelRig rig;
    ASSERT_TRUE (rig.display.isAvailable());
    auto& view = rig.roll().model.view;
    ASSERT_GT (view.getMaxScrollX(), 0.0f);
    ASSERT_GT (view.getMaxScrollY(), 0.0f);

    struct Case
    {
        const char* name;
        int button;
        bool shift;
        int timeWay, pitchWay;   // -1 back, 0 still, +1 on
    };
    const Case cases[] = {
        { "wheel up", wheelUp, false, 0, -1 },     // toward higher pitches: fewer rows scrolled down
        { "wheel down", wheelDown, false, 0, 1 },
        { "Shift+wheel up", wheelUp, true, -1, 0 },
        { "Shift+wheel down", wheelDown, true, 1, 0 },
        { "tilt left", tiltLeft, false, -1, 0 },
        { "tilt right", tiltRight, false, 1, 0 },
    };
    const auto way = [] (float before, float after) { return after > before ? 1 : (after < before ? -1 : 0); };
    for (const auto& c : cases)
    {
        rig.centreView();
        const auto x = view.scrollX, y = view.scrollY;
        if (c.shift)
            rig.display.pressShift();
        EXPECT_TRUE (rig.turn (c.button, [&] { return view.scrollX != x || view.scrollY != y; })) << c.name;
        if (c.shift)
            rig.display.releaseShift();
        EXPECT_EQ (way (x, view.scrollX), c.timeWay) << c.name;
        EXPECT_EQ (way (y, view.scrollY), c.pitchWay) << c.name;
    }
}

// Over the open help overlay the wheel scrolls the list, whatever the tool:
// with the Stamp tool the chord stays as it is until the overlay closes.
TEST (RollWheelButtons, TheHelpOverlayTakesTheWheelBeforeTheStampTool)
{
    WheelRig rig;
    ASSERT_TRUE (rig.display.isAvailable());
    auto& model = rig.roll().model;
    rig.display.pressKey ('s');
    rig.display.releaseKey ('s');
    ASSERT_EQ (model.tools.currentTool, (int) stampTool);
    const auto chord = model.chords.settings.chordIndex;

    rig.display.pressKey ('/');
    rig.display.releaseKey ('/');
    ASSERT_TRUE (model.panels.helpOpen);
    const auto scroll = model.helpKeys.scroll;
    EXPECT_TRUE (rig.turn (wheelDown, [&] { return model.helpKeys.scroll > scroll; }));
    EXPECT_EQ (model.chords.settings.chordIndex, chord);

    rig.display.pressKey ('/');
    rig.display.releaseKey ('/');
    ASSERT_FALSE (model.panels.helpOpen);
    EXPECT_TRUE (rig.turn (wheelDown, [&] { return model.chords.settings.chordIndex != chord; })) << "the wheel steps chords again";
}
