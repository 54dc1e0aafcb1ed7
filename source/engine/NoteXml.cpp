#include "engine/NoteXml.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <array>
#include <cstdint>
#include <string>

#include "engine/NoteEdits.h"
#include "engine/StateDoubleText.h"
#include "engine/StateValues.h"

namespace
{
constexpr double largest = std::numeric_limits<double>::max();
constexpr double maxChopGap = 0.9;

// NaN handles count as set, so that a damaged point is at least written
// the way it is held.
bool isSet (double value) noexcept { return value != 0.0; }

//==============================================================================
// Writing: one function per point form, each over a sink that is either an
// element of the framework's (createNoteXml) or the document text itself
// (writeNotesText); both give the same bytes.

// Elements built with the framework's classes.
class ElementSink
{
public:
    explicit ElementSink (juce::XmlElement& e) : element (e) {}

    ElementSink child (const char* tag) { return ElementSink (*element.createNewChildElement (tag)); }
    void setInt (const char* name, int value) { setIntAttribute (element, name, value); }
    void setBool (const char* name, bool value) { setBoolAttribute (element, name, value); }
    void setDouble (const char* name, double value) { setDoubleAttribute (element, name, value); }
    void setFloat (const char* name, float value) { setFloatAttribute (element, name, value); }
    void setColour (const char* name, std::uint32_t argb) { setColourAttribute (element, name, argb); }

private:
    juce::XmlElement& element;
};

// The framework writer's one-line text of the same elements, written as they
// are built: attributes always come before children here. An element closes
// when its sink goes out of scope.
class TextSink
{
public:
    TextSink (std::string& text, const char* tagName, TextSink* parent) : out (text), tag (tagName)
    {
        if (parent != nullptr)
            parent->openForChildren();
        out += '<';
        out += tag;
    }

    ~TextSink()
    {
        if (! hasChildren)
        {
            out += "/>";
            return;
        }
        out += "</";
        out += tag;
        out += '>';
    }

    TextSink (const TextSink&) = delete;
    TextSink& operator= (const TextSink&) = delete;

    TextSink child (const char* childTag) { return TextSink (out, childTag, this); }
    void setInt (const char* name, int value) { begin (name); out += std::to_string (value); out += '"'; }
    void setBool (const char* name, bool value) { setInt (name, value ? 1 : 0); }
    void setDouble (const char* name, double value) { begin (name); StateDoubleText::append (out, value); out += '"'; }
    void setFloat (const char* name, float value) { setDouble (name, (double) value); }
    void setColour (const char* name, std::uint32_t argb) { setInt (name, (int) argb); }

private:
    void begin (const char* name)
    {
        out += ' ';
        out += name;
        out += "=\"";
    }

    void openForChildren()
    {
        if (! hasChildren)
            out += '>';
        hasChildren = true;
    }

    std::string& out;
    const char* tag;
    bool hasChildren = false;
};

template <typename Sink>
void writeHandles (Sink& e, const PitchPoint& p)
{
    e.setDouble ("hix", p.hix);
    e.setDouble ("hiy", p.hiy);
    e.setDouble ("hox", p.hox);
    e.setDouble ("hoy", p.hoy);
}

// t and the value; the four handles together when any is set; broken only
// with handles, since without them it means nothing.
template <typename Sink>
void writePitchPoint (Sink& parent, const char* tag, const PitchPoint& p,
                      bool withBroken, const char* valueName = "p")
{
    auto e = parent.child (tag);
    e.setDouble ("t", p.t);
    e.setDouble (valueName, p.v);

    if (p.hasHandles())
    {
        writeHandles (e, p);
        if (withBroken && p.broken)
            e.setBool ("broken", true);
    }
}

template <typename Sink>
void writeLanePoint (Sink& parent, const char* tag, const PitchPoint& p)
{
    auto e = parent.child (tag);
    e.setDouble ("t", p.t);
    e.setDouble ("v", p.v);
}

// Chop factor curves: each handle on its own, only when set.
template <typename Sink>
void writeCurvePoint (Sink& parent, const char* tag, const PitchPoint& p)
{
    auto e = parent.child (tag);
    e.setDouble ("t", p.t);
    e.setDouble ("p", p.v);

    if (isSet (p.hix)) e.setDouble ("hix", p.hix);
    if (isSet (p.hiy)) e.setDouble ("hiy", p.hiy);
    if (isSet (p.hox)) e.setDouble ("hox", p.hox);
    if (isSet (p.hoy)) e.setDouble ("hoy", p.hoy);
}

template <typename Sink>
void writeSpeedPoint (Sink& parent, const char* tag, const PitchPoint& p)
{
    auto e = parent.child (tag);
    e.setDouble ("t", p.t);
    e.setDouble ("p", p.v);
}

template <typename Sink>
void writePitchLfo (Sink& parent, const PitchLfo& lfo)
{
    auto e = parent.child ("LFO");
    e.setDouble ("t0", lfo.t0);
    e.setDouble ("t1", lfo.t1);
    e.setDouble ("p0", lfo.p0);
    e.setDouble ("p1", lfo.p1);
    e.setDouble ("cy", lfo.cy);
    e.setDouble ("dp", lfo.dp);
    e.setBool ("tied", lfo.tied);
    if (lfo.perp)
        e.setBool ("perp", true);

    for (const auto& p : lfo.SP) writePitchPoint (e, "SP", p, true);
    for (const auto& p : lfo.DP) writePitchPoint (e, "DP", p, false);
    for (const auto& p : lfo.EP) writePitchPoint (e, "EP", p, false);
    for (const auto& p : lfo.GP) writePitchPoint (e, "GP", p, true);
}

template <typename Sink>
void writeExprLfo (Sink& parent, const ExprLfo& lfo)
{
    auto e = parent.child ("ExprLFO");
    e.setInt ("type", lfo.type);
    e.setDouble ("t0", lfo.t0);
    e.setDouble ("t1", lfo.t1);
    e.setDouble ("v0", lfo.v0);
    e.setDouble ("v1", lfo.v1);
    if (lfo.ai0 >= 0) e.setInt ("ai0", lfo.ai0);
    if (lfo.ai1 >= 0) e.setInt ("ai1", lfo.ai1);
    e.setDouble ("cy", lfo.cy);
    e.setDouble ("dp", lfo.dp);
    e.setBool ("tied", lfo.tied);
    if (lfo.perp)
        e.setBool ("perp", true);

    for (const auto& p : lfo.ESP) writePitchPoint (e, "ESP", p, true);
    for (const auto& p : lfo.EDP) writePitchPoint (e, "EDP", p, false);
    for (const auto& p : lfo.EEP) writePitchPoint (e, "EEP", p, false);
    for (const auto& p : lfo.EAP) writePitchPoint (e, "EAP", p, true, "v");
}

template <typename Sink>
void writeChop (Sink& parent, const ChopSettings& chop)
{
    auto e = parent.child ("Chop");
    e.setInt ("mode", chop.mode);
    e.setInt ("slices", chop.slices);
    e.setDouble ("gap", chop.gap);
    e.setBool ("curve", chop.curve);

    const bool rhythm = chop.mode > 0;
    if (rhythm)
    {
        e.setDouble ("rlen", chop.rlen);
        e.setDouble ("rrate", chop.rrate);
    }

    for (const auto& p : chop.CSP) writeSpeedPoint (e, "CSP", p);
    for (const auto& p : chop.CVP) writeCurvePoint (e, "CVP", p);
    for (const auto& p : chop.CGP) writeCurvePoint (e, "CGP", p);

    for (const auto boundary : chop.CSlice)
        e.child ("CSlice").setDouble ("t", boundary);

    if (rhythm)
    {
        for (const auto& range : chop.CRG)
        {
            auto r = e.child ("CRG");
            r.setDouble ("s", range.s);
            r.setDouble ("e", range.e);
        }
    }
}

//==============================================================================
// Reading. Every position inside a note or span is a fraction 0..1.

double readFraction (const juce::XmlElement& e, const char* name, double defaultValue)
{
    return readDoubleAttribute (e, name, defaultValue, 0.0, 1.0);
}

double readFinite (const juce::XmlElement& e, const char* name, double defaultValue)
{
    return readDoubleAttribute (e, name, defaultValue);
}

void readHandles (const juce::XmlElement& e, PitchPoint& p)
{
    p.hix = readFinite (e, "hix", 0.0);
    p.hiy = readFinite (e, "hiy", 0.0);
    p.hox = readFinite (e, "hox", 0.0);
    p.hoy = readFinite (e, "hoy", 0.0);
}

// A point whose value lies on a lane or is a factor: 0..1.
PitchPoint readUnitPoint (const juce::XmlElement& e, const char* valueName, double defaultValue,
                          bool withHandles)
{
    PitchPoint p;
    p.t = readFraction (e, "t", 0.0);
    p.v = readFraction (e, valueName, defaultValue);
    if (withHandles)
        readHandles (e, p);
    return p;
}

PitchPoint readLanePoint (const juce::XmlElement& e)
{
    return readUnitPoint (e, "v", 0.0, false);
}

PitchPoint readGeneratedLanePoint (const juce::XmlElement& e)
{
    auto p = readUnitPoint (e, "v", 0.5, true);
    p.broken = readBoolAttribute (e, "broken", false);
    return p;
}

PitchPoint readCurvePoint (const juce::XmlElement& e)
{
    return readUnitPoint (e, "p", 1.0, true);
}

PitchPoint readSpeedPoint (const juce::XmlElement& e)
{
    PitchPoint p;
    p.t = readFraction (e, "t", 0.0);
    p.v = readFinite (e, "p", 0.0);
    return p;
}

// No tag among the children more often than a curve may hold points, and the
// same below them down to `levels` more levels. Our elements have a handful
// of child tags; more distinct ones than a note could ever hold are refused
// too. Counted without allocating: this runs over every element of a sketch.
bool hasShortLists (const juce::XmlElement& e, int levels)
{
    constexpr int maxDistinctTags = 32;
    std::array<const juce::XmlElement*, maxDistinctTags> firstOfTag {};
    std::array<int, maxDistinctTags> counts {};
    int distinct = 0;

    for (const auto* child : e.getChildIterator())
    {
        int slot = 0;
        while (slot < distinct && firstOfTag[(size_t) slot]->getTagName() != child->getTagName())
            ++slot;

        if (slot == distinct)
        {
            if (distinct == maxDistinctTags)
                return false;
            firstOfTag[(size_t) distinct++] = child;
        }

        if (++counts[(size_t) slot] > maxCurvePoints)
            return false;
        if (levels > 0 && ! hasShortLists (*child, levels - 1))
            return false;
    }
    return true;
}

bool hasTag (const juce::XmlElement& e, const char* tag)
{
    // Exact: the framework's own tag test ignores case.
    return e.getTagName() == tag;
}

PitchLfo readPitchLfo (const juce::XmlElement& e)
{
    PitchLfo lfo;
    lfo.t0 = readFraction (e, "t0", 0.0);
    lfo.t1 = readFraction (e, "t1", 1.0);
    lfo.p0 = readFinite (e, "p0", 0.0);
    lfo.p1 = readFinite (e, "p1", 0.0);
    lfo.cy = readFinite (e, "cy", 2.0);
    lfo.dp = readFinite (e, "dp", 2.0);
    lfo.tied = readBoolAttribute (e, "tied", true);
    lfo.perp = readBoolAttribute (e, "perp", false);

    for (const auto* child : e.getChildIterator())
    {
        if (hasTag (*child, "SP")) lfo.SP.push_back (readBezierPoint (*child));
        else if (hasTag (*child, "DP")) lfo.DP.push_back (readBezierPoint (*child));
        else if (hasTag (*child, "EP")) lfo.EP.push_back (readBezierPoint (*child));
        else if (hasTag (*child, "GP")) lfo.GP.push_back (readBezierPoint (*child));
    }

    return lfo;
}

ExprLfo readExprLfo (const juce::XmlElement& e)
{
    ExprLfo lfo;
    const int type = readIntAttribute (e, "type", 0);
    lfo.type = (type >= 0 && type <= 2) ? type : 0; // pressure, slide or pan
    lfo.t0 = readFraction (e, "t0", 0.0);
    lfo.t1 = readFraction (e, "t1", 1.0);
    lfo.v0 = readFraction (e, "v0", 0.5);
    lfo.v1 = readFraction (e, "v1", 0.5);
    lfo.ai0 = readIntAttribute (e, "ai0", -1, -1, std::numeric_limits<int>::max());
    lfo.ai1 = readIntAttribute (e, "ai1", -1, -1, std::numeric_limits<int>::max());
    lfo.cy = readFinite (e, "cy", 2.0);
    lfo.dp = readFinite (e, "dp", 2.0);
    lfo.tied = readBoolAttribute (e, "tied", true);
    lfo.perp = readBoolAttribute (e, "perp", false);

    for (const auto* child : e.getChildIterator())
    {
        if (hasTag (*child, "ESP")) lfo.ESP.push_back (readBezierPoint (*child));
        else if (hasTag (*child, "EDP")) lfo.EDP.push_back (readBezierPoint (*child));
        else if (hasTag (*child, "EEP")) lfo.EEP.push_back (readBezierPoint (*child));
        else if (hasTag (*child, "EAP")) lfo.EAP.push_back (readGeneratedLanePoint (*child));
    }

    return lfo;
}

// Into the note's chop block: a second "Chop" element overwrites the
// attributes and appends its points to those of the first.
void readChop (const juce::XmlElement& e, ChopSettings& chop)
{
    chop.mode = readIntAttribute (e, "mode", 0, 0, std::numeric_limits<int>::max());
    chop.slices = readIntAttribute (e, "slices", 4);
    chop.gap = readDoubleAttribute (e, "gap", 0.1, 0.0, maxChopGap);
    chop.curve = readBoolAttribute (e, "curve", true);
    chop.rlen = readFinite (e, "rlen", 4.0);
    chop.rrate = readFinite (e, "rrate", 1.0);

    for (const auto* child : e.getChildIterator())
    {
        if (hasTag (*child, "CSP")) chop.CSP.push_back (readSpeedPoint (*child));
        else if (hasTag (*child, "CVP")) chop.CVP.push_back (readCurvePoint (*child));
        else if (hasTag (*child, "CGP")) chop.CGP.push_back (readCurvePoint (*child));
        else if (hasTag (*child, "CSlice")) chop.CSlice.push_back (readFraction (*child, "t", 0.0));
        else if (hasTag (*child, "CRG"))
            chop.CRG.push_back ({ readFraction (*child, "s", 0.0), readFraction (*child, "e", 0.0) });
    }
}

void readNoteAttributes (const juce::XmlElement& e, NoteData& note)
{
    note.noteNumber = readIntAttribute (e, "nn", 60, 0, 127);
    note.startBeat = readDoubleAttribute (e, "start", 0.0, 0.0, largest);
    note.lengthBeats = readDoubleAttribute (e, "len", 1.0, minNoteLengthBeats, largest);
    note.velocity = readIntAttribute (e, "vel", 100, 1, 127);
    note.releaseVelocity = readIntAttribute (e, "relVel", 64, 0, 127);

    // colB only counts together with colA, as the writer pairs them.
    if (e.hasAttribute ("colA"))
    {
        note.hasColour = true;
        note.colA = readColourAttribute (e, "colA", note.colA);
        note.colB = readColourAttribute (e, "colB", 0xff16a34a);
    }

    note.ghosted = readBoolAttribute (e, "ghosted", false);
    note.prEd = readBoolAttribute (e, "prEd", false);
    note.slEd = readBoolAttribute (e, "slEd", false);
    note.paEd = readBoolAttribute (e, "paEd", false);
    note.lineW = readFloatAttribute (e, "lineW", -1.0f);

    if (e.hasAttribute ("ptCol"))
    {
        note.hasPointColour = true;
        note.ptCol = readColourAttribute (e, "ptCol", note.ptCol);
    }
}

void readNoteChild (const juce::XmlElement& child, NoteData& note)
{
    if (hasTag (child, "PP")) note.pitchPoints.push_back (readBezierPoint (child));
    else if (hasTag (child, "PressP")) note.pressurePoints.push_back (readLanePoint (child));
    else if (hasTag (child, "SlideP")) note.slidePoints.push_back (readLanePoint (child));
    else if (hasTag (child, "PanP")) note.panPoints.push_back (readLanePoint (child));
    else if (hasTag (child, "LFO")) note.pitchLfos.push_back (readPitchLfo (child));
    else if (hasTag (child, "ExprLFO")) note.exprLfos.push_back (readExprLfo (child));
    else if (hasTag (child, "Chop"))
    {
        note.hasChop = true;
        readChop (child, note.chop);
    }
}
} // namespace

//==============================================================================
namespace
{
template <typename Sink>
void writeNote (Sink& e, const NoteData& note)
{
    e.setInt ("nn", note.noteNumber);
    e.setDouble ("start", note.startBeat);
    e.setDouble ("len", note.lengthBeats);
    e.setInt ("vel", note.velocity);
    e.setInt ("relVel", note.releaseVelocity);

    if (note.hasColour)
    {
        e.setColour ("colA", note.colA);
        e.setColour ("colB", note.colB);
    }

    if (note.ghosted) e.setBool ("ghosted", true);
    if (note.prEd) e.setBool ("prEd", true);
    if (note.slEd) e.setBool ("slEd", true);
    if (note.paEd) e.setBool ("paEd", true);
    if (note.lineW >= 0.0f) e.setFloat ("lineW", note.lineW);
    if (note.hasPointColour) e.setColour ("ptCol", note.ptCol);

    for (const auto& p : note.pitchPoints) writePitchPoint (e, "PP", p, true);
    for (const auto& p : note.pressurePoints) writeLanePoint (e, "PressP", p);
    for (const auto& p : note.slidePoints) writeLanePoint (e, "SlideP", p);
    for (const auto& p : note.panPoints) writeLanePoint (e, "PanP", p);
    for (const auto& lfo : note.pitchLfos) writePitchLfo (e, lfo);
    for (const auto& lfo : note.exprLfos) writeExprLfo (e, lfo);

    if (note.hasChop)
        writeChop (e, note.chop);
}
} // namespace

std::unique_ptr<juce::XmlElement> createNoteXml (const NoteData& note)
{
    auto e = std::make_unique<juce::XmlElement> ("Note");
    ElementSink sink (*e);
    writeNote (sink, note);
    return e;
}

void writeNotesText (NoteSpan notes, std::string& out)
{
    TextSink root (out, "Notes", nullptr);
    for (const auto& note : notes)
    {
        auto e = root.child ("Note");
        writeNote (e, note);
    }
}

std::unique_ptr<juce::XmlElement> createNotesXml (const std::vector<NoteData>& notes)
{
    // The framework appends a child by walking the whole list; prepending
    // from the back builds the same order in linear time.
    auto e = std::make_unique<juce::XmlElement> ("Notes");
    for (auto note = notes.rbegin(); note != notes.rend(); ++note)
        e->prependChildElement (createNoteXml (*note).release());
    return e;
}

bool isWithinSketchLimits (const juce::XmlElement& notesElement)
{
    int count = 0;
    for (const auto* note : notesElement.getChildIterator())
    {
        if (++count > maxSketchNotes || ! hasShortLists (*note, 2))
            return false;
    }
    return true;
}

NoteData readNoteXml (const juce::XmlElement& element)
{
    NoteData note;
    readNoteAttributes (element, note);

    for (const auto* child : element.getChildIterator())
        readNoteChild (*child, note);

    // Times were clamped to 0..1 on the way in, so the order is well defined.
    std::sort (note.pitchPoints.begin(), note.pitchPoints.end(),
               [] (const PitchPoint& a, const PitchPoint& b) { return a.t < b.t; });
    return note;
}

std::vector<NoteData> readNotesXml (const juce::XmlElement& notesElement)
{
    std::vector<NoteData> notes;
    notes.reserve (static_cast<size_t> (notesElement.getNumChildElements()));

    for (const auto* child : notesElement.getChildIterator())
        notes.push_back (readNoteXml (*child));

    return notes;
}

PitchPoint readBezierPoint (const juce::XmlElement& element)
{
    PitchPoint p;
    p.t = readFraction (element, "t", 0.0);
    p.v = readFinite (element, "p", 0.0);
    readHandles (element, p);
    p.broken = readBoolAttribute (element, "broken", false);
    return p;
}
