/*
 * Tests that the processor's saved state survives a write and a read. getStateInformation writes a
 * block made of "VC2!", a four-byte little-endian length, the XML text and a trailing zero byte,
 * and setStateInformation reads such a block back. The helpers build blocks by hand (wrap, load),
 * capture state as raw bytes or parsed XML, and move every stored value away from a new
 * processor's starting point (sketchNotes, changeEverything). The tests check byte-for-byte round
 * trips, the fixed attribute and child order, defaults for absent attributes, replacement by
 * present elements, rejection of foreign or broken blocks, clamping of hostile values, and what
 * the host hears of a read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/ThemeManager.h"
#include "engine/ProductVersion.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/StoreEdit.h"

namespace
{
// The trailing space is part of what the writer emits: the format test expects the written text to
// start with this declaration and then "<Noctavelle" directly, so hand-built documents match it.
const char* const declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";

// The arguments follow the order PitchPoint takes them: time, value, the four handle values, then
// the broken flag; with the defaults the point has zero handles and is not broken.
PitchPoint pt (double t, double v, double hix = 0, double hiy = 0, double hox = 0, double hoy = 0,
               bool broken = false)
{
    return { t, v, hix, hiy, hox, hoy, broken };
}

// The block is the whole wrapped state, header and trailing zero included, so it can be fed
// straight back to setStateInformation.
juce::MemoryBlock stateOf (NoctavelleAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// JUCE's reader strips the wrapper and parses the XML root, which the tests then search by
// attribute and child.
std::unique_ptr<juce::XmlElement> documentOf (NoctavelleAudioProcessor& p)
{
    const auto block = stateOf (p);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

// A state written by hand: the wrapper around the given text.
juce::MemoryBlock wrap (const juce::String& text)
{
    // The length is the UTF-8 byte count of the text alone; the four-byte magic, the four-byte
    // length and the closing zero make nine bytes more, so "<Noctavelle/>" (13 bytes) gives a
    // 22-byte block.
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out << text;
    out.writeByte (0);
    return out.getMemoryBlock();
}

void load (NoctavelleAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

void load (NoctavelleAudioProcessor& p, const juce::String& documentText)
{
    // Every hand-written document gets the same declaration the writer uses before it is wrapped.
    load (p, wrap (juce::String (declaration) + documentText));
}

// Notes of every kind the document carries: plain, coloured and ghosted,
// curved with handles, with LFO items, chopped by rhythm.
std::vector<NoteData> sketchNotes()
{
    NoteData plain;
    plain.noteNumber = 48;
    plain.startBeat = 0.5;

    NoteData coloured;
    coloured.noteNumber = 72;
    coloured.startBeat = 2.0;
    coloured.lengthBeats = 0.75;
    coloured.velocity = 12;
    coloured.releaseVelocity = 99;
    coloured.ghosted = true;
    coloured.hasColour = true;
    coloured.colA = 0xff102030;
    coloured.colB = 0x80405060;
    coloured.lineW = 1.75f;
    coloured.hasPointColour = true;
    coloured.ptCol = 0xffabcdef;

    NoteData curved;
    curved.noteNumber = 61;
    curved.startBeat = 4.0;
    curved.lengthBeats = 2.5;
    curved.pitchPoints = { pt (0, -2), pt (0.3, 1.5, -0.1, 0.2, 0.1, -0.2, true), pt (1, 0.25) };
    curved.pressurePoints = { pt (0, 0.1), pt (0.5, 0.8), pt (1, 0.3) };
    curved.slidePoints = { pt (0, 0.2), pt (1, 0.9) };
    curved.panPoints = { pt (0, 1), pt (1, 0) };
    // The lane test pairs prEd, slEd and paEd with the pressure, slide and pan lanes, so the point
    // lists set just above are marked as edited.
    curved.prEd = curved.slEd = curved.paEd = true;
    PitchLfo lfo;
    lfo.t0 = 0.2; lfo.t1 = 0.8; lfo.cy = 5; lfo.dp = 0.5; lfo.perp = true; lfo.tied = false;
    lfo.SP = { pt (0, 0), pt (0.5, 1, 0.1, 0.1, 0.1, 0.1, true) };
    lfo.DP = { pt (0, 1) };
    lfo.EP = { pt (0, 1), pt (1, 2) };
    lfo.GP = { pt (0.2, 0), pt (0.5, 0.5), pt (0.8, 0) };
    curved.pitchLfos = { lfo };
    ExprLfo expr;
    expr.lane = Lane::slide; expr.t0 = 0.1; expr.t1 = 0.6; expr.ai0 = 0; expr.ai1 = 1;
    expr.ESP = { pt (0, 0.5) };
    expr.EAP = { pt (0.1, 0.2), pt (0.6, 0.7, 0, 0.1, 0, 0) };
    curved.exprLfos = { expr };

    // The chop fields carry three point lists, a list of slice values and a list of pairs, so each
    // of their readers and writers is exercised.
    NoteData chopped;
    chopped.noteNumber = 55;
    chopped.startBeat = 8.0;
    chopped.lengthBeats = 4.0;
    chopped.hasChop = true;
    chopped.chop.mode = 1;
    chopped.chop.slices = 6;
    chopped.chop.gap = 0.2;
    chopped.chop.curve = false;
    chopped.chop.CSP = { pt (0, 1), pt (1, 3) };
    chopped.chop.CVP = { pt (0, 0.5, 0, 0.25, 0, 0) };
    chopped.chop.CGP = { pt (0.5, 0.75) };
    chopped.chop.CSlice = { 0, 0.5, 1 };
    chopped.chop.CRG = { { 0, 0.25 }, { 0.5, 1 } };
    chopped.chop.rlen = 2;
    chopped.chop.rrate = 0.5;

    return { plain, coloured, curved, chopped };
}

// Every value the document carries moved away from where a new processor
// starts, except playbackMode, which a read always resets.
void changeEverything (NoctavelleAudioProcessor& p)
{
    // Four notes go in through storeEdit; the round-trip test later expects the copy to number
    // them 1 to 4.
    for (const auto& note : sketchNotes())
        storeEdit (p.noteStore).addNote (note);

    p.viewState.editorW = 1400; p.viewState.editorH = 900;
    p.transport.loopStartBar = 2.25; p.viewState.loopEndBeat = 30.5; p.viewState.loopEndManual = true; p.transport.loopCount = 3.0;
    p.output.outputEnabled = false; p.output.midiOutputEnabled = false; p.output.internalAudioEnabled = false;
    p.output.mpePitchBendRange = 24; p.output.midiOutputMode = 1; p.output.monoBendRange = 2; p.transport.triggerNote = 64;

    auto& v = p.viewState;
    v.scaleHighlight = true; v.scaleRoot = 9; v.scaleMode = 11; v.scaleLock = true; v.scalePredictor = true;
    v.viewScrollX = 12.5f; v.viewScrollY = 40.25f; v.viewZoomX = 3.3f; v.viewZoomY = 7.0f;
    v.joinLen = 2.0; v.joinRand = true; v.joinRMin = 0.125; v.joinRMax = 0.5;
    v.noteWidthFactor = 1.2f; v.pitchPointSize = 9.5f; v.playheadColor = 0xff00ff80; v.playheadOpacity = 0.6f;
    v.spaceBarDAW = true;
    v.uiTool = 7; v.uiTriplet = true; v.uiGridVis = false; v.uiGridOp = 0.2f; v.uiClean = true;
    v.uiReveal = true; v.uiFollow = 3; v.uiMarker = 6.5; v.uiExprH = 250; v.uiRampD = 12.5;
    v.uiRampT = 1.0; v.uiRampExt = true; v.uiRampEnd = true; v.uiStrumAmt = 0.5; v.uiStrumDir = 2;
    v.uiStrumKeep = false; v.uiNoteLen = 0.5; v.uiKbOctave = 6;
    // One design has its gradient flag set and one does not, so both values of that attribute are
    // written.
    v.savedDesigns = { { "Ember", 0xffff4000, 0xff802000, true }, { "Plain", 0x11223344, 0x55667788, false } };

    auto& s = p.builtInSynth;
    s.setWaveform (3); s.setOctave (-2); s.setSemitones (7); s.setUnisonVoices (5); s.setDetune (40.0);
    s.setLevelDb (-3.5f); s.setAttack (0.5); s.setHold (0.25); s.setDecay (1.5); s.setSustain (0.4);
    s.setRelease (2.0); s.setFilterEnabled (false); s.setFilterType (3); s.setCutoff (1200.0);
    s.setResonance (0.6); s.setDrive (0.3);

    // Mappable parameter 5 is mapped to index 17; the round-trip test reads mappedIndex back from
    // the copy.
    p.setParameterMapping (5, 17, "Brightness");
    p.pluginHost.recentPaths = { "/plugins/One.vst3", "/plugins/Two.vst3" };
}

juce::StringArray attributeNames (const juce::XmlElement& e)
{
    juce::StringArray names;
    // Order is kept, since the format test compares attribute names by position.
    for (int i = 0; i < e.getNumAttributes(); ++i)
        names.add (e.getAttributeName (i));
    return names;
}

juce::StringArray childTags (const juce::XmlElement& e)
{
    juce::StringArray tags;
    for (const auto* child : e.getChildIterator())
        tags.add (child->getTagName());
    return tags;
}

std::string bytesOf (const juce::MemoryBlock& block)
{
    // Using the size constructor keeps embedded zero bytes, including the block's final one, so
    // gtest compares and prints the whole block.
    return { static_cast<const char*> (block.getData()), block.getSize() };
}

// Keeps the process-wide theme as it was for whatever runs next.
class ProcessorState : public testing::Test
{
protected:
    // Reading a document with a Theme element changes the process-wide theme manager, so each test
    // restores the theme XML saved here.
    void SetUp() override { savedTheme = getThemeManager().createThemeXml(); }
    void TearDown() override { getThemeManager().readThemeXml (*savedTheme); }

    std::unique_ptr<juce::XmlElement> savedTheme;
};

// Counts what the host hears of the hidden "_undo_guard" parameter.
struct UndoGuardListener : juce::AudioProcessorListener
{
    // The same index the tests read through getParameters()[128].
    static constexpr int undoGuardIndex = 128;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        if (index == undoGuardIndex)
            values.push_back (value);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.parameterInfoChanged)
            ++parameterInfoChanges;
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        if (index == undoGuardIndex)
            ++gestures;
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        // gestures returns to zero when each begin has a matching end; completedGestures counts
        // the ends alone.
        if (index == undoGuardIndex)
            --gestures, ++completedGestures;
    }

    std::vector<float> values;
    int gestures = 0, completedGestures = 0, parameterInfoChanges = 0;
};
} // namespace

TEST_F (ProcessorState, EveryValueSurvivesAWriteAndReadByteForByte)
{
    // fresh shows the starting values, original carries every changed value, and copy reads
    // original's bytes.
    NoctavelleAudioProcessor fresh, original, copy;
    changeEverything (original);

    // The fixture really moves every root attribute, so a value the reader
    // dropped would show up as a difference in the second write.
    const auto freshDocument = documentOf (fresh);
    const auto document = documentOf (original);
    for (const auto& name : attributeNames (*freshDocument))
        if (name != "version" && name != "playbackMode")
        {
            EXPECT_NE (document->getStringAttribute (name), freshDocument->getStringAttribute (name)) << name;
        }

    // If the reader kept every value and the writer is deterministic, writing the copy gives
    // exactly the same bytes.
    const auto bytes = stateOf (original);
    load (copy, bytes);
    EXPECT_EQ (bytesOf (stateOf (copy)), bytesOf (bytes));

    // Ids are not part of the document: the copy numbers its notes afresh.
    const auto notes = copy.noteStore.copyNotes();
    ASSERT_EQ (notes.size(), 4u);
    for (size_t i = 0; i < notes.size(); ++i)
        EXPECT_EQ (notes[i].id, (int) i + 1);

    // These checks look at the copy's objects directly, not only at its written text.
    EXPECT_EQ (copy.pluginHost.recentPaths, original.pluginHost.recentPaths);
    ASSERT_NE (copy.getMappableParameter (5), nullptr);
    EXPECT_EQ (copy.getMappableParameter (5)->mappedIndex.load(), 17);
    EXPECT_EQ (copy.viewState.savedDesigns, original.viewState.savedDesigns);
    EXPECT_EQ (copy.builtInSynth.getFilterType(), 3);
    EXPECT_FLOAT_EQ (copy.viewState.viewZoomX, 3.3f);
}

TEST_F (ProcessorState, EachLaneKeepsItsStoredNamesAndNumbers)
{
    // Written by hand, so the numbers and names are the ones sketches were
    // saved with, not whatever the writer now produces.
    struct Case { Lane lane; const char* type; const char* pointTag; const char* flag; };
    // type is the number written for each lane in ExprLFO, pointTag the element name of its
    // points, flag its edited attribute.
    const Case cases[] { { Lane::pressure, "0", "PressP", "prEd" },
                         { Lane::slide, "1", "SlideP", "slEd" },
                         { Lane::pan, "2", "PanP", "paEd" } };

    juce::String notesText;
    // Each note carries one lane's flag, two points at t 0 and 1 with values 0.25 and 0.75, and an
    // ExprLFO over 0.25 to 0.75 with two EAP points of 0.1.
    for (const auto& c : cases)
        notesText << "<Note nn=\"60\" start=\"0\" len=\"2\" " << c.flag << "=\"1\">"
                  << "<" << c.pointTag << " t=\"0\" v=\"0.25\"/><" << c.pointTag << " t=\"1\" v=\"0.75\"/>"
                  << "<ExprLFO type=\"" << c.type << "\" t0=\"0.25\" t1=\"0.75\">"
                  << "<EAP t=\"0.25\" v=\"0.1\"/><EAP t=\"0.75\" v=\"0.1\"/></ExprLFO></Note>";

    NoctavelleAudioProcessor p, copy;
    load (p, "<Noctavelle><Notes>" + notesText + "</Notes></Noctavelle>");
    const auto notes = p.noteStore.copyNotes();
    // One note per case, read in the order written.
    ASSERT_EQ (notes.size(), std::size (cases));

    const auto document = documentOf (p);
    const auto* written = document->getChildByName ("Notes");
    ASSERT_NE (written, nullptr);
    ASSERT_EQ (written->getNumChildElements(), (int) std::size (cases));

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.pointTag);
        auto note = notes[i];
        ASSERT_EQ (note.exprLfos.size(), 1u);
        EXPECT_EQ (note.exprLfos[0].lane, c.lane);
        EXPECT_EQ (laneOf (note, c.lane).size(), 2u);
        EXPECT_DOUBLE_EQ (laneOf (note, c.lane).back().v, 0.75);
        // Only this lane was edited by hand, and only it follows the LFO.
        for (const auto other : allLanes)
        {
            EXPECT_EQ (laneEditedFlagOf (note, other), other == c.lane);
            // At 1.0 the edited lane reads 0.1, the LFO's EAP value, not its last point's 0.75;
            // lanes with no edits read emptyLaneValue.
            EXPECT_DOUBLE_EQ (note.laneValueAt (other, 1.0), other == c.lane ? 0.1 : emptyLaneValue (other));
        }

        const auto* saved = written->getChildElement ((int) i);
        EXPECT_EQ (saved->getStringAttribute (c.flag), "1");
        // The lane number is written back as the same string it was read from.
        EXPECT_EQ (saved->getChildByName ("ExprLFO")->getStringAttribute ("type"), c.type);
        int points = 0;
        // Counts the children with this lane's point tag; both hand-written points must be written
        // back.
        for (const auto* child : saved->getChildWithTagNameIterator (c.pointTag))
            points += child != nullptr ? 1 : 0;
        EXPECT_EQ (points, 2);
    }

    // A document written by hand must still give a copy whose write matches byte for byte.
    const auto bytes = stateOf (p);
    load (copy, bytes);
    EXPECT_EQ (bytesOf (stateOf (copy)), bytesOf (bytes));
}

TEST_F (ProcessorState, DocumentBytesNamesAndOrderAreTheStoredFormat)
{
    NoctavelleAudioProcessor p;
    const auto bytes = bytesOf (stateOf (p));

    // Eight header bytes and the closing zero mean a real document makes the block longer than
    // nine bytes.
    ASSERT_GT (bytes.size(), 9u);
    EXPECT_EQ (bytes.substr (0, 4), "VC2!");
    // The length field is decoded as little-endian; it must cover everything between the header
    // and the closing zero.
    const auto length = (std::uint32_t) (std::uint8_t) bytes[4] | (std::uint32_t) (std::uint8_t) bytes[5] << 8
                      | (std::uint32_t) (std::uint8_t) bytes[6] << 16 | (std::uint32_t) (std::uint8_t) bytes[7] << 24;
    EXPECT_EQ (length, bytes.size() - 9);
    EXPECT_EQ (bytes.back(), '\0');

    // The text starts after the four-byte magic and the four-byte length.
    const auto text = bytes.substr (8, length);
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    // The first 39 attributes, in this order, with a new processor's values. Floats are written as
    // their double value, so 5.12f appears as 5.119999885559082, and colours are written as signed
    // 32-bit integers.
    const std::string start = std::string (declaration)
        + "<Noctavelle version=\"" + productVersionText + "\" editorW=\"1200\" editorH=\"750\" loopStartBar=\"1.0\" loopEndBeat=\"-1.0\""
          " loopEndManual=\"0\" loopCount=\"1.0\" outputEnabled=\"1\" midiOutputEnabled=\"1\" internalAudioEnabled=\"1\""
          " mpePitchBendRange=\"48\" midiOutputMode=\"0\" monoBendRange=\"12\" playbackMode=\"0\" triggerNote=\"-1\""
          " scaleHighlight=\"0\" scaleRoot=\"0\" scaleMode=\"0\" scaleLock=\"0\" scalePredictor=\"0\""
          " viewScrollX=\"0.0\" viewScrollY=\"55.0\" viewZoomX=\"2.0\" viewZoomY=\"5.119999885559082\""
          " joinLen=\"0.5\" joinRand=\"0\" joinRMin=\"0.01\" joinRMax=\"1.0\" noteWidthFactor=\"0.3499999940395355\""
          " pitchPointSize=\"14.0\" playheadColor=\"-278748\" playheadOpacity=\"1.0\" spaceBarDAW=\"0\""
          " bisWave=\"0\" bisOct=\"0\" bisSemi=\"0\" bisUnison=\"1\" bisDetune=\"25.0\" bisLevel=\"-8.0\"";
    EXPECT_EQ (text.substr (0, start.size()), start);

    const auto document = juce::parseXML (juce::String (text));
    ASSERT_NE (document, nullptr);
    const juce::StringArray tail { "bisAtk", "bisHold", "bisDec", "bisSus", "bisRel", "bisFiltOn", "bisFiltType",
                                   "bisFiltCut", "bisFiltRes", "bisFiltDrv", "uiTool", "uiTriplet", "uiGridVis",
                                   "uiGridOp", "uiClean", "uiReveal", "uiFollow", "uiMarker", "uiExprH", "uiRampD",
                                   "uiRampT", "uiRampExt", "uiRampEnd", "uiStrumAmt", "uiStrumDir", "uiStrumKeep",
                                   "uiNoteLen", "uiKbOctave" };
    const auto names = attributeNames (*document);
    // 39 leading attributes plus the 28 tail names gives 67; the tail is checked by name and
    // position only.
    ASSERT_EQ (names.size(), 39 + tail.size());
    for (int i = 0; i < tail.size(); ++i)
        EXPECT_EQ (names[39 + i], tail[i]);

    // With no saved designs no SavedDesigns child is written; Notes is written even when empty.
    EXPECT_EQ (childTags (*document), (juce::StringArray { "HostedPlugin", "ParamMappings", "Notes", "Theme" }));

    // A default SavedDesign writes name "Design", two colours and grad 0.
    p.viewState.savedDesigns = { SavedDesign {} };
    storeEdit (p.noteStore).addNote (NoteData {});
    const auto withDesigns = documentOf (p);
    EXPECT_EQ (childTags (*withDesigns),
               (juce::StringArray { "HostedPlugin", "ParamMappings", "Notes", "Theme", "SavedDesigns" }));
    EXPECT_EQ (withDesigns->getChildByName ("SavedDesigns")->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<SavedDesigns><Design name=\"Design\" colA=\"-14498466\" colB=\"-15293622\" grad=\"0\"/></SavedDesigns>");
    EXPECT_EQ (withDesigns->getChildByName ("Notes")->getNumChildElements(), 1);
}

TEST_F (ProcessorState, AbsentAttributesReadTheirDefaults)
{
    NoctavelleAudioProcessor fresh, p;
    changeEverything (p);
    const auto changed = documentOf (p);

    // A root with no attributes and no children.
    load (p, "<Noctavelle/>");
    const auto document = documentOf (p);
    const auto defaults = documentOf (fresh);

    // Everything falls back to where a new processor starts, except the
    // editor size (1000 x 650 when absent) and the synthesizer, which is
    // only read as a group.
    for (const auto& name : attributeNames (*defaults))
    {
        juce::String expected = defaults->getStringAttribute (name);
        // The reader's fallback editor size, 1000 by 650, differs from a new processor's 1200 by
        // 750 seen in the format test.
        if (name == "editorW") expected = "1000";
        if (name == "editorH") expected = "650";
        if (name.startsWith ("bis")) expected = changed->getStringAttribute (name);
        EXPECT_EQ (document->getStringAttribute (name), expected) << name;
    }

    // Absent elements keep what is there.
    EXPECT_EQ (p.noteStore.copyNotes().size(), 4u);
    EXPECT_EQ (p.viewState.savedDesigns.size(), 2u);
    EXPECT_EQ (p.pluginHost.recentPaths.size(), 2);
    // The mapping made in changeEverything is still there after a read of an empty root.
    EXPECT_TRUE (p.getMappableParameter (5)->isMapped());
}

TEST_F (ProcessorState, PresentElementsReplaceWhatIsThere)
{
    // Each case starts from changeEverything's 4 notes, 2 designs and octave -2; the fields give
    // what the read leaves.
    struct Case { const char* document; size_t notes; size_t designs; int octave; };
    for (const auto& c : {
             // Empty Notes and SavedDesigns elements clear both lists; with no bis attributes the
             // octave stays -2.
             Case { "<Noctavelle><Notes/><SavedDesigns/></Noctavelle>", 0, 0, -2 },
             Case { "<Noctavelle bisOct=\"3\"><Notes><Note/><Whatever nn=\"40\"/></Notes></Noctavelle>", 2, 2, -2 },
             Case { "<Noctavelle bisWave=\"1\"><SavedDesigns><Design/><X name=\"B\"/><Design/></SavedDesigns></Noctavelle>",
                    4, 3, 0 } })
    {
        NoctavelleAudioProcessor p;
        changeEverything (p);
        load (p, c.document);
        EXPECT_EQ (p.noteStore.copyNotes().size(), c.notes) << c.document;
        EXPECT_EQ (p.viewState.savedDesigns.size(), c.designs) << c.document;
        EXPECT_EQ (p.builtInSynth.getOctave(), c.octave) << c.document;
    }

    NoctavelleAudioProcessor p;
    // playbackMode 1 is ignored, "1000.7" truncates to 1000, " yes" reads as true, grad "true"
    // reads as true, and colA accepts an unsigned value: 4278190335 is 0xff0000ff. The absent colB
    // takes the value compared below.
    load (p, "<Noctavelle playbackMode=\"1\" loopStartBar=\"2.5\" editorW=\"1000.7\" uiStrumKeep=\" yes\">"
             "<SavedDesigns><Design name=\"Dusk\" colA=\"4278190335\" grad=\"true\"/></SavedDesigns>"
             "<Theme skinIndex=\"13\" customBg=\"-16777216\"/></Noctavelle>");
    EXPECT_EQ (p.transport.playbackMode.load(), 0);
    EXPECT_EQ (p.transport.loopStartBar, 2.5);
    EXPECT_EQ (p.viewState.editorW, 1000);
    EXPECT_TRUE (p.viewState.uiStrumKeep);
    ASSERT_EQ (p.viewState.savedDesigns.size(), 1u);
    EXPECT_EQ (p.viewState.savedDesigns[0], (SavedDesign { "Dusk", 0xff0000ff, 0xFF16A34A, true }));
    // The Theme element sets the theme manager's index and background, which TearDown puts back.
    EXPECT_EQ (getThemeManager().getCurrentIndex(), 13);
    EXPECT_EQ (getThemeManager().getCurrentTheme().background, 0xff000000u);
}

TEST_F (ProcessorState, OnlyWrappedDocumentsWithOurRootAreRead)
{
    NoctavelleAudioProcessor p;
    // A root named Vorelane is read just like Noctavelle.
    load (p, "<Vorelane editorW=\"900\"><Notes><Note nn=\"61\"/></Notes></Vorelane>");
    EXPECT_EQ (p.viewState.editorW, 900);
    ASSERT_EQ (p.noteStore.copyNotes().size(), 1u);
    EXPECT_EQ (p.noteStore.copyNotes()[0].noteNumber, 61);

    // A fixed seed gives the same noise on every run.
    juce::Random random (7);
    juce::MemoryBlock noise (1024);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    juce::MemoryBlock zeroLength;
    // A correct wrapper whose length field is zero, followed by a document the length does not
    // cover.
    zeroLength.append ("VC2!\0\0\0\0<Noctavelle/>", 22);

    const auto before = bytesOf (stateOf (p));
    const float guard = p.getParameters()[128]->getValue();
    // Cleared here so the check at the end shows that none of the rejected blocks raised it.
    p.stateLoaded = false;

    // A lowercase root, text that is no XML, random bytes, a zero length field, and a header
    // claiming 5 bytes with none after it; each must leave the written state as it was.
    for (const auto& block : { wrap (juce::String (declaration) + "<noctavelle editorW=\"700\"/>"),
                               wrap ("no document at all"), noise, zeroLength,
                               juce::MemoryBlock ("VC2!\x05\0\0\0", 8) })
    {
        load (p, block);
        EXPECT_EQ (bytesOf (stateOf (p)), before);
    }
    // A null pointer with size zero is one more block that must change nothing.
    p.setStateInformation (nullptr, 0);

    EXPECT_FALSE (p.stateLoaded.load());
    // Rejected blocks send nothing to parameter 128.
    EXPECT_EQ (p.getParameters()[128]->getValue(), guard);
}

TEST_F (ProcessorState, ReadRaisesTheLoadedFlagAndMarksTheSessionDirty)
{
    NoctavelleAudioProcessor p;
    UndoGuardListener host;
    p.addListener (&host);

    storeEdit (p.noteStore).addNote (NoteData {});
    // Playback starts at beat 3.0 before the reads, so the final checks show the reads left the
    // transport alone.
    p.togglePlayback (3.0);
    const auto bytes = stateOf (p);

    // The same bytes are read twice; each read sends one complete gesture on parameter 128.
    load (p, bytes);
    load (p, bytes);

    EXPECT_TRUE (p.stateLoaded.load());
    EXPECT_EQ (host.completedGestures, 2);
    EXPECT_EQ (host.gestures, 0);
    ASSERT_EQ (host.values.size(), 2u);
    // The values alternate between 0.51 and 0.49, so the host sees a change on every read even
    // when the document is the same.
    EXPECT_NEAR (host.values[0], 0.51f, 1e-6f);
    EXPECT_NEAR (host.values[1], 0.49f, 1e-6f);
    // At least one parameter info change is reported per read.
    EXPECT_GE (host.parameterInfoChanges, 2);

    // A read is no edit and no transport action.
    EXPECT_FALSE (p.noteStore.canUndo());
    EXPECT_TRUE (p.transport.playing.load());
    EXPECT_EQ (p.transport.playPosition.load(), 3.0);
    p.removeListener (&host);
}

TEST_F (ProcessorState, HostileValuesAreKeptInRangeAndPlay)
{
    NoctavelleAudioProcessor p;
    // Worked examples of the clamps follow: -5 becomes 600 and 99999999 becomes 16384 for the
    // editor size, 500 becomes 127 for triggerNote, midiOutputMode 7 falls to 0 rather than 1,
    // "abc" zoom becomes the minimum 0.1, "nan" scroll becomes 0, "inf" width falls to 0.35, and
    // an octave beyond int range becomes 8.
    load (p, "<Noctavelle editorW=\"-5\" editorH=\"99999999\" loopStartBar=\"-3\" loopEndBeat=\"-1e308\""
             " loopCount=\"0\" mpePitchBendRange=\"0\" midiOutputMode=\"7\" monoBendRange=\"1000\""
             " triggerNote=\"500\" scaleRoot=\"-7\" scaleMode=\"50\" viewScrollX=\"nan\" viewScrollY=\"1e9\""
             " viewZoomX=\"abc\" viewZoomY=\"0\" joinLen=\"-1\" noteWidthFactor=\"inf\" pitchPointSize=\"1e40\""
             " playheadOpacity=\"-2\" bisWave=\"9\" bisDetune=\"1e9\" bisLevel=\"1000\" bisAtk=\"1e300\""
             " bisSus=\"5\" bisFiltType=\"-4\" uiTool=\"99\" uiFollow=\"-1\" uiExprH=\"0\" uiRampD=\"0\""
             " uiStrumDir=\"3\" uiNoteLen=\"0\" uiKbOctave=\"99999999999\" uiGridOp=\"2\">"
             "<Notes><Note nn=\"300\" len=\"0\" vel=\"0\"/><Note nn=\"-5\" start=\"-8\" vel=\"1000\"/></Notes>"
             "</Noctavelle>");

    const auto& v = p.viewState;
    EXPECT_EQ (p.viewState.editorW, 600);
    EXPECT_EQ (p.viewState.editorH, 16384);
    EXPECT_EQ (p.transport.loopStartBar, 1.0);
    EXPECT_EQ (p.viewState.loopEndBeat, -1.0);
    EXPECT_EQ (p.transport.loopCount, 1.0);
    EXPECT_EQ (p.output.mpePitchBendRange.load(), 1);
    EXPECT_EQ (p.output.midiOutputMode.load(), 0);
    EXPECT_EQ (p.output.monoBendRange.load(), 96);
    EXPECT_EQ (p.transport.triggerNote.load(), 127);
    EXPECT_EQ (v.scaleRoot, 0);
    EXPECT_EQ (v.scaleMode, 0);
    EXPECT_EQ (v.viewScrollX, 0.0f);
    EXPECT_EQ (v.viewScrollY, 128.0f);
    EXPECT_FLOAT_EQ (v.viewZoomX, 0.1f);
    EXPECT_EQ (v.viewZoomY, 0.5f);
    EXPECT_EQ (v.joinLen, 0.01);
    EXPECT_FLOAT_EQ (v.noteWidthFactor, 0.35f);
    EXPECT_EQ (v.pitchPointSize, 24.0f);
    EXPECT_EQ (v.playheadOpacity, 0.0f);
    EXPECT_EQ (v.uiTool, 0);
    EXPECT_EQ (v.uiFollow, 0);
    EXPECT_EQ (v.uiExprH, 60);
    EXPECT_EQ (v.uiRampD, 1.0);
    EXPECT_EQ (v.uiStrumDir, 0);
    EXPECT_EQ (v.uiNoteLen, 1.0 / 64.0);
    EXPECT_EQ (v.uiKbOctave, 8);
    EXPECT_EQ (v.uiGridOp, 1.0f);

    const auto& s = p.builtInSynth;
    EXPECT_EQ (s.getWaveform(), 9); // kept as written; plays the first table
    EXPECT_EQ (s.getDetune(), 100.0);
    EXPECT_EQ (s.getLevelDb(), 6.0f);
    EXPECT_EQ (s.getAttack(), 32.0);
    EXPECT_EQ (s.getSustain(), 1.0);
    EXPECT_EQ (s.getFilterType(), 1);

    const auto notes = p.noteStore.copyNotes();
    ASSERT_EQ (notes.size(), 2u);
    // Note numbers are clamped to 0 to 127, a velocity of 0 becomes 1, and a negative start
    // becomes 0.
    EXPECT_EQ (notes[0].noteNumber, 127);
    EXPECT_EQ (notes[0].velocity, 1);
    EXPECT_EQ (notes[1].noteNumber, 0);
    EXPECT_EQ (notes[1].startBeat, 0.0);

    // The loaded sketch plays in both output modes with finite output.
    p.prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    // Each output mode plays 40 blocks from beat 0, and every sample must be finite; stopPlayback
    // ends each pass so the next starts fresh.
    for (int mode : { 0, 1 })
    {
        p.output.midiOutputMode = mode;
        p.togglePlayback (0.0);
        for (int block = 0; block < 40; ++block)
        {
            midi.clear();
            p.processBlock (audio, midi);
            for (int ch = 0; ch < audio.getNumChannels(); ++ch)
                for (int i = 0; i < audio.getNumSamples(); ++i)
                    ASSERT_TRUE (std::isfinite (audio.getSample (ch, i)));
        }
        p.stopPlayback();
    }
    p.releaseResources();
}

// A sketch reopened plays its synth at the saved level from the first
// block: no glide down from the default level, which bursts at play start.
// The first block sounds as it does when played again later.
TEST_F (ProcessorState, TheSynthLevelStartsAtTheSavedValue)
{
    // At -60 dB the first block must be exact silence; at -20 dB the first block after reopening
    // must match a later start within 5%.
    for (const float level : { -60.0f, -20.0f })
    {
        SCOPED_TRACE (level);
        NoctavelleAudioProcessor saved;
        saved.builtInSynth.setLevelDb (level);
        storeEdit (saved.noteStore).createNote (69, 0.0, 4.0);

        NoctavelleAudioProcessor p;
        load (p, stateOf (saved));
        p.prepareToPlay (44100.0, 512);
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        // Starts playback, records the peak of channel 0 in the first block, plays 60 blocks, then
        // stops and runs 60 more so the next call starts from silence.
        const auto firstBlockPeak = [&] {
            p.togglePlayback (0.0);
            float peak = -1.0f;
            for (int block = 0; block < 60; ++block)
            {
                midi.clear();
                p.processBlock (audio, midi);
                if (block == 0)
                    peak = audio.getMagnitude (0, 0, 512);
            }
            p.togglePlayback (0.0); // stops
            for (int block = 0; block < 60; ++block)
            {
                midi.clear();
                p.processBlock (audio, midi);
            }
            return peak;
        };

        // The first call runs right after the read; the second runs after a whole play and stop,
        // when no level change can still be pending.
        const auto reopened = firstBlockPeak();
        const auto later = firstBlockPeak();
        if (level <= -60.0f)
        {
            EXPECT_EQ (reopened, 0.0f) << "-60 dB is silence";
            continue;
        }
        EXPECT_GT (later, 0.001f);
        // With a later peak of 0.1, the reopened peak must lie between 0.095 and 0.105.
        EXPECT_NEAR (reopened, later, later * 0.05f);
    }
}
