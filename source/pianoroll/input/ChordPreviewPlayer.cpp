/*
 * Builds pointer chords and sends their preview MIDI through the processor's pushPreviewMidi,
 * keeping what sounds in the shared RollChordPreview record. Held chords use channels from 15
 * downward and revoiced chords from 2 upward. Each sounded note is appended to preview.notes and
 * its channel to preview.channels, so index i pairs them, and the release functions walk both
 * lists. Arpeggio, scheduled and bass notes also have their own fields, so releaseChord snapshots
 * the listed pairs first and skips a second note-off for any of them. startHeld returns 33 for a
 * block and 16 for an arpeggio as the timer interval.
 */
#include "pianoroll/input/ChordPreviewPlayer.h"

#include <algorithm>
#include <utility>

#include <juce_audio_basics/juce_audio_basics.h>

#include "pianoroll/RollProcessor.h"

namespace
{
// Member channels run from 2 to 15; releaseChord sweeps exactly this range.
constexpr int topChannel = 15;
constexpr int lowestMemberChannel = 2;
constexpr int velocity = 100;

int channelAt (const std::vector<int>& channels, size_t i)
{
    // A note with no recorded channel falls back to 16.
    return i < channels.size() ? channels[i] : 16;
}
} // namespace

ChordPreviewPlayer::ChordPreviewPlayer (RollProcessor* p, RollChordPreview& state)
    : processor (p), preview (state)
{
}

PointerChord ChordPreviewPlayer::chordAt (int row, const ChordPreviewSettings& settings,
                                          const std::function<int (int)>& snap)
{
    PointerChord chord;
    chord.root = row;
    // The bass takes the row itself and the chord is raised an octave: row 48 with intervals {0,
    // 4, 7} gives bass 48 and notes 60, 64, 67 before snapping.
    if (settings.bassOn && settings.intervals.size() > 1)
    {
        // Clamping to 0..127 comes before snap, so snap always receives a valid note number.
        chord.bass = snap (std::clamp (row, 0, 127));
        row += 12;
    }
    for (const int interval : settings.intervals)
        chord.notes.push_back (snap (std::clamp (row + interval, 0, 127)));
    return chord;
}

std::vector<int> ChordPreviewPlayer::arpCycle (const PointerChord& chord, const ChordPreviewSettings& settings)
{
    std::vector<int> cycle;
    if (chord.bass >= 0 && settings.includeBassInArp)
        cycle.push_back (chord.bass);
    cycle.insert (cycle.end(), chord.notes.begin(), chord.notes.end());

    // Pattern 1 reverses the cycle. Pattern 2 appends the inner notes backwards, so {60, 64, 67,
    // 72} becomes {60, 64, 67, 72, 67, 64}; with two notes or fewer it stays as is.
    if (settings.arpPattern == 1)
        std::reverse (cycle.begin(), cycle.end());
    else if (settings.arpPattern == 2 && cycle.size() > 2)
        for (auto i = (int) cycle.size() - 2; i >= 1; --i)
            cycle.push_back (cycle[(size_t) i]);
    return cycle;
}

void ChordPreviewPlayer::send (const juce::MidiMessage& message)
{
    if (processor != nullptr)
        processor->pushPreviewMidi (message);
}

void ChordPreviewPlayer::sendBendCentre (int channel)
{
    // 8192 is the centre of the 14-bit pitch wheel.
    send (juce::MidiMessage::pitchWheel (channel, 8192));
}

void ChordPreviewPlayer::sendNoteOff (int note, int channel)
{
    send (juce::MidiMessage::noteOff (channel, note, (juce::uint8) 0));
}

void ChordPreviewPlayer::sound (int note, int channel)
{
    sendBendCentre (channel);
    send (juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity));
    preview.notes.push_back (note);
    preview.channels.push_back (channel);
}

// Sends the MIDI only; the lists are left to the caller.
void ChordPreviewPlayer::release (int note, int channel)
{
    sendNoteOff (note, channel);
    sendBendCentre (channel);
}

void ChordPreviewPlayer::releaseAll()
{
    for (size_t i = 0; i < preview.notes.size(); ++i)
        release (preview.notes[i], channelAt (preview.channels, i));
    preview.notes.clear();
    preview.channels.clear();
}

void ChordPreviewPlayer::releaseAllBut (const std::vector<std::pair<int, int>>& kept)
{
    for (size_t i = 0; i < preview.notes.size(); ++i)
    {
        const std::pair<int, int> entry { preview.notes[i], channelAt (preview.channels, i) };
        // Matching is on the exact (note, channel) pair, so the same note on another channel still
        // gets released.
        if (std::find (kept.begin(), kept.end(), entry) == kept.end())
            release (entry.first, entry.second);
    }
    // Kept entries are dropped from the lists too.
    preview.notes.clear();
    preview.channels.clear();
}

void ChordPreviewPlayer::releaseChord (bool withArpeggio, bool sketchPlaying)
{
    // A playing sketch forces the arpeggio release, because the channel sweep at the end is
    // skipped then.
    withArpeggio = withArpeggio || sketchPlaying;
    // The arpeggio note and the bass are usually in the lists too; each
    // sounding note gets one note-off, not two.
    std::vector<std::pair<int, int>> released;
    // The snapshot is taken before releaseAll empties the lists.
    for (size_t i = 0; i < preview.notes.size(); ++i)
        released.push_back ({ preview.notes[i], channelAt (preview.channels, i) });
    auto releaseOnce = [&] (int note, int channel)
    {
        if (std::find (released.begin(), released.end(), std::make_pair (note, channel)) == released.end())
            release (note, channel);
    };

    releaseAll();
    preview.root = -1;
    preview.armed = false;
    preview.playing = false;

    if (withArpeggio)
    {
        if (preview.arpNote >= 0 && preview.arpChannel >= 0)
            releaseOnce (preview.arpNote, preview.arpChannel);
        preview.arpRunning = false;
        preview.arpNote = preview.arpChannel = -1;

        const auto index = preview.scheduledIndex;
        // The scheduled note is released only when the index points inside the schedule and a
        // channel was recorded.
        if (index >= 0 && preview.scheduledChannel >= 0 && index < (int) preview.scheduled.size())
            releaseOnce (preview.scheduled[(size_t) index].note, preview.scheduledChannel);
        preview.scheduled.clear();
        preview.scheduledIndex = preview.scheduledChannel = -1;
    }

    if (preview.bassNote >= 0 && preview.bassChannel >= 0)
        releaseOnce (preview.bassNote, preview.bassChannel);
    preview.bassNote = preview.bassChannel = -1;

    if (sketchPlaying)
        return;
    // CC 123 is All Notes Off; together with a centred bend it runs on every channel from 2 to 15.
    for (int channel = lowestMemberChannel; channel <= topChannel; ++channel)
    {
        send (juce::MidiMessage::controllerEvent (channel, 123, 0));
        sendBendCentre (channel);
    }
}

void ChordPreviewPlayer::soundBlock (const PointerChord& chord)
{
    // Notes take 15, 14 and so on down to 2, where any further notes share channel 2. Three notes
    // use 15, 14 and 13; channel ends at 12, so the bass goes on 11.
    int channel = topChannel;
    for (const int note : chord.notes)
    {
        sound (note, channel);
        channel = std::max (channel - 1, lowestMemberChannel);
    }
    if (chord.bass >= 0)
    {
        const auto bassChannel = std::max (channel - 1, lowestMemberChannel);
        sound (chord.bass, bassChannel);
        preview.bassNote = chord.bass;
        preview.bassChannel = bassChannel;
    }
}

void ChordPreviewPlayer::soundRevoiced (const PointerChord& chord)
{
    // Three notes use 2, 3 and 4; channel ends at 5, where the bass goes. Notes past 15 share
    // channel 15.
    int channel = lowestMemberChannel;
    for (const int note : chord.notes)
    {
        sound (note, channel);
        channel = std::min (channel + 1, topChannel);
    }
    if (chord.bass >= 0)
    {
        sound (chord.bass, channel);
        preview.bassNote = chord.bass;
        preview.bassChannel = channel;
    }
}

int ChordPreviewPlayer::startHeld (const PointerChord& chord, const ChordPreviewSettings& settings, double nowMs)
{
    preview.root = chord.root;
    // A chord with arpeggio off, or with a single interval, sounds as a block.
    if (! (settings.arpOn && settings.intervals.size() > 1))
    {
        soundBlock (chord);
        return 33;
    }

    preview.arpNotes = arpCycle (chord, settings);
    preview.arpStep = 0;
    preview.arpRunning = true;
    preview.arpLastStepMs = nowMs;
    // The arpeggio state is reset before its first note sounds.
    preview.arpNote = preview.arpChannel = -1;
    preview.scheduled.clear();
    preview.scheduledIndex = preview.scheduledChannel = -1;

    if (! preview.arpNotes.empty())
    {
        const auto count = (int) preview.arpNotes.size();
        // Pattern 3 starts at a random position in the cycle; the other patterns start at its
        // first note.
        const auto first = settings.arpPattern == 3 ? juce::Random::getSystemRandom().nextInt (count) : 0;
        const auto note = preview.arpNotes[(size_t) first];
        sound (note, topChannel);
        preview.arpNote = note;
        preview.arpChannel = topChannel;
    }
    // When the bass is part of the cycle, the arpeggio sounds it, so it is not held here.
    if (chord.bass >= 0 && ! settings.includeBassInArp)
    {
        sound (chord.bass, topChannel - 1);
        preview.bassNote = chord.bass;
        preview.bassChannel = topChannel - 1;
    }
    return 16;
}
