#include "files/MpeNotesFile.h"

#include <algorithm>
#include <cmath>

#include "engine/NoteXml.h"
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
    explicit JsonLine (std::string& text) : out (text) {}

    void open (char bracket) { out += bracket; first = true; }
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
struct Keys
{
    const juce::Identifier notes { "notes" }, noteNumber { "noteNumber" }, startBeat { "startBeat" },
        lengthBeats { "lengthBeats" }, velocity { "velocity" }, releaseVelocity { "releaseVelocity" },
        ghosted { "ghosted" }, pitchPoints { "pitchPoints" }, pressurePoints { "pressurePoints" },
        slidePoints { "slidePoints" }, panPoints { "panPoints" }, prEd { "prEd" }, slEd { "slEd" },
        paEd { "paEd" }, time { "time" }, pitchOffset { "pitchOffset" }, handleInX { "handleInX" },
        handleInY { "handleInY" }, handleOutX { "handleOutX" }, handleOutY { "handleOutY" },
        handlesBroken { "handlesBroken" }, t { "t" }, v { "v" };
};

const Keys& keys()
{
    static const Keys k;
    return k;
}

// A whole number from a JSON number, cut toward zero and kept to a range
// before any conversion to int (a huge number would not fit one).
int wholeNumber (const juce::var& value, int lowest, int highest, int fallback)
{
    const auto d = static_cast<double> (value);
    if (! std::isfinite (d))
        return fallback;
    return (int) std::clamp (std::trunc (d), (double) lowest, (double) highest);
}

double number (const juce::DynamicObject& object, const juce::Identifier& key)
{
    return static_cast<double> (object.getProperty (key));
}

bool allFinite (const PitchPoint& p)
{
    return std::isfinite (p.t) && std::isfinite (p.v) && std::isfinite (p.hix) && std::isfinite (p.hiy)
        && std::isfinite (p.hox) && std::isfinite (p.hoy);
}

// Points with a non-finite value are dropped; times are kept to 0..1 and
// put in order, since every reader of a curve expects them so.
void tidyCurve (std::vector<PitchPoint>& points, bool isLane)
{
    points.erase (std::remove_if (points.begin(), points.end(), [] (const PitchPoint& p) { return ! allFinite (p); }),
                  points.end());
    for (auto& p : points)
    {
        p.t = std::clamp (p.t, 0.0, 1.0);
        if (isLane)
            p.v = std::clamp (p.v, 0.0, 1.0);
    }
    std::stable_sort (points.begin(), points.end(), [] (const PitchPoint& a, const PitchPoint& b) { return a.t < b.t; });
}

// False when the list is longer than a curve may be.
bool readPitchPoints (const juce::DynamicObject& note, std::vector<PitchPoint>& into)
{
    const auto* array = note.getProperty (keys().pitchPoints).getArray();
    if (array == nullptr)
        return true;
    if (array->size() > maxCurvePoints)
        return false;

    const auto& k = keys();
    for (const auto& element : *array)
        if (const auto* point = element.getDynamicObject())
        {
            PitchPoint p;
            p.t = number (*point, k.time);
            p.v = number (*point, k.pitchOffset);
            p.hix = number (*point, k.handleInX);
            p.hiy = number (*point, k.handleInY);
            p.hox = number (*point, k.handleOutX);
            p.hoy = number (*point, k.handleOutY);
            p.broken = static_cast<bool> (point->getProperty (k.handlesBroken));
            into.push_back (p);
        }
    tidyCurve (into, false);
    return true;
}

bool readJsonPointArray (const juce::DynamicObject& note, const juce::Identifier& key, std::vector<PitchPoint>& lane)
{
    const auto* array = note.getProperty (key).getArray();
    if (array == nullptr)
        return true;
    if (array->size() > maxCurvePoints)
        return false;

    for (const auto& element : *array)
        if (const auto* point = element.getDynamicObject())
        {
            PitchPoint p;
            p.t = number (*point, keys().t);
            p.v = number (*point, keys().v);
            lane.push_back (p);
        }
    tidyCurve (lane, true);
    return true;
}

enum class NoteResult
{
    note,
    dropped,
    tooLarge
};

NoteResult readNote (const juce::DynamicObject& object, NoteData& note)
{
    const auto& k = keys();
    note.noteNumber = wholeNumber (object.getProperty (k.noteNumber), 0, 127, 0);
    note.startBeat = number (object, k.startBeat);
    note.lengthBeats = number (object, k.lengthBeats);
    if (! std::isfinite (note.startBeat) || ! std::isfinite (note.lengthBeats))
        return NoteResult::dropped;
    note.startBeat = std::max (0.0, note.startBeat);
    note.lengthBeats = std::max (0.0, note.lengthBeats);

    if (object.hasProperty (k.velocity))
        note.velocity = wholeNumber (object.getProperty (k.velocity), 1, 127, note.velocity);
    if (object.hasProperty (k.releaseVelocity))
        note.releaseVelocity = wholeNumber (object.getProperty (k.releaseVelocity), 1, 127, note.releaseVelocity);
    if (object.hasProperty (k.ghosted))
        note.ghosted = static_cast<bool> (object.getProperty (k.ghosted));

    if (! readPitchPoints (object, note.pitchPoints)
        || ! readJsonPointArray (object, k.pressurePoints, note.pressurePoints)
        || ! readJsonPointArray (object, k.slidePoints, note.slidePoints)
        || ! readJsonPointArray (object, k.panPoints, note.panPoints))
        return NoteResult::tooLarge;

    note.prEd = static_cast<bool> (object.getProperty (k.prEd));
    note.slEd = static_cast<bool> (object.getProperty (k.slEd));
    note.paEd = static_cast<bool> (object.getProperty (k.paEd));
    return NoteResult::note;
}
} // namespace

std::string MpeNotesFile::writeText (const std::vector<NoteData>& notes, const LoopValues& loop)
{
    std::string text;
    text.reserve (256 + notes.size() * 256);
    JsonLine json (text);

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

bool MpeNotesFile::writeFile (const juce::File& target, const std::vector<NoteData>& notes, const LoopValues& loop)
{
    const auto text = writeText (notes, loop);
    return replaceFileContents (target, juce::String::fromUTF8 (text.data(), (int) text.size()));
}

std::vector<NoteData> MpeNotesFile::readText (const char* text, std::size_t size)
{
    const auto root = SafeMarkup::parseJson (text, size, maxFileBytes);
    const auto* object = root.getDynamicObject();
    if (object == nullptr)
        return {};

    const auto* array = object->getProperty (keys().notes).getArray();
    if (array == nullptr || array->size() > maxSketchNotes)
        return {};

    std::vector<NoteData> notes;
    notes.reserve ((size_t) array->size());
    for (const auto& element : *array)
    {
        const auto* noteObject = element.getDynamicObject();
        if (noteObject == nullptr)
            continue;

        NoteData note;
        switch (readNote (*noteObject, note))
        {
            case NoteResult::note: notes.push_back (std::move (note)); break;
            case NoteResult::dropped: break;
            case NoteResult::tooLarge: return {};
        }
    }
    return notes;
}

std::vector<NoteData> MpeNotesFile::readFile (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! SafeMarkup::loadSmallFile (file, maxFileBytes, data))
        return {};
    return readText (static_cast<const char*> (data.getData()), data.getSize());
}
