#include <gtest/gtest.h>

#include <algorithm>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/DesktopMouse.h"
#include "gui/WaitFor.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/model/LaneGeometry.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/StoreEdit.h"

namespace
{
constexpr int rollWidth = 1000;
constexpr int rollHeight = 650;
constexpr double sampleRate = 48000.0;
constexpr int blockSamples = 6000; // a quarter beat at 120 BPM

// A real roll on a processor's store, in a window of its own, driven by
// real mouse events. At the default view a beat is 30 px, from x 40.
struct LaneOnScreen
{
    NoctavelleAudioProcessor processor;
    PianoRollEditor roll { processor.noteStore };
    std::unique_ptr<DesktopMouse> mouse;

    LaneOnScreen()
    {
        roll.setSize (rollWidth, rollHeight);
        roll.model.panels.quickStartOpen = false;
        mouse = std::make_unique<DesktopMouse> (roll);
    }

    static float xOf (double beat) { return 40.0f + 30.0f * (float) beat; }

    int addNote (double start, double length)
    {
        NoteData note;
        note.startBeat = start;
        note.lengthBeats = length;
        const auto id = storeEdit (processor.noteStore).addNote (note);
        roll.refreshFromStore();
        return id;
    }

    LaneGeometry lane() const { return { roll.model.lane, roll.getGeometry() }; }
    float headerY() const { return lane().getTop() + 17.0f; }
    float yOfValue (double v) const { return LaneGeometry::laneYFromValue (v, lane().getContentBounds()); }
    float yOfVelocity (int v) const { return LaneGeometry::velocityToY (v, lane().getContentBounds()); }

    // Opens the lane by its title and picks tab i (Velocity, Pan, Slide, Pressure).
    void openOnTab (int i)
    {
        if (! roll.model.lane.expanded)
            mouse->click (50.0f, headerY());
        mouse->pause();
        mouse->click (104.0f + 84.0f * (float) i + 40.0f, headerY());
        mouse->pause();
    }

    // A press, a drag in small steps and a release, as a hand would.
    void stroke (juce::Point<float> from, juce::Point<float> to)
    {
        mouse->press (from.x, from.y);
        for (int step = 1; step <= 10; ++step)
        {
            const auto at = from + (to - from) * ((float) step / 10.0f);
            mouse->move (at.x, at.y);
        }
        mouse->release (to.x, to.y);
        mouse->pause();
    }

    NoteData note (int id)
    {
        const auto* n = processor.noteStore.findNote (id);
        return n != nullptr ? *n : NoteData {};
    }
};

// What one processor plays of its sketch from beat 0 over two beats: the
// loudest sample and its MIDI output.
struct Heard
{
    float peak = 0.0f;
    std::vector<juce::MidiMessage> midi;
};

Heard playTwoBeats (NoctavelleAudioProcessor& processor)
{
    processor.prepareToPlay (sampleRate, blockSamples);
    processor.builtInSynth.setFixedRandomSeed (1);
    processor.togglePlayback (0.0);

    Heard heard;
    juce::AudioBuffer<float> audio (2, blockSamples);
    juce::MidiBuffer midi;
    for (int block = 0; block < 8; ++block)
    {
        audio.clear();
        midi.clear();
        processor.processBlock (audio, midi);
        heard.peak = std::max (heard.peak, audio.getMagnitude (0, blockSamples));
        for (const auto metadata : midi)
            heard.midi.push_back (metadata.getMessage());
    }
    processor.releaseResources();
    return heard;
}

int firstNoteOnVelocity (const Heard& heard)
{
    for (const auto& m : heard.midi)
        if (m.isNoteOn())
            return m.getVelocity();
    return -1;
}

int lastChannelPressure (const Heard& heard)
{
    int value = -1;
    for (const auto& m : heard.midi)
        if (m.isChannelPressure() && m.getChannel() != 16)
            value = m.getChannelPressureValue();
    return value;
}
} // namespace

TEST (ExpressionLaneEditor, APressureCurveDrawnWithTheMouseIsOneUndoStep)
{
    LaneOnScreen s;
    const auto id = s.addNote (4.0, 8.0);
    s.roll.model.selection.focusNoteId = id;
    s.openOnTab (3);
    ASSERT_TRUE (s.roll.model.lane.expanded);
    ASSERT_EQ (s.roll.model.lane.expressionLane, Lane::pressure);
    const auto steps = s.processor.noteStore.getUndoStepCount();

    // A new point in the middle of the note, pulled to the bottom.
    s.stroke ({ s.xOf (8.0), s.yOfValue (0.5) }, { s.xOf (8.0), s.yOfValue (0.0) + 4.0f });

    const auto points = s.note (id).pressurePoints;
    ASSERT_EQ (points.size(), 3u);
    EXPECT_DOUBLE_EQ (points[1].t, 0.5);
    EXPECT_DOUBLE_EQ (points[1].v, 0.0);
    EXPECT_EQ (s.processor.noteStore.getUndoStepCount(), steps + 1);

    s.processor.noteStore.undo();
    EXPECT_EQ (s.note (id).pressurePoints.size(), 2u);
}

TEST (ExpressionLaneEditor, PaintingVelocitiesAcrossStemsFromBetweenThemIsOneUndoStep)
{
    LaneOnScreen s;
    const int ids[] { s.addNote (2.0, 1.0), s.addNote (3.0, 1.0), s.addNote (4.0, 1.0) };
    s.openOnTab (0);
    ASSERT_EQ (s.roll.model.lane.expressionLane, ExpressionTab::velocity());
    const auto steps = s.processor.noteStore.getUndoStepCount();

    // From between the first two stems, back over the first and on across all three.
    const auto y = s.yOfVelocity (30);
    s.mouse->press (s.xOf (2.5), y);
    for (auto beat = 2.4; beat > 1.95; beat -= 0.1)
        s.mouse->move (s.xOf (beat), y);
    for (auto beat = 2.0; beat < 4.25; beat += 0.1)
        s.mouse->move (s.xOf (beat), y);
    s.mouse->release (s.xOf (4.2), y);
    for (const auto id : ids)
        EXPECT_EQ (s.note (id).velocity, 30);
    EXPECT_EQ (s.processor.noteStore.getUndoStepCount(), steps + 1);

    s.processor.noteStore.undo();
    for (const auto id : ids)
        EXPECT_EQ (s.note (id).velocity, 100);
}

TEST (ExpressionLaneEditor, LaneEditsReachTheBuiltInSynthesizer)
{
    LaneOnScreen edited;
    NoctavelleAudioProcessor untouched;
    NoteData original;
    original.startBeat = 1.0;
    original.lengthBeats = 1.0;
    storeEdit (untouched.noteStore).addNote (original);

    const auto id = edited.addNote (1.0, 1.0);
    edited.roll.model.selection.focusNoteId = id;

    // Both pressure points of the note pulled to the bottom, then the note's
    // velocity painted down.
    edited.openOnTab (3);
    for (const auto beat : { 1.0, 2.0 })
        edited.stroke ({ edited.xOf (beat), edited.yOfValue (1.0) }, { edited.xOf (beat), edited.yOfValue (0.0) + 4.0f });
    edited.openOnTab (0);
    edited.stroke ({ edited.xOf (1.0), edited.yOfVelocity (25) }, { edited.xOf (1.0), edited.yOfVelocity (25) });
    ASSERT_EQ (edited.note (id).velocity, 25);
    ASSERT_EQ (edited.note (id).pressurePoints.front().v, 0.0);
    ASSERT_EQ (edited.note (id).pressurePoints.back().v, 0.0);

    const auto reference = playTwoBeats (untouched);
    const auto heard = playTwoBeats (edited.processor);
    EXPECT_EQ (firstNoteOnVelocity (reference), 100);
    EXPECT_EQ (firstNoteOnVelocity (heard), 25);
    EXPECT_EQ (lastChannelPressure (reference), 127);
    EXPECT_EQ (lastChannelPressure (heard), 0);
    ASSERT_GT (reference.peak, 0.01f);
    EXPECT_GT (heard.peak, 0.0f);
    EXPECT_LT (heard.peak, reference.peak * 0.4f) << "softer by velocity and pressure";
}

// Leaving the Velocity tab adds the time strip and lifts the header by its
// height; the next click goes where the tabs are drawn now and finds them.
TEST (ExpressionLaneEditor, TwoTabClicksInARowEachSelectTheTabWhereItIsDrawn)
{
    LaneOnScreen s;
    s.openOnTab (0);
    ASSERT_EQ (s.roll.model.lane.expressionLane, ExpressionTab::velocity());

    for (const int tab : { 1, 2, 3, 0 })
    {
        const auto box = s.lane().getTabBounds (tab);
        s.mouse->click (box.getCentreX(), box.getCentreY());
        s.mouse->pause();
        EXPECT_EQ (s.roll.model.lane.expressionLane, LaneGeometry::laneOfTab (tab)) << LaneGeometry::labelOfTab (tab);
    }
}
