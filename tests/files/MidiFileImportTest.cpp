/*
 * Tests the MIDI import reached through NotesFileReader::readNotesFile. writeFile builds test
 * files with the framework's MIDI writer, and writeBytes writes raw bytes; both put them under the
 * test root's "midi-import" folder. expectNotes then compares the imported notes by key, start and
 * length in beats. The cases cover tick and SMPTE timing, how note-ons pair with note-offs, bytes
 * that are no MIDI file, and the caps on notes, events and file size. File names are reused across
 * cases, so each helper replaces whatever an earlier case wrote under the same name.
 */
#include <gtest/gtest.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/NoteXml.h"
#include "files/MidiFileImport.h"
#include "files/NotesFileReader.h"
#include "support/LargeNotesFiles.h"
#include "support/SanitizerSlowdown.h"
#include "support/TestEnvironment.h"

namespace
{
using Track = std::vector<juce::MidiMessage>;

// Takes the message by value and stamps it; in a MidiMessageSequence the timestamp is the event's
// tick position.
juce::MidiMessage at (juce::MidiMessage m, double tick)
{
    m.setTimeStamp (tick);
    return m;
}

// Every note-on carries velocity 77, while expectNotes requires 100 on import, so the test pins
// that the file's velocity is not carried over.
juce::MidiMessage on (double tick, int key, int channel = 1) { return at (juce::MidiMessage::noteOn (channel, key, (juce::uint8) 77), tick); }
juce::MidiMessage off (double tick, int key, int channel = 1) { return at (juce::MidiMessage::noteOff (channel, key), tick); }
// A tempo event holds microseconds per quarter note, so 120 bpm gives 60,000,000 / 120 = 500,000;
// the int cast drops any fraction.
juce::MidiMessage tempo (double tick, double bpm) { return at (juce::MidiMessage::tempoMetaEvent ((int) (60.0e6 / bpm)), tick); }

// timeFormat > 0: ticks per quarter note; otherwise 25 frames of 40 ticks,
// a thousand ticks a second.
juce::File writeFile (const juce::String& name, const std::vector<Track>& tracks, int ticksPerQuarter = 480)
{
    juce::MidiFile file;
    if (ticksPerQuarter > 0)
        file.setTicksPerQuarterNote (ticksPerQuarter);
    else
        file.setSmpteTimeFormat (25, 40);
    // Each Track becomes one file track in order; the tests put tempo events in the first.
    for (const auto& events : tracks)
    {
        juce::MidiMessageSequence sequence;
        for (const auto& m : events)
            sequence.addEvent (m);
        file.addTrack (sequence);
    }

    const auto folder = NoctavelleTestEnvironment::getRoot().getChildFile ("midi-import");
    folder.createDirectory();
    const auto target = folder.getChildFile (name);
    // The framework's FileOutputStream appends to an existing file, so without this delete a
    // reused name such as "pairs.mid" would keep the previous case's bytes before the new ones.
    target.deleteFile();
    juce::FileOutputStream out (target);
    // The second argument asks for MIDI file format 1, the multi-track form.
    EXPECT_TRUE (out.openedOk() && file.writeTo (out, 1));
    return target;
}

juce::File writeBytes (const juce::String& name, const std::string& bytes)
{
    const auto folder = NoctavelleTestEnvironment::getRoot().getChildFile ("midi-import");
    folder.createDirectory();
    const auto target = folder.getChildFile (name);
    // replaceWithData swaps the whole file, so unlike writeFile no delete is needed first.
    EXPECT_TRUE (target.replaceWithData (bytes.data(), bytes.size()));
    return target;
}

struct Expected
{
    int key;
    double start, length;
};

void expectNotes (const std::vector<NoteData>& notes, const std::vector<Expected>& expected)
{
    // ASSERT_EQ returns only from this helper; the TEST that called it carries on.
    ASSERT_EQ (notes.size(), expected.size());
    for (size_t i = 0; i < notes.size(); ++i)
    {
        EXPECT_EQ (notes[i].noteNumber, expected[i].key) << "note " << i;
        EXPECT_NEAR (notes[i].startBeat, expected[i].start, 1.0e-9) << "note " << i;
        EXPECT_NEAR (notes[i].lengthBeats, expected[i].length, 1.0e-9) << "note " << i;
        // Every imported note must have velocity 100 and release velocity 64, whatever the file's
        // note-ons carried.
        EXPECT_EQ (notes[i].velocity, 100);
        EXPECT_EQ (notes[i].releaseVelocity, 64);
    }
}
} // namespace

// With ticks per quarter note, beats are ticks / 480 no matter the tempo: tick 1920 is beat 4, and
// the 480-tick note is one beat long.
TEST (MidiFileImport, TickFilesKeepTheirBeatsThroughTempoChanges)
{
    // 120 bpm, then 60 from beat 2: a note on beat 4 stays on beat 4.
    const auto file = writeFile ("tempo-change.mid",
                                 { { tempo (0, 120), tempo (960, 60) }, { on (0, 60), off (480, 60), on (1920, 62), off (2400, 62) } });
    expectNotes (NotesFileReader::readNotesFile (file).notes, { { 60, 0.0, 1.0 }, { 62, 4.0, 1.0 } });
}

TEST (MidiFileImport, SmpteFilesGoThroughSecondsAtTheFirstTempo)
{
    // A thousand ticks a second; 75 bpm is 1.25 beats a second.
    const auto file = writeFile ("smpte.mid", { { tempo (0, 75), tempo (500, 200) }, { on (1000, 60), off (2000, 60) } }, 0);
    expectNotes (NotesFileReader::readNotesFile (file).notes, { { 60, 1.25, 1.25 } });

    const auto plain = writeFile ("smpte-no-tempo.mid", { { on (1000, 64), off (1500, 64) } }, 0);
    expectNotes (NotesFileReader::readNotesFile (plain).notes, { { 64, 2.0, 1.0 } });
}

TEST (MidiFileImport, PairsNotesAsTheFrameworkDoes)
{
    struct Case
    {
        const char* name;
        std::vector<Track> tracks;
        std::vector<Expected> notes;
    };
    // The 0.25-beat fallback length replaces lengths such as 1/480 beat, and it also replaces the
    // length a note-off earlier than its note-on would give.
    const Case cases[] = {
        { "overlapping notes of one key end where the next starts",
          { { on (0, 60), on (480, 60), off (960, 60), off (1440, 60) } },
          { { 60, 0.0, 1.0 }, { 60, 1.0, 1.0 } } },
        { "a one-tick note gets the fallback length", { { on (0, 60), off (1, 60) } }, { { 60, 0.0, 0.25 } } },
        { "a note ended on its own tick stays open and is dropped", { { on (480, 60), off (480, 60) } }, {} },
        { "a note-off in a later track closes it", { { on (0, 61) }, { off (960, 61) } }, { { 61, 0.0, 2.0 } } },
        { "an earlier note-off in a later track gives the fallback", { { on (960, 61) }, { off (0, 61) } }, { { 61, 2.0, 0.25 } } },
        { "channels pair separately", { { on (0, 60, 1), on (0, 60, 2), off (480, 60, 2), off (960, 60, 1) } },
          { { 60, 0.0, 1.0 }, { 60, 0.0, 2.0 } } },
        { "open notes at the end are dropped", { { on (0, 60), on (0, 62), off (480, 62) } }, { { 62, 0.0, 1.0 } } },
    };
    for (const auto& c : cases)
    {
        // Labels any failure inside this iteration with the case's description.
        SCOPED_TRACE (c.name);
        expectNotes (NotesFileReader::readNotesFile (writeFile ("pairs.mid", c.tracks)).notes, c.notes);
    }
}

TEST (MidiFileImport, BytesThatAreNoMidiFileYieldNothing)
{
    // The explicit length keeps the zero bytes, which would otherwise end the literal early; the
    // other byte cases pass lengths for the same reason.
    const std::string header ("MThd\0\0\0\x06\0\x01\0\x01\x01\xe0", 14);
    // Each of these must read as no notes: empty, random, truncated, a header with no track, and
    // damaged track chunks.
    const std::string cases[] = {
        "",
        "random bytes that mean nothing at all",
        std::string ("MThd\0\0\0\x06", 8),
        header,
        header + std::string ("MTrk\0\0\0\x10\0\x90", 10),                     // chunk longer than the file
        std::string ("MThd\0\0\0\x06\0\x01\0\x01\0\0", 14) + std::string ("MTrk\0\0\0\x08\0\x90\x3c\x40\x01\x80\x3c\0", 16), // zero division
        header + std::string ("MTrk\0\0\0\x08\0\x90\xbc\x40\x01\x80\xbc\0", 16), // "keys" above 127
        header + std::string ("MTrk\0\0\0\x04\0\xff\x2f\0", 12) + "trailing",
        // Found by fuzzing: SMPTE timing of 128 frames with no subframes has no
        // clock at all, and read as one gave notes at non-finite beats.
        std::string ("\x4d\x54\x68\x64\x00\x00\x00\x06\x00\x01\x00\x02\x80\x00\x4d\x54\x72\x6b\x00\x00\x00\x13\x00\xff"
                     "\x90\xff\xff\x03\x00\x00\x00\xff\xff\x91\x40\x5a\x40\x00\x7a\x2f\x00\x4d\x54\x72\x6b\x00\x00\x00"
                     "\x16\x00\x90\xff\xff\xff\x91\x02\x00\x00\x00\x00\x00\x00\x00\x70\x91\x40\x00\x00\xff\x2f\x00", 71),
    };
    // The index gives each case its own file, and the failure message reports it; index - 1 is
    // used because it has already been incremented.
    int index = 0;
    for (const auto& bytes : cases)
        EXPECT_TRUE (NotesFileReader::readNotesFile (writeBytes ("bytes" + juce::String (index++) + ".mid", bytes)).notes.empty())
            << "case " << index - 1;

    // A path that does not exist also gives no notes rather than failing the test.
    EXPECT_TRUE (NotesFileReader::readNotesFile (juce::File ("/nonexistent/take.mid")).notes.empty());
}

TEST (MidiFileImport, RefusesMoreNotesThanASketchHolds)
{
    // Builds maxSketchNotes + 1 notes on one key, each 5 ticks long and 10 ticks apart, so none
    // overlap.
    Track many;
    for (int i = 0; i <= maxSketchNotes; ++i)
    {
        many.push_back (on (i * 10, 60));
        many.push_back (off (i * 10 + 5, 60));
    }
    EXPECT_EQ (NotesFileReader::readNotesFile (writeFile ("many.mid", { many })).status, NotesFileResult::Status::tooLarge);

    // Dropping the last on/off pair leaves exactly maxSketchNotes, which must import in full.
    many.resize (many.size() - 2);
    EXPECT_EQ (NotesFileReader::readNotesFile (writeFile ("enough.mid", { many })).notes.size(), (size_t) maxSketchNotes);
}

TEST (MidiFileImport, AFilePastTheEventOrByteCapIsRefusedUnread)
{
    using Status = NotesFileResult::Status;
    const auto folder = NoctavelleTestEnvironment::getRoot().getChildFile ("midi-import");
    ASSERT_TRUE (folder.createDirectory());
    const auto sparse = folder.getChildFile ("huge.mid");
    // A sparse file one byte past maxFileBytes; it must be refused by its size alone.
    ASSERT_TRUE (largeNotesFiles::makeSparse (sparse, (juce::int64) MidiFileImport::maxFileBytes + 1));
    const struct
    {
        const char* name;
        juce::File file;
        Status status;
    } cases[] = {
        { "at the event cap", writeBytes ("at-cap.mid", largeNotesFiles::controllerMidi (MidiFileImport::maxEvents)), Status::notes },
        { "one event more", writeBytes ("past-cap.mid", largeNotesFiles::controllerMidi (MidiFileImport::maxEvents + 1)), Status::tooLarge },
        { "one byte past the byte cap", sparse, Status::tooLarge },
    };
    for (const auto& c : cases)
    {
        const auto read = NotesFileReader::readNotesFile (c.file);
        EXPECT_EQ (read.status, c.status) << c.name;
        // A file that is read gives its one note; a refused file gives none.
        EXPECT_EQ (read.notes.size(), c.status == Status::notes ? 1u : 0u) << c.name;
    }
}

TEST (MidiFileImport, ASmpteFileOfManyTempoEventsReadsInLinearTime)
{
    // 100,000 tempo events over two tracks, the second's all lying before
    // the first's: gathering them into one sorted list took 21 seconds.
    Track first { on (0, 60), off (1000, 60) }, second;
    // The second track's 50,000 tempo events all lie before every tempo event of the first track,
    // at ticks 0 to 49,999 against 50,000 onward.
    for (int i = 0; i < 50000; ++i)
    {
        first.push_back (tempo (50000 + i, 100.0 + i % 50));
        second.push_back (tempo (i, 90.0));
    }
    const auto file = writeFile ("tempo-storm.mid", { first, second }, 0);

    const auto began = juce::Time::getMillisecondCounterHiRes();
    const auto notes = NotesFileReader::readNotesFile (file).notes;
    // The two-second bound is scaled by sanitizerSlowdown so that instrumented builds are not
    // failed for speed alone.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - began, 2000.0 * sanitizerSlowdown);

    // A thousand ticks a second at the first tempo, 100 beats per minute.
    expectNotes (notes, { { 60, 0.0, 100.0 / 60.0 } });
}
