/*
 * Routes a Space press to either the Stamp tool's chord audition or the transport. In the Stamp
 * tool with a processor, Shift+Space plays the chord at the ghost or pointer row at once. A plain
 * press there either arms a timed hold or releases the sounding chord, and then still goes on to
 * the transport. The transport path checks that output is enabled. It then either starts a
 * count-in (stopped, and performing or record-armed), forwards Space to the host, warns while the
 * host plays, or asks the editor to play from startBeat.
 */
#include "pianoroll/input/RollSpaceKey.h"

#include <algorithm>
#include <cmath>

#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/input/ChordPreviewPlayer.h"
#include "gui/platform/HostKeyboard.h"
#include "engine/OutputSettings.h"
#include "engine/TransportState.h"
#include "pianoroll/RollProcessor.h"
#include "settings/AppSettings.h"

namespace
{
// The row of the Stamp ghost, else the one under the pointer, else the
// middle of the note area.
int pointerRow (const PianoRollEditor& roll)
{
    // The ghost's row first: the chord sounds where it is drawn, also when
    // the pointer has left the roll since.
    auto y = roll.model.chords.mousePosition.y;
    // A ghost y above the header counts as none, so the pointer row is tried next. A pointer
    // outside the roll falls back to the middle below the header: height 600 and header 40 give
    // 320.
    if (y < RollView::headerHeight)
        y = (float) roll.getMouseXYRelative().y;
    if (y < RollView::headerHeight || y > (float) roll.getHeight())
        y = ((float) roll.getHeight() + RollView::headerHeight) / 2.0f;
    return roll.yToPitch (y);
}

// The standalone program is its own host: there Space always drives the
// roll's own transport.
bool spaceGoesToHost (const PianoRollEditor& roll)
{
    return roll.model.playback.spaceBarToHost && ! juce::JUCEApplicationBase::isStandaloneApp();
}

bool hostPlaying (const PianoRollEditor& roll)
{
    return roll.transport != nullptr && roll.transport->hostPlaying.load();
}
} // namespace

void RollSpaceKey::press (PianoRollEditor& roll, const juce::KeyPress& key)
{
    // Without a processor there is no chord player, so Space acts as plain transport even in the
    // Stamp tool.
    const bool inStamp = roll.model.tools.currentTool == stampTool && roll.processor != nullptr;
    if (inStamp && key.getModifiers().isShiftDown())
    {
        shiftSpaceInStamp (roll);
        return;
    }
    if (inStamp && ! spaceInStamp (roll))
        return;
    transportSpace (roll);
}


void RollSpaceKey::shiftSpaceInStamp (PianoRollEditor& roll)
{
    auto& preview = roll.model.chordPreview;
    // While a chord plays, further Shift+Space presses, key repeats included, are ignored.
    if (preview.playing)
        return;

    ChordPreviewPlayer player (roll.processor, preview);
    // An armed or still-sounding chord is released first, so two chords do not overlap.
    if (preview.armed || ! preview.notes.empty())
        player.releaseChord (true, roll.isSketchPlaying());

    const auto settings = roll.getChordPreviewSettings();
    const auto chord = ChordPreviewPlayer::chordAt (pointerRow (roll), settings,
                                                    [&roll] (int p) { return roll.snapPitchToScale (p); });
    // The editor's timer runs at the interval startHeld returns, and playing blocks the repeats
    // above.
    const auto interval = player.startHeld (chord, settings, roll.clock->nowMs());
    preview.playing = true;
    roll.startTimer (interval);
}

bool RollSpaceKey::spaceInStamp (PianoRollEditor& roll)
{
    auto& preview = roll.model.chordPreview;
    // Key repeat while the hold is timed or the chord sounds.
    if (preview.playing || preview.spaceHoldPending)
        return false;

    const auto now = roll.clock->nowMs();
    // Presses within 200 ms of the last counted one are dropped, and only a counted press updates
    // the time.
    if (now - preview.lastStampSpaceMs < debounceMs)
        return false;
    preview.lastStampSpaceMs = now;

    // Nothing armed or sounding: this press starts a pending hold timed from now. Otherwise it
    // releases the chord and cancels any pending hold.
    if (! preview.armed && ! preview.playing && preview.notes.empty())
    {
        preview.armed = true;
        preview.spaceHoldPending = true;
        preview.spaceHoldStartMs = now;
        preview.playbackPreview = true;
        roll.startTimer (PianoRollEditor::timerIntervalMs);
    }
    else
    {
        ChordPreviewPlayer (roll.processor, preview).releaseChord (false, roll.isSketchPlaying());
        preview.spaceHoldPending = false;
    }
    // Either branch lets the press continue to the transport.
    return true;
}

void RollSpaceKey::transportSpace (PianoRollEditor& roll)
{
    // With output off, Space only shows a toast; with no output settings the check is skipped.
    if (roll.output != nullptr && ! roll.output->outputEnabled.load())
    {
        roll.showOutputDisabledToast();
        return;
    }

    const bool recordArmed = roll.processor != nullptr && roll.processor->isRecordArmed();
    // Count-in only starts from a stop. While playing, Space falls through to the host or play
    // paths below.
    if (! roll.isPlaying && (roll.model.tools.currentTool == performTool || recordArmed))
    {
        countIn (roll);
        return;
    }

    if (spaceGoesToHost (roll))
    {
        getHostKeyboard().postSpaceToHost (roll);
        return;
    }
    if (hostPlaying (roll))
    {
        roll.showPauseHostToast();
        return;
    }
    // With no play callback set, this press has no further effect.
    if (roll.onPlayFromBeat)
        roll.onPlayFromBeat (startBeat (roll));
}

void RollSpaceKey::countIn (PianoRollEditor& roll)
{
    auto& countIn = roll.model.countIn;
    // A second Space during a count-in cancels it rather than restarting it.
    if (countIn.active)
    {
        countIn.cancel();
        roll.repaint();
        return;
    }
    // When Space goes to the host, a playing host does not block the count-in.
    if (! spaceGoesToHost (roll) && hostPlaying (roll))
    {
        roll.showPauseHostToast();
        return;
    }

    // A missing or zero host tempo falls back to 120 BPM, giving 500 ms per beat. At 90 BPM the
    // interval is 666.67 ms, and the first step is floored to 666 ms from now.
    const auto bpm = roll.transport != nullptr ? roll.transport->hostBpm.load() : 0.0;
    const auto tempo = bpm > 0.0 ? bpm : 120.0;
    countIn.intervalMs = 60000.0 / tempo;
    countIn.active = true;
    countIn.spaceToHost = spaceGoesToHost (roll);
    countIn.startBeat = startBeat (roll);

    // The downbeat sounds at once; three beat clicks follow one beat apart.
    if (roll.transport != nullptr)
        roll.transport->downbeatClickRequested.store (true);
    countIn.nextStepMs = roll.clock->nowMs() + std::floor (countIn.intervalMs);
    countIn.stepsLeft = 3;
    roll.startTimer (PianoRollEditor::timerIntervalMs);
    roll.repaint();
}

double RollSpaceKey::startBeat (const PianoRollEditor& roll)
{
    const auto& loop = roll.model.overlays.loopRange;
    // The loop start applies only to an active loop of positive length.
    auto beat = (loop.active && loop.startBeat < loop.endBeat) ? loop.startBeat : roll.model.playback.playStartBeat;
    const auto windUp = getAppSettings().getFollowOffset();
    if (roll.model.follow.followMode != followOff && windUp > 0.0)
        beat = std::max (0.0, beat - windUp);
    return beat;
}
