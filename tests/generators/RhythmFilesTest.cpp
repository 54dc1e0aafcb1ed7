/*
 * Checks how rhythm patterns are read from MIDI data and how the rhythm list joins built-in
 * rhythms with the user's files. midiFileData writes a MIDI file in memory from note hits,
 * optional tempo changes and a chosen resolution, and read passes it to readRhythm. Each test
 * therefore gives its notes in ticks and expects steps in quarter-note beats. RhythmListTest
 * clears the Rhythms folder under the app-data folder before and after each test. Its last test
 * swaps the user-folder override for one without an app-data folder and then puts the rooted one
 * back.
 */
#include <gtest/gtest.h>

#include "generators/RhythmFiles.h"
#include "generators/RhythmList.h"
#include "platform/RootedUserFolders.h"
#include "support/StuckPipe.h"
#include "support/TestEnvironment.h"

namespace
{
struct Hit
{
    int track;
    int tick;
    juce::MidiMessage message;
};

// Each tempo becomes microseconds per quarter note, 60000000 / bpm (100 bpm gives 600000), and
// always goes on the first track; a hit's track must be below tracks.
juce::MemoryBlock midiFileData (const std::vector<Hit>& hits, int tracks = 1, int ppq = 480,
                                const std::vector<std::pair<int, double>>& tempos = {})
{
    std::vector<juce::MidiMessageSequence> sequences ((size_t) tracks);
    for (const auto& [tick, bpm] : tempos)
    {
        auto tempo = juce::MidiMessage::tempoMetaEvent ((int) (60000000.0 / bpm));
        tempo.setTimeStamp (tick);
        sequences[0].addEvent (tempo);
    }
    for (const auto& hit : hits)
    {
        auto m = hit.message;
        m.setTimeStamp (hit.tick);
        sequences[(size_t) hit.track].addEvent (m);
    }

    juce::MidiFile file;
    file.setTicksPerQuarterNote (ppq);
    for (const auto& sequence : sequences)
        file.addTrack (sequence);

    juce::MemoryOutputStream out;
    file.writeTo (out);
    return out.getMemoryBlock();
}

std::optional<RhythmPattern> read (const juce::MemoryBlock& data)
{
    // The stream reads the block in place without keeping its own copy, which holds here because
    // readRhythm finishes before the block goes out of scope.
    juce::MemoryInputStream in (data, false);
    return readRhythm (in);
}

// Channel 1 and note 36 unless given; the note-on has velocity 100.
Hit on (int tick, int note = 36, int track = 0) { return { track, tick, juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) }; }
Hit off (int tick, int note = 36, int track = 0) { return { track, tick, juce::MidiMessage::noteOff (1, note) }; }

// Only start and end are compared, in order, to 1e-12.
void expectSteps (const RhythmPattern& pattern, const std::vector<RhythmStep>& expected)
{
    ASSERT_EQ (pattern.steps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR (pattern.steps[i].start, expected[i].start, 1e-12) << i;
        EXPECT_NEAR (pattern.steps[i].end, expected[i].end, 1e-12) << i;
    }
}
} // namespace

TEST (RhythmFiles, ComputedBuiltIns)
{
    const auto rhythms = computedBuiltInRhythms();
    const char* names[] = { "8ths", "16ths", "Quarter", "Dotted 8th", "Swing", "Off-Beat",
                            "Tresillo", "Clave", "Trap", "Waltz", "Stutter", "Euclidean" };
    // Names, counts and lengths follow the order computedBuiltInRhythms returns, so adding or
    // reordering a built-in means editing all three arrays.
    const size_t counts[] = { 8, 16, 4, 8, 8, 4, 6, 5, 13, 3, 8, 5 };
    const double lengths[] = { 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 1, 4 };
    ASSERT_EQ (rhythms.size(), 12u);
    for (size_t i = 0; i < rhythms.size(); ++i)
    {
        EXPECT_EQ (rhythms[i].first, names[i]);
        EXPECT_EQ (rhythms[i].second.steps.size(), counts[i]) << names[i];
        EXPECT_EQ (rhythms[i].second.length, lengths[i]) << names[i];
        EXPECT_TRUE (std::is_sorted (rhythms[i].second.steps.begin(), rhythms[i].second.steps.end())) << names[i];
    }

    // Dotted 8th steps sound 85 % of their span: 0..0.75 ends at 0.75 × 0.85 = 0.6375, and the
    // 0.25 span from 0.75 ends at 0.9625. Euclidean below follows the same rule on half-beat
    // spans, each ending 0.425 after its start.
    expectSteps (rhythms[3].second, { { 0, 0.6375 }, { 0.75, 0.9625 }, { 1, 1.6375 }, { 1.75, 1.9625 },
                                      { 2, 2.6375 }, { 2.75, 2.9625 }, { 3, 3.6375 }, { 3.75, 3.9625 } });
    EXPECT_NEAR (rhythms[4].second.steps[1].start, 0.667, 1e-12);
    EXPECT_NEAR (rhythms[4].second.steps[7].end, 3.9, 1e-12);
    expectSteps (rhythms[11].second, { { 0, 0.425 }, { 0.5, 0.925 }, { 1.5, 1.925 }, { 2, 2.425 }, { 3, 3.425 } });
    EXPECT_NEAR (rhythms[10].second.steps[7].start, 0.875, 1e-12);
}

TEST (RhythmFiles, EmbeddedRhythm)
{
    const auto rhythm = embeddedRhythm();
    ASSERT_TRUE (rhythm.has_value());
    EXPECT_EQ (rhythm->length, 4.0);
    expectSteps (*rhythm, { { 0, 0.25 }, { 0.625, 0.875 }, { 1, 1.25 }, { 1.625, 1.875 }, { 2, 2.25 },
                            { 2.625, 2.875 }, { 3, 3.25 }, { 3.3125, 3.5 }, { 3.625, 3.875 } });
}

TEST (RhythmFiles, BeatsCountQuarterNotesWhateverTheTempo)
{
    // Tempo 100, then 60 from beat 2: the notes still sit on their beats.
    const auto data = midiFileData ({ on (0), off (240), on (960), off (1200), on (1920), off (2160) },
                                    1, 480, { { 0, 100.0 }, { 960, 60.0 } });
    const auto rhythm = read (data);
    ASSERT_TRUE (rhythm.has_value());
    expectSteps (*rhythm, { { 0, 0.5 }, { 2, 2.5 }, { 4, 4.5 } });
    // The last note ends at 4.5 and the length comes out as 8, a whole number of 4-beat bars; the
    // coarse file ending at 2.5 gives 4.
    EXPECT_EQ (rhythm->length, 8.0);

    // Another resolution reads the same.
    const auto coarse = read (midiFileData ({ on (0), off (48), on (192), off (240) }, 1, 96));
    ASSERT_TRUE (coarse.has_value());
    expectSteps (*coarse, { { 0, 0.5 }, { 2, 2.5 } });
    EXPECT_EQ (coarse->length, 4.0);
}

TEST (RhythmFiles, NotesAndTheirEnds)
{
    // A note from beat 0 to 5 takes two bars.
    const auto long5 = read (midiFileData ({ on (0), off (2400) }));
    ASSERT_TRUE (long5.has_value());
    // 2400 ticks at 480 per quarter is beat 5, past one 4-beat bar, so the length rounds up to 8.
    EXPECT_EQ (long5->length, 8.0);

    // Note-ons alone make no steps: the file is left out.
    EXPECT_FALSE (read (midiFileData ({ on (0), on (480, 38) })).has_value());

    // A second note-on replaces the open start: one step from the second.
    const auto restarted = read (midiFileData ({ on (0), on (480), off (960) }));
    ASSERT_TRUE (restarted.has_value());
    expectSteps (*restarted, { { 1, 2 } });

    // A note-on of velocity 0 ends a note; tracks (read in order) and
    // channels share the open notes.
    const auto shared = read (midiFileData ({ on (0, 40, 0), { 1, 240, juce::MidiMessage::noteOn (2, 40, (juce::uint8) 0) },
                                              on (480, 41, 0), off (720, 41, 1) }, 2));
    ASSERT_TRUE (shared.has_value());
    expectSteps (*shared, { { 0, 0.5 }, { 1, 1.5 } });

    // Not a MIDI file at all.
    juce::MemoryBlock junk ("not midi", 8);
    // Eight bytes with no MIDI header give no pattern at all.
    EXPECT_FALSE (read (junk).has_value());
}

class RhythmListTest : public testing::Test
{
protected:
    void SetUp() override { folder().deleteRecursively(); }
    void TearDown() override { folder().deleteRecursively(); }

    static juce::File folder() { return getAppDataFolder().getChildFile ("Rhythms"); }

    // An ASSERT here returns only from this helper, so a failed write does not stop the calling
    // test.
    static void writeFile (const juce::String& name, const juce::MemoryBlock& data)
    {
        ASSERT_TRUE (folder().getChildFile (name).replaceWithData (data.getData(), data.getSize()));
    }
};

TEST_F (RhythmListTest, BuiltInsThenTheUsersFilesByPath)
{
    EXPECT_EQ (rhythmsFolder(), folder());

    RhythmList list;
    list.loadRhythms();
    // The 12 computed rhythms plus one more at index 12, QuilloRhythm, whose 9 steps match the
    // embedded pattern.
    EXPECT_EQ (list.getBuiltInRhythmCount(), 13);
    EXPECT_EQ (list.getNames().size(), 13);
    EXPECT_EQ (list.getNames()[12], "QuilloRhythm");
    EXPECT_EQ (list.getPatterns()[12].steps.size(), 9u);
    EXPECT_TRUE (folder().isDirectory());  // created for the user to fill

    const auto oneNote = midiFileData ({ on (0), off (240) });
    writeFile ("b.mid", oneNote);
    writeFile ("A.midi", midiFileData ({ on (0), off (480), on (480), off (960) }));
    writeFile ("x.y.mid", oneNote);
    // Of these, only b.mid, A.midi and x.y.mid are expected to load: empty.mid has only a note-on,
    // broken.mid is a bare header, notes.txt has another extension and sub/deep.mid sits in a
    // subfolder.
    writeFile ("empty.mid", midiFileData ({ on (0) }));
    writeFile ("broken.mid", juce::MemoryBlock ("MThd", 4));
    writeFile ("notes.txt", oneNote);
    ASSERT_TRUE (folder().getChildFile ("sub").createDirectory());
    writeFile ("sub/deep.mid", oneNote);
    // A pipe where a file should be is passed over, never waited on.
    const StuckPipe pipe (folder().getChildFile ("pipe.mid"));
    ASSERT_TRUE (pipe.isMade());

    list.loadUserRhythms();
    EXPECT_FALSE (pipe.hadToRelease());
    // User names follow the built-ins in path order, A before b, with only the last extension cut,
    // so x.y.mid is listed as x.y.
    ASSERT_EQ (list.getNames().size(), 16);
    EXPECT_EQ (list.getNames()[13], "A");
    EXPECT_EQ (list.getNames()[14], "b");
    EXPECT_EQ (list.getNames()[15], "x.y");
    EXPECT_EQ (list.getPatterns()[13].steps.size(), 2u);
    EXPECT_EQ (list.getPatterns().size(), 16u);

    // A reload replaces the user part and leaves the built-ins alone.
    folder().getChildFile ("b.mid").deleteFile();
    list.loadUserRhythms();
    EXPECT_EQ (list.getNames().size(), 15);
    EXPECT_EQ (list.getNames()[12], "QuilloRhythm");
    EXPECT_EQ (list.getNames()[14], "x.y");
}

namespace
{
class NoAppDataFolders : public RootedUserFolders
{
public:
    using RootedUserFolders::RootedUserFolders;
    // Returns an empty juce::File where the app-data folder would be.
    juce::File getAppDataFolder() const override { return {}; }
};
} // namespace

TEST_F (RhythmListTest, WithoutAnAppDataFolderNothingIsCreated)
{
    const auto root = NoctavelleTestEnvironment::getRoot();
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    // Records whether a Rhythms folder was already in the working directory, so the check below
    // catches only one made during the load.
    const auto previous = cwd.getChildFile ("Rhythms").exists();

    setUserFoldersOverride (std::make_shared<NoAppDataFolders> (root));
    EXPECT_EQ (rhythmsFolder(), juce::File());

    RhythmList list;
    list.loadRhythms();
    // The rooted override is restored right after loading and before any expectation, so later
    // tests see normal folders even if one here fails.
    setUserFoldersOverride (std::make_shared<RootedUserFolders> (root));

    EXPECT_EQ (list.getNames().size(), 13);
    EXPECT_EQ (cwd.getChildFile ("Rhythms").exists(), previous);
    // An empty rhythms path must not lead to a Rhythms folder in the working directory or at the
    // file-system root.
    EXPECT_FALSE (juce::File ("/Rhythms").exists());
}
