/*
 * Paints a real piano roll with its expression lane open into an image and compares frames. The
 * tests cover what the lane draws: the focus note's pressure curve, the empty-selection hint,
 * velocity stems and the tabs. PaintedLane opens the lane through the model on a chosen tab. Each
 * test paints before and after one model change. changedColumns finds the horizontal span where
 * the two frames differ, and the test checks where that change landed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <juce_gui_basics/juce_gui_basics.h>

#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/model/LaneGeometry.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/StoreEdit.h"

namespace
{
constexpr int rollWidth = 1000;
constexpr int rollHeight = 650;

// A real roll with its lane open, painted into an image as the window would.
struct PaintedLane
{
    NoctavelleAudioProcessor processor;
    PianoRollEditor roll { processor.noteStore };

    // The lane is opened through the model instead of by clicks, so every paint shows it at a
    // known 200 px height on the given tab.
    explicit PaintedLane (ExpressionTab tab)
    {
        roll.setSize (rollWidth, rollHeight);
        roll.model.panels.quickStartOpen = false;
        roll.model.lane.expanded = true;
        roll.model.lane.laneHeight = 200;
        roll.model.lane.expressionLane = tab;
    }

    // Velocity defaults to 100 and pressure to no points; the returned id is the store's.
    int add (double start, double length, int velocity = 100, std::vector<PitchPoint> pressure = {})
    {
        NoteData n;
        n.startBeat = start;
        n.lengthBeats = length;
        n.velocity = velocity;
        n.pressurePoints = std::move (pressure);
        return storeEdit (processor.noteStore).addNote (n);
    }

    juce::Image paint()
    {
        // A cleared software ARGB image, so each paint starts from the same pixels and two paints
        // of one state compare equal.
        juce::Image image (juce::Image::ARGB, rollWidth, rollHeight, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        roll.paintEntireComponent (g, false);
        return image;
    }

    juce::Rectangle<float> content() const
    {
        return LaneGeometry (roll.model.lane, roll.getGeometry()).getContentBounds();
    }
};

// Sum of the red, green and blue differences, from 0 to 765; alpha is ignored.
int difference (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

// The columns where two frames differ inside an area.
juce::Range<int> changedColumns (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    juce::Range<int> columns;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (difference (a.getPixelAt (x, y), b.getPixelAt (x, y)) > 6)
                columns = columns.isEmpty() ? juce::Range<int> (x, x + 1) : columns.getUnionWith ({ x, x + 1 });
    return columns;
}

// At the default view: 40 px margin plus 30 px per beat, so beat 4 is x 160 and beat 8 is x 280.
float xOf (double beat) { return 40.0f + 30.0f * (float) beat; }
} // namespace

TEST (ExpressionLanePainting, OnlyTheFocusNotesCurveIsDrawnAndOnlyInsideItsSpan)
{
    PaintedLane p (Lane::pressure);
    const std::vector<PitchPoint> ramp { { 0.0, 0.2 }, { 1.0, 0.9 } };
    const auto focus = p.add (4.0, 4.0, 100, ramp);
    p.add (12.0, 4.0, 100, ramp);
    // A selected note without a curve keeps the empty-selection hint away.
    const auto flat = p.add (20.0, 4.0);
    // Cleared after adding, so this selected note has no curve at all.
    storeEdit (p.processor.noteStore).setPressurePoints (flat, {});
    p.roll.model.selection.selectedNotes = { flat };

    const auto without = p.paint();
    p.roll.model.selection.focusNoteId = focus;
    const auto withFocus = p.paint();

    // The curve and its end marks, the points' dots reaching a little past the edges.
    const auto columns = changedColumns (without, withFocus, p.content().toNearestInt());
    ASSERT_FALSE (columns.isEmpty());
    // The focus note spans x 160 to 280, and the change must stay within about 153 to 288,
    // allowing only the dots' overhang.
    EXPECT_GE (columns.getStart(), (int) xOf (4.0) - 7);
    EXPECT_LE (columns.getEnd(), (int) xOf (8.0) + 8);
}

TEST (ExpressionLanePainting, TheHintShowsOnlyWithoutSelectionOrFocus)
{
    PaintedLane p (Lane::pressure);
    const auto id = p.add (4.0, 4.0);
    storeEdit (p.processor.noteStore).setPressurePoints (id, {});
    const auto hint = p.paint();
    p.roll.model.selection.selectedNotes = { id };
    const auto selected = p.paint();
    const auto middle = changedColumns (hint, selected, p.content().toNearestInt());
    ASSERT_FALSE (middle.isEmpty());
    // x 520 lies inside the changed span, which is where a hint centred in the content would sit.
    EXPECT_LT (middle.getStart(), 520);
    EXPECT_GT (middle.getEnd(), 520) << "the hint is centred in the content";
}

TEST (ExpressionLanePainting, NotesOnOneBeatShowOneStemUntilTheHiddenOneIsSelected)
{
    PaintedLane p (ExpressionTab::velocity());
    p.add (4.0, 1.0, 100);
    const auto hidden = p.add (4.0, 1.0, 20);
    // Where the hidden note's stem head would be drawn, at beat 4 and velocity 20.
    const auto head = juce::Point<float> (xOf (4.0), LaneGeometry::velocityToY (20, p.content()));
    const auto before = p.paint();
    p.roll.model.selection.selectedNotes = { hidden };
    const auto after = p.paint();
    // A change of over 60 in summed RGB at that pixel shows that the head appeared once selected.
    EXPECT_GT (difference (before.getPixelAt ((int) head.x, (int) head.y), after.getPixelAt ((int) head.x, (int) head.y)), 60);
    EXPECT_GT (after.getPixelAt ((int) head.x, (int) head.y).getBlue(), 200) << "a selected head is blue";
}

TEST (ExpressionLanePainting, AClosedLaneShowsNoTabs)
{
    PaintedLane p (Lane::pressure);
    p.add (4.0, 4.0);
    const auto openPressure = p.paint();
    p.roll.model.lane.expressionLane = ExpressionTab::velocity();
    const auto openVelocity = p.paint();
    EXPECT_FALSE (changedColumns (openPressure, openVelocity, { 0, 0, rollWidth, rollHeight }).isEmpty());

    p.roll.model.lane.expanded = false;
    const auto closedVelocity = p.paint();
    p.roll.model.lane.expressionLane = Lane::pressure;
    const auto closedPressure = p.paint();
    // With the lane closed, switching tabs changes no pixel anywhere in the roll.
    EXPECT_TRUE (changedColumns (closedVelocity, closedPressure, { 0, 0, rollWidth, rollHeight }).isEmpty());
    // The bottom 34 px rows hold the lane header, where an open lane differs from a closed one.
    EXPECT_FALSE (changedColumns (openPressure, closedPressure, { 0, rollHeight - 34, rollWidth, 34 }).isEmpty())
        << "the open header shows the tabs";
}
