/*
 * Tests AuditionClipDecoder in two layers. decodeMidiFile turns raw MIDI file bytes into NoteData
 * positioned in quarter-note beats, and decodeMessage accepts a JSON text of type AUDITION_UPDATE
 * whose payload carries Base64 file data and an optional name. The tests build files and messages
 * with the auditionTest helpers and compare the decoded notes with expected beats. They check that
 * every malformed, too deep, too long or note-less input gives no clip, and they time the largest
 * allowed clip on the thread's CPU clock.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "engine/OutsideText.h"
#include "files/AuditionClipDecoder.h"
#include "files/AuditionTestMessages.h"
#include "support/SanitizerSlowdown.h"

using namespace auditionTest;

namespace
{
struct Expected
{
    int note;
    double start;
    double length;
};

// Passes the string's full size, so zero bytes inside a built file are decoded rather than ending
// it early.
std::vector<NoteData> decodeFile (const std::string& bytes)
{
    return AuditionClipDecoder::decodeMidiFile (bytes.data(), bytes.size());
}

// CPU time of this thread: the decode's own work, whatever else the machine runs.
double threadMilliseconds()
{
    // CLOCK_THREAD_CPUTIME_ID counts only this thread's CPU time; 1 s plus 250000000 ns becomes
    // 1250 ms.
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1.0e6;
}

std::string nested (int depth)
{
    // nested (3) gives "[[[]]]", a balanced array three deep, used to probe the depth limit.
    return std::string ((size_t) depth, '[') + std::string ((size_t) depth, ']');
}
} // namespace

TEST (AuditionClipDecoder, ReadsNotesByTheFilesTicksAndPairingRules)
{
    struct Case
    {
        const char* what;
        int timeFormat;
        std::vector<Track> tracks;
        std::vector<Expected> notes;
    };

    // Each track lists its events as a tick and a note-on flag, then optionally note, channel and
    // velocity. Beats are ticks over the file's ticks per quarter: 240 of 480 is 0.5 beat. The
    // 2-tick note would last 2/480 of a beat, so the expected 0.25 shows the fallback length. The
    // unmatched note 62 disappears rather than running on.
    const std::vector<Case> cases {
        { "480 ticks per quarter note", 480, { { { 0, true }, { 240, false } } }, { { 60, 0.0, 0.5 } } },
        { "SMPTE time reads as 960 ticks per quarter", 0, { { { 0, true }, { 960, false } } }, { { 60, 0.0, 1.0 } } },
        { "a second note-on ends the first", 480, { { { 0, true }, { 480, true }, { 960, false } } },
          { { 60, 0.0, 1.0 }, { 60, 1.0, 1.0 } } },
        { "a 2-tick note gets the fallback length", 480, { { { 480, true }, { 482, false } } }, { { 60, 1.0, 0.25 } } },
        { "a note-on of velocity 0 ends a note", 480, { { { 0, true }, { 240, true, 60, 1, 0 } } }, { { 60, 0.0, 0.5 } } },
        { "a note-on that never ends is dropped", 480, { { { 0, true, 62 }, { 0, true }, { 480, false } } },
          { { 60, 0.0, 1.0 } } },
        { "channels pair separately", 480,
          { { { 0, true, 60, 1 }, { 240, true, 60, 2 }, { 480, false, 60, 1 }, { 720, false, 60, 2 } } },
          { { 60, 0.0, 1.0 }, { 60, 0.5, 1.0 } } },
        { "tracks merge in time order", 480,
          { { { 480, true, 64 }, { 960, false, 64 } }, { { 0, true, 60 }, { 480, false, 60 } } },
          { { 60, 0.0, 1.0 }, { 64, 1.0, 1.0 } } },
        { "a note-off at the next note-on's tick ends the earlier note", 480,
          { { { 0, true }, { 480, true }, { 480, false }, { 960, false } } }, { { 60, 0.0, 1.0 }, { 60, 1.0, 1.0 } } },
        { "a file without notes", 480, { {} }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto notes = decodeFile (midiFile (c.timeFormat, c.tracks));
        // ASSERT rather than EXPECT, so the loop below never indexes past a result shorter than
        // expected.
        ASSERT_EQ (notes.size(), c.notes.size());
        for (size_t i = 0; i < notes.size(); ++i)
        {
            EXPECT_EQ (notes[i].noteNumber, c.notes[i].note) << i;
            EXPECT_DOUBLE_EQ (notes[i].startBeat, c.notes[i].start) << i;
            EXPECT_DOUBLE_EQ (notes[i].lengthBeats, c.notes[i].length) << i;
            EXPECT_EQ (notes[i].velocity, 100) << "the sent velocity is not used";
        }
    }
}

TEST (AuditionClipDecoder, ANoteByteAbove127IsNoNote)
{
    // One track at 480 ticks per quarter: note 60 for a beat, then a note-on
    // and note-off whose note byte has its top bit set (the file's reader
    // copies data bytes unchecked).
    const unsigned char bytes[] = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0,
                                    'M', 'T', 'r', 'k', 0, 0, 0, 21,
                                    0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0,
                                    0x00, 0x90, 0xF5, 100, 0x10, 0x80, 0xF5, 0,
                                    0x00, 0xFF, 0x2F, 0x00 };
    // Both events with the high-bit note byte yield nothing, so only note 60 from tick 0 to tick
    // 480 remains, one beat long.
    const auto notes = AuditionClipDecoder::decodeMidiFile (bytes, sizeof (bytes));
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].noteNumber, 60);
    EXPECT_DOUBLE_EQ (notes[0].lengthBeats, 1.0);
}

TEST (AuditionClipDecoder, BytesThatAreNoMidiFileGiveNoNotes)
{
    const auto good = midiFile (480, { { { 0, true }, { 240, false } } });
    // Empty text, a bare header, plain text, the valid file missing its last three bytes, and the
    // valid file with bytes after its end all give no notes. The decoder therefore refuses both
    // short and overlong input.
    for (const auto& bytes : { std::string(), std::string ("MThd"), std::string ("not a midi file at all"),
                               good.substr (0, good.size() - 3), good + "trailing" })
        EXPECT_TRUE (decodeFile (bytes).empty()) << bytes.size();
}

TEST (AuditionClipDecoder, TakesTheClipAndItsNameFromAnUpdateMessage)
{
    const auto clip = AuditionClipDecoder::decodeMessage (oneNoteMessage ("Bass idea"));
    ASSERT_TRUE (clip.has_value());
    EXPECT_EQ (clip->name, "Bass idea");
    ASSERT_EQ (clip->notes.size(), 1u);
    EXPECT_EQ (clip->notes[0].noteNumber, 60);
    EXPECT_DOUBLE_EQ (clip->notes[0].lengthBeats, 0.5);

    const auto data = base64 (midiFile (480, { { { 0, true }, { 240, false } } }));
    // Without a name key the clip still decodes with an empty name: the data is required, the name
    // is not.
    const auto unnamed = AuditionClipDecoder::decodeMessage (
        "{\"type\":\"AUDITION_UPDATE\",\"payload\":{\"data\":\"" + data + "\"}}");
    ASSERT_TRUE (unnamed.has_value());
    EXPECT_EQ (unnamed->name, "");
}

TEST (AuditionClipDecoder, IgnoresEveryOtherMessage)
{
    const auto data = base64 (midiFile (480, { { { 0, true }, { 240, false } } }));
    const auto noNotes = base64 (midiFile (480, { {} }));
    const std::string valid = message (data);
    std::string withZero = valid;
    // std::string keeps the inserted zero byte, so the text handed on is one byte longer and has a
    // raw NUL inside it.
    withZero.insert (10, 1, '\0');

    struct Case
    {
        const char* what;
        std::string text;
    };
    // Every case must give no clip. The single-quoted case tests the depth check: if it read the
    // double quote between single quotes as opening a string, it would skip the 40 brackets behind
    // it. The size case pads the name with maxMessageBytes characters, so the whole text exceeds
    // the limit.
    const std::vector<Case> cases {
        { "empty", "" },
        { "not JSON", "hello" },
        { "cut short", valid.substr (0, valid.size() / 2) },
        { "an array", "[" + valid + "]" },
        { "another type", message (data, "clip", "AUDITION_STOP") },
        { "no type", "{\"payload\":{\"data\":\"" + data + "\"}}" },
        { "payload no object", "{\"type\":\"AUDITION_UPDATE\",\"payload\":\"" + data + "\"}" },
        { "no payload", "{\"type\":\"AUDITION_UPDATE\"}" },
        { "empty data", message ("") },
        { "bad Base64", message ("!!!!") },
        { "Base64 cut short", message (data.substr (0, data.size() - 1)) },
        { "Base64 of no MIDI file", message (base64 ("just some bytes")) },
        { "a file without notes", message (noNotes) },
        { "a raw zero byte", withZero },
        { "invalid UTF-8", message (data, "\xff\xfe") },
        { "nested too deeply", "{\"type\":\"AUDITION_UPDATE\",\"x\":" + nested (40) + ",\"payload\":{\"data\":\"" + data + "\"}}" },
        { "deep nesting hidden behind a quote in a single-quoted string",
          "{\"type\":\"AUDITION_UPDATE\",\"a\":'\"',\"x\":" + nested (40) + ",\"payload\":{\"data\":\"" + data + "\"}}" },
        { "a number too long for the parser",
          "{\"type\":\"AUDITION_UPDATE\",\"n\":11111111111111111111,\"payload\":{\"data\":\"" + data + "\"}}" },
        { "an exponent too long for the parser",
          "{\"type\":\"AUDITION_UPDATE\",\"n\":5e77777777700,\"payload\":{\"data\":\"" + data + "\"}}" },
        { "above the size limit", message (data, std::string (AuditionClipDecoder::maxMessageBytes, 'n')) },
    };

    for (const auto& c : cases)
        EXPECT_FALSE (AuditionClipDecoder::decodeMessage (c.text).has_value()) << c.what;

    // The same nesting within the limit is read: the depth check alone refused above.
    EXPECT_TRUE (AuditionClipDecoder::decodeMessage (
                     "{\"type\":\"AUDITION_UPDATE\",\"x\":" + nested (20) + ",\"payload\":{\"data\":\"" + data + "\"}}")
                     .has_value());
}

TEST (AuditionClipDecoder, SurvivesAMessageOfOnlyOpeningBrackets)
{
    // The framework's parser would recurse once per bracket and overflow the stack.
    EXPECT_FALSE (AuditionClipDecoder::decodeMessage (std::string (AuditionClipDecoder::maxMessageBytes, '[')).has_value());
    // Half a million opening braces after a key must also come back as no clip, whichever of the
    // size or depth checks stops them.
    EXPECT_FALSE (AuditionClipDecoder::decodeMessage ("{\"a\":" + std::string (500000, '{')).has_value());
}

TEST (AuditionClipDecoder, DecodesTheLargestClipQuicklyAndRefusesALargerOne)
{
    const auto largest = message (base64 (manyNotes ((int) AuditionClipDecoder::maxNotes)));
    // Asserted first, so the timing below measures a real decode and not a refusal by size.
    ASSERT_LE (largest.size(), AuditionClipDecoder::maxMessageBytes);

    const auto start = threadMilliseconds();
    const auto clip = AuditionClipDecoder::decodeMessage (largest);
    const auto ms = threadMilliseconds() - start;

    ASSERT_TRUE (clip.has_value());
    EXPECT_EQ (clip->notes.size(), AuditionClipDecoder::maxNotes);
    // Notes sit a quarter beat apart, so the last of n notes starts at (n - 1) × 0.25; four notes
    // would end with a start of 0.75.
    EXPECT_DOUBLE_EQ (clip->notes.back().startBeat, (AuditionClipDecoder::maxNotes - 1) * 0.25);
    // A loose bound that a shared, loaded CI machine still meets; a decoder
    // that went quadratic would take seconds. The benchmark holds the figure.
    EXPECT_LT (ms, 500.0 * sanitizerSlowdown) << "decoding " << AuditionClipDecoder::maxNotes << " notes took " << ms << " ms";
    // Stores the measured time as a property in the test's XML report, where it can be followed
    // across runs.
    RecordProperty ("decodeMillisecondsFor10000Notes", std::to_string (ms));

    const auto tooMany = message (base64 (manyNotes ((int) AuditionClipDecoder::maxNotes + 1)));
    // One note over maxNotes refuses the whole clip rather than cutting it down to the limit.
    EXPECT_FALSE (AuditionClipDecoder::decodeMessage (tooMany).has_value());
}

TEST (AuditionClipDecoder, EscapedNamesDecodeToTheirCharacters)
{
    struct Case
    {
        std::string escaped;
        juce::String name;
    };
    const juce::String note = juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xb5"); // U+1F3B5
    const juce::String replacement = juce::CharPointer_UTF8 ("\xef\xbf\xbd");
    // Escaped surrogate pairs in either letter case join into one code point stored as four UTF-8
    // bytes. A high surrogate with no low one, and a low one that comes before a high one, each
    // become one replacement character. A doubled backslash is a literal backslash, so the u
    // sequences after it stay as text.
    const std::vector<Case> cases {
        { R"(Lead \uD83C\uDFB5)", "Lead " + note },
        { R"(\ud83c\udfb5\uD83C\uDFB5)", note + note },
        { R"(K\u00e4se)", juce::CharPointer_UTF8 ("K\xc3\xa4se") },
        { R"(\uD83C alone)", replacement + " alone" },
        { R"(\uDFB5\uD83C)", replacement + replacement },
        { R"(\\uD83C\\uDFB5)", R"(\uD83C\uDFB5)" }, // escaped backslashes, no escape
    };
    for (const auto& c : cases)
    {
        const auto clip = AuditionClipDecoder::decodeMessage (oneNoteMessage (c.escaped));
        ASSERT_TRUE (clip.has_value()) << c.escaped;
        EXPECT_EQ (clip->name, c.name) << c.escaped;
        // No surrogate of an escape is left encoded on its own in the name.
        EXPECT_TRUE (isWellFormedUtf8 (clip->name.toRawUTF8())) << c.escaped;
    }
}
