#include <gtest/gtest.h>


#include "settings/CustomChordFile.h"
#include "support/ThreadCpuTime.h"

namespace
{
// A folder of its own for each test, removed afterwards.
class CustomChordFiles : public testing::Test
{
protected:
    juce::TemporaryFile folderName;
    juce::File folder = folderName.getFile();
    juce::File file = folder.getChildFile ("custom_chords.json");

    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    static CustomChordDef chord (const juce::String& name, std::vector<int> intervals)
    {
        CustomChordDef c;
        c.name = name;
        c.intervals = std::move (intervals);
        return c;
    }

    static std::vector<juce::String> names (const std::vector<CustomChordDef>& chords)
    {
        std::vector<juce::String> result;
        for (const auto& c : chords)
            result.push_back (c.name);
        return result;
    }
};
} // namespace

TEST_F (CustomChordFiles, RoundTripKeepsEveryFieldAndOrder)
{
    std::vector<CustomChordDef> chords { chord ("Wide", { 0, 7, 16, 24 }), chord ("Odd", { 7, 0, 4 }) };
    chords[1].allowInversions = false;
    chords[1].family = "Mine";

    CustomChordFile writer (file);
    ASSERT_TRUE (writer.save (chords));

    // One line, keys in their order.
    const auto text = file.loadFileAsString();
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_TRUE (text.startsWith ("[{\"name\": \"Wide\", \"family\": \"Custom\", \"allowInversions\": true, "
                                  "\"intervals\": [0, 7, 16, 24]}"))
        << text;

    CustomChordFile reader (file);
    const auto loaded = reader.load();
    ASSERT_TRUE (loaded.has_value());
    ASSERT_EQ (loaded->size(), 2u);
    EXPECT_EQ ((*loaded)[0].intervals, (std::vector<int> { 0, 7, 16, 24 }));
    EXPECT_EQ ((*loaded)[1].intervals, (std::vector<int> { 7, 0, 4 }));
    EXPECT_EQ ((*loaded)[1].family, "Mine");
    EXPECT_FALSE ((*loaded)[1].allowInversions);
}

TEST_F (CustomChordFiles, HostileContentIsClampedOrIgnored)
{
    struct Case
    {
        const char* text;
        bool loads;
        std::vector<std::vector<int>> intervals;
        std::vector<const char*> names;
    };
    juce::String many = "[{\"name\": \"Many\", \"intervals\": [";
    for (int i = 0; i < 40; ++i)
        many << (i == 0 ? "" : ", ") << i;
    many << "]}]";
    const std::vector<Case> cases {
        { "", false, {}, {} },
        { "not json", false, {}, {} },
        { "{}", false, {}, {} },
        { "[]", true, {}, {} },
        { "[{\"intervals\": []}]", true, { { 0 } }, { "Custom" } },
        { "[5, \"x\", null]", true, { { 0 }, { 0 }, { 0 } }, { "Custom", "Custom", "Custom" } },
        { "[{\"name\": \"Far\", \"intervals\": [0, 1e300, -99999999999, 130, -128, 64]}]", true,
          { { 0, 127, -127, 127, -127, 64 } }, { "Far" } },
        { "[{\"name\": \"Str\", \"intervals\": \"0 4 7\"}]", true, { { 0 } }, { "Str" } },
    };
    for (const auto& c : cases)
    {
        const auto parsed = CustomChordFile::parse (c.text);
        ASSERT_EQ (parsed.has_value(), c.loads) << c.text;
        if (! parsed)
            continue;
        ASSERT_EQ (parsed->size(), c.intervals.size()) << c.text;
        for (size_t i = 0; i < parsed->size(); ++i)
        {
            EXPECT_EQ ((*parsed)[i].intervals, c.intervals[i]) << c.text;
            EXPECT_EQ ((*parsed)[i].name, juce::String (c.names[i])) << c.text;
        }
    }

    // At most 32 intervals of a chord are kept.
    const auto parsed = CustomChordFile::parse (many);
    ASSERT_TRUE (parsed.has_value());
    ASSERT_EQ ((*parsed)[0].intervals.size(), 32u);
    EXPECT_EQ ((*parsed)[0].intervals.back(), 31);

    // A file that does not hold an array leaves the caller's list alone.
    file.replaceWithText ("{\"name\": \"x\"}");
    EXPECT_FALSE (CustomChordFile (file).load().has_value());
    EXPECT_FALSE (CustomChordFile (folder.getChildFile ("missing.json")).load().has_value());
}

TEST_F (CustomChordFiles, TwoInstancesKeepEachOthersChords)
{
    file.replaceWithText (CustomChordFile::toJson ({ chord ("Shared", { 0, 5 }), chord ("Doomed", { 0, 6 }) }));
    CustomChordFile first (file), second (file);
    auto mine = *first.load();
    auto theirs = *second.load();

    // The second adds a chord and deletes one; the first, unaware, adds its own.
    theirs.push_back (chord ("Second", { 0, 3 }));
    theirs.erase (theirs.begin() + 1);
    ASSERT_TRUE (second.save (theirs));

    mine.push_back (chord ("First", { 0, 4 }));
    ASSERT_TRUE (first.save (mine));

    EXPECT_EQ (names (mine), (std::vector<juce::String> { "Shared", "First", "Second" }));
    EXPECT_EQ (names (*CustomChordFile (file).load()), (std::vector<juce::String> { "Shared", "First", "Second" }));

    // The first deletes the shared chord: the deletion survives its next save.
    mine.erase (mine.begin());
    ASSERT_TRUE (first.save (mine));
    EXPECT_EQ (names (*CustomChordFile (file).load()), (std::vector<juce::String> { "First", "Second" }));

    // The same name with other intervals is another chord.
    theirs = *second.load();
    theirs.push_back (chord ("First", { 0, 4, 9 }));
    ASSERT_TRUE (second.save (theirs));
    EXPECT_EQ (names (theirs), (std::vector<juce::String> { "First", "Second", "First" }));
}

TEST_F (CustomChordFiles, ACorruptFileDoesNotMakeAnInstanceForgetItsChords)
{
    file.replaceWithText (CustomChordFile::toJson ({ chord ("Kept", { 0, 5 }) }));
    CustomChordFile instance (file);
    auto chords = *instance.load();
    file.replaceWithText ("[{\"name\": ");
    chords.push_back (chord ("New", { 0, 2 }));
    ASSERT_TRUE (instance.save (chords));
    EXPECT_EQ (names (*CustomChordFile (file).load()), (std::vector<juce::String> { "Kept", "New" }));
}

TEST_F (CustomChordFiles, AFailedSaveReportsItAndKeepsTheList)
{
    // Something that is not a file stands where the chords go: the write
    // cannot take its place.
    ASSERT_TRUE (file.createDirectory());
    CustomChordFile instance (file);
    EXPECT_FALSE (instance.load().has_value());
    std::vector<CustomChordDef> chords { chord ("New", { 0, 2 }) };
    EXPECT_FALSE (instance.save (chords));
    EXPECT_EQ (names (chords), (std::vector<juce::String> { "New" }));
    EXPECT_TRUE (file.isDirectory());
}

TEST_F (CustomChordFiles, NumbersTheReaderCannotHoldAreRefused)
{
    // A digit run past what the framework's reader can gather, found by the
    // fuzz target: refused as a whole, never read.
    file.replaceWithText ("[{\"name\": \"Big\", \"intervals\": [" + juce::String::repeatedString ("2", 90) + "]}]");
    EXPECT_FALSE (CustomChordFile (file).load().has_value());
    file.replaceWithText ("[{\"name\": \"Ok\", \"intervals\": [222222222222]}]");
    const auto loaded = CustomChordFile (file).load();
    ASSERT_TRUE (loaded.has_value());
    EXPECT_EQ ((*loaded)[0].intervals, (std::vector<int> { 127 }));
}

TEST_F (CustomChordFiles, MergingVeryLongListsIsQuick)
{
    std::vector<CustomChordDef> known;
    for (int i = 0; i < 40000; ++i)
        known.push_back (chord ("c" + juce::String (i), { 0 }));
    auto mine = known;
    mine.push_back (chord ("Added", { 0, 3, 7 }));

    // The merge before each write took 56 seconds on such lists.
    const auto began = threadCpuMilliseconds();
    const auto merged = CustomChordFile::merge (mine, known, known);
    EXPECT_LT (threadCpuMilliseconds() - began, 2000.0 * sanitizerSlowdown);
    ASSERT_EQ (merged.size(), 40001u);
    EXPECT_EQ (merged.back().name, "Added");
    EXPECT_EQ (merged[39999].name, "c39999");
}

TEST_F (CustomChordFiles, AListThatSavesLoadsAgain)
{
    // Chords with every field at its longest: each name and family escapes
    // to twelve bytes a character.
    const auto longest = [] (int i)
    {
        CustomChordDef c;
        c.name = juce::String (i).paddedLeft ('0', 6)
                 + juce::String::repeatedString (juce::CharPointer_UTF8 ("\xf0\x9d\x84\x9e"), 94);
        c.family = c.name;
        c.allowInversions = false;
        c.intervals.assign (CustomChordFile::maxIntervals, -CustomChordFile::intervalLimit);
        return c;
    };
    // Written out, n such chords take n times the bytes of a list of one:
    // the brackets of the list stand for the ", " between its elements.
    const auto perChord = CustomChordFile::toJson ({ longest (0) }).getNumBytesAsUTF8();
    std::vector<CustomChordDef> chords;
    while (chords.size() < CustomChordFile::maxFileBytes / perChord)
        chords.push_back (longest ((int) chords.size()));
    ASSERT_TRUE (CustomChordFile::fits (chords));

    CustomChordFile writer (file);
    ASSERT_TRUE (writer.save (chords));
    const auto loaded = CustomChordFile (file).load();
    ASSERT_TRUE (loaded.has_value());
    ASSERT_EQ (loaded->size(), chords.size());
    EXPECT_TRUE (loaded->back().sameChord (chords.back()));
    EXPECT_EQ (loaded->back().family, chords.back().family);

    // One more does not fit: the save is refused and the file keeps the
    // list the next start reads.
    const auto written = file.loadFileAsString();
    chords.push_back (longest ((int) chords.size()));
    EXPECT_FALSE (CustomChordFile::fits (chords));
    EXPECT_FALSE (writer.save (chords));
    EXPECT_EQ (file.loadFileAsString(), written);

    // Forty thousand plain chords, some three megabytes written out, were
    // saved and then never read again.
    std::vector<CustomChordDef> many;
    for (int i = 0; i < 40000; ++i)
        many.push_back (chord ("c" + juce::String (i), { 0, 4, 7 }));
    EXPECT_FALSE (CustomChordFile::fits (many));
    EXPECT_FALSE (CustomChordFile (file).save (many));
    EXPECT_EQ (file.loadFileAsString(), written);
}
