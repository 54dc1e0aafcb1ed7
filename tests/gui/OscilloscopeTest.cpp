#include <gtest/gtest.h>

#include <cmath>

#include "editor/Oscilloscope.h"
#include "engine/ScopeFeed.h"
#include "gui/CreatedEditorRig.h"
#include "gui/OpenMenus.h"

namespace
{
constexpr double rate = 44100.0;
constexpr int blockSize = 512;

float hz (double pitch)
{
    return (float) (440.0 * std::pow (2.0, (pitch - 69.0) / 12.0));
}

// The editor from createEditor over a processor that runs real blocks, as an
// audio device would, while the test drives the window.
struct ScopeRig : CreatedEditorRig
{
    ScopeRig() { processor.prepareToPlay (rate, blockSize); }
    ~ScopeRig() { processor.releaseResources(); }

    void runBlocks (int count)
    {
        for (int i = 0; i < count; ++i)
        {
            audio.clear();
            midi.clear();
            processor.processBlock (audio, midi);
        }
    }

    Oscilloscope* scope() { return roll().oscilloscope.getScope(); }
    ScopeFeed& feed() { return processor.rings.scope; }

    bool chooseFileItem (const juce::String& text)
    {
        const auto at = editor->getLocalArea (&editor->fileButton, editor->fileButton.getLocalBounds()).getCentre().toFloat();
        mouse->pause();
        mouse->click (at.x, at.y);
        return waitFor ([&] { return openmenus::choose (text); }, 2000);
    }

    void clickOnScope (juce::Rectangle<float> control)
    {
        const auto at = editor->getLocalPoint (scope(), control.getCentre());
        mouse->pause();
        mouse->click (at.x, at.y);
    }

    void clickNote (int pitch, double beat)
    {
        const auto p = at (pitch, beat);
        mouse->pause();
        mouse->click (p.x, p.y);
    }

    // Plays on while the window paints, until its readout says so.
    bool playUntil (const std::function<bool (Oscilloscope&)>& shows)
    {
        return waitFor ([&]
                        {
                            runBlocks (2);
                            return scope() != nullptr && shows (*scope());
                        },
                        6000);
    }

    juce::AudioBuffer<float> audio { 2, blockSize };
    juce::MidiBuffer midi;
};

// Rows of the plot the painted trace reaches: a still sine fills a band, a
// flat line one or two rows, nothing painted none.
int rowsTheTraceReaches (Oscilloscope& s)
{
    const auto image = s.createComponentSnapshot (s.getLocalBounds(), true, 1.0f);
    int rows = 0;
    for (int y = 40; y < s.getHeight() - 30; ++y)
        for (int x = 10; x < s.getWidth() - 10; ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.5f)
            {
                ++rows;
                break;
            }
    return rows;
}

float readoutHz (const Oscilloscope& s)
{
    return s.getStatusText().upToFirstOccurrenceOf (" ", false, false).getFloatValue();
}
} // namespace

// The FILE menu's item opens the scope over the roll; it shows the built-in
// synthesizer playing A4 and reads its pitch; the ticked item closes it, and
// from then on the audio thread copies nothing for it.
TEST (OscilloscopeWindow, TheFileMenuOpensAndClosesItAndItReadsThePlayedNote)
{
    ScopeRig rig;
    rig.addNote (69, 0.0, 64.0);
    rig.processor.togglePlayback (0.0);
    rig.runBlocks (4);
    EXPECT_EQ (rig.feed().getWriteIndex(), 0) << "nothing is copied while no scope is open";

    ASSERT_TRUE (rig.chooseFileItem ("Oscilloscope  (O)"));
    ASSERT_TRUE (waitFor ([&] { return rig.scope() != nullptr; }, 2000));
    auto* scope = rig.scope();
    ASSERT_NE (scope, nullptr);
    EXPECT_TRUE (scope->isShowing());
    EXPECT_TRUE (scope->isRunning());
    EXPECT_TRUE (rig.roll().getLocalBounds().contains (scope->getBounds()));
    EXPECT_TRUE (rig.feed().enabled.load());

    EXPECT_TRUE (rig.playUntil ([] (Oscilloscope& s) { return std::abs (readoutHz (s) - 440.0f) < 1.0f; }))
        << rig.scope()->getStatusText();
    EXPECT_TRUE (scope->getStatusText().endsWith (" Hz"));
    EXPECT_GT (rowsTheTraceReaches (*scope), 20) << "a sine of -17 dB spans about 30 rows of the plot";
    EXPECT_NE (scope->getLevelText(), "-80.0 dB");
    EXPECT_NEAR (scope->getWindow().length, 300, 1) << "three periods of A4";

    ASSERT_TRUE (rig.chooseFileItem (juce::String::fromUTF8 ("\xe2\x9c\x93 Oscilloscope  (O)")));
    EXPECT_TRUE (waitFor ([&] { return rig.scope() == nullptr; }, 2000));
    EXPECT_FALSE (rig.feed().enabled.load());
    const int written = rig.feed().getWriteIndex();
    rig.runBlocks (8);
    EXPECT_EQ (rig.feed().getWriteIndex(), written) << "closed, the scope costs the audio thread nothing";
}

// "O" opens the scope on the focused note; in MIDI mode it locks to that
// note's sounding frequency at the playhead, its bend included.
TEST (OscilloscopeWindow, TheOKeyFollowsTheFocusedNoteWithItsBend)
{
    ScopeRig rig;
    const int id = rig.addNote (69, 0.0, 64.0);
    ASSERT_TRUE (rig.key ('p', 0, 'p')); // the Point tool: a click focuses the note
    rig.clickNote (69, 1.0);
    ASSERT_EQ (rig.roll().model.selection.focusNoteId, id);
    storeEdit (rig.processor.noteStore).setPitchPoints (id, { PitchPoint { 0.0, 1.0 }, PitchPoint { 1.0, 1.0 } });

    ASSERT_TRUE (rig.key ('o', 0, 'o'));
    auto* scope = rig.scope();
    ASSERT_NE (scope, nullptr);
    EXPECT_EQ (scope->targetNoteId, id);
    EXPECT_FLOAT_EQ (scope->targetFrequency, 440.0f) << "the plain pitch";

    rig.clickOnScope (scope->modeButton (scopeMidi));
    EXPECT_EQ (scope->triggerMode, scopeMidi);
    rig.processor.togglePlayback (0.0);
    EXPECT_TRUE (rig.playUntil ([] (Oscilloscope& s) { return s.getStatusText() == "466.2 Hz (locked)"; }))
        << scope->getStatusText();
    EXPECT_EQ (scope->getLearnText(), "LEARN") << "followed, not learned";

    ASSERT_TRUE (rig.key ('o', 0, 'o'));
    EXPECT_EQ (rig.scope(), nullptr);
    EXPECT_FALSE (rig.feed().enabled.load());
}

// Following no note of the roll, MIDI mode locks to the note the output last
// started, read with the member channels' own bend range.
TEST (OscilloscopeWindow, WithoutANoteItLocksToTheOutputsBendAtItsRange)
{
    ScopeRig rig;
    rig.processor.output.mpePitchBendRange = 24;
    const int id = rig.addNote (60, 0.0, 64.0);
    storeEdit (rig.processor.noteStore).setPitchPoints (id, { PitchPoint { 0.0, 3.0 }, PitchPoint { 1.0, 3.0 } });
    rig.roll().refreshFromStore();

    ASSERT_TRUE (rig.key ('o', 0, 'o'));
    auto* scope = rig.scope();
    ASSERT_NE (scope, nullptr);
    EXPECT_EQ (scope->targetNoteId, -1);
    rig.clickOnScope (scope->modeButton (scopeMidi));
    rig.processor.togglePlayback (0.0);
    EXPECT_TRUE (rig.playUntil ([] (Oscilloscope& s) { return std::abs (s.liveFrequency - hz (63)) < 0.05f; }))
        << scope->liveFrequency;
    EXPECT_EQ (scope->getStatusText(), "No note");
}

// LEARN waits for a note and takes the one the user then clicks; the swatch
// cycles the eight colours and returns to the level colours; Snap offers its
// lengths; a drag keeps the window inside the roll; the cross closes it.
TEST (OscilloscopeWindow, ItsControlsAnswerTheMouse)
{
    ScopeRig rig;
    const int id = rig.addNote (69, 2.0, 2.0);
    rig.roll().toggleOscilloscope();
    auto* scope = rig.scope();
    ASSERT_NE (scope, nullptr);

    rig.clickOnScope (scope->learnButton());
    EXPECT_TRUE (scope->learning);
    EXPECT_EQ (scope->triggerMode, scopeMidi);
    EXPECT_TRUE (waitFor ([&] { return scope->getStatusText() == "Click a note..."; }, 2000));
    rig.clickNote (69, 3.0);
    EXPECT_TRUE (waitFor ([&] { return ! scope->learning; }, 2000));
    EXPECT_EQ (scope->targetNoteId, id);
    EXPECT_EQ (scope->getLearnText(), "A3");
    EXPECT_EQ (scope->getStatusText(), "440.0 Hz (locked)");

    for (int click = 1; click <= 9; ++click)
    {
        rig.clickOnScope (scope->swatch());
        if (click == 1)
        {
            EXPECT_EQ (scope->getTraceColour(), juce::Colour (0xFF4ADE80));
        }
        if (click == 8)
        {
            EXPECT_EQ (scope->getTraceColour(), juce::Colours::white);
        }
    }
    EXPECT_FALSE (scope->customTrace) << "the ninth click returns to the level colours";

    rig.clickOnScope (scope->modeButton (scopeSnap));
    rig.clickOnScope (scope->snapButton (4));
    EXPECT_EQ (scope->snapIndex, 4);
    EXPECT_TRUE (waitFor ([&] { return scope->getStatusText() == "Snap: 1 bar" && scope->getWindow().length == 8192; }, 2000));
    rig.clickOnScope (scope->modeButton (scopeFree));
    EXPECT_TRUE (waitFor ([&] { return scope->getWindow().length == 4096; }, 2000));
    EXPECT_EQ (scope->getLevelText(), "-80.0 dB") << "nothing plays";

    const auto from = rig.editor->getLocalPoint (scope, juce::Point<float> (60.0f, 100.0f));
    rig.mouse->pause();
    rig.drag (from, from + juce::Point<float> (5000.0f, 5000.0f), false);
    EXPECT_EQ (scope->getRight(), rig.roll().getWidth());
    EXPECT_EQ (scope->getBottom(), rig.roll().getHeight());

    rig.clickOnScope (scope->closeCross());
    EXPECT_TRUE (waitFor ([&] { return rig.scope() == nullptr; }, 2000));
    EXPECT_FALSE (rig.feed().enabled.load());
}

// The roll's side without a window: where the scope goes, which note it
// follows, and that an unbound roll opens none.
TEST (RollOscilloscope, PlacesTheScopeAndAnswersItsNoteQuestions)
{
    NoctavelleAudioProcessor processor;
    PianoRollEditor roll (processor.noteStore);
    roll.toggleOscilloscope();
    EXPECT_EQ (roll.oscilloscope.getScope(), nullptr) << "unbound";

    roll.processor = &processor;
    roll.transport = &processor.transport;
    for (const auto& [width, expected] : { std::pair { 1000, juce::Rectangle<int> (310, 100, 420, 220) },
                                           std::pair { 400, juce::Rectangle<int> (60, 100, 320, 220) } })
    {
        roll.setSize (width, 600);
        roll.toggleOscilloscope();
        ASSERT_NE (roll.oscilloscope.getScope(), nullptr);
        EXPECT_EQ (roll.oscilloscope.getScope()->getBounds(), expected);
        EXPECT_EQ (roll.oscilloscope.getScope()->targetNoteId, -1);
        roll.toggleOscilloscope();
        EXPECT_EQ (roll.oscilloscope.getScope(), nullptr);
        EXPECT_FALSE (processor.rings.scope.enabled.load());
    }

    for (int i = 1; i <= 30; ++i)
        storeEdit (processor.noteStore).createNote (40 + i, i, 1.0);
    roll.refreshFromStore();
    auto& selection = roll.model.selection;
    EXPECT_EQ (roll.oscilloscope.noteToFollow(), std::make_pair (-1, -1));
    selection.selectedNotes = { 12, 7, 30 };
    EXPECT_EQ (roll.oscilloscope.noteToFollow(), std::make_pair (7, 47));
    selection.focusNoteId = 29;
    EXPECT_EQ (roll.oscilloscope.noteToFollow(), std::make_pair (29, 69));

    storeEdit (processor.noteStore).setPitchPoints (29, { PitchPoint { 0.0, 0.0 }, PitchPoint { 0.5, 1.0 }, PitchPoint { 1.0, 1.0 } });
    roll.refreshFromStore();
    roll.playheadBeat = 29.75;
    EXPECT_NEAR (roll.oscilloscope.noteFrequency (29), 466.16f, 0.01f);
    roll.playheadBeat = 29.0;
    EXPECT_NEAR (roll.oscilloscope.noteFrequency (29), 440.0f, 0.01f);
    EXPECT_EQ (roll.oscilloscope.noteFrequency (99), 0.0f);

    roll.toggleOscilloscope();
    EXPECT_EQ (roll.oscilloscope.getScope()->targetNoteId, 29);
    EXPECT_FLOAT_EQ (roll.oscilloscope.getScope()->targetFrequency, 440.0f);
}
