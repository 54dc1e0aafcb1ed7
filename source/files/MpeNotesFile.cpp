/*
 * Writes notes and loop values as one JSON line, and reads such a line back into notes. Writing
 * goes writeText → writeNote → writePitchPoint and writeLane, all sharing one JsonLine whose
 * `first` flag decides where ", " goes, so keys, separators and number text come out the same way
 * every time. Reading goes readFile → readText, which checks the size, converts the text to UTF-8
 * and screens it, parses it in one pass with MpeJsonReader, and then runs mendNote on each raw
 * note. mendNote drops notes whose times cannot be mended and tidies each curve.
 */
#include "files/MpeNotesFile.h"

#include <algorithm>
#include <cmath>

#include "engine/NoteBounds.h"
#include "engine/NoteXml.h"
#include "engine/OutsideText.h"
#include "files/MpeJsonReader.h"
#include "platform/RegularFile.h"
#include "engine/SafeMarkup.h"
#include "engine/StateDoubleText.h"
#include "platform/FileReplacement.h"

namespace
{
//==== Writing =================================================================
// The framework's JSON writer: "key": value pairs separated by ", ", doubles
// in its shortest round-trip text, non-finite numbers as null.
class JsonLine
{
public:
    // Appends to the caller's string, which must outlive this writer; nothing already written is
    // ever removed.
    explicit JsonLine (std::string& text) : out (text) {}

    // After an opening bracket nothing comes before the first entry, so the next key or element
    // writes no separator.
    void open (char bracket) { out += bracket; first = true; }
    // A closed object or array is itself a value, so whatever follows it at the outer level gets
    // ", " first.
    void close (char bracket) { out += bracket; first = false; }

    void key (const char* name)
    {
        separate();
        out += '"';
        out += name;
        out += "\": ";
    }

    // An element of an array: only the separator.
    void element() { separate(); }

    void number (double value)
    {
        // NaN and infinity have no JSON number text; null keeps the line valid JSON.
        if (std::isfinite (value))
            StateDoubleText::append (out, value);
        else
            out += "null";
        first = false;
    }

    void integer (int value) { out += std::to_string (value); first = false; }
    void flag (bool value) { out += value ? "true" : "false"; first = false; }
    void text (const char* value) { out += '"'; out += value; out += '"'; first = false; }

private:
    // Sets `first` so that no separator falls between a key and its value; every value writer sets
    // it back to false.
    void separate()
    {
        if (! first)
            out += ", ";
        first = true;
    }

    std::string& out;
    bool first = true;
};

void writePitchPoint (JsonLine& json, const PitchPoint& p)
{
    json.open ('{');
    // A pitch point carries all six numbers and the broken flag, while lane points below carry
    // only t and v.
    json.key ("time");       json.number (p.t);
    json.key ("pitchOffset"); json.number (p.v);
    json.key ("handleInX");  json.number (p.hix);
    json.key ("handleInY");  json.number (p.hiy);
    json.key ("handleOutX"); json.number (p.hox);
    json.key ("handleOutY"); json.number (p.hoy);
    json.key ("handlesBroken"); json.flag (p.broken);
    json.close ('}');
}

void writeLane (JsonLine& json, const char* name, const std::vector<PitchPoint>& lane)
{
    // An empty lane writes no key at all, whereas pitchPoints is always written, even as [].
    if (lane.empty())
        return;

    json.key (name);
    json.open ('[');
    for (const auto& p : lane)
    {
        json.element();
        json.open ('{');
        json.key ("t"); json.number (p.t);
        json.key ("v"); json.number (p.v);
        json.close ('}');
    }
    json.close (']');
}

void writeNote (JsonLine& json, const NoteData& note)
{
    json.open ('{');
    json.key ("noteNumber");      json.integer (note.noteNumber);
    json.key ("startBeat");       json.number (note.startBeat);
    json.key ("lengthBeats");     json.number (note.lengthBeats);
    json.key ("velocity");        json.integer (note.velocity);
    json.key ("releaseVelocity"); json.integer (note.releaseVelocity);
    // ghosted and the three flags below are written only when true, so a note without them has
    // none of these keys.
    if (note.ghosted)
    {
        json.key ("ghosted"); json.flag (true);
    }

    json.key ("pitchPoints");
    json.open ('[');
    for (const auto& p : note.pitchPoints)
    {
        json.element();
        writePitchPoint (json, p);
    }
    json.close (']');

    writeLane (json, "pressurePoints", note.pressurePoints);
    writeLane (json, "slidePoints", note.slidePoints);
    writeLane (json, "panPoints", note.panPoints);

    for (const auto& [name, set] : { std::pair { "prEd", note.prEd }, { "slEd", note.slEd }, { "paEd", note.paEd } })
        if (set)
        {
            json.key (name);
            json.flag (true);
        }
    json.close ('}');
}

//==== Reading =================================================================
bool allFinite (const PitchPoint& p)
{
    return std::isfinite (p.t) && std::isfinite (p.v) && std::isfinite (p.hix) && std::isfinite (p.hiy)
        && std::isfinite (p.hox) && std::isfinite (p.hoy);
}

// Points with a non-finite value are dropped; times are kept to 0..1 and
// put in order, since every reader of a curve expects them so.
void tidyCurve (std::vector<PitchPoint>& points, bool isLane)
{
    // std::clamp leaves a NaN as it is, so non-finite points must be removed before the clamping
    // below.
    points.erase (std::remove_if (points.begin(), points.end(), [] (const PitchPoint& p) { return ! allFinite (p); }),
                  points.end());
    for (auto& p : points)
    {
        p.t = std::clamp (p.t, 0.0, 1.0);
        if (isLane)
        {
            p.v = std::clamp (p.v, 0.0, 1.0);
            // Cleared because writeLane writes only t and v for lane points.
            p.hix = p.hiy = p.hox = p.hoy = 0.0;
            p.broken = false;
        }
        else
            noteBounds::clampPitchPoint (p);
    }
    // stable_sort keeps points with equal times in file order. For example, times 0.7, 1.3, 0.2
    // clamp to 0.7, 1.0, 0.2 and sort to 0.2, 0.7, 1.0.
    std::stable_sort (points.begin(), points.end(), [] (const PitchPoint& a, const PitchPoint& b) { return a.t < b.t; });
}

// False for a note at a time that is no number.
bool mendNote (NoteData& note)
{
    // A false from clampTimes drops the whole note, and its curves are not tidied.
    if (! noteBounds::clampTimes (note, 0.0))
        return false;
    tidyCurve (note.pitchPoints, false);
    tidyCurve (note.pressurePoints, true);
    tidyCurve (note.slidePoints, true);
    tidyCurve (note.panPoints, true);
    return true;
}
} // namespace

std::string MpeNotesFile::writeText (const std::vector<NoteData>& notes, const LoopValues& loop)
{
    // Room for the whole line up front: growing a string of megabytes
    // copies it again each time.
    std::size_t estimate = 256;
    // For example, one note with 3 pitch points and 10 lane points reserves 256 + 200 + 540 + 400
    // = 1396 bytes. A low estimate only costs regrowth.
    for (const auto& n : notes)
        estimate += 200 + n.pitchPoints.size() * 180
                  + (n.pressurePoints.size() + n.slidePoints.size() + n.panPoints.size()) * 40;
    std::string text;
    text.reserve (estimate);
    JsonLine json (text);

    // The header keys come first, then the notes array. readText never looks at the loop values.
    json.open ('{');
    json.key ("format");        json.text (formatName);
    json.key ("version");       json.integer (formatVersion);
    json.key ("loopEndBeat");   json.number (loop.loopEndBeat);
    json.key ("loopEndManual"); json.flag (loop.loopEndManual);
    json.key ("loopCount");     json.number (loop.loopCount);
    json.key ("notes");
    json.open ('[');
    for (const auto& note : notes)
    {
        json.element();
        writeNote (json, note);
    }
    json.close (']');
    json.close ('}');
    return text;
}

bool MpeNotesFile::writeFile (const juce::File& target, const std::vector<NoteData>& notes, const LoopValues& loop,
                              juce::String* why)
{
    const auto text = writeText (notes, loop);
    // The result of replaceFileContents is returned as it is, and `why` is passed through
    // unchanged.
    return replaceFileContents (target, text.data(), text.size(), why);
}

NotesFileResult MpeNotesFile::readText (const char* text, std::size_t size)
{
    using Status = NotesFileResult::Status;
    // Checked on the raw bytes before any conversion, so an oversized text costs no further work.
    if (size > maxFileBytes)
        return { Status::tooLarge, {} };
    std::string converted;
    const auto utf8 = utf8FromOutside ({ text, size }, converted);
    // A text that fails the screening returns the default result, noNotes, the same as anything
    // MpeJsonReader reports as noNotes.
    if (! SafeMarkup::isSafeJson (utf8.data(), utf8.size(), maxFileBytes))
        return {};

    std::vector<MpeJsonReader::RawNote> raw;
    switch (MpeJsonReader::read (utf8.data(), utf8.size(), raw))
    {
        case MpeJsonReader::Result::notes:    break;
        // tooLarge refuses the whole document with no notes, rather than a shortened list.
        case MpeJsonReader::Result::tooLarge: return { Status::tooLarge, {} };
        case MpeJsonReader::Result::noNotes:  return {};
    }

    std::vector<NoteData> notes;
    notes.reserve (raw.size());
    // Notes are moved out of `raw`, which is not used again. A note mendNote rejects is skipped,
    // and if every note is skipped, of() reports noNotes.
    for (auto& r : raw)
        if (mendNote (r.note))
            notes.push_back (std::move (r.note));
    return NotesFileResult::of (std::move (notes));
}

NotesFileResult MpeNotesFile::readFile (const juce::File& file)
{
    juce::MemoryBlock data;
    const OpenedRegularFile opened (file, (size_t) maxFileBytes);
    const auto got = opened.readAll (data);
    // Any outcome other than a full read goes to refused(): tooLarge keeps its status, and every
    // other reason becomes unreadable along with the reason and the lent flag.
    if (got != RegularFileRead::read)
        return NotesFileResult::refused (got, opened.wasLent());
    return readText (static_cast<const char*> (data.getData()), data.getSize());
}
