/*
 * Covers RollToast's fade timing and ChordPreviewPlayer's voicing, MIDI channels and arpeggio
 * cycles. Chords are built by the static chordAt with an identity pitch mapping, then started with
 * startHeld on a player given nullptr and a RollChordPreview, whose fields the checks read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pianoroll/input/ChordPreviewPlayer.h"
#include "pianoroll/model/RollToast.h"

TEST (RollToast, FadesOverOneHundredEightyTwoTicksAndRestartsWhenShownAgain)
{
    RollToast toast;
    // A toast never shown is inactive, so step returns false.
    EXPECT_FALSE (toast.step());

    toast.show ("A", "a");
    for (int i = 0; i < 10; ++i)
        toast.step();
    // Ten steps leave yOffset at 4, so showing again must reset it.
    EXPECT_NEAR (toast.yOffset, 4.0f, 1.0e-4f);

    // A second toast replaces the first and starts over.
    toast.show ("B", "b");
    EXPECT_EQ (toast.title, "B");
    EXPECT_EQ (toast.subtitle, "b");
    EXPECT_FLOAT_EQ (toast.alpha, 1.0f);
    EXPECT_FLOAT_EQ (toast.yOffset, 0.0f);

    int ticks = 0;
    while (toast.step())
        ++ticks;
    // From a fresh show, step stays true for 182 calls, then reports inactive with alpha 0.
    EXPECT_EQ (ticks, 182);
    EXPECT_FALSE (toast.active);
    EXPECT_FLOAT_EQ (toast.alpha, 0.0f);
}

namespace
{
// Identity pitch mapping for chordAt, so expected notes are the root plus the intervals.
int unchanged (int pitch) { return pitch; }

// Pairs each note with the channel at the same index.
std::vector<std::pair<int, int>> notesAndChannels (const RollChordPreview& preview)
{
    std::vector<std::pair<int, int>> result;
    for (size_t i = 0; i < preview.notes.size(); ++i)
        result.push_back ({ preview.notes[i], preview.channels[i] });
    return result;
}
} // namespace

TEST (ChordPreviewPlayer, BlockChordsCountDownFromFifteenWithTheBassOneChannelApart)
{
    struct Case
    {
        std::vector<int> intervals;
        bool bass;
        std::vector<std::pair<int, int>> expected;
    };
    // Channels count down from 15. With a bass and more than one interval, the chord rises an
    // octave and the root goes below it with one channel skipped: 13, then bass 11.
    const std::vector<Case> cases {
        { { 0 }, true, { { 60, 15 } } },                                   // one interval: no bass
        { { 0, 4, 7 }, false, { { 60, 15 }, { 64, 14 }, { 67, 13 } } },
        { { 0, 4, 7 }, true, { { 72, 15 }, { 76, 14 }, { 79, 13 }, { 60, 11 } } },
        { { 0, 4, 7, 10 }, true, { { 72, 15 }, { 76, 14 }, { 79, 13 }, { 82, 12 }, { 60, 10 } } },
    };
    for (const auto& c : cases)
    {
        RollChordPreview preview;
        ChordPreviewPlayer player (nullptr, preview);
        ChordPreviewSettings settings;
        settings.intervals = c.intervals;
        settings.bassOn = c.bass;
        // Block chords all return 33 from startHeld.
        EXPECT_EQ (player.startHeld (ChordPreviewPlayer::chordAt (60, settings, unchanged), settings, 0.0), 33);
        EXPECT_EQ (notesAndChannels (preview), c.expected);

        // Release empties the notes and resets bassNote to -1.
        player.releaseChord (true, false);
        EXPECT_TRUE (preview.notes.empty());
        EXPECT_EQ (preview.bassNote, -1);
    }
}

TEST (ChordPreviewPlayer, ArpeggioCyclesFollowThePattern)
{
    ChordPreviewSettings settings;
    settings.intervals = { 0, 4, 7 };
    const auto chord = ChordPreviewPlayer::chordAt (60, settings, unchanged);

    // Pattern 0 runs up, 1 runs down, and 2 runs up and back without repeating the ends.
    const std::vector<std::pair<int, std::vector<int>>> cases {
        { 0, { 60, 64, 67 } },
        { 1, { 67, 64, 60 } },
        { 2, { 60, 64, 67, 64 } },
    };
    for (const auto& [pattern, cycle] : cases)
    {
        settings.arpPattern = pattern;
        EXPECT_EQ (ChordPreviewPlayer::arpCycle (chord, settings), cycle) << "pattern " << pattern;
    }

    // The bass joins the cycle first, or sounds apart on channel 14.
    settings.arpPattern = 0;
    settings.arpOn = true;
    settings.bassOn = true;
    for (const bool inArp : { true, false })
    {
        settings.includeBassInArp = inArp;
        RollChordPreview preview;
        ChordPreviewPlayer player (nullptr, preview);
        // With the arp on, startHeld returns 16. The bass sits on root 48 and the chord an octave
        // up, so the arp starts on 48 with four notes when the bass joins it. Otherwise it starts
        // on 60 with three notes, and the bass sounds on channel 14.
        EXPECT_EQ (player.startHeld (ChordPreviewPlayer::chordAt (48, settings, unchanged), settings, 5.0), 16);
        EXPECT_TRUE (preview.arpRunning);
        EXPECT_EQ (preview.arpNote, inArp ? 48 : 60);
        EXPECT_EQ (preview.arpChannel, 15);
        EXPECT_EQ (preview.bassChannel, inArp ? -1 : 14);
        EXPECT_EQ (preview.arpNotes.size(), inArp ? 4u : 3u);
    }
}
