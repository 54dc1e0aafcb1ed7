/*
 * Exercises the piano roll's Space key: starting playback from the start marker or the loop start,
 * refusing with a toast or passing Space to the host, the timed count-in, Stamp taps and holds
 * that sound chord previews, and the roll timer's own steps. RollTestRig drives a bare roll, and
 * CreatedEditorRig drives the roll inside the editor. Both run on a manual clock and a fake host
 * keyboard whose spaceDown the tests set and whose spacesPosted they read. Time moves only when a
 * test sets or advances the clock, and then calls timerCallback by hand. ScopedFollowOffset
 * changes a global app setting and restores it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/NoteStore.h"
#include "gui/CreatedEditorRig.h"
#include "gui/RollTestRig.h"
#include "pianoroll/RollTimerSteps.h"
#include "settings/AppSettings.h"

namespace
{
// An int, so it can be passed as the modifiers argument of either space() overload.
constexpr int shift = juce::ModifierKeys::shiftModifier;

// Sends Space with the typed character ' ' straight to the roll and returns whether the roll used
// the key.
bool space (RollTestRig& rig, int modifiers = 0)
{
    return rig.press (juce::KeyPress::spaceKey, modifiers, ' ');
}

// Sets the follow wind-up for one test and puts it back.
struct ScopedFollowOffset
{
    // The previous value is read before it is overwritten. The destructor runs on any exit from
    // the scope, including an ASSERT's early return, so later tests see the original wind-up.
    explicit ScopedFollowOffset (double beats) : previous (getAppSettings().getFollowOffset())
    {
        getAppSettings().setFollowOffset (beats);
    }
    ~ScopedFollowOffset() { getAppSettings().setFollowOffset (previous); }
    double previous;
};

// The same press for the editor rig, which goes through its key() instead of press().
bool space (CreatedEditorRig& rig, int modifiers = 0)
{
    return rig.key (juce::KeyPress::spaceKey, modifiers, ' ');
}

// The editor's roll in the Stamp tool, as the user picks it.
void useStamp (CreatedEditorRig& rig)
{
    // A failing ASSERT here leaves only this helper; the calling test keeps running.
    ASSERT_TRUE (rig.key ('s', 0, 's'));
}

// Returns an int so results compare directly with int literals.
int countWhere (const std::vector<juce::MidiMessage>& messages, const std::function<bool (const juce::MidiMessage&)>& test)
{
    return (int) std::count_if (messages.begin(), messages.end(), test);
}
} // namespace

// Each press records one start in playedFrom. The first press starts from the marker at 1.0, the
// second from the loop start at 8.0, and the third, with follow on and a two-beat wind-up, from
// 0.0 rather than the marker.
TEST (RollSpaceKey, TogglesPlaybackFromTheMarkerOrTheLoopRangeWithTheWindUp)
{
    RollTestRig rig;
    rig.roll.model.playback.playStartBeat = 1.0;
    EXPECT_TRUE (space (rig));
    rig.roll.model.overlays.loopRange = { true, 8.0, 12.0 };
    EXPECT_TRUE (space (rig));
    {
        // The wind-up holds only until the closing brace.
        ScopedFollowOffset windUp (2.0);
        rig.roll.model.overlays.loopRange.active = false;
        rig.roll.model.follow.followMode = followPlayhead;
        EXPECT_TRUE (space (rig));
    }
    EXPECT_EQ (rig.playedFrom, (std::vector<double> { 1.0, 8.0, 0.0 }));
    // None of these presses went to the host.
    EXPECT_EQ (rig.keyboard->spacesPosted, 0);
}

TEST (RollSpaceKey, DisabledOutputAndAPlayingHostStopWithAToast)
{
    RollTestRig rig;
    // With output off, Space is still consumed: it raises a toast and starts no count-in, even in
    // the Perform tool.
    rig.processor.output.outputEnabled.store (false);
    rig.roll.model.tools.currentTool = performTool;
    EXPECT_TRUE (space (rig));
    EXPECT_EQ (rig.roll.model.toast.title, "Output is disabled");
    EXPECT_FALSE (rig.roll.model.countIn.active);

    rig.processor.output.outputEnabled.store (true);
    rig.processor.transport.hostPlaying.store (true);
    rig.roll.model.tools.currentTool = pencilTool;
    EXPECT_TRUE (space (rig));
    EXPECT_EQ (rig.roll.model.toast.title, "Pause the DAW to use plugin playback");
    EXPECT_EQ (rig.roll.model.toast.subtitle, "Drag the playhead to set a start location");
    // Alpha 1 means the toast is fully shown at once.
    EXPECT_FLOAT_EQ (rig.roll.model.toast.alpha, 1.0f);
    EXPECT_TRUE (rig.playedFrom.empty());

    // Driving the host's transport instead posts Space to it and nothing else.
    rig.roll.model.playback.spaceBarToHost = true;
    // Clearing the toast first is what lets the inactive check below prove that no new toast was
    // raised.
    rig.roll.model.toast = {};
    EXPECT_TRUE (space (rig));
    EXPECT_EQ (rig.keyboard->spacesPosted, 1);
    EXPECT_FALSE (rig.roll.model.toast.active);
    EXPECT_TRUE (rig.playedFrom.empty());
}

// With a hostBpm of 0 the tempo is 120, so a beat lasts 500 ms. The press asks for the downbeat
// click at once. Beat clicks follow at 500, 1000 and 1500 ms, and playback starts at 2000 ms, four
// beats after the press. Both paths are checked: the roll's own playback records the marker at
// 3.0, while the host path posts one Space.
TEST (RollSpaceKey, CountInClicksFourBeatsThenStartsPlaybackOneBeatLater)
{
    for (const bool toHost : { false, true })
    {
        SCOPED_TRACE (toHost ? "to the host" : "own playback");
        RollTestRig rig;
        auto& transport = rig.processor.transport;
        transport.hostBpm.store (0.0); // unknown: 120
        rig.roll.model.tools.currentTool = performTool;
        rig.roll.model.playback.spaceBarToHost = toHost;
        rig.roll.model.playback.playStartBeat = 3.0;

        const auto start = rig.clock.nowMs();
        EXPECT_TRUE (space (rig));
        // exchange(false) reads and clears the flag, so later reads see only new requests.
        EXPECT_TRUE (transport.downbeatClickRequested.exchange (false));
        EXPECT_TRUE (rig.roll.isTimerRunning());

        int beatClicks = 0;
        // Stepping one millisecond at a time catches each click at the exact tick it fires.
        for (int ms = 0; ms <= 2000; ++ms)
        {
            rig.clock.set (start + ms);
            rig.roll.timerCallback();
            if (transport.beatClickRequested.exchange (false))
            {
                ++beatClicks;
                EXPECT_TRUE (ms == 500 || ms == 1000 || ms == 1500) << ms;
            }
            const bool started = ! rig.playedFrom.empty() || rig.keyboard->spacesPosted > 0;
            EXPECT_EQ (started, ms >= 2000) << ms;
        }
        EXPECT_EQ (beatClicks, 3);
        EXPECT_FALSE (rig.roll.model.countIn.active);
        EXPECT_EQ (rig.keyboard->spacesPosted, toHost ? 1 : 0);
        if (! toHost)
        {
            EXPECT_EQ (rig.playedFrom, (std::vector<double> { 3.0 }));
        }
    }
}

TEST (RollSpaceKey, ASecondSpaceCancelsTheCountIn)
{
    RollTestRig rig;
    rig.processor.recordArmed.store (true);
    EXPECT_TRUE (space (rig));
    EXPECT_TRUE (rig.roll.model.countIn.active);
    // At 120 bpm the count-in interval is 500 ms, so 700 ms is past its first beat when Space
    // comes again.
    EXPECT_DOUBLE_EQ (rig.roll.model.countIn.intervalMs, 500.0);
    rig.clock.advance (700);
    rig.roll.timerCallback();
    EXPECT_TRUE (space (rig));
    EXPECT_FALSE (rig.roll.model.countIn.active);
    // Even 5 s later, the cancelled count-in starts nothing.
    rig.clock.advance (5000);
    rig.roll.timerCallback();
    EXPECT_TRUE (rig.playedFrom.empty());
    // Nothing left to step: the timer stopped itself.
    EXPECT_FALSE (rig.roll.isTimerRunning());
}

// In Stamp, a press only marks a hold as pending. A tick with Space up turns it into a tap.
TEST (RollSpaceKey, StampTapsWithinTwoHundredMillisecondsActOnce)
{
    RollTestRig rig;
    rig.roll.model.tools.currentTool = stampTool;
    EXPECT_TRUE (space (rig));
    EXPECT_TRUE (rig.roll.model.chordPreview.spaceHoldPending);
    rig.roll.timerCallback(); // Space is up again: a tap
    EXPECT_FALSE (rig.roll.model.chordPreview.spaceHoldPending);

    rig.clock.advance (150);
    EXPECT_TRUE (space (rig));
    // There are presses at 0, 150 and 250 ms. After the first two, 150 ms apart, only one start is
    // recorded. The third, 250 ms after the first, adds another.
    EXPECT_EQ (rig.playedFrom.size(), 1u);

    rig.clock.advance (100);
    EXPECT_TRUE (space (rig));
    EXPECT_EQ (rig.playedFrom.size(), 2u);
    EXPECT_FALSE (rig.roll.model.chordPreview.armed);
}

// The chord does not sound 300 ms after the press, but it does one millisecond later. The key
// repeat in between does not restart that timing. Sounding the chord also stops the playing
// transport. Release sends one note-off per note-on, plus 14 controller-123 messages.
TEST (RollSpaceKey, HeldSpaceSoundsTheChordAfterThreeHundredMillisecondsAndReleasesIt)
{
    CreatedEditorRig rig;
    useStamp (rig);
    rig.roll().model.chords.settings.bass = true; // the default chord: a major triad
    rig.keyboard->spaceDown = true;
    rig.processor.transport.playing.store (true); // as if the tap had started it

    EXPECT_TRUE (space (rig));
    rig.clock.advance (300);
    rig.roll().timerCallback();
    EXPECT_TRUE (rig.takePreviews().empty());
    EXPECT_TRUE (space (rig)); // key repeat while the hold is timed
    rig.clock.advance (1);
    rig.roll().timerCallback();

    const auto sounded = rig.takePreviews();
    EXPECT_EQ (CreatedEditorRig::noteOns (sounded).size(), 4u);
    // The pairs are (channel, note). The bass is the last note-on and goes out on channel 11.
    EXPECT_EQ (CreatedEditorRig::noteOns (sounded).back().first, 11); // the bass
    EXPECT_TRUE (rig.roll().model.chordPreview.playing);
    EXPECT_FALSE (rig.processor.transport.playing.load());

    rig.keyboard->spaceDown = false;
    rig.roll().timerCallback();
    const auto released = rig.takePreviews();
    EXPECT_EQ (countWhere (released, [] (auto& m) { return m.isNoteOff(); }), 4);
    EXPECT_EQ (countWhere (released, [] (auto& m) { return m.isControllerOfType (123); }), 14);
    EXPECT_TRUE (rig.roll().model.chordPreview.notes.empty());
    EXPECT_FALSE (rig.roll().model.chordPreview.playing);
}

// Maj7 gives four chord notes plus a bass, sounded at once on channels 15 to 12, with the bass on
// 10. The first chord note lies 12 semitones above the bass.
TEST (RollSpaceKey, ShiftSpaceInStampSoundsAtOnceOnDescendingChannels)
{
    CreatedEditorRig rig;
    useStamp (rig);
    auto& chords = rig.roll().model.chords;
    chords.selectFamily (3);
    chords.selectChord (1); // Maj7
    chords.settings.bass = true;
    rig.keyboard->spaceDown = true;
    EXPECT_TRUE (space (rig, shift));

    const auto ons = CreatedEditorRig::noteOns (rig.takePreviews());
    ASSERT_EQ (ons.size(), 5u);
    std::vector<int> channels;
    for (const auto& on : ons)
        channels.push_back (on.first);
    EXPECT_EQ (channels, (std::vector<int> { 15, 14, 13, 12, 10 }));
    EXPECT_EQ (ons[0].second - ons[4].second, 12);
    EXPECT_FALSE (rig.processor.transport.playing.load());

    // Held, a second Shift+Space does nothing.
    EXPECT_TRUE (space (rig, shift));
    EXPECT_TRUE (rig.takePreviews().empty());

    // Changing the tool releases it on the next tick.
    rig.roll().model.tools.currentTool = pencilTool;
    rig.roll().timerCallback();
    EXPECT_TRUE (rig.roll().model.chordPreview.notes.empty());
    // The release reaches the preview output as messages on that tick.
    EXPECT_FALSE (rig.takePreviews().empty());
}

// The test counts 7 note-ons for this chord with bass. All of them, their note-offs and the 14
// controller-123 messages come back from one takePreviews() call.
TEST (RollSpaceKey, ReleaseBurstFitsThePreviewRing)
{
    CreatedEditorRig rig;
    useStamp (rig);
    auto& chords = rig.roll().model.chords;
    chords.selectFamily (4);
    chords.selectChord (6); // Maj11: six notes
    chords.settings.bass = true;
    rig.keyboard->spaceDown = true;
    EXPECT_TRUE (space (rig, shift));
    rig.keyboard->spaceDown = false;
    rig.roll().timerCallback();

    // Every note-on got its note-off, then the safety net on every channel.
    const auto sent = rig.takePreviews();
    const auto ons = countWhere (sent, [] (auto& m) { return m.isNoteOn(); });
    EXPECT_EQ (ons, 7);
    EXPECT_EQ (countWhere (sent, [] (auto& m) { return m.isNoteOff(); }), ons);
    EXPECT_EQ (countWhere (sent, [] (auto& m) { return m.isControllerOfType (123); }), 14);
}

// Started by hand, the timer stops itself at the first tick, both with the quick-start card shut
// and with it open.
TEST (RollTimer, StopsOnTheFirstTickWithNothingArmed)
{
    RollTestRig rig;
    rig.roll.startTimer (PianoRollEditor::timerIntervalMs);
    rig.roll.timerCallback();
    EXPECT_FALSE (rig.roll.isTimerRunning());

    // The quick-start card is still: open, it keeps no timer running.
    rig.roll.model.panels.quickStartOpen = true;
    rig.roll.startTimer (PianoRollEditor::timerIntervalMs);
    rig.roll.timerCallback();
    EXPECT_FALSE (rig.roll.isTimerRunning());
}

// A single sample, or two samples 0.04 beats apart, commits no note. The samples are cleared
// either way.
TEST (RollTimer, PerformTakesBecomeOneNotePerPass)
{
    RollTestRig rig;
    auto& perform = rig.roll.model.perform;

    // A pass of one sample, or shorter than 0.05 beat, leaves nothing.
    perform.samples = { { 1.0, 60.0, 0.0 } };
    RollTimerSteps::commitPerformTake (rig.roll, 1.0);
    perform.samples = { { 1.0, 60.0, 0.0 }, { 1.04, 61.0, 0.0 } };
    RollTimerSteps::commitPerformTake (rig.roll, 0.0);
    EXPECT_TRUE (rig.processor.noteStore.copyNotes().empty());
    EXPECT_TRUE (perform.samples.empty());

    // 1000 samples: every 15th becomes a point, plus the end point.
    for (int i = 0; i < 1000; ++i)
        perform.samples.push_back ({ i * 0.01, 60.0 + (i % 2) * 0.4, 0.0 });
    const auto steps = rig.processor.noteStore.getUndoStepCount();
    RollTimerSteps::commitPerformTake (rig.roll, 0.0);
    const auto notes = rig.processor.noteStore.copyNotes();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (rig.processor.noteStore.getUndoStepCount(), steps + 1);
    EXPECT_EQ (notes[0].noteNumber, 60);
    EXPECT_DOUBLE_EQ (notes[0].startBeat, 0.0);
    EXPECT_NEAR (notes[0].lengthBeats, 9.99, 1.0e-9);
    EXPECT_EQ (notes[0].pitchPoints.size(), 1000u / 15u + 1u + 1u);
    EXPECT_DOUBLE_EQ (notes[0].pitchPoints.back().t, 1.0);
    EXPECT_EQ (rig.roll.notes.size(), 1u);

    // On the timer: the playhead jumping back commits the pass.
    rig.roll.model.tools.currentTool = performTool;
    perform.recording = true;
    rig.roll.isPlaying = true;
    perform.samples = { { 2.0, 64.0, 0.0 }, { 3.0, 64.0, 0.0 } };
    // A playhead at 0.5, behind the take's samples at beats 2 and 3, makes the tick commit the
    // take as a second note.
    rig.roll.playheadBeat = 0.5;
    rig.roll.timerCallback();
    EXPECT_EQ (rig.processor.noteStore.copyNotes().size(), 2u);
}

// At 120 bpm, an eighth steps every 250 ms in rhythm 0, every 375 ms in rhythm 1 and every 166 ms
// in rhythm 2. The first note sounds on the press itself. The loop runs 10 ms past the third step
// to show that no extra step comes early. Each note goes out on channel 15, and the steps go up
// the triad (0, +4, +7) and back to the root.
TEST (RollSpaceKey, HeldArpeggioStepsAtTheRateOfItsRhythm)
{
    struct Case
    {
        int rateMode;
        int stepMs;
    };
    for (const auto& c : { Case { 0, 250 }, Case { 1, 375 }, Case { 2, 166 } })
    {
        SCOPED_TRACE (c.rateMode);
        CreatedEditorRig rig;
        rig.processor.transport.hostBpm.store (0.0); // below 20: 120
        useStamp (rig);
        auto& settings = rig.roll().model.chords.settings; // a major triad
        settings.arp = true;
        settings.rateIndex = 3; // an eighth
        settings.rhythm = c.rateMode;
        rig.keyboard->spaceDown = true;
        EXPECT_TRUE (space (rig, shift));
        const auto first = CreatedEditorRig::noteOns (rig.takePreviews());
        ASSERT_EQ (first.size(), 1u);

        std::vector<int> stepTimes, notes { first[0].second };
        const auto start = rig.clock.nowMs();
        for (int ms = 1; ms <= 3 * c.stepMs + 10; ++ms)
        {
            rig.clock.set (start + ms);
            rig.roll().timerCallback();
            for (const auto& on : CreatedEditorRig::noteOns (rig.takePreviews()))
            {
                stepTimes.push_back (ms);
                notes.push_back (on.second);
                EXPECT_EQ (on.first, 15);
            }
        }
        EXPECT_EQ (stepTimes, (std::vector<int> { c.stepMs, 2 * c.stepMs, 3 * c.stepMs }));
        const auto root = notes[0];
        EXPECT_EQ (notes, (std::vector<int> { root, root + 4, root + 7, root }));
    }
}
