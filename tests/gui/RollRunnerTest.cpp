/*
 * Tests the runner figure's sprite and when the roll paints it. The first test works on a bare
 * RunnerSprite: it checks the frame sheet, the pace per tempo through the static cyclesPerBeat and
 * frameAt, and the tinted copy of the frames. The second builds a PianoRollEditor on a processor's
 * note store without an editor window and compares whole-roll snapshots with runnerVisible off and
 * on. The figure must show while the playhead is inside a curved focus note and leave no pixels
 * once the playhead has passed the note.
 */
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/view/RunnerSprite.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/StoreEdit.h"

// The sheet must yield 36 frames, each 64 by 64 at the origin.
TEST (RollRunner, TheSheetGivesThirtySixFramesAndTheTempoSetsTheRunningPace)
{
    RunnerSprite sprite;
    const auto& frames = sprite.getFrames();
    ASSERT_EQ (frames.size(), 36u);
    for (const auto& frame : frames)
        EXPECT_EQ (frame.getBounds(), juce::Rectangle<int> (0, 0, 64, 64));

    struct Case
    {
        double bpm, cycles;
    };
    // At 120 bpm the figure runs 0.6875 cycles per beat. The pairs give the same pace at 30 and 74
    // bpm, and at 202 and 300 bpm.
    for (const auto& c : { Case { 120.0, 0.6875 }, Case { 74.0, 0.4 }, Case { 30.0, 0.4 }, Case { 202.0, 1.2 },
                           Case { 300.0, 1.2 } })
        EXPECT_DOUBLE_EQ (RunnerSprite::cyclesPerBeat (c.bpm), c.cycles) << c.bpm;
    EXPECT_EQ (RunnerSprite::frameAt (120.0, 0.0), 0);
    // At beat 1, 0.6875 × 36 frames is 24.75, so frame 24 shows that frameAt drops the fraction.
    // At beat 16, 16 × 0.6875 is 11 whole cycles, which gives frame 0.
    EXPECT_EQ (RunnerSprite::frameAt (120.0, 1.0), 24); // 0.6875 of a cycle
    EXPECT_EQ (RunnerSprite::frameAt (120.0, 16.0), 0);

    // Tinting keeps the shape and takes the colour by brightness.
    const auto& red = sprite.getTintedFrames (juce::Colours::red);
    ASSERT_EQ (red.size(), 36u);
    // Colour is checked only on fully opaque pixels: a red tint keeps green at 0, and at least one
    // pixel must have red above 200.
    bool sawRed = false;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const auto pixel = red[0].getPixelAt (x, y);
            // Every pixel keeps the alpha of the untinted frame, so the shape is unchanged.
            EXPECT_EQ (pixel.getAlpha(), frames[0].getPixelAt (x, y).getAlpha());
            if (pixel.getAlpha() == 255)
            {
                EXPECT_EQ (pixel.getGreen(), 0);
                sawRed = sawRed || pixel.getRed() > 200;
            }
        }
    EXPECT_TRUE (sawRed);
}

TEST (RollRunner, TheFigureRunsOnlyOnACurvedFocusNoteUnderThePlayheadWhileShown)
{
    // The roll is built straight on the processor's note store, 1000 by 650, with the quick-start
    // card closed and its timer stopped.
    NoctavelleAudioProcessor processor;
    PianoRollEditor roll (processor.noteStore);
    roll.setSize (1000, 650);
    roll.model.panels.quickStartOpen = false;
    roll.stopTimer();
    // A note at pitch 66 from beat 2 for 4 beats. Its two pitch points rise by 2, which makes it a
    // curved note.
    const auto id = storeEdit (processor.noteStore).createNote (66, 2.0, 4.0);
    storeEdit (processor.noteStore).setPitchPoints (id, { PitchPoint { 0.0, 0.0 }, PitchPoint { 1.0, 2.0 } });
    roll.refreshFromStore();
    roll.model.selection.focusNoteId = id;
    roll.isPlaying = true;
    // Beat 4 lies inside the note's span of beats 2 to 6.
    roll.playheadBeat = 4.0;

    // Snapshots the whole roll at scale 1, so two snapshots can be compared pixel by pixel.
    const auto snapshot = [&roll] { return roll.createComponentSnapshot (roll.getLocalBounds(), true, 1.0f); };
    // Counts the pixels that differ between two images of the same size.
    const auto differs = [] (const juce::Image& a, const juce::Image& b)
    {
        int changed = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                changed += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return changed;
    };

    roll.model.design.runnerVisible = false;
    const auto hidden = snapshot();
    roll.model.design.runnerVisible = true;
    // With the figure shown over the note, more than 100 pixels must change.
    EXPECT_GT (differs (hidden, snapshot()), 100);

    // Beat 7 is past the note's end at 6, so toggling the figure must change no pixel.
    roll.playheadBeat = 7.0; // past the note
    const auto gone = snapshot();
    roll.model.design.runnerVisible = false;
    EXPECT_EQ (differs (gone, snapshot()), 0);
}
