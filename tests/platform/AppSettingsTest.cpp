/*
 * Exercises the settings record kept in the program data folder and its JSON file. The tests cover
 * defaults written on one line at a first start, clamping of each value on reading, a session id
 * kept or replaced, backups of files that do not read as an object, and scan folders kept or
 * dropped. They also cover folders whose names are not UTF-8, which are written back byte for
 * byte, and setters that save at once. initialise is the start path that may write the file, while
 * load on a missing file writes nothing. Each test builds AppSettings over its own KeyBindings,
 * and Restart loads a second pair to see what the file now holds.
 */
#include <cerrno>
#include <chrono>
#include <functional>
#include <limits>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "settings/AppSettings.h"
#include "settings/KeyBindings.h"
#include "platform/UserFolders.h"
#include "support/SanitizerSlowdown.h"
#include "support/StalledShare.h"
#include "support/TestEnvironment.h"

namespace
{
// A fresh settings record and key table over an empty program folder; the
// process-wide ones stay out of it so that tests can run in one process.
class AppSettingsTest : public testing::Test
{
protected:
    // Deleting the folder before and after each test means every test starts with no settings file
    // and no backup, and leaves none behind.
    void SetUp() override { getAppDataFolder().deleteRecursively(); }
    void TearDown() override { getAppDataFolder().deleteRecursively(); }

    static void writeFile (const juce::String& text) { getSettingsFile().replaceWithText (text); }
    static juce::String fileText() { return getSettingsFile().loadFileAsString(); }
    // Gives a var with no DynamicObject when the file does not read as an object.
    static juce::var fileJson() { return juce::JSON::parse (getSettingsFile()); }

    // What the next start of the program would see.
    struct Restart
    {
        // Reads the file with load when the Restart is built.
        Restart() { settings.load(); }
        // keys is declared before settings, so it is built first; settings is handed it in its
        // initialiser.
        KeyBindings keys;
        AppSettings settings { keys };
    };

    KeyBindings keys;
    AppSettings settings { keys };
};

// A folder named by bytes that need not be UTF-8.
bool makeFolder (const std::string& path)
{
    // The raw std::string passes the name's bytes to the system unchanged. An existing folder
    // counts as success, so a folder left from an earlier run does not fail the test.
    return ::mkdir (path.c_str(), 0700) == 0 || errno == EEXIST;
}

bool isSessionId (const juce::String& text)
{
    // Exactly 32 characters, all lowercase hex, which is the form freshly made ids must take.
    return text.length() == 32 && text.containsOnly ("0123456789abcdef");
}
} // namespace

TEST_F (AppSettingsTest, FirstStartWritesEveryDefaultOnOneLine)
{
    // With no file present, initialise writes one holding every default and a fresh id.
    settings.initialise();

    const auto file = getSettingsFile();
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getParentDirectory(), getAppDataFolder());
    EXPECT_TRUE (file.isAChildOf (NoctavelleTestEnvironment::getRoot()));

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    ASSERT_GT (bytes.getSize(), 3u);
    EXPECT_NE ((juce::uint8) bytes[0], 0xEF) << "no byte-order mark";

    ASSERT_TRUE (isSessionId (settings.sessionId)) << settings.sessionId;
    // Byte-exact: the whole record is one line with the members in this order, so changing any
    // default, the order or the spacing breaks this test.
    const juce::String expected = "{\"customScanPaths\": [], \"sessionId\": \"" + settings.sessionId
                                  + "\", \"showQuickStartOnOpen\": true, \"rightClickMode\": 0, \"uiScale\": 100, "
                                    "\"showSynthQuickStart\": true, \"showModeOnboarding\": true, "
                                    "\"pitchBendRange\": 48, \"followOffset\": 0.0, \"trackpadScrollSpeed\": 4.0, "
                                    "\"autoExpandTimeline\": false, \"hideGhostsDuringPlayback\": false, "
                                    "\"keyAnalysisBars\": 4, \"cameraFollowSmoothing\": 0.5, "
                                    "\"cameraRightClickFollow\": true, \"cameraShakeAmount\": 0.0}";
    EXPECT_EQ (bytes.toString(), expected);

    // Nothing but the settings file is left in the folder.
    EXPECT_EQ (getAppDataFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories
                                                         | juce::File::ignoreHiddenFiles, "*"), 1);
    // Counting hidden entries too catches any hidden temporary file left beside the settings file.
    EXPECT_EQ (getAppDataFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (AppSettingsTest, LoadingValidatesEveryValue)
{
    struct Case
    {
        const char* json;
        // Reads the one value a case checks, as a double, so a single table holds ints, floats and
        // flags.
        std::function<double (const AppSettings&)> field;
        double expected;
    };

    const auto bendRange = [] (const AppSettings& s) { return (double) s.pitchBendRange; };
    const auto uiScale = [] (const AppSettings& s) { return (double) s.uiScale; };
    const auto bars = [] (const AppSettings& s) { return (double) s.keyAnalysisBars; };
    const auto follow = [] (const AppSettings& s) { return s.followOffset; };
    const auto trackpad = [] (const AppSettings& s) { return (double) s.trackpadScrollSpeed; };
    const auto shake = [] (const AppSettings& s) { return (double) s.cameraShakeAmount; };
    const auto smoothing = [] (const AppSettings& s) { return (double) s.cameraFollowSmoothing; };
    const auto rightClick = [] (const AppSettings& s) { return (double) s.rightClickMode; };
    const auto quickStart = [] (const AppSettings& s) { return s.showQuickStartOnOpen ? 1.0 : 0.0; };
    const auto expand = [] (const AppSettings& s) { return s.autoExpandTimeline ? 1.0 : 0.0; };

    // The cases show these rules. pitchBendRange 36 and 0 fall back to 48, while 24 and 96 stay.
    // uiScale clamps to 100..200 and drops the fraction, so 150.7 gives 150. followOffset clamps
    // to 0..4 and trackpad speed to 1..5. A missing trackpad member gives 3.0, though the
    // constructor's value is 4.0. Text converts when it reads as a number. Huge numbers are
    // clamped before they become int, so 1e20 gives int's maximum.
    const Case cases[] = {
        { R"({"pitchBendRange": 36})", bendRange, 48 },
        { R"({"pitchBendRange": 96})", bendRange, 96 },
        { R"({"pitchBendRange": "24"})", bendRange, 24 },   // numeric string converts
        { R"({"pitchBendRange": 0})", bendRange, 48 },
        { R"({"uiScale": 250})", uiScale, 200 },
        { R"({"uiScale": 50})", uiScale, 100 },
        { R"({"uiScale": "big"})", uiScale, 100 },          // no number: 0, then clamped
        { R"({"uiScale": 150.7})", uiScale, 150 },
        { R"({"keyAnalysisBars": 2})", bars, 4 },
        { R"({"keyAnalysisBars": 32})", bars, 32 },
        { R"({"followOffset": -1})", follow, 0 },
        { R"({"followOffset": 9})", follow, 4 },
        { R"({"followOffset": 2.5})", follow, 2.5 },
        { R"({"cameraShakeAmount": 2})", shake, 1 },
        { R"({"cameraFollowSmoothing": -0.5})", smoothing, 0 },
        { R"({"cameraFollowSmoothing": [1, 2]})", smoothing, 0 },
        { R"({"rightClickMode": 5})", rightClick, 5 },      // kept; behaves as "Context Menu"
        { R"({})", trackpad, 3.0 },                          // absent from a file: the older default
        { R"({"trackpadScrollSpeed": 7})", trackpad, 5 },
        { R"({"trackpadScrollSpeed": 0})", trackpad, 1 },
        { R"({"showQuickStartOnOpen": false})", quickStart, 0 },
        { R"({"showQuickStartOnOpen": 0})", quickStart, 0 },
        { R"({"autoExpandTimeline": true})", expand, 1 },
        { R"({"autoExpandTimeline": "yes"})", expand, 1 },
        { R"([1, 2, 3])", trackpad, 3.0 },                   // top level no object: every default
        { R"([1, 2, 3])", bendRange, 48 },
        { R"([1, 2, 3])", quickStart, 1 },
        // A number no int holds converts with undefined behaviour unless
        // clamped first.
        { R"({"uiScale": 1e308})", uiScale, 200 },
        { R"({"uiScale": -1e308})", uiScale, 100 },
        { R"({"keyAnalysisBars": 1e300})", bars, 4 },
        { R"({"rightClickMode": 1e20})", rightClick, std::numeric_limits<int>::max() },
        { R"({"followOffset": 1e999})", follow, 0 },        // infinite: the default
    };

    for (const auto& c : cases)
    {
        // Each case overwrites the one file and loads it into a fresh record, so no value carries
        // over from the case before.
        writeFile (c.json);
        KeyBindings k;
        AppSettings s (k);
        s.load();
        EXPECT_DOUBLE_EQ (c.field (s), c.expected) << c.json;
    }
}

TEST_F (AppSettingsTest, MissingFileKeepsTheInitialValues)
{
    // With no file, load keeps the constructor's 4.0 and creates neither the file nor a backup.
    settings.load();
    EXPECT_FLOAT_EQ (settings.trackpadScrollSpeed, 4.0f);
    EXPECT_FALSE (getSettingsFile().existsAsFile());
    EXPECT_FALSE (getSettingsBackupFile().existsAsFile());
}

TEST_F (AppSettingsTest, SessionIdIsKeptOrReplacedAtOnce)
{
    writeFile (R"({"sessionId": "0123456789abcdef0123456789abcdef", "uiScale": 120})");
    // A valid id already in the file is kept.
    settings.initialise();
    EXPECT_EQ (settings.sessionId, "0123456789abcdef0123456789abcdef");

    // An empty id and a file that is not an object both get a new id, and the file holds it right
    // after initialise, with no save called.
    for (const auto* text : { R"({"sessionId": "", "uiScale": 120})", R"(["not", "an", "object"])" })
    {
        writeFile (text);
        KeyBindings k;
        AppSettings s (k);
        s.initialise();
        ASSERT_TRUE (isSessionId (s.sessionId)) << text;
        EXPECT_EQ (fileJson()["sessionId"].toString(), s.sessionId) << "saved at once: " << text;
    }
}

TEST_F (AppSettingsTest, SessionIdsThatAreNotShortHexAreReplaced)
{
    // 66 characters is too long. The other two hold characters outside hex, one of them a quote
    // that JSON::toString escapes in the file.
    const juce::String longId = juce::String::repeatedString ("ab", 33);
    for (const auto& id : { longId, juce::String ("0123-not-hex"), juce::String ("\" + x") })
    {
        // The var holds a counted reference to the DynamicObject and frees it when the last
        // reference goes.
        auto* object = new juce::DynamicObject();
        object->setProperty ("sessionId", id);
        writeFile (juce::JSON::toString (juce::var (object)));
        KeyBindings k;
        AppSettings s (k);
        s.initialise();
        EXPECT_TRUE (isSessionId (s.sessionId)) << id;
        EXPECT_EQ (fileJson()["sessionId"].toString(), s.sessionId) << id;
    }

    // Sixteen uppercase hex digits are kept, so a kept id need not match the 32-lowercase form
    // that fresh ids take.
    writeFile (R"({"sessionId": "ABCDEF0123456789"})");
    KeyBindings k;
    AppSettings kept (k);
    kept.initialise();
    EXPECT_EQ (kept.sessionId, "ABCDEF0123456789");
}

TEST_F (AppSettingsTest, FilesThatOnceCrashedOrWereLostAreKeptAsBackup)
{
    // 100,000 nested lists overflowed the parser's stack in the processor's
    // constructor; a file that is JSON but no object was overwritten unseen.
    const std::string deep (100000, '[');
    // Deep nesting, a list, a string and a number: none of them is a settings object.
    for (const auto& text : { deep, std::string ("[1, 2, 3]"), std::string ("\"text\""), std::string ("42") })
    {
        // Deleted first, so that the backup checked is the one this pass wrote.
        getSettingsBackupFile().deleteFile();
        getSettingsFile().replaceWithData (text.data(), text.size());
        KeyBindings k;
        AppSettings s (k);
        s.initialise();

        juce::MemoryBlock backup;
        ASSERT_TRUE (getSettingsBackupFile().loadFileAsData (backup)) << text.substr (0, 20);
        // The backup holds the old bytes exactly, the record holds defaults, and the file has been
        // rewritten as an object.
        EXPECT_EQ (backup, juce::MemoryBlock (text.data(), text.size())) << text.substr (0, 20);
        EXPECT_EQ (s.uiScale, 100) << text.substr (0, 20);
        EXPECT_TRUE (fileJson().getDynamicObject() != nullptr) << "the file now holds the settings";
    }
}

TEST_F (AppSettingsTest, ScanPathsKeepAbsoluteFoldersEvenWhenMissing)
{
    const auto root = NoctavelleTestEnvironment::getRoot();
    const auto folderA = root.getChildFile ("vst-a");
    const auto folderB = root.getChildFile ("vst-b");
    const auto gone = root.getChildFile ("gone");
    folderA.createDirectory();
    folderB.createDirectory();

    auto* object = new juce::DynamicObject();
    // Five entries: two absolute folders that exist, one that does not, a relative path and an
    // empty string.
    object->setProperty ("customScanPaths",
                         juce::Array<juce::var> { folderB.getFullPathName(), gone.getFullPathName(), "relative/folder",
                                                  "", folderA.getFullPathName() });
    object->setProperty ("defaultMidiDirectory", folderA.getFullPathName());
    writeFile (juce::JSON::toString (juce::var (object), true));

    // An unplugged drive's folder is still the user's choice; only paths that
    // name no place at all are dropped.
    settings.load();
    // The relative path and the empty string are dropped. The three absolute paths stay in their
    // order, the missing one included.
    ASSERT_EQ (settings.customScanPaths.size(), 3);
    EXPECT_EQ (settings.customScanPaths[0], folderB);
    EXPECT_EQ (settings.customScanPaths[1], gone);
    EXPECT_EQ (settings.customScanPaths[2], folderA);
    EXPECT_EQ (settings.defaultMidiDirectory, folderA);

    // Saving writes back the same three paths in order, together with the MIDI folder.
    settings.save();
    const auto saved = fileJson();
    ASSERT_TRUE (saved["customScanPaths"].isArray());
    EXPECT_EQ (saved["customScanPaths"].size(), 3);
    EXPECT_EQ (saved["customScanPaths"][1].toString(), gone.getFullPathName());
    EXPECT_EQ (saved["defaultMidiDirectory"].toString(), folderA.getFullPathName());

    folderA.deleteRecursively();
    folderB.deleteRecursively();
}

TEST_F (AppSettingsTest, SettersClampAndSaveAtOnce)
{
    // load kept rightClickMode 5 from a file, but the setter clamps it to 1. uiScale 300 clamps to
    // 200, followOffset -2 to 0, speed 0.2 to 1 and smoothing 1.5 to 1.
    settings.setRightClickMode (5);
    settings.setUiScale (300);
    settings.setFollowOffset (-2.0);
    settings.setTrackpadScrollSpeed (0.2f);
    settings.setCameraFollowSmoothing (1.5f);
    settings.setCameraShakeAmount (0.25f);
    settings.setShowQuickStartOnOpen (false);
    settings.setAutoExpandTimeline (true);
    settings.setHideGhostsDuringPlayback (true);
    settings.setCameraRightClickFollow (false);

    // No save is called, so Restart reading the values back shows that each setter saved.
    Restart next;
    EXPECT_EQ (next.settings.getRightClickMode(), 1);
    EXPECT_EQ (next.settings.uiScale, 200);
    EXPECT_EQ (next.settings.getFollowOffset(), 0.0);
    EXPECT_FLOAT_EQ (next.settings.trackpadScrollSpeed, 1.0f);
    EXPECT_FLOAT_EQ (next.settings.getCameraFollowSmoothing(), 1.0f);
    EXPECT_FLOAT_EQ (next.settings.getCameraShakeAmount(), 0.25f);
    EXPECT_FALSE (next.settings.getShowQuickStartOnOpen());
    EXPECT_TRUE (next.settings.getAutoExpandTimeline());
    EXPECT_TRUE (next.settings.getHideGhostsDuringPlayback());
    EXPECT_FALSE (next.settings.getCameraRightClickFollow());
}

TEST_F (AppSettingsTest, UnreadableFileIsKeptAsBackupBeforeDefaultsReplaceIt)
{
    // An older backup is replaced by the newest unreadable file.
    getSettingsBackupFile().replaceWithText ("older backup");

    // The trailing comma leaves this text unreadable as JSON.
    const juce::String typo = R"({"uiScale": 150, "shortcuts": {"toolCut": {"key": "x"}}, )";
    writeFile (typo);
    settings.initialise();

    // The newest unreadable text replaced the older backup, the record fell back to defaults, and
    // the file now holds them.
    EXPECT_EQ (getSettingsBackupFile().loadFileAsString(), typo);
    EXPECT_EQ (settings.uiScale, 100);
    EXPECT_EQ (fileJson()["uiScale"].toString(), "100") << "the file now holds the defaults";

    // A readable file is never backed up.
    getSettingsBackupFile().deleteFile();
    KeyBindings k;
    AppSettings again (k);
    // Now that the file reads, a second initialise makes no backup.
    again.initialise();
    EXPECT_FALSE (getSettingsBackupFile().existsAsFile());
}

TEST_F (AppSettingsTest, BackgroundTasksGetCopies)
{
    const auto folder = NoctavelleTestEnvironment::getRoot().getChildFile ("scan-copy");
    folder.createDirectory();
    settings.customScanPaths.add (folder);
    settings.sessionId = "abc";

    // Both getters hand back copies, so clearing and changing the record afterwards leaves paths
    // and id as they were.
    auto paths = settings.getCustomScanPaths();
    const auto id = settings.getSessionId();
    settings.customScanPaths.clear();
    settings.sessionId = "changed";

    ASSERT_EQ (paths.size(), 1);
    EXPECT_EQ (paths[0], folder);
    EXPECT_EQ (id, "abc");
    folder.deleteRecursively();
}

TEST_F (AppSettingsTest, ProcessWideRecordIsCreatedOnceAndSaved)
{
    // Every call returns the same object, and its id is already generated before any save.
    auto& first = getAppSettings();
    EXPECT_EQ (&first, &getAppSettings());
    EXPECT_TRUE (isSessionId (first.sessionId));

    first.save();
    EXPECT_EQ (fileJson()["sessionId"].toString(), first.sessionId);
}

// A folder whose name is not UTF-8 is not used, and its bytes go back into
// the file as they stood, wherever the member lies among the others and
// however the file writes its text, escapes in its name included.
TEST_F (AppSettingsTest, FoldersWhoseNamesAreNotUtf8AreKeptAsTheyStood)
{
    const auto root = NoctavelleTestEnvironment::getRoot().getChildFile ("kept-as-they-stood").getFullPathName().toStdString();
    ASSERT_TRUE (makeFolder (root));
    // plain is a folder name holding a byte that is not UTF-8; escaped is that name followed by
    // JSON escapes, spelled as the file text would hold them.
    const std::string plain = root + "/caf\xe9", escaped = root + "/caf\xe9 \\\"quoted\\\" \\u00e9\\ud83c\\udfb5";
    ASSERT_TRUE (makeFolder (plain));
    // The folder named by what the escapes in escaped read as, so that entry also names an
    // existing folder.
    ASSERT_TRUE (makeFolder (root + "/caf\xe9 \"quoted\" \xc3\xa9\xf0\x9f\x8e\xb5"));
    // A lone half of a pair reads as U+FFFD, as the settings reader reads it.
    const std::string loneHalf = root + "/caf\xe9 \\ud83c";
    ASSERT_TRUE (makeFolder (root + "/caf\xe9 \xef\xbf\xbd"));
    const struct
    {
        const char* what;
        std::string stray; // as the file holds it
        // The file text, with '@' marking where stray goes.
        std::string file;
        int usable;        // scan folders read
    } rows[] = {
        { "among others", "\"" + plain + "\"", R"({"customScanPaths": ["/data/a", @, "/data/b"]})", 2 },
        { "after nested values and escapes", "\"" + plain + "\"",
          R"({"shortcuts": {"toolCut": {"key": "]\"}"}}, "x": [[1, {"y": "'"}]], "customScanPaths": [@]})", 0 },
        { "after a byte-order mark", "\"" + plain + "\"", "\xef\xbb\xbf{\"customScanPaths\": [@, \"/data/a\"]}", 1 },
        { "the last of a repeated member", "\"" + plain + "\"",
          R"({"customScanPaths": ["/data/a"], "customScanPaths": [@, "/data/b"]})", 1 },
        { "with escapes in its name", "\"" + escaped + "\"", R"({"customScanPaths": [@]})", 0 },
        { "in single quotes", "'" + plain + "'", R"({"customScanPaths": [@]})", 0 },
        { "with a lone half of a pair escaped in its name", "\"" + loneHalf + "\"", R"({"customScanPaths": [@]})", 0 },
    };
    for (const auto& row : rows)
    {
        auto file = row.file;
        // Puts the stray entry's bytes in place of the one '@'. replaceWithData writes them with
        // no text conversion.
        file.replace (file.find ('@'), 1, row.stray);
        getSettingsFile().replaceWithData (file.data(), file.size());
        KeyBindings k;
        AppSettings s (k);
        s.load();
        // Only the other, UTF-8 folders are read into customScanPaths.
        EXPECT_EQ (s.customScanPaths.size(), row.usable) << row.what;
        for (const auto& folder : s.customScanPaths)
            EXPECT_FALSE (folder.getFullPathName().contains ("caf")) << row.what;
        // The stray folder is reported once, and takeLoadProblems empties the list, so a second
        // call finds nothing.
        EXPECT_EQ (s.takeLoadProblems().size(), 1) << row.what;
        EXPECT_TRUE (s.takeLoadProblems().isEmpty()) << row.what << ": said once";

        s.save();
        juce::MemoryBlock saved;
        ASSERT_TRUE (getSettingsFile().loadFileAsData (saved));
        const std::string bytes (static_cast<const char*> (saved.getData()), saved.getSize());
        // After save, the stray entry's bytes appear in the file exactly as they stood. No backup
        // is made because the file was readable.
        EXPECT_NE (bytes.find (row.stray), std::string::npos) << row.what << ": " << bytes;
        EXPECT_FALSE (getSettingsBackupFile().existsAsFile()) << row.what;
    }
}

// The person renamed a kept folder, as they were told: at the next start
// its old bytes name no folder, so it is neither said nor written back. The
// folders still there are said and kept, start after start.
TEST_F (AppSettingsTest, KeptFoldersRenamedSinceAreDroppedAndTheOthersKept)
{
    const auto root = NoctavelleTestEnvironment::getRoot().getChildFile ("kept-then-moved").getFullPathName().toStdString();
    ASSERT_TRUE (makeFolder (root));
    const std::string stays = root + "/stays\xe9", renamed = root + "/renamed\xe9", midi = root + "/midi\xe9";
    // Three folders whose names end in a byte that is not UTF-8.
    for (const auto& folder : { stays, renamed, midi })
        ASSERT_TRUE (makeFolder (folder));
    const std::string file = R"({"customScanPaths": [")" + renamed + R"(", ")" + stays + R"("], "defaultMidiDirectory": ")"
                             + midi + R"(", "uiScale": 150})";
    getSettingsFile().replaceWithData (file.data(), file.size());
    {
        Restart before;
        // All three are reported at the first start: two scan folders and the MIDI folder.
        EXPECT_EQ (before.settings.takeLoadProblems().size(), 3);
    }

    // Renaming drops the odd byte, so the old names in the file now name no folder.
    ASSERT_EQ (::rename (renamed.c_str(), (root + "/renamed").c_str()), 0);
    ASSERT_EQ (::rename (midi.c_str(), (root + "/midi").c_str()), 0);
    // Two starts in a row check that what one save drops stays dropped and what it keeps is read
    // again.
    for (int start = 0; start < 2; ++start)
    {
        SCOPED_TRACE ("start " + std::to_string (start));
        Restart next;
        const auto problems = next.settings.takeLoadProblems();
        ASSERT_EQ (problems.size(), 1) << problems.joinIntoString ("\n");
        EXPECT_TRUE (problems[0].contains ("/stays")) << problems[0];
        next.settings.save();

        juce::MemoryBlock saved;
        ASSERT_TRUE (getSettingsFile().loadFileAsData (saved));
        const std::string bytes (static_cast<const char*> (saved.getData()), saved.getSize());
        EXPECT_NE (bytes.find ("\"" + stays + "\""), std::string::npos) << bytes;
        EXPECT_EQ (bytes.find (renamed), std::string::npos) << bytes;
        EXPECT_EQ (bytes.find (midi), std::string::npos) << bytes;
        // Other values in the file survive the dropping.
        EXPECT_EQ (next.settings.uiScale, 150);
    }
}

// A kept folder on a share that stopped answering cannot be told about:
// the start does not wait for the share, and keeps and says the folder.
TEST_F (AppSettingsTest, AKeptFolderOnAShareThatStoppedAnsweringIsKeptWithoutWaiting)
{
    // The share's argument is scaled by sanitizerSlowdown like the time limit below. The test is
    // skipped where the share cannot be mounted.
    StalledShare share ((int) (8000 * sanitizerSlowdown));
    if (! share.isMounted())
        GTEST_SKIP() << share.whyNot();
    const auto empty = NoctavelleTestEnvironment::getRoot().getChildFile ("empty-folder");
    ASSERT_TRUE (empty.createDirectory());
    // A path inside the stalled share that ends in a byte that is not UTF-8, so loading has to ask
    // the share about it.
    const auto held = share.putFolder ("stalled-stat", empty).getFullPathName().toStdString() + "/caf\xe9";
    const std::string file = R"({"customScanPaths": [")" + held + R"("]})";
    getSettingsFile().replaceWithData (file.data(), file.size());

    // The start must finish within 3000 ms, scaled, while heldCount shows the share was asked at
    // least once.
    const auto started = std::chrono::steady_clock::now();
    Restart start;
    const auto tookMs = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - started).count();
    EXPECT_GE (share.heldCount(), 1) << "the share was never asked";
    EXPECT_LT (tookMs, 3000.0 * sanitizerSlowdown);
    EXPECT_EQ (start.settings.takeLoadProblems().size(), 1);

    // Saving writes the held folder back unchanged, quoted as it stood.
    start.settings.save();
    juce::MemoryBlock saved;
    ASSERT_TRUE (getSettingsFile().loadFileAsData (saved));
    const std::string bytes (static_cast<const char*> (saved.getData()), saved.getSize());
    EXPECT_NE (bytes.find ("\"" + held + "\""), std::string::npos) << bytes;
}
