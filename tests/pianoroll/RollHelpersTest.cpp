/*
 * Tests the roll's small helpers: grid snapping by zoom, scale snapping, pitch names with cents,
 * the computer-keyboard note map, the gamepad cursor and the status-bar hint texts. Most take
 * plain values, such as pixels per beat, a ScaleHighlight, a ToolHintState or a KeyBindings
 * object, and are checked against expected results. GamepadCursor keeps state between calls, so
 * its test runs a timed sequence.
 */
#include <gtest/gtest.h>

#include "pianoroll/RollTypes.h"
#include "pianoroll/model/ComputerKeyboard.h"
#include "pianoroll/model/GamepadCursor.h"
#include "pianoroll/model/GridSnap.h"
#include "pianoroll/model/PitchNames.h"
#include "pianoroll/model/RollStatusTexts.h"
#include "pianoroll/model/ScaleTable.h"
#include "settings/KeyBindings.h"

// The step shrinks as pixels per beat grow: above 400 it is 1/32 beat, above 200 1/16, above 100
// 1/8, above 40 1/4, from 6 up 1 beat, and below 6 four beats. Triplet grids use 1/12, 1/6 and 1/3
// above 180, 90 and 40.
TEST (GridSnap, StepFollowsPixelsPerBeat)
{
    struct Case { float p; bool triplet; double step; };
    const Case cases[] {
        { 401.0f, false, 1.0 / 32 }, { 400.0f, false, 1.0 / 16 }, { 201.0f, false, 1.0 / 16 }, { 200.0f, false, 1.0 / 8 },
        { 101.0f, false, 1.0 / 8 },  { 100.0f, false, 1.0 / 4 },  { 41.0f, false, 1.0 / 4 },   { 40.0f, false, 1.0 },
        { 30.0f, false, 1.0 },       { 6.0f, false, 1.0 },        { 5.99f, false, 4.0 },       { 5.0f, false, 4.0 },
        { 181.0f, true, 1.0 / 12 },  { 180.0f, true, 1.0 / 6 },   { 91.0f, true, 1.0 / 6 },    { 90.0f, true, 1.0 / 3 },
        { 41.0f, true, 1.0 / 3 },    { 40.0f, true, 1.0 },        { 6.0f, true, 1.0 },         { 5.0f, true, 4.0 },
    };
    // Just past half a step snaps up to the step, just short of it down to 0.
    for (const auto& c : cases)
    {
        // Probing at 0.51 and 0.49 of the step checks both sides of each threshold. At 400 px the
        // step is 1/16, so 0.51/16 snaps up to 1/16 while 0.49/16 snaps down to 0.
        EXPECT_DOUBLE_EQ (snapBeatToGrid (0.51 * c.step, c.p, c.triplet), c.step) << c.p << (c.triplet ? " triplet" : "");
        EXPECT_DOUBLE_EQ (snapBeatToGrid (0.49 * c.step, c.p, c.triplet), 0.0) << c.p << (c.triplet ? " triplet" : "");
    }
}

TEST (GridSnap, RoundsToTheNearestLineHalvesAwayFromZero)
{
    struct Case { double beat; float p; bool triplet; double expected; };
    // At 41 px the step is 1/4, so 1.13 snaps to 1.25. At 500 px the step is 1/32 and 0.015625 is
    // exactly half of it, so it rounds up. With triplets at 41 px, -0.2 is 0.6 of a third below
    // zero, so it snaps to -1/3.
    const Case cases[] {
        { 1.4, 30.0f, false, 1.0 },     { 1.5, 30.0f, false, 2.0 },    { -1.5, 30.0f, false, -2.0 },
        { 1.13, 41.0f, false, 1.25 },   { 0.1, 5.0f, false, 0.0 },     { 2.0, 5.0f, false, 4.0 },
        { 0.015625, 500.0f, false, 0.03125 }, { 0.7, 41.0f, true, 2.0 / 3.0 }, { 0.05, 200.0f, true, 1.0 / 12.0 }, { 0.04, 200.0f, true, 0.0 },
        { -0.2, 41.0f, true, -1.0 / 3.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (snapBeatToGrid (c.beat, c.p, c.triplet), c.expected) << c.beat << " at " << c.p;
}

TEST (ScaleSnap, NearestInScaleWithWeightedTies)
{
    ScaleHighlight cMajor;
    cMajor.on = true;
    cMajor.lockToScale = true;
    cMajor.root = 0;
    cMajor.scaleIndex = 0;

    struct Case { int pitch; int expected; };
    const Case cases[] {
        { 60, 60 },   // in the scale
        { 61, 60 },   // C# between C (root 7) and D (3)
        { 66, 67 },   // F# between F (3) and G (fifth 6)
        { 63, 64 },   // D# between D (3) and E (third 5)
        { 68, 67 },   // G# between G (6) and A (3)
        { 70, 69 },   // A# between A (3) and B (3): equal weights, the lower wins
        { 127, 127 }, // G, in the scale
    };
    for (const auto& c : cases)
        EXPECT_EQ (snapPitchToScale (c.pitch, cMajor), c.expected) << c.pitch;

    auto dMinorPentatonic = cMajor;
    dMinorPentatonic.root = 2;
    dMinorPentatonic.scaleIndex = 10; // D F G A C
    EXPECT_EQ (snapPitchToScale (63, dMinorPentatonic), 62); // D# between D (root) and F (third)
    // B (59) is one semitone from C but two from A, so distance decides before any weight.
    EXPECT_EQ (snapPitchToScale (59, dMinorPentatonic), 60); // B: C is nearer than A

    auto unlocked = cMajor;
    unlocked.lockToScale = false;
    EXPECT_EQ (snapPitchToScale (61, unlocked), 61);
    auto hidden = cMajor;
    hidden.on = false;
    EXPECT_EQ (snapPitchToScale (61, hidden), 61);
}

TEST (ScaleSnap, TableHasItsTwelveScales)
{
    ASSERT_EQ (scaleTable.size(), 12u);
    EXPECT_STREQ (scaleTable[0].name, "Major (Ionian)");
    EXPECT_STREQ (scaleTable[11].name, "Blues");
    // Summing each mask's entries counts the notes in that scale: the first nine scales have
    // seven, and the last three have five, five and six.
    int degrees[12] {};
    for (size_t i = 0; i < 12; ++i)
        for (const auto bit : scaleTable[i].mask)
            degrees[i] += bit;
    const int expected[12] { 7, 7, 7, 7, 7, 7, 7, 7, 7, 5, 5, 6 };
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ (degrees[i], expected[i]) << scaleTable[i].name;
}

TEST (PitchNames, NamesAndCents)
{
    // The octave is pitch divided by 12 with C0 at 0, so 60 is C5 and 127 is G10. pitchClassName
    // wraps, giving B for -1 and D for 14.
    EXPECT_EQ (noteNameWithOctave (60), "C5");
    EXPECT_EQ (noteNameWithOctave (61), "C#5");
    EXPECT_EQ (noteNameWithOctave (0), "C0");
    EXPECT_EQ (noteNameWithOctave (127), "G10");
    EXPECT_EQ (pitchClassName (-1), "B");
    EXPECT_EQ (pitchClassName (14), "D");

    const auto cent = juce::String::fromUTF8 ("\xc2\xa2");
    // Cents round to whole numbers, and a result of zero drops the suffix. The label names the
    // nearest semitone, so 59.6 reads C5 -40, while 60.5 rounds up to C#5 -50 and 59.5 rounds up
    // to C5 -50.
    EXPECT_EQ (pitchLabelWithCents (60, 0.004), "C5");
    EXPECT_EQ (pitchLabelWithCents (60, 0.25), "C5 +25" + cent);
    EXPECT_EQ (pitchLabelWithCents (59, 0.6), "C5 -40" + cent);
    EXPECT_EQ (pitchLabelWithCents (60, 0.5), "C#5 -50" + cent);
    EXPECT_EQ (pitchLabelWithCents (60, -0.5), "C5 -50" + cent);
}

TEST (ComputerKeyboard, TwoOverlappingRows)
{
    // Z gives the octave times 12, so 48 at octave 4. The row starting at Q repeats the row from
    // the comma key, and lower-case letters map like capitals.
    EXPECT_EQ (computerKeyToNote ('Z', 4), 48);
    EXPECT_EQ (computerKeyToNote (',', 4), computerKeyToNote ('Q', 4));
    EXPECT_EQ (computerKeyToNote ('L', 3), computerKeyToNote ('2', 3));
    EXPECT_EQ (computerKeyToNote ('/', 3), 52);
    EXPECT_EQ (computerKeyToNote ('P', 0), 28);
    EXPECT_EQ (computerKeyToNote ('A', 4), -1);   // in range, not a key
    EXPECT_EQ (computerKeyToNote ('+', 4), -1);   // below ','
    EXPECT_EQ (computerKeyToNote ('z', 4), 48);   // the display sends unshifted letters in lower case
    EXPECT_EQ (computerKeyToNote ('p', 0), 28);
}

TEST (GamepadCursor, AppearsInTheMiddleAndHidesAfterFiveSeconds)
{
    GamepadCursor cursor;
    // A zero stick leaves the cursor hidden. The first deflection shows it at the middle of the
    // ranges passed in, beat 16 of 0 to 32 and pitch 60 of 48 to 72, and moves it from there.
    cursor.updateFromStick (0.0f, 0.0f, true, 1000, 0.0, 32.0, 48, 72, 1.0f);
    EXPECT_FALSE (cursor.active);

    cursor.updateFromStick (0.5f, 0.0f, true, 2000, 0.0, 32.0, 48, 72, 1.0f);
    EXPECT_TRUE (cursor.active);
    EXPECT_NEAR (cursor.beat, 16.0 + 0.25 * 0.05, 1.0e-6);
    EXPECT_DOUBLE_EQ (cursor.pitch, 60.0);
    EXPECT_EQ (cursor.roundedPitch, 60);

    // Stick up (negative y) raises the pitch.
    cursor.updateFromStick (0.0f, -1.0f, true, 2100, 0.0, 32.0, 48, 72, 2.0f);
    EXPECT_NEAR (cursor.pitch, 60.16, 1.0e-6);

    // The cursor hides once more than 5000 ms have passed since the stick last moved at 2100: it
    // is still shown at 7100 and hidden at 7101.
    cursor.updateFromStick (0.0f, 0.0f, true, 7100, 0.0, 32.0, 48, 72, 1.0f);
    EXPECT_TRUE (cursor.active);
    cursor.updateFromStick (0.0f, 0.0f, true, 7101, 0.0, 32.0, 48, 72, 1.0f);
    EXPECT_FALSE (cursor.active);

    // A disconnected controller shows the cursor but does not move it.
    GamepadCursor still;
    // With the controller disconnected, the cursor appears at the middle, beat 4 of 0 to 8 and
    // pitch 5 of 0 to 10, even though the stick is pushed fully.
    still.updateFromStick (1.0f, 1.0f, false, 0, 0.0, 8.0, 0, 10, 1.0f);
    EXPECT_TRUE (still.active);
    EXPECT_DOUBLE_EQ (still.beat, 4.0);
    EXPECT_DOUBLE_EQ (still.pitch, 5.0);
}

TEST (RollStatusTexts, EveryToolHint)
{
    ToolHintState s;
    s.key = "V";
    struct Case { int tool; int rightClickMode; const char* text; };
    // Right-click mode 1 shows RClick for erasing and mode 0 shows RDrag. The camera hint has no
    // key prefix, and an unknown tool value such as 42 falls back to a general pencil hint.
    const Case cases[] {
        { pencilTool, 1, "(V) Pencil  |  LClick: Draw  |  Alt+Drag: Set length  |  Shift+Click: Place pts  |  RClick: Erase  |  Esc: Stop all notes" },
        { pencilTool, 0, "(V) Pencil  |  LClick: Draw  |  Alt+Drag: Set length  |  Shift+Click: Place pts  |  RDrag: Erase  |  Esc: Stop all notes" },
        { pointTool, 0, "(V) Point  |  DblClick: Add pt  |  Shift: XY snap  |  Drag: Highlight  |  RClick: Menu" },
        { selectTool, 0, "(V) Select  |  Drag: Select  |  Shift: Add  |  Ctrl+A: All  |  Del: Delete" },
        { cutTool, 0, "(V) Cut  |  Drag: Slice  |  Shift: Snap  |  Alt: Free" },
        { brushTool, 0, "(V) Brush  |  Click+Drag: Paint pitch curve  |  +RClick: Lock to note  |  Ctrl+Q: Simplify" },
        { cameraTool, 0, "Camera  |  Click: Add pt  |  Drag: Move  |  RClick: Delete" },
        { 42, 0, "(V) Pencil  |  LClick: Draw  |  DblClick note: Pitch pt  |  Shift+Click: Place pts  |  Space: Play  |  Esc: Stop all notes" },
    };
    for (const auto& c : cases)
    {
        s.tool = c.tool;
        s.rightClickMode = c.rightClickMode;
        EXPECT_EQ (toolStatusText (s), juce::String (c.text)) << c.tool;
    }

    s.tool = stampTool;
    s.chordFamily = "Triads";
    s.chordName = "Major";
    s.rightClickMode = 0;
    EXPECT_EQ (toolStatusText (s), "(V) Stamp  |  Click: Place  |  Shift+Space/Hold Space: Preview active chord  |  "
                                   "Scroll: Type [Triads > Major]  |  Shift: Inv");
    s.rightClickMode = 1;
    EXPECT_TRUE (toolStatusText (s).endsWith ("  |  Shift: Inv  |  Hold RClick: Menu"));
}

TEST (RollStatusTexts, PerformHints)
{
    ToolHintState s;
    s.tool = performTool;
    EXPECT_EQ (toolStatusText (s), "Perform  |  Press Play, then click+drag to record sliding pitch");
    s.performLane = Lane::slide;
    EXPECT_EQ (toolStatusText (s), "Perform  |  Press Play, then click+drag to record sliding pitch  |  Scroll: Slide");
    s.performRecording = true;
    s.performLaneValue = 0.737;
    // The lane value 0.737 shows as 73%, so the percentage is cut down rather than rounded.
    EXPECT_EQ (toolStatusText (s), "REC  |  Release to place note  |  +RClick: Lock to note  |  Esc: Cancel  |  Wheel: 73%");
    s.performLane.reset();
    EXPECT_EQ (toolStatusText (s), "REC  |  Release to place note  |  +RClick: Lock to note  |  Esc: Cancel");
}

TEST (RollStatusTexts, HoverThenToolSwitchThenTool)
{
    RollStatus status;
    ToolHintState s;
    s.tool = cutTool;
    s.key = "C";

    // With no status texts set, the hint is the tool text and the icon is the current tool.
    auto hint = makeStatusHint (status, s);
    EXPECT_TRUE (hint.text.startsWith ("(C) Cut"));
    EXPECT_EQ (hint.iconTool, (int) cutTool);

    status.toolSwitchText = "Cut tool";
    hint = makeStatusHint (status, s);
    // A tool-switch text replaces the tool text. Its icon was pencil while the tool was cut, and
    // brush once the tool is brush.
    EXPECT_EQ (hint.text, "Cut tool");
    EXPECT_EQ (hint.iconTool, (int) pencilTool);
    s.tool = brushTool;
    EXPECT_EQ (makeStatusHint (status, s).iconTool, (int) brushTool);

    status.hoverStatusText = "Loop Count";
    hint = makeStatusHint (status, s);
    // A hover text outranks the tool-switch text and shows no icon, which is -1.
    EXPECT_EQ (hint.text, "Loop Count");
    EXPECT_EQ (hint.iconTool, -1);
}

TEST (RollStatusTexts, ToolKeysComeFromTheBindings)
{
    KeyBindings bindings;
    // The key comes from the binding in upper case. A cleared binding, and the camera and perform
    // tools, give an empty key.
    EXPECT_EQ (toolShortcutKey (pencilTool, bindings), bindings.getKeyLabel (KeyBindingAction::toolPencil).toUpperCase());
    EXPECT_FALSE (toolShortcutKey (pencilTool, bindings).isEmpty());
    bindings.setKey (KeyBindingAction::toolCut, 'k');
    EXPECT_EQ (toolShortcutKey (cutTool, bindings), "K");
    bindings.clearKeys (KeyBindingAction::toolCut);
    EXPECT_EQ (toolShortcutKey (cutTool, bindings), "");
    EXPECT_EQ (toolShortcutKey (cameraTool, bindings), "");
    EXPECT_EQ (toolShortcutKey (performTool, bindings), "");
}
