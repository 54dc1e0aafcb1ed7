/*
 * Writes notes in the saved-state XML form and reads them back. writeNote holds every attribute
 * name, order and omission rule in one place. It runs over either ElementSink, which builds
 * framework XmlElements, or TextSink, which writes the framework's one-line text straight into a
 * string, a BlockTextWriter or a ByteCounter. Reading walks a parsed element tree depth first
 * through feed and hands each element's tag and attributes to a NotesBuilder, which clamps the
 * values and assembles the notes.
 */
#include "engine/NoteXml.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/BlockTextWriter.h"
#include "engine/StateDoubleText.h"
#include "engine/StateValues.h"

namespace
{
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

    // The new child belongs to element's tree; the returned sink only refers to it.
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
// when its sink goes out of scope. Out is a string or a BlockTextWriter.
template <typename Out>
class TextSink
{
public:
    // Opening a child first closes the parent's start tag with '>'. The parent must have set all
    // its attributes before that, or later ones would land inside the child's text.
    TextSink (Out& text, const char* tagName, TextSink* parent) : out (text), tag (tagName)
    {
        if (parent != nullptr)
            parent->openForChildren();
        out.push_back ('<');
        appendText (tag);
    }

    // An element without children ends as <tag/>, one with children as </tag>. For example, an
    // empty NoteSpan gives just <Notes/>.
    ~TextSink()
    {
        if (! hasChildren)
        {
            out.append ("/>", 2);
            return;
        }
        out.append ("</", 2);
        appendText (tag);
        out.push_back ('>');
    }

    // Copying is deleted and no move is declared, so child() and auto e = parent.child (...)
    // compile only through guaranteed copy elision. That keeps exactly one sink, and so one close,
    // per element.
    TextSink (const TextSink&) = delete;
    TextSink& operator= (const TextSink&) = delete;

    TextSink child (const char* childTag) { return TextSink (out, childTag, this); }

    void setInt (const char* name, int value)
    {
        // 16 characters hold any 32-bit int, which needs at most 11 with the sign.
        char digits[16];
        const auto end = std::to_chars (digits, digits + sizeof (digits), value).ptr;
        setText (name, digits, (size_t) (end - digits));
    }

    void setBool (const char* name, bool value) { setText (name, value ? "1" : "0", 1); }

    void setDouble (const char* name, double value)
    {
        char digits[StateDoubleText::maxLength];
        setText (name, digits, StateDoubleText::format (value, digits));
    }

    void setFloat (const char* name, float value) { setDouble (name, (double) value); }
    // The ARGB value is written as a signed int, so an opaque colour comes out negative:
    // 0xff000000 is written as -16777216.
    void setColour (const char* name, std::uint32_t argb) { setInt (name, (int) argb); }

private:
    void appendText (const char* text) { out.append (text, std::strlen (text)); }

    // Values here are numbers: nothing in them needs escaping.
    void setText (const char* name, const char* value, size_t length)
    {
        out.push_back (' ');
        appendText (name);
        out.append ("=\"", 2);
        out.append (value, length);
        out.push_back ('"');
    }

    // Only the first child writes '>'; later children find hasChildren already set.
    void openForChildren()
    {
        if (! hasChildren)
            out.push_back ('>');
        hasChildren = true;
    }

    Out& out;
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
    // tied is always written. perp and ph are left out at false and 0, the reader's defaults for
    // them.
    e.setBool ("tied", lfo.tied);
    if (lfo.perp)
        e.setBool ("perp", true);
    if (lfo.startPhase != 0.0)
        e.setDouble ("ph", lfo.startPhase);

    for (const auto& p : lfo.SP) writePitchPoint (e, "SP", p, true);
    for (const auto& p : lfo.DP) writePitchPoint (e, "DP", p, false);
    for (const auto& p : lfo.EP) writePitchPoint (e, "EP", p, false);
    for (const auto& p : lfo.GP) writePitchPoint (e, "GP", p, true);
}

template <typename Sink>
void writeExprLfo (Sink& parent, const ExprLfo& lfo)
{
    auto e = parent.child ("ExprLFO");
    e.setInt ("type", savedNumberOf (lfo.lane));
    e.setDouble ("t0", lfo.t0);
    e.setDouble ("t1", lfo.t1);
    e.setDouble ("v0", lfo.v0);
    e.setDouble ("v1", lfo.v1);
    // ai0 and ai1 are written only when not negative; the reader takes -1 when they are absent.
    if (lfo.ai0 >= 0) e.setInt ("ai0", lfo.ai0);
    if (lfo.ai1 >= 0) e.setInt ("ai1", lfo.ai1);
    e.setDouble ("cy", lfo.cy);
    e.setDouble ("dp", lfo.dp);
    e.setBool ("tied", lfo.tied);
    if (lfo.perp)
        e.setBool ("perp", true);
    if (lfo.startPhase != 0.0)
        e.setDouble ("ph", lfo.startPhase);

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

    // rlen, rrate and the CRG ranges are written only when mode is above 0. In mode 0 they are
    // left out even if set, and they read back as their defaults.
    const bool rhythm = chop.mode > 0;
    if (rhythm)
    {
        e.setDouble ("rlen", chop.rlen);
        e.setDouble ("rrate", chop.rrate);
    }

    for (const auto& p : chop.CSP) writeSpeedPoint (e, "CSP", p);
    for (const auto& p : chop.CVP) writeCurvePoint (e, "CVP", p);
    for (const auto& p : chop.CGP) writeCurvePoint (e, "CGP", p);

    // Each slice boundary is a child holding a single t; the temporary sink closes it at once.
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

} // namespace

//==============================================================================
namespace
{
template <typename Sink>
void writeNote (Sink& e, const NoteData& note)
{
    // All of the note's attributes come before any child element, as TextSink requires.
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
    // A lineW below 0 is left out, which matches the reader's default of -1.
    if (note.lineW >= 0.0f) e.setFloat ("lineW", note.lineW);
    if (note.hasPointColour) e.setColour ("ptCol", note.ptCol);

    for (const auto& p : note.pitchPoints) writePitchPoint (e, "PP", p, true);
    for (const auto& p : note.pressurePoints) writeLanePoint (e, "PressP", p);
    for (const auto& p : note.slidePoints) writeLanePoint (e, "SlideP", p);
    for (const auto& p : note.panPoints) writeLanePoint (e, "PanP", p);
    for (const auto& lfo : note.pitchLfos) writePitchLfo (e, lfo);
    for (const auto& lfo : note.exprLfos) writeExprLfo (e, lfo);

    // The chop block comes last. When hasChop is false, the chop settings are not saved.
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

namespace
{
template <typename Out>
void writeNotesTo (NoteSpan notes, Out& out)
{
    // Each note's sink closes at the end of its iteration, before the next note opens; the root
    // closes when the function returns.
    TextSink<Out> root (out, "Notes", nullptr);
    for (const auto& note : notes)
    {
        auto e = root.child ("Note");
        writeNote (e, note);
    }
}
} // namespace

void writeNotesText (NoteSpan notes, std::string& out)
{
    writeNotesTo (notes, out);
}

void writeNotesText (NoteSpan notes, BlockTextWriter& out)
{
    writeNotesTo (notes, out);
}

namespace
{
// Takes the writer's text and keeps only its length.
struct ByteCounter
{
    std::size_t bytes = 0;
    // Provides just the append and push_back calls that TextSink makes on its output.
    void append (const char*, std::size_t length) noexcept { bytes += length; }
    void push_back (char) noexcept { ++bytes; }
};
} // namespace

// Runs the full writer, so it costs the same formatting as writeNotesText but stores nothing.
std::size_t notesTextBytes (NoteSpan notes)
{
    ByteCounter counter;
    writeNotesTo (notes, counter);
    return counter.bytes;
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

namespace
{
// The element's attributes as the framework's reader kept them.
class ElementAttributes : public NotesBuilder::Attributes
{
public:
    explicit ElementAttributes (const juce::XmlElement& e) : element (e) {}

    // The view points into the element's own attribute string, so it stays valid only while the
    // element and that attribute live.
    bool find (const char* name, StateValueText& value) const override
    {
        if (! element.hasAttribute (name))
            return false;
        const auto& text = element.getStringAttribute (name);
        value = { text.toRawUTF8(), text.toRawUTF8() + text.getNumBytesAsUTF8() };
        return true;
    }

private:
    const juce::XmlElement& element;
};

// Depth first, in document order, text elements included as the framework
// lists them. The screened text nests no deeper than the stack allows.
bool feed (NotesBuilder& builder, const juce::XmlElement& element, int depth)
{
    const auto& tag = element.getTagName();
    const std::string_view tagText (tag.toRawUTF8(), tag.getNumBytesAsUTF8());
    if (! builder.open (depth, tagText, ElementAttributes (element)))
        return false;

    // A false from any descendant ends the whole walk, returning false up through every level.
    for (const auto* child : element.getChildIterator())
        if (! feed (builder, *child, depth + 1))
            return false;

    builder.close (depth);
    return true;
}
} // namespace

// The root's own tag is not checked, and its children start at depth 1. Any rejection returns
// nullopt and drops the notes already read. Otherwise each note is moved out of the builder's
// shared storage into a plain vector.
std::optional<std::vector<NoteData>> readNotesXml (const juce::XmlElement& notesElement)
{
    NotesBuilder builder;
    for (const auto* child : notesElement.getChildIterator())
        if (! feed (builder, *child, 1))
            return std::nullopt;

    std::vector<NoteData> notes;
    for (auto& note : builder.takeNotes())
        notes.push_back (std::move (*note));
    return notes;
}
