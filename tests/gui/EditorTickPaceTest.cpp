#include <gtest/gtest.h>

#include "editor/TickPace.h"
#include "gui/CreatedEditorRig.h"

namespace
{
// Long enough for the tick to notice it has been idle, with room to spare.
constexpr int settleMs = (int) TickPace::idleAfterMs + 1500;

bool tickSettlesAt (CreatedEditorRig& rig, int intervalMs)
{
    return waitFor ([&] { return rig.editor->tickPace.currentIntervalMs == intervalMs; }, settleMs);
}

NoteData recordedNote()
{
    NoteData note;
    note.noteNumber = 64;
    note.lengthBeats = 1.0;
    return note;
}
} // namespace

// Idle, the editor's tick slows down, yet what other threads hand over is
// still taken within a few slow ticks, and any input brings the working pace
// back at once, not after the slow interval.
TEST (EditorTickPace, AnIdleEditorTicksSlowlyTakesHandoversAndWakesOnInput)
{
    CreatedEditorRig rig;
    ASSERT_TRUE (tickSettlesAt (rig, TickPace::idleMs));

    ASSERT_TRUE (rig.processor.pushRecordedNote (recordedNote()));
    EXPECT_TRUE (waitFor ([&] { return rig.processor.noteStore.copyNotes().size() == 1; }, 3 * TickPace::idleMs));

    ASSERT_TRUE (tickSettlesAt (rig, TickPace::idleMs));
    const auto over = rig.fromRoll (300.0f, 300.0f);
    rig.mouse->move (over.x, over.y);
    EXPECT_EQ (rig.editor->tickPace.currentIntervalMs, TickPace::activeMs) << "a pointer move";

    ASSERT_TRUE (tickSettlesAt (rig, TickPace::idleMs));
    rig.key (juce::KeyPress::F12Key);
    EXPECT_EQ (rig.editor->tickPace.currentIntervalMs, TickPace::activeMs) << "a key on the roll";
}

// What moves on its own keeps the working pace however long no input comes:
// a fading notice steps once per tick, playback runs at the playing pace.
TEST (EditorTickPace, AFadingNoticeOrPlaybackKeepsTheTickBusy)
{
    CreatedEditorRig rig;
    ASSERT_TRUE (tickSettlesAt (rig, TickPace::idleMs));

    rig.roll().showPolyphonyToast();
    ASSERT_TRUE (tickSettlesAt (rig, TickPace::activeMs));
    runMessageLoopFor (settleMs);
    EXPECT_TRUE (rig.roll().model.toast.active);
    EXPECT_EQ (rig.editor->tickPace.currentIntervalMs, TickPace::activeMs);

    rig.processor.transport.playing.store (true);
    EXPECT_TRUE (tickSettlesAt (rig, TickPace::playingMs));
    rig.processor.transport.playing.store (false);
}
