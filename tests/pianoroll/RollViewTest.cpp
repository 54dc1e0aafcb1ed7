#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pianoroll/model/RollGeometry.h"
#include "pianoroll/model/RollModel.h"
#include "pianoroll/model/RollTimeline.h"

namespace
{
NoteData noteEndingAt (double end)
{
    NoteData note;
    note.startBeat = end - 1.0;
    note.lengthBeats = 1.0;
    return note;
}
} // namespace

TEST (RollView, DefaultViewOnAThousandBySixFiftyRoll)
{
    RollModel model;
    const RollGeometry g (model.view, 1000, 650);

    EXPECT_FLOAT_EQ (g.getVisibleBeats(), 32.0f);
    EXPECT_FLOAT_EQ (g.getPixelsPerBeat(), 30.0f);
    EXPECT_FLOAT_EQ (g.getVisibleRows(), 25.0f);
    EXPECT_NEAR (g.getRowHeight(), 23.2f, 1.0e-4f);
    EXPECT_FLOAT_EQ (g.beatToX (4.0), 160.0f);
    EXPECT_FLOAT_EQ (g.pitchToY (72), 70.0f);
    EXPECT_EQ (g.yToPitch (70.0f), 72);
    EXPECT_EQ (g.yToPitch (100.0f), 71);
    EXPECT_EQ (g.yToPitch (-10000.0f), 127);
    EXPECT_EQ (g.yToPitch (100000.0f), 0);

    // Scrolled to the top, less than a row above the note area still reads
    // the top row (truncation toward zero), not a row above it.
    model.view.scrollY = 0.0f;
    EXPECT_EQ (g.yToPitch (60.0f), 127);
    EXPECT_EQ (g.yToPitch (70.0f + 23.3f), 126);
}

TEST (RollView, TransformsRoundTripOverZoomsAndScrolls)
{
    struct ViewCase { float zoomX, zoomY, scrollX, scrollY; int contentBeats; };
    const ViewCase cases[] { { 2.0f, 5.12f, 0.0f, 55.0f, 64 },  { 1.0f, 0.5f, 0.0f, 0.0f, 64 },
                             { 64.0f, 8.0f, 1000.5f, 100.25f, 2048 }, { 3.7f, 1.3f, 12.125f, 7.5f, 512 },
                             { 0.5f, 2.0f, 0.0f, 64.0f, 64 } };
    for (const auto& c : cases)
    {
        RollView view;
        view.zoomX = c.zoomX;
        view.zoomY = c.zoomY;
        view.scrollX = c.scrollX;
        view.scrollY = c.scrollY;
        view.contentBeats = c.contentBeats;
        const RollGeometry g (view, 1600, 900);
        const auto beatsPerPixel = 1.0 / g.getPixelsPerBeat();

        for (double beat = c.scrollX; beat < c.scrollX + g.getVisibleBeats(); beat += g.getVisibleBeats() / 37.0)
        {
            // xToBeat works in single precision: a float's rounding at the
            // beat's size, plus a thousandth of a pixel.
            const auto back = g.xToBeat (g.beatToX (beat));
            EXPECT_NEAR (back, beat, std::abs (beat) * 4.0e-7 + beatsPerPixel * 1.0e-3) << "zoom " << c.zoomX;
        }
        for (int pitch = 0; pitch <= 127; ++pitch)
        {
            const auto top = g.pitchToY (pitch);
            if (top < RollView::headerHeight || top > 900.0f)
                continue;
            EXPECT_EQ (g.yToPitch (top + g.getRowHeight() / 2.0f), pitch) << "zoomY " << c.zoomY;
            EXPECT_NEAR (g.pitchToY (pitch - 1) - top, g.getRowHeight(), 1.0e-3f);
        }
        for (const double semitones : { -24.0, -0.5, 0.0, 0.25, 3.0, 48.0 })
            EXPECT_NEAR (g.pitchDeltaFromDy (g.dyFromPitchDelta (semitones)), semitones, 1.0e-5 * (1.0 + std::abs (semitones)));
    }
}

TEST (RollView, BeatToXKeepsPrecisionFarDownTheTimeline)
{
    RollView view;
    view.zoomX = 64.0f;
    view.zoomY = 5.12f;
    view.contentBeats = 100000;
    view.scrollX = 99000.0f;
    const RollGeometry g (view, 1000, 650);
    // The beat offset is taken in double before it is narrowed: in float,
    // 99000.003 is 99000 and would draw at the left edge.
    EXPECT_NEAR (g.beatToX (99000.003), 40.0f + 0.003f * g.getPixelsPerBeat(), 1.0e-5f);
    EXPECT_GT (g.beatToX (99000.003), 40.001f);
}

TEST (RollView, NoteAreaAndPlaybackPanel)
{
    RollModel model;
    const RollGeometry g (model.view, 1001, 650);
    EXPECT_EQ (g.getNoteAreaBounds (34), juce::Rectangle<float> (40.0f, 70.0f, 961.0f, 546.0f));
    // (1001 - 280) / 2 truncates.
    EXPECT_EQ (g.getPlaybackPanelBounds (true), juce::Rectangle<int> (360, 482, 280, 160));
    EXPECT_EQ (g.getPlaybackPanelBounds (false), juce::Rectangle<int> (360, 620, 280, 22));

    model.lane.laneHeight = 120;
    EXPECT_EQ (model.lane.getLaneTotalHeight(), 34);
    model.lane.expanded = true;
    EXPECT_EQ (model.lane.getLaneTotalHeight(), 154);
    model.lane.expressionLane = Lane::slide;
    EXPECT_EQ (model.lane.getLaneTotalHeight(), 172);
}

TEST (RollTimeline, LengthFollowsNotesAndView)
{
    struct Case { std::vector<double> noteEnds; float zoomX; float scrollX; int expected; };
    const Case cases[] {
        { {}, 2.0f, 0.0f, 64 },
        { { 100.0 }, 2.0f, 0.0f, 132 },                 // 4 * ((100 + 35) / 4)
        { { 99.5 }, 2.0f, 0.0f, 132 },                  // the end rounds up first
        { { -5.0 }, 2.0f, 0.0f, 64 },                   // notes ending before 0 count as 0
        { {}, 2.0f, 60.0f, 96 },                        // the view's end + 7, whole bars
        { {}, 0.5f, 0.0f, 132 },                        // a zoom under 1 shows past 64
        { { 1.0e300 }, 2.0f, 0.0f, 1016416 },           // held to the latest, longest note a reader lets in
    };
    for (const auto& c : cases)
    {
        std::vector<NoteData> notes;
        for (const auto end : c.noteEnds)
            notes.push_back (noteEndingAt (end));
        RollView view;
        view.zoomX = c.zoomX;
        view.scrollX = c.scrollX;
        EXPECT_EQ (computeContentBeats (notes, view, true), c.expected) << c.zoomX << " " << c.scrollX;
    }
}

TEST (RollTimeline, NeverShrinksUnlessTheSettingLetsIt)
{
    RollView view;
    view.zoomX = 2.0f;
    view.scrollX = 0.0f;
    std::vector<NoteData> notes { noteEndingAt (100.0) };
    EXPECT_EQ (computeContentBeats (notes, view, false), 132);
    EXPECT_EQ (view.maxContentBeats, 132);

    notes.clear();
    EXPECT_EQ (computeContentBeats (notes, view, false), 132);
    EXPECT_EQ (computeContentBeats (notes, view, true), 64);
    EXPECT_EQ (view.maxContentBeats, 132);
}

// A long note removed, or a far scroll come back from, leaves the timeline
// long; a time zoom lets it come down to what the notes and the span in view
// need, with that span unchanged, so the zoom can reach a few beats again.
TEST (RollTimeline, AZoomLetsALongTimelineComeBackDown)
{
    struct Case { int content; float zoomX, scrollX; double notesEnd; int expected; };
    const Case cases[] {
        { 10064, 64.0f, 0.0f, 8.0, 164 },          // a removed long note: down to the span in view
        { 10064, 2.0f, 0.0f, 8.0, 5036 },          // half of it in view: that half stays
        { 1000, 50.0f, 900.0f, 8.0, 924 },         // scrolled far: the span there stays reachable
        { 1000, 50.0f, 0.0f, 965.0, 1000 },        // the notes still need it all: nothing changes
        { 64, 2.0f, 0.0f, 8.0, 64 },               // never under 64
    };
    for (const auto& c : cases)
    {
        RollView view;
        view.zoomX = c.zoomX;
        view.scrollX = c.scrollX;
        view.contentBeats = view.maxContentBeats = c.content;
        const auto firstBeat = view.scrollX;
        const auto visible = view.getVisibleBeats();
        view.contentBeats = settleContentBeats (c.notesEnd, view, false);
        EXPECT_EQ (view.contentBeats, c.expected) << c.content << " at " << c.zoomX;
        EXPECT_EQ (view.maxContentBeats, c.expected) << c.content;
        EXPECT_NEAR (view.getVisibleBeats(), visible, 1e-3 * visible) << c.content << " at " << c.zoomX;
        EXPECT_FLOAT_EQ (view.scrollX, firstBeat) << c.content << " at " << c.zoomX;
    }

    // Zoom to fit: the timeline becomes the notes' own share.
    RollView view;
    view.contentBeats = view.maxContentBeats = 10064;
    fitTimelineToNotes (8.0, view);
    EXPECT_EQ (view.contentBeats, 64);
    EXPECT_EQ (view.maxContentBeats, 64);
    fitTimelineToNotes (100.0, view);
    EXPECT_EQ (view.contentBeats, 132);
}

TEST (RollTimeline, AutoScrollAtEdges)
{
    struct Case { float x, y; float scrollX, scrollY; float expectX, expectY; };
    // 1000 x 650 roll, lane block 34 px: margins end at x 100 and 940, y 130 and 556.
    const Case cases[] {
        { 40.0f, 300.0f, 5.0f, 10.0f, 4.65f, 10.0f },   // full speed at the note area's left edge
        { 100.0f, 300.0f, 5.0f, 10.0f, 5.0f, 10.0f },   // the margin's inner edge does not move
        { 70.0f, 300.0f, 5.0f, 10.0f, 5.0f - 0.35f * 0.25f, 10.0f },
        { 0.0f, 300.0f, 0.1f, 10.0f, 0.0f, 10.0f },     // never below 0
        { 1000.0f, 300.0f, 5.0f, 10.0f, 5.35f, 10.0f },
        { 500.0f, 70.0f, 5.0f, 10.0f, 5.0f, 9.7f },
        { 500.0f, 616.0f, 5.0f, 10.0f, 5.0f, 10.3f },
        { 1000.0f, 300.0f, 32.0f, 103.0f, 32.0f, 103.0f }, // at both limits already
    };
    for (const auto& c : cases)
    {
        RollModel model;
        model.view.scrollX = c.scrollX;
        model.view.scrollY = c.scrollY;
        autoScrollAtEdges (model.view, c.x, c.y, 1000, 650, 34);
        EXPECT_NEAR (model.view.scrollX, c.expectX, 1.0e-5f) << c.x << "," << c.y;
        EXPECT_NEAR (model.view.scrollY, c.expectY, 1.0e-5f) << c.x << "," << c.y;
    }

    // Zoomed out past the whole timeline, the horizontal limit is 0.
    RollModel model;
    model.view.zoomX = 0.5f;
    model.view.scrollX = 0.0f;
    autoScrollAtEdges (model.view, 1000.0f, 300.0f, 1000, 650, 34);
    EXPECT_EQ (model.view.scrollX, 0.0f);
}
