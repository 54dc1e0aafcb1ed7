/*
 * Runs the piano roll's timer work on the message thread. Each tick polls other instances, ends
 * released computer-keyboard notes, steps chord previews, arpeggios, playback previews, count-ins
 * and Perform sampling, follows the built-in instrument's held keys and reports audio-scan
 * progress or failure. Every step reads and writes the editor's model, mostly its chord-preview
 * state, and sounds notes through a ChordPreviewPlayer built per step from the processor and that
 * state. The order matters: the Perform step ends the tick early, and the timer stops itself with
 * a last repaint only when no step reports work left.
 */
#include "pianoroll/RollTimerSteps.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/NoteStore.h"
#include "files/AudioScanner.h"
#include "generators/Arpeggiator.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/PerformTake.h"
#include "pianoroll/input/ChordPreviewPlayer.h"
#include "pianoroll/input/ComputerKeyboardKeys.h"
#include "pianoroll/model/GridSnap.h"
#include "pianoroll/model/TimelineEnd.h"
#include "gui/platform/HostKeyboard.h"
#include "engine/OutputSettings.h"
#include "engine/TransportState.h"
#include "pianoroll/RollProcessor.h"

namespace
{
// Arpeggio step lengths in beats, from slowest to fastest; stepArpeggio multiplies one by the
// milliseconds per beat.
constexpr double arpRates[] = { 4.0, 2.0, 1.0, 0.5, 0.25, 0.125, 0.0625 };
// Semitones from the pitch wheel's centre to either end for preview bends; samplePerform scales
// its bends by this.
constexpr int previewBendRange = 48;

// An index past either end takes the nearest rate, so 9 reads 0.0625 and -1 reads 4.0.
double arpRate (int index)
{
    return arpRates[std::clamp (index, 0, 6)];
}

// True while the roll itself plays, or while the transport reports its own or the host's playback;
// without a transport only the roll's flag counts.
bool isPlaying (const PianoRollEditor& roll)
{
    if (roll.isPlaying)
        return true;
    return roll.transport != nullptr && (roll.transport->playing.load() || roll.transport->hostPlaying.load());
}

// Built anew by each step from the processor and the model's chord-preview state.
ChordPreviewPlayer playerOf (PianoRollEditor& roll)
{
    return { roll.processor, roll.model.chordPreview };
}

int pointerRow (const PianoRollEditor& roll)
{
    // The ghost's row first: the chord sounds where it is drawn, also when
    // the pointer has left the roll since.
    auto y = roll.model.chords.mousePosition.y;
    // Above the header the ghost has no row, so the live pointer is tried next.
    if (y < RollView::headerHeight)
        y = (float) roll.getMouseXYRelative().y;
    // Still outside the rows: use the middle of the rows, halfway between the header's bottom and
    // the roll's height.
    if (y < RollView::headerHeight || y > (float) roll.getHeight())
        y = ((float) roll.getHeight() + RollView::headerHeight) / 2.0f;
    return roll.yToPitch (y);
}

// The chord built on the pointer's row, each pitch snapped to the scale by the roll.
PointerChord chordAtPointer (PianoRollEditor& roll, const ChordPreviewSettings& settings)
{
    return ChordPreviewPlayer::chordAt (pointerRow (roll), settings, [&roll] (int p) { return roll.snapPitchToScale (p); });
}

// Preview MIDI is dropped when the roll has no processor.
void send (PianoRollEditor& roll, const juce::MidiMessage& message)
{
    if (roll.processor != nullptr)
        roll.processor->pushPreviewMidi (message);
}
} // namespace

void RollTimerSteps::tick (PianoRollEditor& roll)
{
    // Polled first so that a change from another instance repaints even on ticks that end early.
    pollInstances (roll);
    // Kept for the arming test below, which decides whether the timer keeps running.
    const bool computerKeysHeld = stepComputerKeys (roll);

    const auto now = roll.clock->nowMs();
    // True means Perform painting is under way: the timer stays armed and the remaining steps wait
    // for the next tick.
    if (stepPreviews (roll, now, isPlaying (roll)))
        return;

    const bool keysHeld = followBuiltInKeys (roll);
    // A running analysis has no events of its own: its progress and, at the
    // end, its picture show only through these repaints.
    const bool scanning = roll.audioScanner != nullptr && roll.audioScanner->isBusy();
    if (scanning)
        roll.repaint();
    else if (roll.audioScanner != nullptr)
        if (const auto failure = roll.audioScanner->takeFailure())
            roll.showToast ("Could not load " + failure->fileName, failure->reason);
    const auto& preview = roll.model.chordPreview;
    // Any of these keeps the timer running; when all are false the timer stops and one last
    // repaint draws the state after the finished work.
    const bool armed = scanning || keysHeld || computerKeysHeld || roll.model.perform.recording || preview.playbackPreview
                    || preview.playing || preview.playbackSounding || preview.spaceHoldPending
                    || roll.model.countIn.active;
    if (! armed)
    {
        roll.stopTimer();
        roll.repaint();
    }
}

bool RollTimerSteps::stepComputerKeys (PianoRollEditor& roll)
{
    auto& held = roll.model.keyboardMidi.heldComputerKeys;
    // Nothing held: skip the release check and report no keys.
    if (held.empty())
        return false;
    // The held set is read again after keysReleased, so the answer reflects the keys it has just
    // ended.
    computerKeyboardKeys::keysReleased (roll);
    return ! held.empty();
}

void RollTimerSteps::pollInstances (PianoRollEditor& roll)
{
    const auto now = roll.clock->nowMs();
    // At most one check per linkPollMs (8 × 33 = 264 ms); a roll without a processor never polls.
    if (roll.processor == nullptr || now - lastLinkPollMs < linkPollMs)
        return;
    // The poll time advances even when nothing changed, so the next check waits a full interval.
    lastLinkPollMs = now;
    // Only for a change: another instance's notes, its arrival or its
    // leaving. The new list is read here, once, whether a frame follows or not.
    if (roll.linkedNotes.isStale (*roll.processor))
    {
        roll.linkedNotes.read (*roll.processor);
        roll.repaint();
    }
}

bool RollTimerSteps::stepPreviews (PianoRollEditor& roll, double now, bool playing)
{
    auto& preview = roll.model.chordPreview;
    auto player = playerOf (roll);
    const bool bound = roll.processor != nullptr;

    // A pending space hold turns into a held chord once space has been down long enough.
    if (preview.spaceHoldPending && bound)
        stepHeldSpace (roll, now);

    // A held chord lasts only while space is down.
    if (preview.playing && bound && ! getHostKeyboard().isSpaceKeyDown())
        player.releaseChord (true, roll.isSketchPlaying());

    // The arpeggio needs notes to pick from, since stepArpeggio takes its step number modulo their
    // count.
    if (preview.arpRunning && preview.playing && bound && ! preview.arpNotes.empty())
        stepArpeggio (roll, now);

    // Playback previews follow the playhead, so they step only while something plays.
    if (preview.playbackPreview && playing && bound)
        stepPlaybackPreview (roll);

    // Previews whose reason has ended.
    if (! preview.notes.empty() && bound && ! preview.playing && ! preview.playbackPreview
        && ! preview.playbackSounding && ! preview.arpRunning)
    {
        // Checked before releaseAll: a bass that is also in the list is released with the rest, so
        // only an unlisted bass needs its own release.
        const bool bassListed = std::find (preview.notes.begin(), preview.notes.end(), preview.bassNote) != preview.notes.end();
        player.releaseAll();
        preview.root = -1;
        if (preview.bassNote >= 0 && preview.bassChannel >= 0 && ! bassListed)
            player.release (preview.bassNote, preview.bassChannel);
        // Both reset together so that a later release cannot target an old bass.
        preview.bassNote = preview.bassChannel = -1;
    }

    // Leaving the Stamp tool silences any preview and cancels a pending space hold, even without a
    // processor.
    if (roll.model.tools.currentTool != stampTool
        && (! preview.notes.empty() || preview.playing || preview.playbackPreview || preview.armed))
    {
        player.releaseChord (true, roll.isSketchPlaying());
        preview.playbackPreview = preview.playbackSounding = preview.spaceHoldPending = false;
    }

    if (roll.model.countIn.active && bound)
        stepCountIn (roll, now);

    // Perform sampling runs only while recording with the Perform tool and something plays; the
    // tick then ends here.
    if (roll.model.perform.recording && roll.model.tools.currentTool == performTool && playing)
    {
        stepPerform (roll);
        return true;
    }
    return false;
}

void RollTimerSteps::stepHeldSpace (PianoRollEditor& roll, double now)
{
    auto& preview = roll.model.chordPreview;
    // Space let go before the hold time: the press stays a tap and the hold is dropped.
    if (! getHostKeyboard().isSpaceKeyDown())
    {
        preview.spaceHoldPending = false;
        return;
    }
    // Wait until more than holdMs has passed; e.g. a hold begun at 1000 ms does nothing at 1250
    // and starts the chord at 1301.
    if (now - preview.spaceHoldStartMs <= holdMs)
        return;

    // The hold wins over the tap's playback preview: its flags clear and all its notes stop before
    // the held chord sounds.
    preview.spaceHoldPending = false;
    preview.playbackPreview = false;
    preview.playbackSounding = false;
    auto player = playerOf (roll);
    player.releaseAll();

    // The tap that began the hold may have started playback; a count-in it
    // started goes on.
    if (roll.transport != nullptr && roll.transport->playing.load())
        roll.processor->togglePlayback (roll.model.playback.playStartBeat);

    const auto settings = roll.getChordPreviewSettings();
    // The chord sounds from the pointer's row until space is released, which stepPreviews checks
    // on each tick.
    player.startHeld (chordAtPointer (roll, settings), settings, now);
    preview.playing = true;
}

void RollTimerSteps::stepArpeggio (PianoRollEditor& roll, double now)
{
    auto& preview = roll.model.chordPreview;
    const auto settings = roll.getChordPreviewSettings();
    // Host tempo, or 120 bpm without a transport; tempos under 20 bpm also fall back to 120.
    auto tempo = roll.transport != nullptr ? roll.transport->hostBpm.load() : 120.0;
    if (tempo < 20.0)
        tempo = 120.0;

    // Step in milliseconds is the rate in beats times ms per beat: index 3 (0.5 beat) at 120 bpm
    // gives 0.5 × 500 = 250 ms, mode 1 makes it 375 and mode 2 about 166.7. A negative index takes
    // 4 beats.
    auto step = (settings.arpRateIndex < 0 ? 4.0 : arpRate (settings.arpRateIndex)) * 60000.0 / tempo;
    if (settings.arpRateMode == 1)
        step *= 1.5;
    else if (settings.arpRateMode == 2)
        step *= 2.0 / 3.0;
    // Compared with the floored step, so steps of 166.7 ms fire after 166 ms.
    if (now - preview.arpLastStepMs < std::floor (step))
        return;

    preview.arpLastStepMs = now;
    auto player = playerOf (roll);
    // The previous arpeggio note stops before the next one starts.
    if (preview.arpNote >= 0)
        player.sendNoteOff (preview.arpNote, preview.arpChannel);
    // Every other preview note stops except the current arpeggio note and the bass.
    player.releaseAllBut ({ { preview.arpNote, preview.arpChannel }, { preview.bassNote, preview.bassChannel } });
    // The bass goes back into the sounding lists next to the arpeggio.
    if (preview.bassNote >= 0)
    {
        preview.notes.push_back (preview.bassNote);
        preview.channels.push_back (preview.bassChannel);
    }

    // The counter advances before use: with 3 notes and the counter at 0, the next notes are
    // indices 1, 2, 0.
    ++preview.arpStep;
    const auto count = (int) preview.arpNotes.size();
    // Pattern 3 picks at random; every other pattern walks the list in order here.
    const auto index = settings.arpPattern == 3 ? juce::Random::getSystemRandom().nextInt (count) : preview.arpStep % count;
    const auto note = preview.arpNotes[(size_t) index];
    // Arpeggio notes sound on channel 15, which the next step uses to stop them.
    player.sound (note, 15);
    preview.arpNote = note;
    preview.arpChannel = 15;
}

void RollTimerSteps::stepPlaybackPreview (PianoRollEditor& roll)
{
    auto& preview = roll.model.chordPreview;
    const auto settings = roll.getChordPreviewSettings();
    const bool ownPlayback = roll.transport != nullptr && roll.transport->playing.load();
    // The transport's position while it plays itself, else the roll's playhead beat.
    const auto ph = ownPlayback ? roll.transport->playPosition.load() : roll.playheadBeat;
    // A stamp would start at the grid beat under the pointer and last stampLength beats; the chord
    // sounds while the playhead is inside that span.
    const auto start = snapBeatToGridNonNegative (roll.xToBeat ((float) roll.getMouseXYRelative().x), roll.getPixelsPerBeat(),
                                                  roll.model.tools.tripletGrid);
    const auto end = start + settings.stampLength;
    const bool inSpan = ph >= start && ph < end;
    auto player = playerOf (roll);

    // Without an arpeggio of at least two intervals the whole chord sounds as a block on entering
    // the span and stops on leaving it.
    if (! (settings.arpOn && settings.intervals.size() > 1))
    {
        if (inSpan && ! preview.playbackSounding)
        {
            const auto chord = chordAtPointer (roll, settings);
            preview.root = chord.root;
            player.soundBlock (chord);
            preview.playbackSounding = true;
        }
        else if (! inSpan && preview.playbackSounding)
        {
            player.releaseAll();
            preview.playbackSounding = false;
        }
        return;
    }

    // The schedule is built once per pass through the span, and again after a pass has ended.
    if (preview.scheduled.empty() || ! preview.playbackSounding)
    {
        preview.scheduled.clear();
        const auto chord = chordAtPointer (roll, settings);
        preview.root = chord.root;
        std::vector<NoteData> source;
        auto add = [&] (int n)
        {
            NoteData note;
            note.noteNumber = n;
            note.startBeat = start;
            note.lengthBeats = settings.stampLength;
            source.push_back (note);
        };
        // The bass joins the arpeggio only with includeBassInArp; otherwise it is added below as
        // one note held for the whole span.
        if (chord.bass >= 0 && settings.includeBassInArp)
            add (chord.bass);
        for (const int n : chord.notes)
            add (n);
        // Each arpeggiated note becomes a scheduled slot from its start beat to its end beat.
        for (const auto& n : arpeggiateNotes (source, arpRate (settings.arpRateIndex), settings.arpRateMode,
                                              settings.arpGate, settings.arpPattern, 42))
            preview.scheduled.push_back ({ n.noteNumber, n.startBeat, n.startBeat + n.lengthBeats });
        if (chord.bass >= 0 && ! settings.includeBassInArp)
            preview.scheduled.push_back ({ chord.bass, start, end });
        preview.playbackSounding = true;
    }

    // Finds the first slot holding the playhead, or -1 in a gap or past the end; where slots
    // overlap the earlier one wins.
    int i = -1;
    for (int k = 0; k < (int) preview.scheduled.size(); ++k)
        if (preview.scheduled[(size_t) k].start <= ph && ph < preview.scheduled[(size_t) k].end)
        {
            i = k;
            break;
        }

    // Only a change of slot sounds or stops a note, so a slot that lasts many ticks sounds once.
    if (i != preview.scheduledIndex)
    {
        if (preview.scheduledIndex >= 0 && preview.scheduledChannel >= 0)
        {
            // The previous slot's note stops and leaves the sounding lists.
            const auto old = preview.scheduled[(size_t) preview.scheduledIndex].note;
            player.release (old, preview.scheduledChannel);
            auto found = std::find (preview.notes.begin(), preview.notes.end(), old);
            if (found != preview.notes.end())
                preview.notes.erase (found);
            if (! preview.channels.empty())
                preview.channels.erase (preview.channels.begin());
        }
        if (i >= 0)
            player.sound (preview.scheduled[(size_t) i].note, 15);
        // A channel of -1 marks that no scheduled note sounds.
        preview.scheduledChannel = i >= 0 ? 15 : -1;
        preview.scheduledIndex = i;
    }

    // Leaving the span ends the pass: everything resets so that the next entry rebuilds the
    // schedule.
    if (! inSpan)
    {
        if (i >= 0 && preview.scheduledChannel >= 0)
            player.sendNoteOff (preview.scheduled[(size_t) i].note, preview.scheduledChannel);
        preview.notes.clear();
        preview.channels.clear();
        preview.scheduled.clear();
        preview.scheduledIndex = preview.scheduledChannel = -1;
        preview.playbackSounding = false;
    }
}

void RollTimerSteps::stepCountIn (PianoRollEditor& roll, double now)
{
    auto& countIn = roll.model.countIn;
    // Not yet time for the next count step.
    if (now < countIn.nextStepMs)
        return;

    // Each remaining step asks for one click and schedules the next after the floored interval,
    // e.g. 500.4 → 500 ms later.
    if (countIn.stepsLeft > 0)
    {
        roll.transport->beatClickRequested.store (true);
        --countIn.stepsLeft;
        countIn.nextStepMs = now + std::floor (countIn.intervalMs);
    }
    else
    {
        // Count done: playback starts by passing space to the host or through onPlayFromBeat at
        // the stored start beat; with neither, the count-in just ends.
        countIn.active = false;
        if (countIn.spaceToHost)
        {
            countIn.spaceToHost = false;
            getHostKeyboard().postSpaceToHost (roll);
        }
        else if (roll.onPlayFromBeat)
            roll.onPlayFromBeat (countIn.startBeat);
    }
    // Repainted after each count step and at the end.
    roll.repaint();
}

void RollTimerSteps::commitPerformTake (PianoRollEditor& roll, double endBeat)
{
    auto& samples = roll.model.perform.samples;
    // A copy of the last sample at endBeat makes the note reach there; e.g. a last sample at beat
    // 7.5 with endBeat 8 adds one at 8.
    if (! samples.empty() && endBeat > samples.back().beat)
        samples.push_back ({ endBeat, samples.back().pitch, samples.back().value });

    // Fewer than two samples give a zero span, so no note is added.
    const auto span = samples.size() >= 2 ? samples.back().beat - samples.front().beat : 0.0;
    // A loop turn ends the pass's note with its pitch curve only and leaves
    // the selection alone.
    if (span > 0.05 && addPerformTakeNote (*roll.noteStore, samples, samples.front().beat, span, std::nullopt) >= 0)
        roll.refreshFromStore();
    // Emptied in every case, so the next pass starts fresh.
    samples.clear();
}

void RollTimerSteps::stepPerform (PianoRollEditor& roll)
{
    const auto ph = roll.playheadBeat;
    auto& perform = roll.model.perform;
    // A last sample more than half a beat after the playhead means the playhead jumped back (e.g.
    // last sample 15.9, playhead 0.1), so the pass so far is committed up to the timeline's end.
    if (! perform.samples.empty() && perform.samples.back().beat - 0.5 > ph)
    {
        const bool recordingPlays = roll.processor != nullptr && roll.processor->isMpeRecording();
        commitPerformTake (roll, getTimelineEndBeat (roll.model.playback, roll.notes, recordingPlays, roll.recordEndBeat));
    }
    samplePerform (roll, ph);
    roll.repaint();
}

void RollTimerSteps::samplePerform (PianoRollEditor& roll, double ph)
{
    const auto pointer = roll.getMouseXYRelative().toFloat();
    // Pointer over the header or left of the roll: no sample.
    if (pointer.y < RollView::headerHeight || pointer.x < 0.0f)
        return;

    const auto row = roll.yToPitch (pointer.y);
    // A row's centre is exactly its pitch, its top edge half a semitone more.
    auto pitch = row + 0.5 - (pointer.y - roll.pitchToY (row)) / roll.getRowHeight();
    const auto mods = juce::ModifierKeys::getCurrentModifiers();
    // Right button or Shift rounds to whole semitones; a locked scale then snaps to its nearest
    // scale pitch.
    if (mods.isRightButtonDown() || mods.isShiftDown())
        pitch = std::round (pitch);
    if (roll.model.scaleHighlight.on && roll.model.scaleHighlight.lockToScale)
        pitch = roll.snapPitchToScale ((int) std::lround (pitch));

    auto& perform = roll.model.perform;
    // At most one sample per 0.01 beat, and none while the playhead has not moved forward.
    if (! perform.samples.empty() && ph <= perform.samples.back().beat + 0.01)
        return;
    perform.samples.push_back ({ ph, pitch, perform.laneValue });
    // The sample is kept even without a processor or a Perform note; only the live MIDI below
    // needs them.
    if (roll.processor == nullptr || perform.note < 0)
        return;

    // Channel-16 bends follow the previews' own 48-semitone scale; block
    // processing maps them onto the output's configured member bend range.
    const auto offset = pitch - perform.note;
    // E.g. the pointer 1.5 semitones above the note sends 8192 + 256 = 8448; offsets beyond ±48
    // clamp to 0 or 16383.
    send (roll, juce::MidiMessage::pitchWheel (16, std::clamp (8192 + (int) std::lround (offset * 8192.0 / previewBendRange), 0, 16383)));
    // Lane value from 0..1 scaled to 7 bits, e.g. 0.5 → 63.
    const auto value = std::clamp ((int) (perform.laneValue * 127.0), 0, 127);
    if (perform.lane == Lane::pressure)
        send (roll, juce::MidiMessage::channelPressureChange (16, value));
    else if (perform.lane == Lane::slide)
        send (roll, juce::MidiMessage::controllerEvent (16, 74, value));
    else if (perform.lane == Lane::pan)
        send (roll, juce::MidiMessage::controllerEvent (16, 10, value));
}

bool RollTimerSteps::followBuiltInKeys (PianoRollEditor& roll)
{
    if (roll.processor == nullptr || ! roll.processor->isBuiltInActive())
        return false;

    // One bit per MIDI key across two 64-bit words; key 70 sets bit 6 of the second word.
    std::uint64_t mask[2] {};
    for (int key = 0; key < 128; ++key)
        if (roll.processor->isBuiltInKeyHeld (key))
            mask[key / 64] |= std::uint64_t { 1 } << (key % 64);
    // Only a change in held keys repaints, and only a strip at the roll's left edge.
    if (mask[0] != builtInKeyMask[0] || mask[1] != builtInKeyMask[1])
    {
        builtInKeyMask[0] = mask[0];
        builtInKeyMask[1] = mask[1];
        roll.repaint (0, 70, 44, roll.getHeight() - 70);
    }
    return (mask[0] | mask[1]) != 0;
}
