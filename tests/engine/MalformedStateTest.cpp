/*
 * Feeds NoctavelleAudioProcessor hand-built saved states that its readers must refuse or cap. It
 * checks that a refused load leaves both the saved bytes and the stateLoaded flag untouched. The
 * helpers frame text with wrap, load it through setStateInformation and read the result back
 * through getStateInformation, so every check compares what a host would see. A fixture note gives
 * the processor non-empty state to compare against, and the fixture restores the shared theme
 * afterwards. Separate tests pin down the number parser's limits and the chop slice id formula.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "editor/ThemeManager.h"
#include "engine/ChopSlicing.h"
#include "engine/NoteXml.h"
#include "engine/StateBinary.h"
#include "engine/StateValues.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/StoreEdit.h"

// Saved states that once hung, crashed or exhausted memory, each written here
// byte for byte: loading them must change nothing (or load what is safe), and
// saving must keep working afterwards.
namespace
{
// Frames text as a four-byte tag, a 32-bit length, the text and a terminating zero byte; for the
// 13 characters of "<a><?x?>b</a>" that is 4 + 4 + 13 + 1 = 22 bytes.
juce::MemoryBlock wrap (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// Joins count copies of part, reserving the whole length first because some cases build 100,000 or
// more copies; a count of 0 gives an empty string.
std::string repeated (const std::string& part, int count)
{
    std::string text;
    text.reserve (part.size() * (size_t) count);
    for (int i = 0; i < count; ++i)
        text += part;
    return text;
}

std::string notesWith (const std::string& inner) { return "<Noctavelle><Notes>" + inner + "</Notes></Noctavelle>"; }

juce::MemoryBlock stateOf (NoctavelleAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

void load (NoctavelleAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

std::vector<int> idsOf (NoctavelleAudioProcessor& p)
{
    std::vector<int> ids;
    for (const auto& n : p.noteStore.copyNotes())
        ids.push_back (n.id);
    return ids;
}

class MalformedState : public testing::Test
{
protected:
    void SetUp() override
    {
        // The theme manager is shared by every test, so its current theme is saved here and
        // restored in TearDown, keeping any theme a loaded state applies from reaching later
        // tests.
        savedTheme = getThemeManager().createThemeXml();
        NoteData note;
        note.noteNumber = 67;
        // One note with number 67 makes the state non-empty: a refused load that cleared the notes
        // would change the saved bytes and fail the comparison.
        storeEdit (processor.noteStore).addNote (note);
    }

    void TearDown() override { getThemeManager().readThemeXml (*savedTheme); }

    std::unique_ptr<juce::XmlElement> savedTheme;
    NoctavelleAudioProcessor processor;
};
} // namespace

TEST_F (MalformedState, RefusedStatesChangeNothing)
{
    struct Case { const char* name; juce::MemoryBlock bytes; };
    const Case cases[] = {
        // Hung the framework's parser: an instruction inside an element (22 bytes).
        { "instruction inside an element", wrap ("<a><?x?>b</a>") },
        { "instruction inside our root", wrap ("<Noctavelle><?x?><Notes/></Noctavelle>") },
        { "not UTF-8 after <?", wrap ("<Noctavelle><?\xff\xfe\xfd") },
        { "comment inside an element", wrap ("<Noctavelle><!-- x --><Notes/></Noctavelle>") },
        { "entity definitions", wrap ("<!DOCTYPE a [<!ENTITY e \"x\">]><Noctavelle/>") },
        // Read past the end of the text: a hexadecimal reference left open.
        { "open hexadecimal reference", wrap ("<Noctavelle>&#X8") },
        { "open reference in a value", wrap ("<Noctavelle version=\"&#x41\"><Notes/></Noctavelle>") },
        // Overflowed the parser's stack.
        { "100,000 nested elements", wrap (repeated ("<a>", 100000)) },
        // Exhausted memory when 10 million arrived: beyond the note limit.
        { "one note too many", wrap (notesWith (repeated ("<N/>", maxSketchNotes + 1))) },
        { "one curve point too many",
          wrap (notesWith ("<Note>" + repeated ("<PP t=\"0.5\" p=\"1\"/>", maxCurvePoints + 1) + "</Note>")) },
        // The notes reader takes only what the writer writes.
        { "text among the notes", wrap (notesWith ("<Note/>text<Note/>")) },
        { "notes closed by another tag", wrap ("<Noctavelle><Notes><Note/></Other></Noctavelle>") },
        { "unknown reference in a note", wrap (notesWith ("<Note nn=\"&x;\"/>")) },
        { "one LFO point too many",
          wrap (notesWith ("<Note><LFO>" + repeated ("<SP/>", maxCurvePoints + 1) + "</LFO></Note>")) },
    };

    // Each case takes its own before snapshot, so a case that did alter the state is reported by
    // itself rather than failing every case after it.
    for (const auto& c : cases)
    {
        const auto before = stateOf (processor);
        // Both the low-level reader and the processor's load path must refuse the bytes; the load
        // must leave the saved bytes identical and must not raise stateLoaded.
        EXPECT_FALSE (readStateBinary (c.bytes.getData(), (int) c.bytes.getSize())) << c.name;
        load (processor, c.bytes);
        EXPECT_EQ (stateOf (processor), before) << c.name;
        EXPECT_FALSE (processor.stateLoaded.load()) << c.name;
    }
}

TEST_F (MalformedState, SketchesAtTheLimitsStillLoad)
{
    // One note carrying exactly maxCurvePoints pitch points, then 999 empty notes, 1000 in all;
    // the count of 1000 afterwards also shows the load replaced the fixture's note rather than
    // adding to it.
    load (processor, wrap (notesWith ("<Note>" + repeated ("<PP t=\"0.5\" p=\"1\"/>", maxCurvePoints) + "</Note>"
                                      + repeated ("<Note/>", 999))));
    const auto notes = processor.noteStore.copyNotes();
    ASSERT_EQ (notes.size(), 1000u);
    EXPECT_EQ (notes[0].pitchPoints.size(), (size_t) maxCurvePoints);
}

TEST_F (MalformedState, MixedContentInTheHostedPlugInSavesAfterLoading)
{
    // Text beside elements is kept verbatim by the host; the framework's
    // one-line writer then crashed on every save.
    const std::string plugin = "<PLUGIN name=\"Synth\" format=\"VST3\" category=\"Instrument\" manufacturer=\"M\" "
                               "version=\"1\" file=\"/nowhere/Synth.vst3\" uniqueId=\"1\" isInstrument=\"1\" "
                               "fileTime=\"0\" infoUpdateTime=\"0\" numInputs=\"0\" numOutputs=\"2\" isShell=\"0\" "
                               "uid=\"2\"/>";
    // The first form puts text around PLUGIN and inside RecentPaths, the second around PluginState
    // and inside nested elements; only the second has PluginState, hence the conditional check
    // below.
    for (const auto& hosted : { "<HostedPlugin>text" + plugin + "<RecentPaths>a<Path>/p</Path>b</RecentPaths>tail</HostedPlugin>",
                                "<HostedPlugin>" + plugin + "x<PluginState>AAEC</PluginState>y<Other>z<Deep>w</Deep></Other></HostedPlugin>" })
    {
        load (processor, wrap ("<Noctavelle>" + hosted + "</Noctavelle>"));
        const auto saved = stateOf (processor);
        const auto document = readStateBinary (saved.getData(), (int) saved.getSize());
        ASSERT_TRUE (document) << hosted;
        const auto* kept = document->root->getChildByName ("HostedPlugin");
        ASSERT_NE (kept, nullptr);
        ASSERT_NE (kept->getChildByName ("PLUGIN"), nullptr) << "the element is kept for the next save";
        for (const auto* child : kept->getChildIterator())
        {
            EXPECT_FALSE (child->isTextElement()) << "text beside elements is dropped";
        }
        if (const auto* state = kept->getChildByName ("PluginState"))
        {
            EXPECT_EQ (state->getAllSubText(), "AAEC") << "text alone in an element is kept";
        }

        load (processor, saved);
        EXPECT_EQ (stateOf (processor), saved) << "save, load, save gives the same bytes";
    }
}

TEST_F (MalformedState, EveryLoadNumbersNotesFromOne)
{
    const auto sketch = wrap (notesWith ("<Note nn=\"60\"/><Note nn=\"62\"/><Note nn=\"64\"/>"));
    for (int i = 0; i < 3; ++i)
    {
        // pushUndo records the state before each load, so after the loop three steps are on the
        // undo stack, the oldest holding the fixture's note.
        processor.noteStore.pushUndo();
        load (processor, sketch);
        EXPECT_EQ (idsOf (processor), (std::vector<int> { 1, 2, 3 })) << "load " << i;
    }

    // A step from before the loads holds ids the new numbering handed out
    // again; after undoing into it, new notes still get ids of their own.
    processor.noteStore.undo();
    processor.noteStore.undo();
    processor.noteStore.undo();
    // After three undos the store is back to the fixture's state; the new note's id must not
    // repeat any id there, and exactly one note must carry the id addNote returned.
    const auto added = storeEdit (processor.noteStore).addNote (NoteData {});
    const auto ids = idsOf (processor);
    EXPECT_EQ (std::set<int> (ids.begin(), ids.end()).size(), ids.size());
    EXPECT_EQ (std::count (ids.begin(), ids.end(), added), 1);
}

TEST (StateNumbers, LongExponentsReadAsTheirLimits)
{
    // The framework's reader overflowed an int on these exponents.
    EXPECT_TRUE (std::isinf (parseStateDouble ("1e99999999999")));
    // A long run of leading zeros still reads as exponent 9, giving -2.5 × 10^9.
    EXPECT_EQ (parseStateDouble ("-2.5E+000000000000000000009"), -2.5e9);
    EXPECT_EQ (parseStateDouble ("1e-99999999999"), 0.0);
    EXPECT_EQ (parseStateDouble ("1.5e3"), 1500.0);
    EXPECT_EQ (parseStateDouble ("0.25"), 0.25);
}

TEST (ChopSliceIds, FollowThePlainFormulaAndNeverOverflowOrTurnPositive)
{
    // The formula is -(id × 100) - 1 - index: (1, 0) gives -100 - 1 = -101 and (7, 3) gives -700 -
    // 1 - 3 = -704.
    EXPECT_EQ (chopSliceId (1, 0), -101);
    EXPECT_EQ (chopSliceId (7, 3), -704);
    // 21,474,835 is the largest id the formula fits: with index 99 it gives -2,147,483,600, just
    // above the int minimum of -2,147,483,648, while id 21,474,836 would reach -2,147,483,700.
    EXPECT_EQ (chopSliceId (21474835, 99), -(21474835 * 100) - 1 - 99);

    // Ids beyond the formula's reach (21,474,836 and up) once overflowed and
    // could meet a note's id.
    for (const int id : { 21474836, 21474837, std::numeric_limits<int>::max(), 0, -5, std::numeric_limits<int>::min() })
        for (const int index : { 0, 1, maxChopRanges - 1 })
            EXPECT_LT (chopSliceId (id, index), 0) << id << " " << index;

    // Even at the largest id the result must still differ by index, so two slices of one chop do
    // not share an id.
    EXPECT_NE (chopSliceId (std::numeric_limits<int>::max(), 0), chopSliceId (std::numeric_limits<int>::max(), 1));
}
