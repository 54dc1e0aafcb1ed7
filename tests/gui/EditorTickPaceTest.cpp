#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "editor/AudioDeviceWatch.h"
#include "editor/TickPace.h"
#include "gui/CreatedEditorRig.h"
#include "gui/RepaintCounter.h"

namespace
{
// Long enough for the tick to notice it has been idle, with room to spare.
constexpr int settleMs = (int) TickPace::idleAfterMs + 1500;

bool tickSettlesAt (CreatedEditorRig& rig, int intervalMs)
{
    return waitFor ([&] { return rig.editor->tickPace.currentIntervalMs == intervalMs; }, settleMs);
}

// Stands in for an open audio device: runs the processor's blocks.
struct RunningDevice
{
    explicit RunningDevice (NoctavelleAudioProcessor& p)
    {
        p.prepareToPlay (48000.0, 256);
        thread = std::thread ([this, &p] {
            juce::AudioBuffer<float> audio (2, 256);
            juce::MidiBuffer midi;
            while (! stop.load())
            {
                midi.clear();
                p.processBlock (audio, midi);
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            }
        });
    }

    ~RunningDevice()
    {
        stop = true;
        thread.join();
    }

    std::atomic<bool> stop { false };
    std::thread thread;
};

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

    RunningDevice device (rig.processor);
    rig.processor.transport.playing.store (true);
    EXPECT_TRUE (tickSettlesAt (rig, TickPace::playingMs));
    rig.processor.transport.playing.store (false);
}

// Play pressed with no audio device open: nothing moves, so once the status
// line says so the roll, however full, is not repainted and the tick keeps a
// stopped sketch's pace; a device that starts brings the playing pace back.
TEST (EditorTickPace, PlaybackWaitingForADeviceCostsWhatAStoppedSketchCosts)
{
    CreatedEditorRig rig;
    for (int i = 0; i < 4000; ++i)
        storeEdit (rig.processor.noteStore).createNote (24 + i % 80, (i % 40) * 0.1, 8.0);
    ASSERT_TRUE (tickSettlesAt (rig, TickPace::idleMs));

    const auto play = rig.editor->getLocalArea (&rig.editor->playButton, rig.editor->playButton.getLocalBounds()).getCentre();
    rig.mouse->click ((float) play.x, (float) play.y);
    ASSERT_TRUE (rig.processor.transport.playing.load());
    // Judged over a number of ticks, each of which paints the whole roll
    // until then: a loaded machine takes seconds over them.
    ASSERT_TRUE (waitFor ([&] { return rig.editor->audioDeviceWatch.isWaiting(); }, 10 * settleMs));
    ASSERT_TRUE (tickSettlesAt (rig, TickPace::idleMs));

    RepaintCounter rollRepaints (rig.roll());
    runMessageLoopFor (1000);
    EXPECT_LE (rollRepaints.count(), 1) << "at most the status line's notice";

    RunningDevice device (rig.processor);
    EXPECT_TRUE (tickSettlesAt (rig, TickPace::playingMs));
    rig.processor.transport.playing.store (false);
}
