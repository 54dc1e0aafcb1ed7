/*
 * Builds NoteData from a stream of open and close calls, one per element, with its depth, tag and
 * attributes, and clamps every value it reads. Depth 1 starts a note, depth 2 reads its curve
 * points, LFO items or chop block, and depth 3 reads points into the LFO or chop opened last.
 * Deeper elements and unknown tags are only counted. Pitch and lane points gather in the builder's
 * buffers and move into the note when its depth-1 element closes. Limits on notes and on children
 * per element make open return false, after which the caller gives up the load.
 */
#include "engine/NotesBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/NoteBounds.h"
#include "engine/NoteEdits.h"

namespace
{
using Attributes = NotesBuilder::Attributes;

constexpr double maxChopGap = 0.9;

// Curves mostly hold a handful of points: room for them at once rather than
// growing one, two, four.
template <typename List, typename Item>
void add (List& list, Item&& item)
{
    if (list.empty())
        list.reserve (4);
    list.push_back (std::forward<Item> (item));
}

bool has (const Attributes& e, const char* name)
{
    StateValueText value {};
    return e.find (name, value);
}

// The default is clamped too. With bounds 0..127 and default 60, a missing attribute gives 60 and
// a parsed 300 gives 127.
int readInt (const Attributes& e, const char* name, int defaultValue,
             int minValue = std::numeric_limits<int>::min(), int maxValue = std::numeric_limits<int>::max())
{
    StateValueText value {};
    return std::clamp (e.find (name, value) ? parseStateInt (value) : defaultValue, minValue, maxValue);
}

bool readBool (const Attributes& e, const char* name, bool defaultValue)
{
    StateValueText value {};
    return e.find (name, value) ? parseStateBool (value) : defaultValue;
}

std::uint32_t readColour (const Attributes& e, const char* name, std::uint32_t defaultValue)
{
    StateValueText value {};
    return e.find (name, value) ? parseStateColour (value) : defaultValue;
}

// A missing attribute and a NaN or infinite one both give defaultValue; a finite value is kept as
// read.
double readFinite (const Attributes& e, const char* name, double defaultValue)
{
    StateValueText value {};
    if (! e.find (name, value))
        return defaultValue;
    const auto read = parseStateDouble (value);
    return std::isfinite (read) ? read : defaultValue;
}

double readDouble (const Attributes& e, const char* name, double defaultValue, double minValue, double maxValue)
{
    return std::clamp (readFinite (e, name, defaultValue), minValue, maxValue);
}

// Every position inside a note or span is a fraction 0..1.
double readFraction (const Attributes& e, const char* name, double defaultValue)
{
    return readDouble (e, name, defaultValue, 0.0, 1.0);
}

// Narrowed from double; a value a float cannot hold reads as the default.
float readFloat (const Attributes& e, const char* name, float defaultValue)
{
    // For example, a lineW of 1e39 is finite as a double but beyond float's range, so the note
    // keeps -1.
    const auto value = readFinite (e, name, defaultValue);
    constexpr auto largestFloat = static_cast<double> (std::numeric_limits<float>::max());
    return std::abs (value) <= largestFloat ? static_cast<float> (value) : defaultValue;
}

void readHandles (const Attributes& e, PitchPoint& p)
{
    p.hix = readFinite (e, "hix", 0.0);
    p.hiy = readFinite (e, "hiy", 0.0);
    p.hox = readFinite (e, "hox", 0.0);
    p.hoy = readFinite (e, "hoy", 0.0);
}

// t, p, the four handles and broken (0 or false when absent).
PitchPoint readBezierPoint (const Attributes& e)
{
    // Only t is clamped; the value and the handles keep any finite number.
    PitchPoint p;
    p.t = readFraction (e, "t", 0.0);
    p.v = readFinite (e, "p", 0.0);
    readHandles (e, p);
    p.broken = readBool (e, "broken", false);
    return p;
}

// A point whose value lies on a lane or is a factor: 0..1.
PitchPoint readUnitPoint (const Attributes& e, const char* valueName, double defaultValue, bool withHandles)
{
    PitchPoint p;
    p.t = readFraction (e, "t", 0.0);
    p.v = readFraction (e, valueName, defaultValue);
    if (withHandles)
        readHandles (e, p);
    return p;
}

PitchPoint readLanePoint (const Attributes& e)
{
    return readUnitPoint (e, "v", 0.0, false);
}

// Used for EAP points. The value defaults to 0.5 rather than 0, and handles and broken are read as
// for pitch points.
PitchPoint readGeneratedLanePoint (const Attributes& e)
{
    auto p = readUnitPoint (e, "v", 0.5, true);
    p.broken = readBool (e, "broken", false);
    return p;
}

// A point of a note's pitch curve, or of the curve an LFO item made for it.
PitchPoint readPitchPoint (const Attributes& e)
{
    auto p = readBezierPoint (e);
    noteBounds::clampPitchPoint (p);
    return p;
}

PitchPoint readCurvePoint (const Attributes& e)
{
    return readUnitPoint (e, "p", 1.0, true);
}

PitchPoint readSpeedPoint (const Attributes& e)
{
    PitchPoint p;
    p.t = readFraction (e, "t", 0.0);
    p.v = readFinite (e, "p", 0.0);
    return p;
}

PitchLfo readPitchLfo (const Attributes& e)
{
    PitchLfo lfo;
    lfo.t0 = readFraction (e, "t0", 0.0);
    lfo.t1 = readFraction (e, "t1", 1.0);
    lfo.p0 = readFinite (e, "p0", 0.0);
    lfo.p1 = readFinite (e, "p1", 0.0);
    lfo.cy = readFinite (e, "cy", 2.0);
    lfo.dp = readFinite (e, "dp", 2.0);
    lfo.tied = readBool (e, "tied", true);
    lfo.perp = readBool (e, "perp", false);
    lfo.startPhase = readFraction (e, "ph", 0.0);
    return lfo;
}

ExprLfo readExprLfo (const Attributes& e)
{
    ExprLfo lfo;
    // A lane number that laneFromSavedNumber does not know falls back to the pressure lane. ai0
    // and ai1 are floored at -1, the value the writer leaves out.
    lfo.lane = laneFromSavedNumber (readInt (e, "type", 0)).value_or (Lane::pressure);
    lfo.t0 = readFraction (e, "t0", 0.0);
    lfo.t1 = readFraction (e, "t1", 1.0);
    lfo.v0 = readFraction (e, "v0", 0.5);
    lfo.v1 = readFraction (e, "v1", 0.5);
    lfo.ai0 = readInt (e, "ai0", -1, -1);
    lfo.ai1 = readInt (e, "ai1", -1, -1);
    lfo.cy = readFinite (e, "cy", 2.0);
    lfo.dp = readFinite (e, "dp", 2.0);
    lfo.tied = readBool (e, "tied", true);
    lfo.perp = readBool (e, "perp", false);
    lfo.startPhase = readFraction (e, "ph", 0.0);
    return lfo;
}

// A second "Chop" element overwrites the attributes of the first; the points
// of both are kept.
void readChop (const Attributes& e, ChopSettings& chop)
{
    // mode is floored at 0, slices is not clamped at all, and gap is held to 0..0.9.
    chop.mode = readInt (e, "mode", 0, 0);
    chop.slices = readInt (e, "slices", 4);
    chop.gap = readDouble (e, "gap", 0.1, 0.0, maxChopGap);
    chop.curve = readBool (e, "curve", true);
    chop.rlen = readFinite (e, "rlen", 4.0);
    chop.rrate = readFinite (e, "rrate", 1.0);
}

void readNote (const Attributes& e, NoteData& note)
{
    note.noteNumber = readInt (e, "nn", 60, 0, 127);
    // Start and length go through noteBounds after the finite check, so a NaN length reads as 1
    // before its clamp.
    note.startBeat = noteBounds::clampStart (readFinite (e, "start", 0.0));
    note.lengthBeats = noteBounds::clampLength (readFinite (e, "len", 1.0), minNoteLengthBeats);
    note.velocity = readInt (e, "vel", 100, 1, 127);
    note.releaseVelocity = readInt (e, "relVel", 64, 0, 127);

    // colB only counts together with colA, as the writer pairs them.
    if (has (e, "colA"))
    {
        note.hasColour = true;
        note.colA = readColour (e, "colA", note.colA);
        // colB without colA is ignored. With colA present but no colB, colB takes 0xff16a34a.
        note.colB = readColour (e, "colB", 0xff16a34a);
    }

    note.ghosted = readBool (e, "ghosted", false);
    note.prEd = readBool (e, "prEd", false);
    note.slEd = readBool (e, "slEd", false);
    note.paEd = readBool (e, "paEd", false);
    note.lineW = readFloat (e, "lineW", -1.0f);

    if (has (e, "ptCol"))
    {
        note.hasPointColour = true;
        note.ptCol = readColour (e, "ptCol", note.ptCol);
    }
}
} // namespace

//==============================================================================
bool NotesBuilder::TagCounts::add (std::string_view tag) noexcept
{
    // Linear search of the tags already seen under the current element. A new tag takes a slot
    // with its count at 0 unless maxTags slots are in use, which rejects. The occurrence of a tag
    // past maxCurvePoints also rejects.
    int slot = 0;
    while (slot < distinct && tags[(size_t) slot] != tag)
        ++slot;

    if (slot == distinct)
    {
        if (distinct == maxTags)
            return false;
        tags[(size_t) distinct++] = tag;
        counts[(size_t) slot] = 0;
    }

    return ++counts[(size_t) slot] <= maxCurvePoints;
}

// counted[k] counts the children of the element open at depth k + 1. An element at depth d is
// added to counted[d - 2], under its parent, and then counted[d - 1] is reset for its own
// children. For example, an SP at depth 3 counts under its LFO in counted[1] and clears
// counted[2]. Notes at depth 1 are not counted here; maxSketchNotes limits them instead.
bool NotesBuilder::countChild (int depth, std::string_view tag)
{
    // Children of the levels counted, then a fresh count for the element
    // itself when it is one of them.
    if (depth >= 2 && depth - 2 < (int) counted.size() && ! counted[(size_t) (depth - 2)].add (tag))
        return false;

    if (depth - 1 < (int) counted.size())
        counted[(size_t) (depth - 1)].distinct = 0;
    return true;
}

bool NotesBuilder::open (int depth, std::string_view tag, const Attributes& attributes)
{
    // Depth 0 or less is rejected outright, before any counting.
    if (depth < 1 || ! countChild (depth, tag))
        return false;

    switch (depth)
    {
        case 1:
            // The limit is checked before the note is created, so note number maxSketchNotes + 1
            // fails the whole load.
            if ((int) notes.size() >= maxSketchNotes)
                return false;
            openNote (attributes);
            break;
        case 2: openNoteChild (tag, attributes); break;
        case 3: openGrandchild (tag, attributes); break;
        default: break;
    }
    return true;
}

void NotesBuilder::close (int depth)
{
    // Only the close of a note does work; closes of deeper elements change nothing.
    if (depth == 1 && ! notes.empty())
        finishNote();
}

void NotesBuilder::finishNote()
{
    auto& note = *notes.back();
    // The buffers are copied into the note and then cleared for the next one. Lane points stay in
    // file order; only pitch points are sorted.
    note.pitchPoints.assign (pitch.begin(), pitch.end());
    note.pressurePoints.assign (pressure.begin(), pressure.end());
    note.slidePoints.assign (slide.begin(), slide.end());
    note.panPoints.assign (pan.begin(), pan.end());
    pitch.clear();
    pressure.clear();
    slide.clear();
    pan.clear();

    // Times were clamped to 0..1 on the way in, so the order is well defined.
    auto& points = note.pitchPoints;
    std::sort (points.begin(), points.end(), [] (const PitchPoint& a, const PitchPoint& b) { return a.t < b.t; });
}

void NotesBuilder::reserve (std::size_t noteCount)
{
    // Capped so that a large announced count cannot reserve more than the note limit.
    notes.reserve (std::min (noteCount, (std::size_t) maxSketchNotes));
}

LoadedNoteList NotesBuilder::takeNotes()
{
    return std::move (notes);
}

void NotesBuilder::openNote (const Attributes& attributes)
{
    // Each note's shared_ptr shares ownership of its whole block while pointing at one element, so
    // a block lives as long as any of its notes. A full block is left to its notes, and a fresh
    // one with room for notesPerBlock notes is started.
    if (block == nullptr || block->size() == block->capacity())
    {
        block = std::make_shared<std::vector<NoteData>>();
        block->reserve (notesPerBlock);
    }
    // Never past the capacity, so the notes already handed out stay put.
    block->emplace_back();
    notes.push_back (std::shared_ptr<NoteData> (block, &block->back()));
    readNote (attributes, *notes.back());
}

void NotesBuilder::openNoteChild (std::string_view tag, const Attributes& e)
{
    // Tags compare exactly: the framework's own tag test ignores case.
    auto& note = *notes.back();
    // Reset first, so grandchildren of a point or of an unknown tag are ignored until the next
    // LFO, ExprLFO or Chop.
    parent = Parent::other;

    // Pitch and lane points go to the builder's buffers rather than the note, and reach it in
    // finishNote.
    if (tag == "PP") pitch.push_back (readPitchPoint (e));
    else if (tag == "PressP") pressure.push_back (readLanePoint (e));
    else if (tag == "SlideP") slide.push_back (readLanePoint (e));
    else if (tag == "PanP") pan.push_back (readLanePoint (e));
    else if (tag == "LFO")
    {
        note.pitchLfos.push_back (readPitchLfo (e));
        parent = Parent::pitchLfo;
    }
    else if (tag == "ExprLFO")
    {
        note.exprLfos.push_back (readExprLfo (e));
        parent = Parent::exprLfo;
    }
    else if (tag == "Chop")
    {
        note.hasChop = true;
        readChop (e, note.chop);
        parent = Parent::chop;
    }
}

void NotesBuilder::openGrandchild (std::string_view tag, const Attributes& e)
{
    auto& note = *notes.back();
    // Points go to the last LFO or ExprLFO opened; parent was set when it opened, so it is the one
    // enclosing them.
    switch (parent)
    {
        case Parent::pitchLfo:
        {
            auto& lfo = note.pitchLfos.back();
            if (tag == "SP") add (lfo.SP, readBezierPoint (e));
            else if (tag == "DP") add (lfo.DP, readBezierPoint (e));
            else if (tag == "EP") add (lfo.EP, readBezierPoint (e));
            else if (tag == "GP") add (lfo.GP, readPitchPoint (e));
            break;
        }
        case Parent::exprLfo:
        {
            auto& lfo = note.exprLfos.back();
            if (tag == "ESP") add (lfo.ESP, readBezierPoint (e));
            else if (tag == "EDP") add (lfo.EDP, readBezierPoint (e));
            else if (tag == "EEP") add (lfo.EEP, readBezierPoint (e));
            else if (tag == "EAP") add (lfo.EAP, readGeneratedLanePoint (e));
            break;
        }
        case Parent::chop:
        {
            auto& chop = note.chop;
            if (tag == "CSP") add (chop.CSP, readSpeedPoint (e));
            else if (tag == "CVP") add (chop.CVP, readCurvePoint (e));
            else if (tag == "CGP") add (chop.CGP, readCurvePoint (e));
            else if (tag == "CSlice") add (chop.CSlice, readFraction (e, "t", 0.0));
            else if (tag == "CRG") add (chop.CRG, ChopRange { readFraction (e, "s", 0.0), readFraction (e, "e", 0.0) });
            break;
        }
        case Parent::other: break;
    }
}
