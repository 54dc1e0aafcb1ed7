/*
 * Tests reading and writing notes as XML and as the binary saved state. createNoteXml and
 * createNotesXml write elements, readNotesXml reads a parsed juce::XmlElement, NotesTextReader
 * reads the raw text, and writeStateBinary and readStateBinary carry a whole state root.
 * readFromText runs both readers on every text and requires them to agree, so each read case
 * checks both, while NoteDiff turns a mismatch into a list of differing field names. The cases fix
 * which attributes are written and when, the defaults for absent ones, and the clamps for
 * out-of-range values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "engine/NoteXml.h"
#include "engine/NotesTextReader.h"
#include "engine/StateBinary.h"

namespace
{
// Every PitchPoint field in declaration order, so a test can set handles and the broken flag in
// one call.
PitchPoint pt (double t, double v, double hix = 0, double hiy = 0, double hox = 0, double hoy = 0,
               bool broken = false)
{
    return { t, v, hix, hiy, hox, hoy, broken };
}

// Collects the names of the fields in which two notes differ, so a failed
// round trip says which field was lost.
class NoteDiff
{
public:
    // Needs only operator== on T, so a field holding NaN always counts as differing.
    template <typename T>
    void field (const std::string& name, const T& a, const T& b)
    {
        if (! (a == b))
            differences << name << " ";
    }

    // Sizes are compared first, then only the common prefix, so a missing point reports the size
    // and every field it shifts.
    void points (const std::string& name, const std::vector<PitchPoint>& a, const std::vector<PitchPoint>& b)
    {
        field (name + ".size", a.size(), b.size());
        for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        {
            const auto at = name + "[" + std::to_string (i) + "].";
            field (at + "t", a[i].t, b[i].t);
            field (at + "v", a[i].v, b[i].v);
            field (at + "hix", a[i].hix, b[i].hix);
            field (at + "hiy", a[i].hiy, b[i].hiy);
            field (at + "hox", a[i].hox, b[i].hox);
            field (at + "hoy", a[i].hoy, b[i].hoy);
            field (at + "broken", a[i].broken, b[i].broken);
        }
    }

    // Every field except id, which the writer does not write, so notes read back can compare equal
    // to the ones written.
    void notes (const NoteData& a, const NoteData& b)
    {
        field ("noteNumber", a.noteNumber, b.noteNumber);
        field ("startBeat", a.startBeat, b.startBeat);
        field ("lengthBeats", a.lengthBeats, b.lengthBeats);
        field ("velocity", a.velocity, b.velocity);
        field ("releaseVelocity", a.releaseVelocity, b.releaseVelocity);
        field ("prEd", a.prEd, b.prEd);
        field ("slEd", a.slEd, b.slEd);
        field ("paEd", a.paEd, b.paEd);
        field ("ghosted", a.ghosted, b.ghosted);
        field ("hasColour", a.hasColour, b.hasColour);
        field ("colA", a.colA, b.colA);
        field ("colB", a.colB, b.colB);
        field ("lineW", a.lineW, b.lineW);
        field ("hasPointColour", a.hasPointColour, b.hasPointColour);
        field ("ptCol", a.ptCol, b.ptCol);
        points ("PP", a.pitchPoints, b.pitchPoints);
        points ("PressP", a.pressurePoints, b.pressurePoints);
        points ("SlideP", a.slidePoints, b.slidePoints);
        points ("PanP", a.panPoints, b.panPoints);

        field ("pitchLfos.size", a.pitchLfos.size(), b.pitchLfos.size());
        for (size_t i = 0; i < std::min (a.pitchLfos.size(), b.pitchLfos.size()); ++i)
            pitchLfo (a.pitchLfos[i], b.pitchLfos[i]);

        field ("exprLfos.size", a.exprLfos.size(), b.exprLfos.size());
        for (size_t i = 0; i < std::min (a.exprLfos.size(), b.exprLfos.size()); ++i)
            exprLfo (a.exprLfos[i], b.exprLfos[i]);

        field ("hasChop", a.hasChop, b.hasChop);
        // Chop settings are compared even when hasChop is false.
        chop (a.chop, b.chop);
    }

    // Success when no field differed; otherwise the failure message carries every differing name.
    testing::AssertionResult result() const
    {
        const auto text = differences.str();
        return text.empty() ? testing::AssertionSuccess()
                            : testing::AssertionFailure() << "fields differ: " << text;
    }

private:
    void pitchLfo (const PitchLfo& a, const PitchLfo& b)
    {
        field ("LFO.t0", a.t0, b.t0); field ("LFO.t1", a.t1, b.t1);
        field ("LFO.p0", a.p0, b.p0); field ("LFO.p1", a.p1, b.p1);
        field ("LFO.cy", a.cy, b.cy); field ("LFO.dp", a.dp, b.dp);
        field ("LFO.tied", a.tied, b.tied); field ("LFO.perp", a.perp, b.perp);
        points ("SP", a.SP, b.SP); points ("DP", a.DP, b.DP);
        points ("EP", a.EP, b.EP); points ("GP", a.GP, b.GP);
    }

    void exprLfo (const ExprLfo& a, const ExprLfo& b)
    {
        // Reported names follow the saved attribute names, so lane appears as type.
        field ("ExprLFO.type", a.lane, b.lane);
        field ("ExprLFO.t0", a.t0, b.t0); field ("ExprLFO.t1", a.t1, b.t1);
        field ("ExprLFO.v0", a.v0, b.v0); field ("ExprLFO.v1", a.v1, b.v1);
        field ("ExprLFO.ai0", a.ai0, b.ai0); field ("ExprLFO.ai1", a.ai1, b.ai1);
        field ("ExprLFO.cy", a.cy, b.cy); field ("ExprLFO.dp", a.dp, b.dp);
        field ("ExprLFO.tied", a.tied, b.tied); field ("ExprLFO.perp", a.perp, b.perp);
        points ("ESP", a.ESP, b.ESP); points ("EDP", a.EDP, b.EDP);
        points ("EEP", a.EEP, b.EEP); points ("EAP", a.EAP, b.EAP);
    }

    void chop (const ChopSettings& a, const ChopSettings& b)
    {
        field ("Chop.mode", a.mode, b.mode); field ("Chop.slices", a.slices, b.slices);
        field ("Chop.gap", a.gap, b.gap); field ("Chop.curve", a.curve, b.curve);
        field ("Chop.rlen", a.rlen, b.rlen); field ("Chop.rrate", a.rrate, b.rrate);
        points ("CSP", a.CSP, b.CSP); points ("CVP", a.CVP, b.CVP); points ("CGP", a.CGP, b.CGP);
        // The slice positions are compared as a whole vector.
        field ("CSlice", a.CSlice, b.CSlice);
        field ("CRG.size", a.CRG.size(), b.CRG.size());
        for (size_t i = 0; i < std::min (a.CRG.size(), b.CRG.size()); ++i)
        {
            field ("CRG.s", a.CRG[i].s, b.CRG[i].s);
            field ("CRG.e", a.CRG[i].e, b.CRG[i].e);
        }
    }

    // Names of the differing fields, each followed by a space.
    std::ostringstream differences;
};

testing::AssertionResult sameNote (const NoteData& a, const NoteData& b)
{
    NoteDiff diff;
    diff.notes (a, b);
    return diff.result();
}

// Every field away from its default, in the forms each element can carry
// (no broken flag where a form never writes it).
NoteData noteWithEveryField()
{
    NoteData n;
    n.noteNumber = 67;
    n.startBeat = 3.25;
    n.lengthBeats = 1.5;
    n.velocity = 91;
    n.releaseVelocity = 33;
    n.ghosted = true;
    n.prEd = n.slEd = n.paEd = true;
    n.hasColour = true;
    n.colA = 0x80112233;
    n.colB = 0xff445566;
    n.lineW = 2.5f;
    n.hasPointColour = true;
    n.ptCol = 0x01020304;
    // Only the middle pitch point has handles, so only it carries broken.
    n.pitchPoints = { pt (0, -1), pt (0.4, 2.5, -0.1, 0.2, 0.1, -0.3, true), pt (1, 0.75) };
    n.pressurePoints = { pt (0, 0.2), pt (1, 0.9) };
    n.slidePoints = { pt (0, 0.5), pt (0.5, 0.25), pt (1, 0.75) };
    n.panPoints = { pt (0, 0), pt (1, 1) };

    PitchLfo lfo;
    lfo.t0 = 0.25; lfo.t1 = 0.75; lfo.p0 = -1; lfo.p1 = 2; lfo.cy = 3.5; lfo.dp = 1.25;
    lfo.tied = false; lfo.perp = true;
    lfo.SP = { pt (0, 0, 0.1, 0.2, 0.3, 0.4, true), pt (0.5, 1) };
    lfo.DP = { pt (0, 1, 0, 0, 0.25, 0) };
    lfo.EP = { pt (0, 0.5), pt (1, 2) };
    lfo.GP = { pt (0.25, -1, -0.01, 0.5, 0.01, -0.5, true), pt (0.5, 1) };
    // The second LFO keeps every default, so an item with nothing set must also survive.
    n.pitchLfos = { lfo, PitchLfo {} };

    ExprLfo elfo;
    elfo.lane = Lane::pan; elfo.t0 = 0.1; elfo.t1 = 0.9; elfo.v0 = 0.2; elfo.v1 = 0.8;
    elfo.ai0 = 1; elfo.ai1 = 2; elfo.cy = 4; elfo.dp = 0.5; elfo.tied = false; elfo.perp = true;
    // The expression forms ESP and EAP keep broken; EDP and EEP get none.
    elfo.ESP = { pt (0, 0, 0, 0, 0.5, 0.5, true) };
    elfo.EDP = { pt (0, 1) };
    elfo.EEP = { pt (0, 1, 0.125, 0, 0, 0) };
    elfo.EAP = { pt (0.1, 0.3, 0, 0.25, 0.01, 0, true), pt (0.9, 0.7) };
    n.exprLfos = { elfo };

    n.hasChop = true;
    n.chop.mode = 2; n.chop.slices = 8; n.chop.gap = 0.25; n.chop.curve = false;
    n.chop.CSP = { pt (0, 1), pt (1, 2) };
    n.chop.CVP = { pt (0, 0.5, 0, 0.1, 0, 0) };
    // The chop point lists carry handles but no broken flag.
    n.chop.CGP = { pt (0.5, 0.75, 0.1, 0.2, 0.3, 0.4) };
    n.chop.CSlice = { 0, 0.25, 0.5, 1 };
    n.chop.CRG = { { 0, 0.25 }, { 0.5, 0.75 } };
    n.chop.rlen = 2;
    n.chop.rrate = 1.5;
    return n;
}

juce::String oneLine (const juce::XmlElement& e)
{
    // Single line and no XML header, so two elements compare as plain strings.
    return e.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

// The one note in `text` as a saved state's notes are read; the framework's
// reader must find the same note in it.
NoteData readFromText (const juce::String& text)
{
    // Wrapped in a Notes element, the way a saved state holds its notes.
    const auto notesText = ("<Notes>" + text + "</Notes>").toStdString();
    // NotesTextReader reads straight from the bytes; its result holds pointers to notes, hence the
    // dereference of read->front() below.
    const auto read = NotesTextReader::read (notesText.data(), notesText.size());
    const auto xml = juce::parseXML (notesText);
    // The reference goes through juce::parseXML and readNotesXml; a text juce cannot parse gives
    // no reference.
    const auto reference = xml != nullptr ? readNotesXml (*xml) : std::nullopt;
    EXPECT_TRUE (read && reference) << text;
    // Checked before front(), so a failed or multi-note read reports and returns a default note
    // instead of touching an empty list.
    if (! read || ! reference || read->size() != 1 || reference->size() != 1)
    {
        ADD_FAILURE() << "not one note: " << text;
        return {};
    }
    EXPECT_TRUE (sameNote (*read->front(), reference->front())) << text;
    // The text reader's note is returned, already required to match the reference.
    return *read->front();
}
} // namespace

TEST (NoteXml, EveryFieldSurvivesTheSavedStateBytes)
{
    // The second note is all defaults and covers a note with no optional parts.
    const std::vector<NoteData> notes { noteWithEveryField(), NoteData {} };

    juce::XmlElement root (stateRootTag);
    root.addChildElement (createNotesXml (notes).release());
    juce::MemoryBlock bytes;
    writeStateBinary (root, bytes);

    // Written by the framework's writer, as every stored state was.
    const auto back = readStateBinary (bytes.getData(), (int) bytes.getSize());
    // back->notes holds pointers, copied into read below.
    ASSERT_TRUE (back && back->notes);
    std::vector<NoteData> read;
    for (const auto& note : *back->notes)
        read.push_back (*note);

    ASSERT_EQ (read.size(), 2u);
    EXPECT_TRUE (sameNote (read[0], notes[0]));
    EXPECT_TRUE (sameNote (read[1], notes[1]));

    // Writing what was read gives the same text again.
    EXPECT_EQ (oneLine (*createNotesXml (read)), oneLine (*createNotesXml (notes)));
}

TEST (NoteXml, SmallNoteIsWrittenInTheStoredForms)
{
    NoteData n;
    n.noteNumber = 61;
    n.startBeat = 1.5;
    n.lengthBeats = 0.25;
    n.velocity = 90;
    n.id = 12;               // never written
    n.hasColour = true;      // the default colours, written signed
    n.ghosted = true;
    n.lineW = 5.12f;         // a float, widened
    n.pitchPoints = { pt (0, 0, 0, 0, 0, 0, true),        // broken without handles: not written
                      pt (0.5, 1, -0.1, 0, 0.1, 0, true) };
    n.pressurePoints = { pt (0, 1, 0.5, 0.5, 0.5, 0.5, true) }; // lanes carry t and v only
    ExprLfo elfo;
    elfo.ai0 = 0;
    n.exprLfos = { elfo };
    PitchLfo lfo;
    lfo.DP = { pt (0, 1, 0, 0.5, 0, 0, true) }; // no broken on depth points
    n.pitchLfos = { lfo };
    n.hasChop = true;
    n.chop.CRG = { { 0, 0.5 } };                        // mode 0: not written
    n.chop.CVP = { pt (0.5, 0.25, 0, 0.125, 0, 0) };    // only the handle that is set
    n.chop.CSlice = { 0.5 };

    // Default values are left out, except relVel, written even at 64, and the LFO and ExprLFO main
    // attributes, written even at their defaults. Pitch values go in p while lanes use v, and an
    // LFO's DP point writes all four handles, zeros included, where the chop point writes only the
    // one set.
    EXPECT_EQ (oneLine (*createNoteXml (n)),
               "<Note nn=\"61\" start=\"1.5\" len=\"0.25\" vel=\"90\" relVel=\"64\""
               " colA=\"-14498466\" colB=\"-15293622\" ghosted=\"1\" lineW=\"5.119999885559082\">"
               "<PP t=\"0.0\" p=\"0.0\"/>"
               "<PP t=\"0.5\" p=\"1.0\" hix=\"-0.1\" hiy=\"0.0\" hox=\"0.1\" hoy=\"0.0\" broken=\"1\"/>"
               "<PressP t=\"0.0\" v=\"1.0\"/>"
               "<LFO t0=\"0.0\" t1=\"1.0\" p0=\"0.0\" p1=\"0.0\" cy=\"2.0\" dp=\"2.0\" tied=\"1\">"
               "<DP t=\"0.0\" p=\"1.0\" hix=\"0.0\" hiy=\"0.5\" hox=\"0.0\" hoy=\"0.0\"/></LFO>"
               "<ExprLFO type=\"0\" t0=\"0.0\" t1=\"1.0\" v0=\"0.5\" v1=\"0.5\" ai0=\"0\" cy=\"2.0\" dp=\"2.0\" tied=\"1\"/>"
               "<Chop mode=\"0\" slices=\"4\" gap=\"0.1\" curve=\"1\">"
               "<CVP t=\"0.5\" p=\"0.25\" hiy=\"0.125\"/><CSlice t=\"0.5\"/></Chop>"
               "</Note>");

    NoteData rhythm;
    rhythm.hasChop = true;
    rhythm.chop.mode = 1;
    rhythm.chop.CRG = { { 0.25, 0.5 } };
    rhythm.exprLfos = { ExprLfo {} };
    rhythm.exprLfos[0].EAP = { pt (0.5, 0.25) };
    rhythm.pitchLfos = { PitchLfo {} };
    rhythm.pitchLfos[0].perp = true;
    // In mode 1 the chop writes rlen, rrate and its ranges, and the LFO writes perp once it is
    // set. ai0 is absent here because it keeps its default.
    EXPECT_EQ (oneLine (*createNoteXml (rhythm)),
               "<Note nn=\"60\" start=\"0.0\" len=\"1.0\" vel=\"100\" relVel=\"64\">"
               "<LFO t0=\"0.0\" t1=\"1.0\" p0=\"0.0\" p1=\"0.0\" cy=\"2.0\" dp=\"2.0\" tied=\"1\" perp=\"1\"/>"
               "<ExprLFO type=\"0\" t0=\"0.0\" t1=\"1.0\" v0=\"0.5\" v1=\"0.5\" cy=\"2.0\" dp=\"2.0\" tied=\"1\">"
               "<EAP t=\"0.5\" v=\"0.25\"/></ExprLFO>"
               "<Chop mode=\"1\" slices=\"4\" gap=\"0.1\" curve=\"1\" rlen=\"4.0\" rrate=\"1.0\">"
               "<CRG s=\"0.25\" e=\"0.5\"/></Chop>"
               "</Note>");
}

TEST (NoteXml, BrokenFlagIsKeptOnlyWhereItsFormCarriesIt)
{
    NoteData n;
    PitchLfo lfo;
    // A point with an in handle and broken set, placed on each of the four LFO point lists.
    const auto broken = pt (0.5, 1, 0.1, 0, 0, 0, true);
    lfo.SP = lfo.DP = lfo.EP = lfo.GP = { broken };
    n.pitchLfos = { lfo };
    n.pitchPoints = { pt (0.5, 1, 0, 0, 0, 0, true) }; // no handles: the flag is dropped

    // Written, then read back, so anything lost is what the writer drops.
    const auto back = readFromText (oneLine (*createNoteXml (n)));
    ASSERT_EQ (back.pitchLfos.size(), 1u);
    // SP and GP keep the flag, while DP and EP lose it.
    EXPECT_TRUE (back.pitchLfos[0].SP[0].broken);
    EXPECT_TRUE (back.pitchLfos[0].GP[0].broken);
    EXPECT_FALSE (back.pitchLfos[0].DP[0].broken);
    EXPECT_FALSE (back.pitchLfos[0].EP[0].broken);
    EXPECT_FALSE (back.pitchPoints[0].broken);

    // A hand-written broken on a depth point is still read.
    const auto handMade = readFromText ("<Note><LFO><DP t=\"0.5\" broken=\"1\"/></LFO></Note>");
    EXPECT_TRUE (handMade.pitchLfos[0].DP[0].broken);
}

TEST (NoteXml, AbsentAttributesTakeTheirDefaults)
{
    // Any element under Notes is read as a note, and with no attributes it matches a default
    // NoteData.
    EXPECT_TRUE (sameNote (readFromText ("<Note/>"), NoteData {}));
    EXPECT_TRUE (sameNote (readFromText ("<Whatever/>"), NoteData {}));

    // colB alone is ignored: hasColour stays false, and colB keeps its default instead of taking
    // -1.
    const auto colBOnly = readFromText ("<Note colB=\"-1\"/>");
    EXPECT_FALSE (colBOnly.hasColour);
    EXPECT_EQ (colBOnly.colB, 0xff16a34au);

    // colA alone turns the colour on, -1 reads as the unsigned 0xffffffff, and colB stays at its
    // default; ptCol alone sets hasPointColour.
    const auto colAOnly = readFromText ("<Note colA=\"-1\" ptCol=\"5\"/>");
    EXPECT_TRUE (colAOnly.hasColour);
    EXPECT_EQ (colAOnly.colA, 0xffffffffu);
    EXPECT_EQ (colAOnly.colB, 0xff16a34au);
    EXPECT_TRUE (colAOnly.hasPointColour);
    EXPECT_EQ (colAOnly.ptCol, 5u);

    // Each empty child element still makes one entry with its defaults, and the Chop element alone
    // sets hasChop.
    const auto n = readFromText (
        "<Note><PP/><PressP/>"
        "<LFO><SP/></LFO>"
        "<ExprLFO><EAP t=\"0.5\"/></ExprLFO>"
        "<Chop><CSP/><CVP/><CGP/><CSlice/><CRG/></Chop></Note>");
    EXPECT_TRUE (sameNote (n, [] {
        NoteData expected;
        expected.pitchPoints = { pt (0, 0) };
        expected.pressurePoints = { pt (0, 0) };
        expected.pitchLfos = { PitchLfo {} };
        expected.pitchLfos[0].SP = { pt (0, 0) };
        expected.exprLfos = { ExprLfo {} };
        expected.exprLfos[0].EAP = { pt (0.5, 0.5) }; // generated lane points default to mid
        expected.hasChop = true;
        expected.chop.CSP = { pt (0, 0) };
        expected.chop.CVP = { pt (0, 1) };            // factor curves default to full
        expected.chop.CGP = { pt (0, 1) };
        expected.chop.CSlice = { 0 };
        expected.chop.CRG = { { 0, 0 } };
        return expected;
    }()));
    // Empty lanes stay empty here: the store gives them their default points.
    EXPECT_TRUE (n.slidePoints.empty() && n.panPoints.empty());
}

TEST (NoteXml, ReadingOrdersThePitchCurveAndIgnoresUnknownTags)
{
    // Tags are matched with their case: pp and sp are skipped, as are Foo with its nested PP and a
    // Note inside an LFO. The three PP left are sorted by time, giving values 1, 2, 3.
    const auto n = readFromText (
        "<Note>"
        "<PP t=\"0.75\" p=\"3\"/><PP t=\"0.25\" p=\"1\"/><pp t=\"0.5\" p=\"9\"/><PP t=\"0.5\" p=\"2\"/>"
        "<PressP t=\"1\" v=\"0.1\"/><PressP t=\"0\" v=\"0.2\"/>"
        "<Foo><PP t=\"0.1\"/></Foo>"
        "<LFO><sp/><Note/></LFO>"
        "<Chop gap=\"0.5\"><CSlice t=\"0.25\"/></Chop><Chop mode=\"1\"><CSlice t=\"0.75\"/></Chop>"
        "</Note>");

    ASSERT_EQ (n.pitchPoints.size(), 3u);
    EXPECT_EQ (n.pitchPoints[0].v, 1.0);
    EXPECT_EQ (n.pitchPoints[1].v, 2.0);
    EXPECT_EQ (n.pitchPoints[2].v, 3.0);
    ASSERT_EQ (n.pressurePoints.size(), 2u); // lanes keep the document's order
    EXPECT_EQ (n.pressurePoints[0].t, 1.0);
    ASSERT_EQ (n.pitchLfos.size(), 1u);
    EXPECT_TRUE (n.pitchLfos[0].SP.empty());

    // A second chop element reads into the same block.
    EXPECT_EQ (n.chop.mode, 1);
    // gap reads 0.1, not the first element's 0.5: the later Chop element's attributes replace the
    // earlier ones, absent ones at their defaults, while the CSlice entries of both are kept in
    // document order.
    EXPECT_EQ (n.chop.gap, 0.1);
    EXPECT_EQ (n.chop.CSlice, (std::vector<double> { 0.25, 0.75 }));
}

TEST (NoteXml, BooleansAreReadFromTheirFirstCharacter)
{
    // The first character after leading spaces decides: in these cases 1, t, T, y and Y read true,
    // while 0, f, n, 2 and the empty string read false.
    const struct { const char* text; bool expected; } cases[] = {
        { "1", true }, { "true", true }, { "True", true }, { " yes", true }, { "Y", true },
        { "0", false }, { "false", false }, { "no", false }, { "", false }, { "2", false },
    };

    for (const auto& c : cases)
    {
        // Each value goes both on the note and on its LFO, so both readers' boolean parsing is
        // checked alike.
        const auto n = readFromText (juce::String ("<Note ghosted=\"") + c.text + "\"><LFO tied=\""
                                     + c.text + "\"/></Note>");
        EXPECT_EQ (n.ghosted, c.expected) << c.text;
        EXPECT_EQ (n.pitchLfos[0].tied, c.expected) << c.text;
    }
}

TEST (NoteXml, HostileValuesAreKeptInRange)
{
    using Read = std::function<double (const NoteData&)>;
    // Out-of-range numbers are clamped to the field's limits, even past int's range (99999999999
    // reads 127) and at its minimum, and non-numeric text reads 0. Non-finite values fall back:
    // start inf reads 0, len nan reads 1 while 0 or -2 clamps to 1/64, lineW nan or 1e300 reads
    // -1, and cy inf reads 2.
    const struct { const char* xml; Read field; double expected; } cases[] = {
        { "<Note nn=\"300\"/>", [] (auto& n) { return n.noteNumber; }, 127 },
        { "<Note nn=\"-5\"/>", [] (auto& n) { return n.noteNumber; }, 0 },
        { "<Note nn=\"99999999999\"/>", [] (auto& n) { return n.noteNumber; }, 127 },
        { "<Note nn=\"-2147483648\"/>", [] (auto& n) { return n.noteNumber; }, 0 },
        { "<Note nn=\"abc\"/>", [] (auto& n) { return n.noteNumber; }, 0 },
        { "<Note vel=\"0\"/>", [] (auto& n) { return n.velocity; }, 1 },
        { "<Note vel=\"500\"/>", [] (auto& n) { return n.velocity; }, 127 },
        { "<Note relVel=\"-1\"/>", [] (auto& n) { return n.releaseVelocity; }, 0 },
        { "<Note relVel=\"128\"/>", [] (auto& n) { return n.releaseVelocity; }, 127 },
        { "<Note start=\"-3\"/>", [] (auto& n) { return n.startBeat; }, 0 },
        { "<Note start=\"inf\"/>", [] (auto& n) { return n.startBeat; }, 0 },
        { "<Note len=\"0\"/>", [] (auto& n) { return n.lengthBeats; }, 1.0 / 64 },
        { "<Note len=\"-2\"/>", [] (auto& n) { return n.lengthBeats; }, 1.0 / 64 },
        { "<Note len=\"nan\"/>", [] (auto& n) { return n.lengthBeats; }, 1 },
        { "<Note lineW=\"1e300\"/>", [] (auto& n) { return n.lineW; }, -1 },
        { "<Note lineW=\"-nan\"/>", [] (auto& n) { return n.lineW; }, -1 },
        { "<Note><PressP v=\"5\"/></Note>", [] (auto& n) { return n.pressurePoints[0].v; }, 1 },
        { "<Note><SlideP v=\"-1\"/></Note>", [] (auto& n) { return n.slidePoints[0].v; }, 0 },
        { "<Note><PanP t=\"7\"/></Note>", [] (auto& n) { return n.panPoints[0].t; }, 1 },
        { "<Note><PP t=\"nan\"/></Note>", [] (auto& n) { return n.pitchPoints[0].t; }, 0 },
        { "<Note><PP p=\"-inf\"/></Note>", [] (auto& n) { return n.pitchPoints[0].v; }, 0 },
        { "<Note><PP hox=\"nan\"/></Note>", [] (auto& n) { return n.pitchPoints[0].hox; }, 0 },
        { "<Note><LFO t0=\"-1\" t1=\"4\"/></Note>", [] (auto& n) { return n.pitchLfos[0].t1 - n.pitchLfos[0].t0; }, 1 },
        { "<Note><LFO cy=\"inf\"/></Note>", [] (auto& n) { return n.pitchLfos[0].cy; }, 2 },
        { "<Note><ExprLFO type=\"7\"/></Note>", [] (auto& n) { return savedNumberOf (n.exprLfos[0].lane); }, 0 },
        { "<Note><ExprLFO ai0=\"-9\"/></Note>", [] (auto& n) { return n.exprLfos[0].ai0; }, -1 },
        { "<Note><ExprLFO v1=\"3\"/></Note>", [] (auto& n) { return n.exprLfos[0].v1; }, 1 },
        { "<Note><ExprLFO><EAP v=\"9\"/></ExprLFO></Note>", [] (auto& n) { return n.exprLfos[0].EAP[0].v; }, 1 },
        { "<Note><Chop mode=\"-3\"/></Note>", [] (auto& n) { return n.chop.mode; }, 0 },
        { "<Note><Chop gap=\"3\"/></Note>", [] (auto& n) { return n.chop.gap; }, 0.9 },
        { "<Note><Chop><CVP p=\"2\"/></Chop></Note>", [] (auto& n) { return n.chop.CVP[0].v; }, 1 },
        { "<Note><Chop><CSlice t=\"2\"/></Chop></Note>", [] (auto& n) { return n.chop.CSlice[0]; }, 1 },
        { "<Note><Chop><CRG s=\"-1\" e=\"nan\"/></Chop></Note>", [] (auto& n) { return n.chop.CRG[0].s + n.chop.CRG[0].e; }, 0 },
    };

    // Further rows show a non-finite pitch time, value or handle reading 0, LFO spans cut to 0..1
    // (t0 -1 with t1 4 gives width 1), and lane, ExprLFO and chop values held to 0..1. An unknown
    // type becomes lane 0, ai0 is raised to -1, and the chop gap is lowered to 0.9.
    for (const auto& c : cases)
        EXPECT_EQ (c.field (readFromText (c.xml)), c.expected) << c.xml;
}

TEST (NoteXml, ReadsNotesWhateverTheirTag)
{
    // No child's tag is checked: X is read as a note like the others, in document order.
    const auto xml = juce::parseXML ("<Notes><Note nn=\"1\"/><X nn=\"2\"/><Note nn=\"3\"/></Notes>");
    ASSERT_NE (xml, nullptr);
    const auto notes = readNotesXml (*xml);
    ASSERT_TRUE (notes && notes->size() == 3u);
    EXPECT_EQ ((*notes)[0].noteNumber, 1);
    EXPECT_EQ ((*notes)[1].noteNumber, 2);
    EXPECT_EQ ((*notes)[2].noteNumber, 3);
}
