/*
 * Tests the reading of a downloaded compatibility list and the fetch that brings it.
 * parseRemoteCompatList finds the quoted name, tier and notes fields by plain text search and keys
 * each row by its trimmed, lower-cased name. The PluginScanner downloads that list once through a
 * RemoteCompatFetch, drops rows without a name, lets the downloaded rows win over its own table,
 * and reports through onCompatUpdated on the message thread. The fetch tests check the limits that
 * stop a bad service from holding the program: a byte cap, a connection timeout, cancelling when
 * the owner is destroyed, and no request for an empty address.
 */
#include <thread>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "hosting/scan/PluginScanner.h"
#include "hosting/scan/RemoteCompatList.h"
#include "hosting/scan/ScanTestTree.h"
#include "support/EndlessHttpServer.h"
#include "support/LocalHttpServer.h"
#include "support/SanitizerSlowdown.h"
#include "support/SilentHttpServer.h"

namespace
{
// Builds one record with no blanks and nothing escaped, so an argument holding a quote or
// backslash would break the record; the cases that need those write the text by hand.
juce::String record (const char* name, const char* tier, const char* notes)
{
    return juce::String ("{\"name\":\"") + name + "\",\"tier\":\"" + tier + "\",\"notes\":\"" + notes + "\"}";
}
} // namespace

TEST (RemoteCompatList, ReadsQuotedRecordsByPlainTextSearch)
{
    // Each case pairs a reply with every row it should give. A later duplicate replaces an earlier
    // one once both are lower-cased, and a notes value ends at the first quote even after a
    // backslash. A blank after a colon, or a record cut inside a value, gives no row. A record
    // without notes gets an empty guide, never the next record's notes.
    const struct
    {
        const char* label;
        // The whole text handed to the parser; several replies are not a JSON array at all, since
        // the search only looks for the quoted keys.
        juce::String reply;
        // Expected rows as lower-cased key, tier number and notes: verified reads 0, compatible 1,
        // not_synth 2, and anything else 3, including a word in other case or an empty one.
        std::vector<std::tuple<const char*, int, const char*>> rows;
    } cases[] = {
        { "one record", "[" + record ("Serum", "verified", "x") + "]", { { "serum", 0, "x" } } },
        { "tier words", "[" + record ("A", "compatible", "") + record ("B", "not_synth", "n") + record ("C", "Verified", "") + record ("D", "", "") + "]",
          { { "a", 1, "" }, { "b", 2, "n" }, { "c", 3, "" }, { "d", 3, "" } } },
        { "trimmed name", record (" Vital ", "verified", "v"), { { "vital", 0, "v" } } },
        { "later wins", record ("Dup", "verified", "first") + record ("DUP", "compatible", "second"), { { "dup", 1, "second" } } },
        { "escaped quote", R"({"name":"Q","tier":"verified","notes":"say \"hi\" now"})", { { "q", 0, "say \\" } } },
        { "empty name kept here", record ("", "verified", "e"), { { "", 0, "e" } } },
        { "no names", R"({"error":"not found"})", {} },
        { "blanks after colons", R"({"name": "X", "tier": "verified"})", {} },
        { "cut short", R"({"name":"X","tier":"verif)", {} },
        { "notes never taken from the next record",
          R"([{"name":"A","tier":"verified"},{"name":"B","tier":"compatible","notes":"nb"}])",
          { { "a", 0, "" }, { "b", 1, "nb" } } },
    };
    for (const auto& c : cases)
    {
        const auto rows = parseRemoteCompatList (c.reply);
        // The count is checked first so that a row no case listed fails it, since the loop below
        // only looks up the expected names.
        ASSERT_EQ (rows.size(), c.rows.size()) << c.label;
        for (const auto& [name, tier, notes] : c.rows)
        {
            const auto it = rows.find (name);
            ASSERT_NE (it, rows.end()) << c.label << ": " << name;
            EXPECT_EQ (it->second.tier, tier) << c.label;
            EXPECT_EQ (it->second.guide, juce::String (notes)) << c.label;
        }
    }

    // Read as bytes, a name beyond ASCII comes out whole.
    const auto rows = parseRemoteCompatList (juce::String::fromUTF8 (R"({"name":"Süßer Synth","tier":"verified","notes":"é"})"));
    ASSERT_EQ (rows.size(), 1u);
    // Lower-casing reaches past ASCII: the capital S becomes s, and ß is kept as it is.
    EXPECT_EQ (rows.begin()->first, juce::String::fromUTF8 ("süßer synth"));
    EXPECT_EQ (rows.begin()->second.guide, juce::String::fromUTF8 ("é"));
}

// A reply is bytes from outside: in a field that is not UTF-8 each broken
// sequence reads as U+FFFD, as in every reply and file the program reads,
// and the records around it as they are.
TEST (RemoteCompatList, FieldsThatAreNotUtf8ReadWithReplacementCharacters)
{
    // The name ends in a byte, and the notes hold two bytes, that do not form valid UTF-8; the
    // second record is plain.
    const std::string reply = std::string (R"([{"name":"Broken)") + "\xfd" + R"(","tier":"verified","notes":")" + "\xf0\x9f"
                              + R"("},{"name":"Fine","tier":"compatible","notes":"ok"}])";
    // Passed as a string_view of raw bytes, so the parser, not a String conversion, decides how
    // the broken bytes read.
    const auto rows = parseRemoteCompatList (std::string_view (reply));
    ASSERT_EQ (rows.size(), 2u);
    const auto broken = juce::String::fromUTF8 ("broken\xef\xbf\xbd");
    ASSERT_EQ (rows.count (broken), 1u);
    EXPECT_EQ (rows.at (broken).tier, 0);
    // The two broken bytes in the notes give a single U+FFFD, not one per byte.
    EXPECT_EQ (rows.at (broken).guide, juce::String::fromUTF8 ("\xef\xbf\xbd"));
    ASSERT_EQ (rows.count ("fine"), 1u);
    EXPECT_EQ (rows.at ("fine").guide, "ok");
}

TEST (RemoteCompatList, DownloadedOnceAndTakenBeforeTheBuiltInTable)
{
    LocalHttpServer server;
    // The second record's name is two blanks, which trims to an empty key that the scanner must
    // drop.
    server.setReply (200, "[" + record ("Odd Synth", "verified", "remote notes") + record ("  ", "not_synth", "poison")
                              + record ("Diva", "compatible", "remote diva") + "]");
    ScanTestTree installs;
    const auto folder = installs.folder ("vst3");
    installs.bundle ("vst3/Odd Synth.vst3");
    installs.bundle ("vst3/Diva.vst3");
    installs.bundle ("vst3/Zzz Unknown.vst3");

    PluginScanner scanner;
    scanner.scanFolders = [folder] { return juce::Array<juce::File> { folder }; };
    scanner.cacheFile = installs.root.getChildFile ("scan_results.cache");
    scanner.serviceBaseUrl = [&server] { return server.getBaseUrl(); };
    int updates = 0;
    scanner.onCompatUpdated = [&updates] { ++updates; };

    // The first quick scan starts the download; updates reaching 1 means the rows were parsed and
    // merged on the message thread.
    ASSERT_TRUE (quickScanNow (scanner));
    ASSERT_TRUE (pumpUntil ([&] { return updates == 1; }));
    ASSERT_TRUE (deepScanNow (scanner));
    ASSERT_TRUE (quickScanNow (scanner));
    // The later scans and this pause give a second download time to be asked for; the request
    // count below shows none was.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

    ASSERT_EQ (server.getRequests().size(), 1);
    EXPECT_EQ (server.getRequests()[0].method, "GET");
    EXPECT_EQ (server.getRequests()[0].path, remoteCompatPath);
    EXPECT_EQ (updates, 1);

    // A row without a name would be a prefix of every name: it is dropped.
    EXPECT_EQ (scanner.getRemoteCompat().size(), 2u);
    EXPECT_EQ (scanner.getRemoteCompat().count (""), 0u);
    // Returns -1 for a name no entry has, which equals no tier, so a bundle left out of the scan
    // fails each check below.
    const auto tierOf = [&scanner] (const char* name) {
        for (const auto& e : scanner.getEntries())
            if (e.name == name)
                return e.tier;
        return -1;
    };
    EXPECT_EQ (tierOf ("Odd Synth"), CompatTier::Verified);
    // The downloaded compatible tier wins for Diva, which the scan worker test, with no downloaded
    // row in use, sees as Verified.
    EXPECT_EQ (tierOf ("Diva"), CompatTier::Compatible);
    // A name in neither list stays Unknown.
    EXPECT_EQ (tierOf ("Zzz Unknown"), CompatTier::Unknown);
}

TEST (RemoteCompatList, ALongListIsReadInOnePassAndStopsWhenCancelled)
{
    // 40,000 records, 2 MB: each search in the old reading started again
    // from the top, which took minutes.
    std::string reply = "[";
    for (int i = 0; i < 40000; ++i)
        reply += (record (("Synth " + juce::String (i)).toRawUTF8(), i % 2 ? "compatible" : "verified", "") + ",").toStdString();
    reply += "]";
    // The reply stays under the fetch's cap, so a real download of this size would be read whole.
    ASSERT_LT (reply.size(), RemoteCompatFetch::maxReplyBytes);

    const auto started = juce::Time::getMillisecondCounter();
    const auto rows = parseRemoteCompatList (std::string_view (reply));
    // The one-second limit is scaled by sanitizerSlowdown so instrumented builds keep the same
    // margin.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 1000.0 * sanitizerSlowdown);
    EXPECT_EQ (rows.size(), 40000u);
    EXPECT_EQ (rows.at ("synth 39999").tier, CompatTier::Compatible);

    // A flag that is already set makes the parse return no rows at all, not a partial map.
    const std::atomic<bool> cancelled { true };
    EXPECT_TRUE (parseRemoteCompatList (std::string_view (reply), &cancelled).empty());
}

TEST (RemoteCompatList, AReplyWithoutEndIsCutAtItsCapAndClosingEndsItAtOnce)
{
    // Read as fast as it comes, the reply reaches the cap: the fetch ends by
    // itself, with nothing delivered and the memory it took given back.
    {
        EndlessHttpServer endless;
        rusage before {};
        ::getrusage (RUSAGE_SELF, &before);
        bool delivered = false;
        // The callback only records a call; it must not run, because a reply cut at the cap is
        // thrown away.
        RemoteCompatFetch fetch (endless.getBaseUrl(), [&delivered] (CompatMap) { delivered = true; });
        ASSERT_TRUE (pumpUntil ([&] { return ! fetch.isRunning(); }, 5000));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_FALSE (delivered);
        // Shows the server had sent at least the cap, so the fetch stopped at the cap and not
        // because the data ran out.
        EXPECT_TRUE (endless.waitForBytesSent (RemoteCompatFetch::maxReplyBytes, 2000));
        rusage after {};
        ::getrusage (RUSAGE_SELF, &after);
        // ru_maxrss is the peak resident size, so the 64 MiB limit bounds what the capped download
        // ever held, not just what is left after it.
        EXPECT_LT (after.ru_maxrss - before.ru_maxrss, 64L * 1024); // in KiB
    }

    // Read as it trickles in, the scanner that owns it goes meanwhile.
    EndlessHttpServer trickle (5);
    auto scanner = std::make_unique<PluginScanner>();
    scanner->scanFolders = [] { return juce::Array<juce::File>(); };
    scanner->serviceBaseUrl = [&trickle] { return trickle.getBaseUrl(); };
    scanner->startCompatFetch();
    // Waiting until 64 KiB have been sent ensures the fetch is in the middle of the reply when the
    // scanner goes.
    ASSERT_TRUE (trickle.waitForBytesSent (64 * 1024, 5000));
    const auto started = juce::Time::getMillisecondCounter();
    scanner.reset();
    // Destroying the scanner must not wait for the endless reply or for the cap: it ends within
    // half a second, scaled for sanitizer builds.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, (juce::uint32) (500 * sanitizerSlowdown));
}

TEST (RemoteCompatList, AServiceThatNeverAnswersIsGivenUpAfterTheTimeout)
{
    // The silent server takes the request but never replies, so only the fetch's own timeout can
    // end it.
    SilentHttpServer silent;
    bool delivered = false;
    const auto started = juce::Time::getMillisecondCounter();
    RemoteCompatFetch fetch (silent.getBaseUrl(), [&delivered] (CompatMap) { delivered = true; });
    ASSERT_TRUE (silent.waitForRequest (5000));

    ASSERT_TRUE (pumpUntil ([&] { return ! fetch.isRunning(); }, 8000));
    const auto elapsed = juce::Time::getMillisecondCounter() - started;
    // Running the loop a little longer lets any delivery posted at the end reach the callback
    // before it is checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_FALSE (delivered);
    // The start time is taken before the request reaches the server, so the lower bound allows 500
    // ms less than connectionTimeoutMs; the upper bound allows 2.5 s more, scaled for sanitizers.
    EXPECT_GE (elapsed, (juce::uint32) RemoteCompatFetch::connectionTimeoutMs - 500);
    EXPECT_LT (elapsed, (juce::uint32) RemoteCompatFetch::connectionTimeoutMs + (juce::uint32) (2500 * sanitizerSlowdown));
}

TEST (RemoteCompatList, NothingLandsOnceItsOwnerIsGone)
{
    // The scanner goes while the service still keeps it waiting: its
    // destruction cancels the download instead of sitting out the time-out.
    {
        SilentHttpServer silent;
        auto scanner = std::make_unique<PluginScanner>();
        scanner->scanFolders = [] { return juce::Array<juce::File>(); };
        scanner->serviceBaseUrl = [&silent] { return silent.getBaseUrl(); };
        scanner->startCompatFetch();
        ASSERT_TRUE (silent.waitForRequest (5000));
        const auto started = juce::Time::getMillisecondCounter();
        scanner.reset();
        // Half a second, far below connectionTimeoutMs, shows the wait was cancelled rather than
        // timed out.
        EXPECT_LT (juce::Time::getMillisecondCounter() - started, (juce::uint32) (500 * sanitizerSlowdown));
    }

    // The rows are already posted when the owner goes: the posted step
    // finds it gone and does nothing.
    LocalHttpServer server;
    server.setReply (200, record ("Late", "verified", ""));
    bool delivered = false;
    auto fetch = std::make_unique<RemoteCompatFetch> (server.getBaseUrl(), [&delivered] (CompatMap) { delivered = true; });
    const auto end = juce::Time::getMillisecondCounter() + 5000;
    // Only the worker is waited for: isRunning turns false once it has posted its rows, which then
    // sit in the message queue.
    while (fetch->isRunning() && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (5); // the message loop is not run: the step stays queued
    ASSERT_FALSE (fetch->isRunning());
    // Destroying the fetch while that step is still queued is the case under test: the step must
    // find its owner gone.
    fetch.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    EXPECT_FALSE (delivered);
}

TEST (RemoteCompatList, AnEmptyServiceAddressAsksNothing)
{
    bool delivered = false;
    // With an empty base address nothing is requested and the fetch is not running straight after
    // it is built.
    const RemoteCompatFetch fetch ({}, [&delivered] (CompatMap) { delivered = true; });
    EXPECT_FALSE (fetch.isRunning());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_FALSE (delivered);
}
