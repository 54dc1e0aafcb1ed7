#include <gtest/gtest.h>

#include "files/MidiExport.h"
#include "platform/UserFolders.h"
#include "support/TestEnvironment.h"

namespace
{
constexpr int mpeMode = 0;
constexpr int wheelMode = 1;

struct Event
{
    int tick;
    std::vector<int> bytes;

    bool operator== (const Event& other) const { return tick == other.tick && bytes == other.bytes; }
};

std::ostream& operator<< (std::ostream& os, const Event& e)
{
    os << "@" << e.tick << ":";
    for (auto b : e.bytes)
        os << " " << std::hex << b << std::dec;
    return os;
}

Event on (int tick, int key, int velocity) { return { tick, { 0x90, key, velocity } }; }
Event off (int tick, int key) { return { tick, { 0x80, key, 0 } }; }
Event cc (int tick, int number, int value) { return { tick, { 0xb0, number, value } }; }
Event bend (int tick, int value) { return { tick, { 0xe0, value & 0x7f, value >> 7 } }; }

std::vector<Event> bendRangeSetUp (int range)
{
    return { cc (0, 101, 0), cc (0, 100, 0), cc (0, 6, range), cc (0, 38, 0), bend (0, 8192) };
}

NoteData note (int key, double start, double length, std::vector<PitchPoint> curve = {})
{
    NoteData n;
    n.noteNumber = key;
    n.startBeat = start;
    n.lengthBeats = length;
    n.pitchPoints = std::move (curve);
    return n;
}

std::vector<PitchPoint> flatCurve (double offset) { return { { 0, offset }, { 1, offset } }; }

juce::File scratchFile (const char* name)
{
    return NoctavelleTestEnvironment::getRoot().getChildFile ("midi-export").getChildFile (name);
}

// Writes the file, checks its header, and reads it back with the framework's
// reader: the channel messages of its one track, and whether it ends with
// the end-of-track event.
std::vector<Event> exportAndReadBack (const std::vector<NoteData>& notes, int mode, int bendRange = 12)
{
    const auto file = scratchFile ("export.mid");
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE (writeMidiExportFile (notes, mode, bendRange, file));

    juce::MemoryBlock data;
    file.loadFileAsData (data);
    const unsigned char header[] = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x01, 0xe0, 'M', 'T', 'r', 'k' };
    EXPECT_GE (data.getSize(), sizeof (header));
    EXPECT_EQ (std::memcmp (data.getData(), header, std::min (data.getSize(), sizeof (header))), 0)
        << "format 1, one track, 480 ticks per quarter note";

    juce::FileInputStream in (file);
    juce::MidiFile midi;
    EXPECT_TRUE (midi.readFrom (in, false));
    EXPECT_EQ (midi.getNumTracks(), 1);
    if (midi.getNumTracks() != 1)
        return {};

    std::vector<Event> events;
    const auto& track = *midi.getTrack (0);
    for (const auto* holder : track)
    {
        const auto& m = holder->message;
        if (m.isMetaEvent())
        {
            EXPECT_TRUE (m.isEndOfTrackMetaEvent());
            EXPECT_EQ (holder, track.getEventPointer (track.getNumEvents() - 1)) << "only the end of the track";
            continue;
        }

        EXPECT_EQ (m.getChannel(), 1);
        std::vector<int> bytes (m.getRawData(), m.getRawData() + m.getRawDataSize());
        events.push_back ({ juce::roundToInt (m.getTimeStamp()), bytes });
    }

    return events;
}

std::vector<Event> bendsOnly (const std::vector<Event>& events)
{
    std::vector<Event> result;
    for (const auto& e : events)
        if (e.bytes[0] == 0xe0)
            result.push_back (e);
    return result;
}

std::vector<Event> joined (std::vector<Event> a, const std::vector<Event>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}
} // namespace

TEST (MidiExport, PlainNoteInBothForms)
{
    const std::vector<NoteData> notes { note (60, 1, 1) };

    EXPECT_EQ (exportAndReadBack (notes, mpeMode), (std::vector<Event> { on (480, 60, 100), off (960, 60) }));

    // No bend inside the note; the stream closes at the note's end.
    EXPECT_EQ (exportAndReadBack (notes, wheelMode, 48),
               joined (bendRangeSetUp (48), { on (480, 60, 100), off (960, 60), bend (960, 8192) }));
}

TEST (MidiExport, MpeFormTurnsPitchCurvesIntoSemitoneStaircases)
{
    // Rising 0 to +2 semitones over one beat, sampled every 0.05 beats: the
    // rounded offset reaches 1 at beat 0.25 and 2 at beat 0.75.
    const std::vector<NoteData> rising { note (60, 0, 1, { { 0, 0 }, { 1, 2 } }) };
    EXPECT_EQ (exportAndReadBack (rising, mpeMode),
               (std::vector<Event> { on (0, 60, 100), off (120, 60), on (120, 61, 100), off (360, 61),
                                     on (360, 62, 100), off (480, 62) }));

    // A zero-length note: plain, it still sounds on one tick; with a curve its
    // only sample is its end, which starts no step.
    // (The framework's reader puts note-offs first on a tick; the file's own
    // order is checked byte by byte below.)
    const std::vector<NoteData> zeroLength { note (64, 1, 0), note (65, 1, 0, flatCurve (1)) };
    EXPECT_EQ (exportAndReadBack (zeroLength, mpeMode), (std::vector<Event> { off (480, 64), on (480, 64, 100) }));
}

TEST (MidiExport, FileBytesKeepTheOrderOfEventsOnOneTick)
{
    const auto file = scratchFile ("bytes.mid");
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (writeMidiExportFile ({ note (64, 1, 0) }, mpeMode, 12, file));

    const unsigned char expected[] = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x01, 0xe0,
        'M', 'T', 'r', 'k', 0, 0, 0, 13,
        0x83, 0x60, 0x90, 64, 100,   // note-on at tick 480
        0x00, 0x80, 64, 0,           // its note-off on the same tick, after it
        0x00, 0xff, 0x2f, 0x00,      // end of track
    };
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    EXPECT_EQ (data, juce::MemoryBlock (expected, sizeof (expected)));
}

TEST (MidiExport, PitchWheelBendFollowsTheOffsetWithinTheRange)
{
    const struct { double offset; int range; int expected; } cases[] = {
        { 0.5, 12, 8533 }, { -0.5, 12, 7851 }, { 20, 12, 16383 }, { -20, 12, 0 },
        { 1, 48, 8362 },
        { 0.5, 0, 12288 },   // a range of 0 is taken as 1 instead of dividing by zero
        { 0.5, -5, 12288 },
        { 48, 500, 12288 },  // and a range past 96 as 96
    };

    for (const auto& c : cases)
    {
        const auto events = exportAndReadBack ({ note (60, 0, 1, flatCurve (c.offset)) }, wheelMode, c.range);
        EXPECT_EQ (bendsOnly (events), (std::vector<Event> { bend (0, 8192), bend (0, c.expected), bend (480, 8192) }))
            << c.offset << " / " << c.range;
        const int sentRange = std::clamp (c.range, 1, 96);
        EXPECT_EQ (events[2], cc (0, 6, sentRange));
    }
}

TEST (MidiExport, BendFollowsTheLeadingNote)
{
    // A note with a curve leads over a later note without one.
    auto curved = note (60, 0, 2, flatCurve (1));
    auto plain = note (64, 1, 2);
    EXPECT_EQ (bendsOnly (exportAndReadBack ({ curved, plain }, wheelMode, 12)),
               (std::vector<Event> { bend (0, 8192), bend (0, 8874), bend (960, 8192), bend (1440, 8192) }));

    // Of two curved notes, the later start leads; on equal starts the larger id.
    auto early = note (60, 0, 2, flatCurve (1));
    auto late = note (62, 1, 1, flatCurve (-1));
    EXPECT_EQ (bendsOnly (exportAndReadBack ({ late, early }, wheelMode, 12)),
               (std::vector<Event> { bend (0, 8192), bend (0, 8874), bend (480, 7510), bend (960, 8192) }));

    auto low = note (60, 0, 1, flatCurve (1));
    auto high = note (62, 0, 1, flatCurve (-1));
    low.id = 9;
    high.id = 5;
    EXPECT_EQ (bendsOnly (exportAndReadBack ({ high, low }, wheelMode, 12)),
               (std::vector<Event> { bend (0, 8192), bend (0, 8874), bend (480, 8192) }));
}

TEST (MidiExport, GhostedNotesAreLeftOut)
{
    auto ghost = note (72, 0, 4, flatCurve (3));
    ghost.ghosted = true;

    EXPECT_EQ (exportAndReadBack ({ ghost, note (60, 1, 1) }, mpeMode),
               (std::vector<Event> { on (480, 60, 100), off (960, 60) }));
    EXPECT_EQ (exportAndReadBack ({ note (60, 1, 1), ghost }, wheelMode, 12),
               joined (bendRangeSetUp (12), { on (480, 60, 100), off (960, 60), bend (960, 8192) }));

    // Only ghosted notes: an empty track, or the set-up alone with no bend
    // stream to close.
    EXPECT_TRUE (exportAndReadBack ({ ghost }, mpeMode).empty());
    EXPECT_EQ (exportAndReadBack ({ ghost }, wheelMode, 12), bendRangeSetUp (12));
}

TEST (MidiExport, KeysAndVelocitiesAreClamped)
{
    auto quiet = note (130, 0, 1);
    quiet.velocity = 0;
    auto loud = note (-4, 1, 1);
    loud.velocity = 200;
    auto stairs = note (126, 2, 1, flatCurve (5));
    stairs.velocity = -3;

    EXPECT_EQ (exportAndReadBack ({ quiet, loud, stairs }, mpeMode),
               (std::vector<Event> { on (0, 127, 1), off (480, 127), on (480, 0, 127), off (960, 0),
                                     on (960, 127, 1), off (1440, 127) }));
}

TEST (MidiExport, OverlappingNotesOfOneKeyArePaired)
{
    const auto events = exportAndReadBack ({ note (60, 0, 2), note (60, 1, 2) }, mpeMode);
    EXPECT_EQ (events, (std::vector<Event> { on (0, 60, 100), off (480, 60), on (480, 60, 100), off (960, 60),
                                             off (1440, 60) }));
}

TEST (MidiExport, NotesBeyondTheFileFormatsReachEndAtItsLastTick)
{
    // A damaged sketch can place a note absurdly far out; the export must
    // finish and stay within what a MIDI file can hold.
    const int lastTick = 0x0FFFFFFF;
    const std::vector<NoteData> far { note (60, 1.0e17, 1, flatCurve (1)), note (61, 1.0e17, 1) };

    EXPECT_EQ (exportAndReadBack (far, mpeMode), (std::vector<Event> { off (lastTick, 61), on (lastTick, 61, 100) }));
    EXPECT_EQ (exportAndReadBack (far, wheelMode, 12),
               joined (bendRangeSetUp (12), { off (lastTick, 60), off (lastTick, 61), on (lastTick, 60, 100),
                                              on (lastTick, 61, 100), bend (lastTick, 8192) }));
}

TEST (MidiExport, TemporaryFileLivesInThePrivateFolder)
{
    const auto expected = getUserFolders().getTemporaryFolder().getChildFile ("Noctavelle_export.mid");
    expected.deleteFile();

    EXPECT_EQ (exportMidiToTempFile ({}, mpeMode, 12), juce::File());
    EXPECT_FALSE (expected.exists()) << "an empty sketch touches nothing";

    auto ghost = note (60, 0, 1);
    ghost.ghosted = true;
    const auto file = exportMidiToTempFile ({ ghost }, mpeMode, 12);
    EXPECT_EQ (file, expected);
    EXPECT_TRUE (file.isAChildOf (NoctavelleTestEnvironment::getRoot()));

    // A second, shorter export replaces the first entirely.
    const auto big = exportMidiToTempFile ({ note (60, 0, 1), note (62, 1, 1), note (64, 2, 1) }, mpeMode, 12);
    const auto bigSize = big.getSize();
    exportMidiToTempFile ({ note (60, 0, 1) }, mpeMode, 12);
    EXPECT_LT (file.getSize(), bigSize);
    juce::FileInputStream in (file);
    juce::MidiFile midi;
    ASSERT_TRUE (midi.readFrom (in));
    EXPECT_EQ (midi.getTrack (0)->getNumEvents(), 3); // on, off, end of track
}

TEST (MidiExport, SavedCopyReplacesTheTargetOrLeavesIt)
{
    const auto exported = scratchFile ("source.mid");
    exported.getParentDirectory().createDirectory();
    ASSERT_TRUE (exported.replaceWithText ("new"));

    const auto target = scratchFile ("take2.mid");
    ASSERT_TRUE (target.replaceWithText ("old"));
    EXPECT_TRUE (saveExportCopy (exported, target));
    EXPECT_EQ (target.loadFileAsString(), "new");

    // Onto itself: nothing happens.
    EXPECT_TRUE (saveExportCopy (exported, exported));
    EXPECT_EQ (exported.loadFileAsString(), "new");

    EXPECT_FALSE (saveExportCopy (scratchFile ("missing.mid"), target));
    EXPECT_EQ (target.loadFileAsString(), "new");

    // A copy that cannot be made (here: what is copied is a folder) keeps the
    // old file and says why.
    juce::String why;
    EXPECT_FALSE (saveExportCopy (exported.getParentDirectory(), target, &why));
    EXPECT_EQ (why, "Is a directory.");
    EXPECT_EQ (target.loadFileAsString(), "new");

    // A name as long as a folder takes is written, though the file beside
    // it is named after it.
    const auto longName = scratchFile ((juce::String::repeatedString ("x", 251) + ".mid").toRawUTF8());
    ASSERT_TRUE (longName.appendText ("old"));
    EXPECT_TRUE (saveExportCopy (exported, longName));
    EXPECT_EQ (longName.loadFileAsString(), "new");
}
