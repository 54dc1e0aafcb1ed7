#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/OutputMode.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "pianoroll/PianoRollEditor.h"
#include "support/StoreEdit.h"

namespace
{
constexpr int rollWidth = 1200;
constexpr int rollHeight = 750;

// A real roll bound to its processor, painted into an image once in each
// output mode: what differs between the two is the bend overlay.
struct BendRoll
{
    NoctavelleAudioProcessor processor;
    PianoRollEditor roll { processor.noteStore };

    BendRoll()
    {
        roll.processor = &processor;
        roll.output = &processor.output;
        roll.setSize (rollWidth, rollHeight);
        roll.model.playback.loopEndManual = true;
        roll.model.playback.loopEndBeat = 32.0;
    }

    void add (int noteNumber, double start, double length, double offset, bool ghosted = false)
    {
        NoteData n;
        n.noteNumber = noteNumber;
        n.startBeat = start;
        n.lengthBeats = length;
        n.ghosted = ghosted;
        if (offset != 0.0)
            n.pitchPoints = { { 0.0, offset }, { 1.0, offset } };
        storeEdit (processor.noteStore).addNote (n);
    }

    juce::Image paint (int mode)
    {
        processor.output.midiOutputMode.store (mode);
        juce::Image image (juce::Image::ARGB, rollWidth, rollHeight, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        roll.paintEntireComponent (g, false);
        return image;
    }

    // Where a row's centre lies, `semitones` above the note's own row.
    juce::Point<int> at (int noteNumber, double beat, double semitones) const
    {
        const auto geometry = roll.getGeometry();
        const auto y = geometry.pitchToY (noteNumber) + geometry.getRowHeight() * (0.5f - (float) semitones);
        return { juce::roundToInt (geometry.beatToX (beat)), juce::roundToInt (y) };
    }
};

int difference (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

int changedPixels (const juce::Image& a, const juce::Image& b)
{
    int changed = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            changed += difference (a.getPixelAt (x, y), b.getPixelAt (x, y)) > 6 ? 1 : 0;
    return changed;
}

bool changedAt (const juce::Image& a, const juce::Image& b, juce::Point<int> p)
{
    return difference (a.getPixelAt (p.x, p.y), b.getPixelAt (p.x, p.y)) > 6;
}
} // namespace

// A plain note under a later curved one: while the curve sounds, the plain
// note shows a band two rows up, where the wheel carries it, and only then;
// the band lies under the notes painted over it.
TEST (RollBendOverlay, APlainNoteShowsWhereTheWheelCarriesIt)
{
    BendRoll r;
    r.add (60, 0.0, 4.0, 0.0);
    r.add (64, 1.0, 2.0, 2.0);
    r.add (62, 1.5, 1.0, 0.0); // lies over part of the band
    const auto mpe = r.paint (mpeOutput);
    const auto wheel = r.paint (pitchWheelOutput);

    EXPECT_TRUE (changedAt (mpe, wheel, r.at (60, 1.25, 2.0))) << "the band at the sounding pitch";
    EXPECT_TRUE (changedAt (mpe, wheel, r.at (60, 2.75, 2.0))) << "the band while the curve sounds";
    EXPECT_FALSE (changedAt (mpe, wheel, r.at (60, 0.5, 2.0))) << "not before the curve starts";
    EXPECT_FALSE (changedAt (mpe, wheel, r.at (60, 3.5, 2.0))) << "not after it ends";
    EXPECT_FALSE (changedAt (mpe, wheel, r.at (60, 2.0, -2.0))) << "nothing below the note";
    EXPECT_FALSE (changedAt (mpe, wheel, r.at (62, 2.0, 0.0))) << "a note lies over the band";
}

// Frames that must not change at all with the output mode.
TEST (RollBendOverlay, NothingShowsWhereTheWheelFollowsEveryNote)
{
    struct Case
    {
        const char* what;
        std::function<void (BendRoll&)> sketch;
    };
    const Case cases[] = {
        { "one curved note", [] (BendRoll& r) { r.add (60, 0.0, 4.0, 1.5); } },
        { "a legato line of curves", [] (BendRoll& r) { r.add (60, 0.0, 2.0, 1.0); r.add (62, 2.0, 2.0, -1.0); r.add (64, 4.0, 2.0, 0.5); } },
        { "a ghosted curve over a plain note", [] (BendRoll& r) { r.add (60, 0.0, 4.0, 0.0); r.add (64, 1.0, 2.0, 2.0, true); } },
        { "plain notes only", [] (BendRoll& r) { r.add (60, 0.0, 4.0, 0.0); r.add (64, 1.0, 2.0, 0.0); } },
    };
    for (const auto& c : cases)
    {
        BendRoll r;
        c.sketch (r);
        EXPECT_EQ (changedPixels (r.paint (mpeOutput), r.paint (pitchWheelOutput)), 0) << c.what;
    }
}

// Two curves starting together: the larger id sounds, so only the other one
// is banded, at the winner's pitch.
TEST (RollBendOverlay, OnOneStartTheOtherCurveIsBanded)
{
    BendRoll r;
    r.add (60, 0.0, 4.0, 1.0);  // id 1
    r.add (55, 0.0, 4.0, -1.0); // id 2 sounds
    const auto mpe = r.paint (mpeOutput);
    const auto wheel = r.paint (pitchWheelOutput);
    EXPECT_TRUE (changedAt (mpe, wheel, r.at (60, 2.0, -1.0))) << "note 60 carried a semitone down";
    EXPECT_FALSE (changedAt (mpe, wheel, r.at (55, 2.0, 1.0))) << "the sounding note has no band";
}

// Notes that start and end together share their samples and their bands'
// shapes: each band still lies on its own note's row, and one note of the
// chord that the wheel follows shows none.
TEST (RollBendOverlay, EveryNoteOfAChordIsBandedOnItsOwnRow)
{
    BendRoll r;
    r.add (67, 0.0, 4.0, 0.0);
    r.add (60, 0.0, 4.0, 0.0);
    r.add (53, 0.0, 4.0, 0.0);
    r.add (48, 1.0, 2.0, 2.0); // sounds over the chord from beat 1 to 3
    const auto mpe = r.paint (mpeOutput);
    const auto wheel = r.paint (pitchWheelOutput);
    for (const auto row : { 67, 60, 53 })
    {
        EXPECT_TRUE (changedAt (mpe, wheel, r.at (row, 2.0, 2.0))) << row << ": banded two rows up";
        EXPECT_FALSE (changedAt (mpe, wheel, r.at (row, 3.5, 2.0))) << row << ": back at its own pitch after the curve";
        EXPECT_FALSE (changedAt (mpe, wheel, r.at (row, 2.0, -1.5))) << row << ": nothing below its row";
    }
}
