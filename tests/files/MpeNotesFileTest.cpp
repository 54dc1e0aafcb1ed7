/*
 * Tests MpeNotesFile, a JSON notes format. writeText must match, byte for byte, the text the
 * framework's JSON writer gives, which frameworkText rebuilds key by key. writeFile must replace
 * the target whole or leave it as it was. Reading, through readText or readNotesFile, must fill in
 * defaults, mend out-of-range values, and refuse malformed or oversized documents. smallSketch
 * supplies two notes that cover the format's values, and expectSameNote compares a read note with
 * the written one field by field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/NoteXml.h"
#include "files/MpeNotesFile.h"
#include "files/NotesFileReader.h"
#include "support/LargeNotesFiles.h"
#include "support/TestEnvironment.h"

namespace
{
// Creates the folder on every call, so the caller can write at once.
juce::File scratch (const juce::String& name)
{
    const auto folder = NoctavelleTestEnvironment::getRoot().getChildFile ("mpe-files");
    folder.createDirectory();
    return folder.getChildFile (name);
}

std::vector<NoteData> readString (const std::string& text)
{
    // Passing a pointer and a length keeps any zero byte inside the text; only the notes of the
    // result are kept, and the status is dropped.
    return MpeNotesFile::readText (text.data(), text.size()).notes;
}

// A small sketch with every kind of value the format carries.
std::vector<NoteData> smallSketch()
{
    // Leaves velocity and release velocity at their defaults, which the expected text shows as 100
    // and 64.
    NoteData plain;
    plain.noteNumber = 60;
    plain.startBeat = 1.0;
    plain.lengthBeats = 0.5;

    NoteData curved;
    curved.noteNumber = 64;
    curved.startBeat = 2.25;
    curved.lengthBeats = 1.0;
    curved.velocity = 90;
    curved.releaseVelocity = 30;
    curved.ghosted = true;
    // The second point's fields follow the order t, v, hix, hiy, hox, hoy, broken, the order in
    // which frameworkText maps them to time, pitchOffset, handleInX, handleInY, handleOutX,
    // handleOutY and handlesBroken.
    curved.pitchPoints = { { 0.0, 0.0 }, { 0.5, 1.5, -0.1, 0.2, 0.1, -0.2, true } };
    // This lane point sets its handles and broken flag, but lanes are written as t and v only, so
    // the read-back copy loses them.
    curved.pressurePoints = { { 0.0, 0.25, 0.1, 0.1, 0.1, 0.1, true } };
    curved.slEd = true;
    curved.colA = 0xff123456; // not part of the format
    curved.hasColour = true;
    return { plain, curved };
}

// The document as the framework's JSON writer gives it, built key by key.
juce::String frameworkText (const std::vector<NoteData>& notes, const MpeNotesFile::LoopValues& loop)
{
    // Properties come out in the order they are set, so the key order here must match the expected
    // text in the first test.
    auto point = [] (const PitchPoint& p) {
        auto* o = new juce::DynamicObject();
        o->setProperty ("time", p.t);
        o->setProperty ("pitchOffset", p.v);
        o->setProperty ("handleInX", p.hix);
        o->setProperty ("handleInY", p.hiy);
        o->setProperty ("handleOutX", p.hox);
        o->setProperty ("handleOutY", p.hoy);
        o->setProperty ("handlesBroken", p.broken);
        return juce::var (o);
    };
    // Lane points are written with just "t" and "v", unlike pitch points.
    auto lane = [] (const std::vector<PitchPoint>& points) {
        juce::Array<juce::var> array;
        for (const auto& p : points)
        {
            auto* o = new juce::DynamicObject();
            o->setProperty ("t", p.t);
            o->setProperty ("v", p.v);
            array.add (juce::var (o));
        }
        return juce::var (array);
    };

    auto* root = new juce::DynamicObject();
    root->setProperty ("format", "Noctavelle-MPE");
    root->setProperty ("version", 2);
    root->setProperty ("loopEndBeat", loop.loopEndBeat);
    root->setProperty ("loopEndManual", loop.loopEndManual);
    root->setProperty ("loopCount", loop.loopCount);
    juce::Array<juce::var> array;
    for (const auto& n : notes)
    {
        auto* o = new juce::DynamicObject();
        o->setProperty ("noteNumber", n.noteNumber);
        o->setProperty ("startBeat", n.startBeat);
        o->setProperty ("lengthBeats", n.lengthBeats);
        o->setProperty ("velocity", n.velocity);
        o->setProperty ("releaseVelocity", n.releaseVelocity);
        // Optional keys, namely ghosted, the three lanes and the three flags, are written only
        // when set or non-empty; pitchPoints is always written, even as an empty array.
        if (n.ghosted)
            o->setProperty ("ghosted", true);
        juce::Array<juce::var> pitch;
        for (const auto& p : n.pitchPoints)
            pitch.add (point (p));
        o->setProperty ("pitchPoints", pitch);
        if (! n.pressurePoints.empty()) o->setProperty ("pressurePoints", lane (n.pressurePoints));
        if (! n.slidePoints.empty()) o->setProperty ("slidePoints", lane (n.slidePoints));
        if (! n.panPoints.empty()) o->setProperty ("panPoints", lane (n.panPoints));
        if (n.prEd) o->setProperty ("prEd", true);
        if (n.slEd) o->setProperty ("slEd", true);
        if (n.paEd) o->setProperty ("paEd", true);
        array.add (juce::var (o));
    }
    root->setProperty ("notes", array);
    // The true argument writes everything on one line, and 15 caps the decimal places of each
    // number.
    return juce::JSON::toString (juce::var (root), true, 15);
}

// Pitch points are compared on every handle value, but lanes are not compared here; the start and
// length use EXPECT_DOUBLE_EQ, which allows a few units in the last place.
void expectSameNote (const NoteData& read, const NoteData& written)
{
    EXPECT_EQ (read.noteNumber, written.noteNumber);
    EXPECT_DOUBLE_EQ (read.startBeat, written.startBeat);
    EXPECT_DOUBLE_EQ (read.lengthBeats, written.lengthBeats);
    EXPECT_EQ (read.velocity, written.velocity);
    EXPECT_EQ (read.releaseVelocity, written.releaseVelocity);
    EXPECT_EQ (read.ghosted, written.ghosted);
    EXPECT_EQ (read.prEd, written.prEd);
    EXPECT_EQ (read.slEd, written.slEd);
    EXPECT_EQ (read.paEd, written.paEd);
    ASSERT_EQ (read.pitchPoints.size(), written.pitchPoints.size());
    for (size_t i = 0; i < read.pitchPoints.size(); ++i)
    {
        const auto& a = read.pitchPoints[i];
        const auto& b = written.pitchPoints[i];
        // std::tie compares all seven fields in a single check.
        EXPECT_EQ (std::tie (a.t, a.v, a.hix, a.hiy, a.hox, a.hoy, a.broken),
                   std::tie (b.t, b.v, b.hix, b.hiy, b.hox, b.hoy, b.broken));
    }
}
} // namespace

TEST (MpeNotesFile, WritesTheSmallSketchAsExactText)
{
    // The three values map to loopEndBeat, loopEndManual and loopCount; whole doubles such as 8.0
    // keep their ".0" in the text, while ints such as 60 do not.
    const MpeNotesFile::LoopValues loop { 8.0, true, 2.0 };
    const auto text = MpeNotesFile::writeText (smallSketch(), loop);

    EXPECT_EQ (text,
               R"({"format": "Noctavelle-MPE", "version": 2, "loopEndBeat": 8.0, "loopEndManual": true, )"
               R"("loopCount": 2.0, "notes": [{"noteNumber": 60, "startBeat": 1.0, "lengthBeats": 0.5, )"
               R"("velocity": 100, "releaseVelocity": 64, "pitchPoints": []}, {"noteNumber": 64, )"
               R"("startBeat": 2.25, "lengthBeats": 1.0, "velocity": 90, "releaseVelocity": 30, "ghosted": true, )"
               R"("pitchPoints": [{"time": 0.0, "pitchOffset": 0.0, "handleInX": 0.0, "handleInY": 0.0, )"
               R"("handleOutX": 0.0, "handleOutY": 0.0, "handlesBroken": false}, {"time": 0.5, "pitchOffset": 1.5, )"
               R"("handleInX": -0.1, "handleInY": 0.2, "handleOutX": 0.1, "handleOutY": -0.2, "handlesBroken": true}], )"
               R"("pressurePoints": [{"t": 0.0, "v": 0.25}], "slEd": true}]})");
    EXPECT_EQ (juce::String (text), frameworkText (smallSketch(), loop));
}

// Covers a repeating fraction, a value written with an exponent, a large negative with a fraction,
// and a negative loop end.
TEST (MpeNotesFile, MatchesTheFrameworkWriterForAwkwardNumbers)
{
    NoteData n;
    n.startBeat = 1.0 / 3.0;
    n.lengthBeats = 1.0e-7;
    n.pitchPoints = { { 0.1, -123456789.125 }, { 1.0, 2.0e-5 } };
    n.panPoints = { { 0.3, 0.7 } };
    n.prEd = n.paEd = true;
    const MpeNotesFile::LoopValues loop { -1.0, false, 1.0 };
    EXPECT_EQ (juce::String (MpeNotesFile::writeText ({ n }, loop)), frameworkText ({ n }, loop));
}

TEST (MpeNotesFile, RoundTripsThroughARealFileOnOneLine)
{
    const auto file = scratch ("take.mpe");
    // The file is filled with other text first, so the write must replace it entirely.
    ASSERT_TRUE (file.replaceWithText ("old contents"));
    const auto sketch = smallSketch();
    // Empty braces give default loop values.
    ASSERT_TRUE (MpeNotesFile::writeFile (file, sketch, {}));

    const auto text = file.loadFileAsString();
    // The file must be written as a single line.
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_FALSE (text.startsWith ("\xef\xbb\xbf"));

    const auto read = NotesFileReader::readNotesFile (file).notes;
    ASSERT_EQ (read.size(), sketch.size());
    for (size_t i = 0; i < read.size(); ++i)
        expectSameNote (read[i], sketch[i]);
    // Lane handles and colours are not part of the format.
    EXPECT_FALSE (read[1].pressurePoints[0].hasHandles());
    // Lane handles and the broken flag read back unset, though smallSketch set both.
    EXPECT_FALSE (read[1].pressurePoints[0].broken);
    EXPECT_FALSE (read[1].hasColour);
}

TEST (MpeNotesFile, AFailedWriteIsReportedAndKeepsWhatWasThere)
{
    // Tests run as any user, root included, so the failure comes from the
    // target itself: a folder in its place cannot be renamed over.
    const auto target = scratch ("occupied.mpe");
    // Putting a file inside the target turns the target into a non-empty folder.
    ASSERT_TRUE (target.getChildFile ("inside.txt").create().wasOk());
    EXPECT_FALSE (MpeNotesFile::writeFile (target, smallSketch(), {}));
    EXPECT_TRUE (target.getChildFile ("inside.txt").existsAsFile());
    // A failed write must leave no temporary file that matches this pattern beside the target.
    EXPECT_EQ (target.getParentDirectory().findChildFiles (juce::File::findFiles, false, ".occupied.mpe.tmp-*").size(), 0);

    // The parent folder does not exist, so the write must fail.
    EXPECT_FALSE (MpeNotesFile::writeFile (scratch ("missing").getChildFile ("take.mpe"), smallSketch(), {}));
}

TEST (MpeNotesFile, AnExtensionInAnyCaseChoosesTheNoteFileReader)
{
    // An upper-case extension is still recognised.
    const auto upper = scratch ("TAKE.MPE");
    ASSERT_TRUE (MpeNotesFile::writeFile (upper, smallSketch(), {}));
    EXPECT_EQ (NotesFileReader::readNotesFile (upper).notes.size(), 2u);

    // JSON under a MIDI name is read as MIDI, and holds no notes for it.
    const auto misnamed = scratch ("take.mid");
    ASSERT_TRUE (MpeNotesFile::writeFile (misnamed, smallSketch(), {}));
    // The reader is chosen by extension, not by content.
    EXPECT_TRUE (NotesFileReader::readNotesFile (misnamed).notes.empty());
}

// A file larger than a whole saved sketch may be is refused by its size
// before it is read; one at the cap is read (and holds nothing here).
TEST (MpeNotesFile, AFileLargerThanASketchIsRefusedByItsSize)
{
    using Status = NotesFileResult::Status;
    // A sparse file of zeros at exactly maxFileBytes is read and parses to no notes; one byte
    // more, or 250 MiB (250 << 20), is refused as tooLarge.
    const struct
    {
        juce::int64 size;
        Status status;
    } cases[] = {
        { (juce::int64) MpeNotesFile::maxFileBytes, Status::noNotes },
        { (juce::int64) MpeNotesFile::maxFileBytes + 1, Status::tooLarge },
        { (juce::int64) 250 << 20, Status::tooLarge },
    };
    for (const auto& c : cases)
    {
        const auto file = scratch ("zeros-" + juce::String (c.size) + ".mpe");
        ASSERT_TRUE (largeNotesFiles::makeSparse (file, c.size));
        EXPECT_EQ (NotesFileReader::readNotesFile (file).status, c.status) << c.size;
        // Each file is deleted at once so the large ones do not stay on disk.
        file.deleteFile();
    }
}

TEST (MpeNotesFile, MissingKeysReadAsTheirDefaults)
{
    // The entry 7 is not an object and is dropped, as is the pitch point 3, while an empty object
    // becomes a note or point with default values; that leaves two notes and two points.
    const auto notes = readString (R"({"notes": [{"velocity": 5}, {"noteNumber": 61, "pitchPoints": [{}, 3, {"time": 0.5}]}, 7]})");
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0].noteNumber, 0);
    EXPECT_EQ (notes[0].startBeat, 0.0);
    EXPECT_EQ (notes[0].lengthBeats, 0.0);
    EXPECT_EQ (notes[0].velocity, 5);
    EXPECT_EQ (notes[1].velocity, 100);
    EXPECT_EQ (notes[1].releaseVelocity, 64);
    ASSERT_EQ (notes[1].pitchPoints.size(), 2u);
    EXPECT_EQ (notes[1].pitchPoints[1].t, 0.5);
    EXPECT_TRUE (notes[1].pressurePoints.empty());
}

TEST (MpeNotesFile, MendsOutOfRangeValues)
{
    // A different format name and version do not stop the read.
    const auto notes = readString (
        R"({"format": "other", "version": 1, "notes": [{"noteNumber": 300, "startBeat": -4, "lengthBeats": -1, )"
        R"("velocity": 0, "releaseVelocity": 1e300, "pitchPoints": [{"time": 1.5, "pitchOffset": 2}, )"
        R"({"time": -1, "pitchOffset": 1}, {"time": 0.5, "pitchOffset": 1e999}], )"
        R"("slidePoints": [{"t": 0.9, "v": 3}, {"t": 0.1, "v": -2}]}, {"noteNumber": -5.7, "startBeat": 1e999}]})");

    ASSERT_EQ (notes.size(), 1u) << "a note at an infinite beat is dropped";
    const auto& n = notes[0];
    // The values are clamped into range: key 300 becomes 127, a negative start or length becomes
    // 0, velocity 0 becomes 1, and a release velocity of 1e300 becomes 127.
    EXPECT_EQ (n.noteNumber, 127);
    EXPECT_EQ (n.startBeat, 0.0);
    EXPECT_EQ (n.lengthBeats, 0.0);
    EXPECT_EQ (n.velocity, 1);
    EXPECT_EQ (n.releaseVelocity, 127);
    ASSERT_EQ (n.pitchPoints.size(), 2u) << "the point with an infinite offset is dropped";
    // Point times are clamped to 0..1 and the points sorted by time, so the point at -1 comes
    // first at t 0, and the one at 1.5 second at t 1.
    EXPECT_EQ (n.pitchPoints[0].t, 0.0);
    EXPECT_EQ (n.pitchPoints[0].v, 1.0);
    EXPECT_EQ (n.pitchPoints[1].t, 1.0);
    ASSERT_EQ (n.slidePoints.size(), 2u);
    // Slide points are sorted too, and their values clamped to 0..1, so -2 becomes 0 and 3 becomes
    // 1.
    EXPECT_EQ (n.slidePoints[0].t, 0.1);
    EXPECT_EQ (n.slidePoints[0].v, 0.0);
    EXPECT_EQ (n.slidePoints[1].v, 1.0);
}

// " 61.0" reads as 61 and "+2.5" as 2.5; "x1" gives 0; "1e1111111111" is infinite, so the default
// 100 is kept; "5e-1111111111" reads as 0, which clamps up to velocity 1.
TEST (MpeNotesFile, NumbersWrittenAsTextReadLenientlyAndWithoutOverflow)
{
    // An exponent of ten digits once overflowed the framework's text-to-number
    // arithmetic (undefined behaviour; the value came out wrong).
    const auto notes = readString (R"({"notes": [{"noteNumber": "  61.0", "startBeat": "+2.5", "lengthBeats": "x1", )"
                                   R"("velocity": "1e1111111111", "releaseVelocity": "5e-1111111111"}]})");
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].noteNumber, 61);
    EXPECT_EQ (notes[0].startBeat, 2.5);
    EXPECT_EQ (notes[0].lengthBeats, 0.0);
    EXPECT_EQ (notes[0].velocity, 100) << "infinite, so the default";
    EXPECT_EQ (notes[0].releaseVelocity, 1);
}

TEST (MpeNotesFile, HostileDocumentsYieldNoNotes)
{
    const std::string deep (100000, '[');
    // Every case must give no notes. These include a valid document followed by a zero byte (kept
    // by the explicit length of 33), 100,000 nested brackets, and a 30-digit integer.
    const std::string cases[] = {
        "",
        "not json",
        "[1, 2, 3]",
        "42",
        R"({"notes": 5})",
        R"({"notes": {"noteNumber": 60}})",
        R"({"other": []})",
        std::string ("{\"notes\": [{\"noteNumber\": 60}]}\0", 33),
        "{\"notes\": " + deep,
        R"({"notes": [{"noteNumber": 123456789012345678901234567890}]})",
    };
    for (const auto& text : cases)
        EXPECT_TRUE (readString (text).empty()) << testing::PrintToString (text);
}

TEST (MpeNotesFile, RefusesMoreNotesOrPointsThanASketchHolds)
{
    std::string points = R"({"notes": [{"pitchPoints": [)";
    // Builds maxCurvePoints + 1 pitch points on one note, one more than a note may hold.
    for (int i = 0; i <= maxCurvePoints; ++i)
        points += std::string (i > 0 ? ", " : "") + R"({"time": 0.5})";
    points += "]}]}";
    EXPECT_EQ (MpeNotesFile::readText (points.data(), points.size()).status, NotesFileResult::Status::tooLarge);

    std::string notes = R"({"notes": [)";
    // Builds maxSketchNotes + 1 empty notes, one more than a sketch may hold.
    for (int i = 0; i <= maxSketchNotes; ++i)
        notes += i > 0 ? ", {}" : "{}";
    notes += "]}";
    EXPECT_EQ (MpeNotesFile::readText (notes.data(), notes.size()).status, NotesFileResult::Status::tooLarge);

    // One under the limit still reads.
    notes.replace (notes.find ("{}, "), 4, "");
    // Removing the first "{}, " leaves exactly maxSketchNotes empty notes, which must all be read.
    EXPECT_EQ (readString (notes).size(), (size_t) maxSketchNotes);
}
