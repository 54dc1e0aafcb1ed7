/*
 * Tests AuditionServer end to end over loopback WebSocket connections. The fixture starts a server
 * on a port chosen by the system and records every clip passed to onNotes under a mutex. A
 * condition variable lets tests wait for a given count of clips. Tests drive WebSocketTestClient
 * connections to check the client count, the enabled switch, refusal of a browser page's
 * handshake, the size, slot, idle and handshake limits, prompt stopping, a port conflict, and the
 * clamping of an endless note. A polling helper covers server state that changes on the server's
 * own threads without signalling.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/NoteBounds.h"
#include "files/AuditionServer.h"
#include "files/AuditionTestMessages.h"
#include "support/SanitizerSlowdown.h"
#include "support/WebSocketTestClient.h"

using namespace auditionTest;
using Ms = std::chrono::milliseconds;

namespace
{
// The real server on a free loopback port, collecting what it hands out.
class AuditionServerFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // Port 0 lets the system choose a free port, read back after start, so concurrent runs on
        // one machine do not collide.
        server.port = 0;
        // onNotes runs on a server thread, so each clip is stored under the mutex and every waiter
        // is woken to recheck the count.
        server.onNotes = [this] (std::vector<NoteData> notes, const juce::String& name)
        {
            std::lock_guard<std::mutex> lock (mutex);
            clips.push_back ({ std::move (notes), name });
            arrived.notify_all();
        };
        ASSERT_TRUE (server.start());
        port = server.getListeningPort();
        ASSERT_NE (port, 0);
    }

    bool waitForClips (size_t count, Ms limit = Ms (5000))
    {
        std::unique_lock<std::mutex> lock (mutex);
        // The predicate returns at once for clips that arrived before the wait and guards against
        // spurious wakeups; false means the count was not reached within the limit.
        return arrived.wait_for (lock, limit, [&] { return clips.size() >= count; });
    }

    size_t clipCount()
    {
        std::lock_guard<std::mutex> lock (mutex);
        return clips.size();
    }

    template <typename Condition>
    static bool eventually (Condition condition, Ms limit = Ms (5000))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (! condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for (Ms (5));
        }
        return true;
    }

    AuditionServer server;
    unsigned short port = 0;
    std::mutex mutex;
    std::condition_variable arrived;
    struct Clip
    {
        std::vector<NoteData> notes;
        juce::String name;
    };
    std::vector<Clip> clips;
};

// The cases that the thread sanitizer build runs (ctest -R Concurrency).
using AuditionServerConcurrency = AuditionServerFixture;
} // namespace

TEST_F (AuditionServerFixture, AClipSentByAClientReachesTheCallbackAndTheCountFollowsTheConnection)
{
    WebSocketTestClient client;
    ASSERT_TRUE (client.connect (port));
    // The count changes on the server's thread after the handshake, so it is polled rather than
    // read once.
    EXPECT_TRUE (eventually ([&] { return server.clientCount.load() == 1; }));

    ASSERT_TRUE (client.send (oneNoteMessage ("Lead idea")));
    ASSERT_TRUE (waitForClips (1));
    {
        std::lock_guard<std::mutex> lock (mutex);
        EXPECT_EQ (clips[0].name, "Lead idea");
        ASSERT_EQ (clips[0].notes.size(), 1u);
        EXPECT_EQ (clips[0].notes[0].noteNumber, 60);
        EXPECT_DOUBLE_EQ (clips[0].notes[0].startBeat, 0.0);
        EXPECT_DOUBLE_EQ (clips[0].notes[0].lengthBeats, 0.5);
    }

    client.close();
    EXPECT_TRUE (eventually ([&] { return server.clientCount.load() == 0; }));
}

TEST_F (AuditionServerFixture, IgnoresBadMessagesKeepsTheConnectionAndNeverAnswers)
{
    WebSocketTestClient client;
    ASSERT_TRUE (client.connect (port));

    // Broken JSON, bad Base64, Base64 of no MIDI file, another message type, and a run of opening
    // brackets must each be dropped without closing the connection.
    for (const auto& bad : { std::string ("{not json"), message ("@@@@"), message (base64 ("no midi here")),
                             message (base64 (midiFile (480, { { { 0, true }, { 240, false } } })), "x", "OTHER"),
                             std::string ("[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[") })
        ASSERT_TRUE (client.send (bad)) << bad;

    ASSERT_TRUE (client.send (oneNoteMessage ("after the bad ones")));
    ASSERT_TRUE (waitForClips (1));
    EXPECT_EQ (clipCount(), 1u);
    EXPECT_EQ (clips[0].name, "after the bad ones");

    // Reading for 300 ms must end by timeout; a close or any frame from the server would fail the
    // checks below.
    const auto read = client.readFor (Ms (300));
    EXPECT_EQ (read.end, WebSocketTestClient::ReadEnd::timedOut) << "the connection stays open";
    EXPECT_EQ (read.messages, 0) << "nothing is sent back";
    EXPECT_EQ (read.messageBytes, 0u);
}

TEST_F (AuditionServerFixture, TakesClipsOnlyWhileEnabled)
{
    server.enabled.store (false);
    WebSocketTestClient client;
    ASSERT_TRUE (client.connect (port));
    ASSERT_TRUE (client.send (oneNoteMessage ("while off")));
    // A message sent while disabled is dropped, not held. After enabling, the first clip delivered
    // is the later message, not the earlier one.
    EXPECT_FALSE (waitForClips (1, Ms (300)));

    server.enabled.store (true);
    ASSERT_TRUE (client.send (oneNoteMessage ("while on")));
    ASSERT_TRUE (waitForClips (1));
    EXPECT_EQ (clips[0].name, "while on");
}

TEST_F (AuditionServerFixture, RefusesTheHandshakeOfABrowserPage)
{
    WebSocketTestClient page;
    EXPECT_FALSE (page.connect (port, "http://example.com"));
    // The literal origin "null" is refused as well, while the connection below made without an
    // origin is accepted.
    EXPECT_FALSE (page.connect (port, "null"));

    WebSocketTestClient program;
    EXPECT_TRUE (program.connect (port));
    EXPECT_TRUE (eventually ([&] { return server.clientCount.load() == 1; }));
}

TEST_F (AuditionServerFixture, ClosesAConnectionWhoseMessageIsTooLarge)
{
    WebSocketTestClient client;
    ASSERT_TRUE (client.connect (port));
    // 2u << 20 is 2 MiB of text. The server must close the connection, deliver nothing and free
    // the slot, which the next client then confirms.
    client.send (std::string (2u << 20, 'x')); // may fail part-way: the server closes mid-message

    const auto read = client.readFor (Ms (5000));
    EXPECT_EQ (read.end, WebSocketTestClient::ReadEnd::closed);
    EXPECT_EQ (read.messages, 0);
    EXPECT_EQ (clipCount(), 0u);
    EXPECT_TRUE (eventually ([&] { return server.clientCount.load() == 0; }));

    WebSocketTestClient next;
    ASSERT_TRUE (next.connect (port));
    ASSERT_TRUE (next.send (oneNoteMessage()));
    EXPECT_TRUE (waitForClips (1));
}

TEST_F (AuditionServerFixture, RefusesTheConnectionAfterTheLastSlot)
{
    std::vector<std::unique_ptr<WebSocketTestClient>> clients;
    for (int i = 0; i < AuditionServer::maxConnections; ++i)
    {
        clients.push_back (std::make_unique<WebSocketTestClient>());
        ASSERT_TRUE (clients.back()->connect (port)) << i;
    }
    EXPECT_TRUE (eventually ([&] { return server.clientCount.load() == AuditionServer::maxConnections; }));

    WebSocketTestClient extra;
    // With every slot taken, the extra handshake is refused.
    EXPECT_FALSE (extra.connect (port));

    // A freed slot is taken again.
    clients.front()->close();
    EXPECT_TRUE (eventually ([&] { return server.clientCount.load() == AuditionServer::maxConnections - 1; }));
    WebSocketTestClient late;
    // Connecting is retried because the slot is freed on the server's thread some time after the
    // client closes.
    EXPECT_TRUE (eventually ([&] { return late.connect (port); }));
}

// Connections that hold every slot and send nothing never lock a real
// client out: once they have been silent for the idle time, a newcomer takes
// the slot of the one silent longest. A client that is merely quiet keeps
// its connection while no one needs the slot.
TEST_F (AuditionServerFixture, SilentConnectionsGiveTheirSlotsToARealClient)
{
    WebSocketTestClient quiet;
    ASSERT_TRUE (quiet.connect (port));
    std::vector<std::unique_ptr<WebSocketTestClient>> silent;
    for (int i = 1; i < AuditionServer::maxConnections; ++i)
    {
        silent.push_back (std::make_unique<WebSocketTestClient>());
        ASSERT_TRUE (silent.back()->connect (port)) << i;
    }
    ASSERT_TRUE (eventually ([&] { return server.clientCount.load() == AuditionServer::maxConnections; }));
    // Sleeping past idleTimeoutMs makes every connection silent long enough to lose its slot if
    // one is needed.
    std::this_thread::sleep_for (Ms (AuditionServer::idleTimeoutMs + 300));

    ASSERT_TRUE (quiet.send (oneNoteMessage ("after a pause")));
    ASSERT_TRUE (waitForClips (1)) << "a quiet client is kept while no one needs its slot";

    WebSocketTestClient newcomer;
    // The quiet client has just sent, so the one silent longest is the first of the silent
    // clients, which is expected to be closed below.
    ASSERT_TRUE (newcomer.connect (port)) << "let in at once, in the slot of the one silent longest";
    ASSERT_TRUE (newcomer.send (oneNoteMessage ("newcomer")));
    ASSERT_TRUE (waitForClips (2));
    EXPECT_EQ (silent.front()->readFor (Ms (2000)).end, WebSocketTestClient::ReadEnd::closed);
    // Only one slot was needed: the other silent ones are still connected.
    std::this_thread::sleep_for (Ms (200));
    // One connection was dropped and one was added, so the count is back at the maximum.
    EXPECT_EQ (server.clientCount.load(), AuditionServer::maxConnections);

    ASSERT_TRUE (quiet.send (oneNoteMessage ("still here")));
    ASSERT_TRUE (waitForClips (3));
    std::lock_guard<std::mutex> lock (mutex);
    EXPECT_EQ (clips[1].name, "newcomer");
    EXPECT_EQ (clips[2].name, "still here");
}

TEST_F (AuditionServerFixture, DropsAClientThatNeverCompletesItsHandshake)
{
    // timeUntilServerCloses holds a connection that never completes its handshake. The server must
    // close it no sooner than 300 ms before handshakeTimeoutMs and no later than 1500 ms after it,
    // with the upper bound scaled for sanitizer builds.
    const auto kept = WebSocketTestClient::timeUntilServerCloses (port, Ms (8000));
    EXPECT_GE (kept.count(), AuditionServer::handshakeTimeoutMs - 300);
    EXPECT_LE (kept.count(), AuditionServer::handshakeTimeoutMs + 1500 * sanitizerSlowdown);
}

TEST_F (AuditionServerConcurrency, StopReturnsPromptlyWithClientsConnectedAndSending)
{
    std::vector<std::unique_ptr<WebSocketTestClient>> clients;
    for (int i = 0; i < 8; ++i)
    {
        clients.push_back (std::make_unique<WebSocketTestClient>());
        ASSERT_TRUE (clients.back()->connect (port));
    }
    std::atomic<bool> sending { true };
    // A further client sends 2000-note clips as fast as it can, so stop is called while the server
    // is busy reading and decoding.
    std::thread sender ([&]
    {
        WebSocketTestClient busy;
        if (! busy.connect (port))
            return;
        const auto clip = message (base64 (manyNotes (2000)));
        while (sending.load() && busy.send (clip))
        {
        }
    });
    EXPECT_TRUE (waitForClips (2));

    const auto start = std::chrono::steady_clock::now();
    server.stop();
    const auto took = std::chrono::duration_cast<Ms> (std::chrono::steady_clock::now() - start);
    // The flag is cleared only after stop has returned, so the send loop runs throughout. The
    // thread is joined before the checks so that it never outlives the test.
    sending.store (false);
    sender.join();

    EXPECT_LT (took.count(), 1000 * sanitizerSlowdown);
    EXPECT_FALSE (server.isRunning());
    EXPECT_EQ (server.clientCount.load(), 0);
    EXPECT_EQ (clients[0]->readFor (Ms (2000)).end, WebSocketTestClient::ReadEnd::closed);

    const auto afterStop = clipCount();
    std::this_thread::sleep_for (Ms (100));
    // Any clip delivered after stop returned would raise the count during this pause.
    EXPECT_EQ (clipCount(), afterStop) << "no clip after stop";

    // With a 500 ms limit the connect must fail, because nothing listens on the port any more.
    EXPECT_FALSE (WebSocketTestClient().connect (port, {}, Ms (500)));
    ASSERT_TRUE (server.start()) << "a stopped server starts again";
}

TEST_F (AuditionServerFixture, ASecondServerOnTheSamePortFailsCleanly)
{
    AuditionServer second;
    second.port = port;
    // The fixture's server holds the port, so start fails and the listening port reads 0; stop on
    // a server that never started must still return.
    EXPECT_FALSE (second.start());
    EXPECT_FALSE (second.isRunning());
    EXPECT_EQ (second.getListeningPort(), 0);
    second.stop();

    WebSocketTestClient client;
    ASSERT_TRUE (client.connect (port));
    ASSERT_TRUE (client.send (oneNoteMessage()));
    EXPECT_TRUE (waitForClips (1)) << "the first server still works";
}

// The counter never drops below zero: one open and three closes leave 0, and the next open makes
// it 1 rather than -1.
TEST (AuditionServer, MoreClosesThanOpensLeaveTheCountAtZero)
{
    AuditionServer server;
    server.connectionOpened();
    server.connectionClosed();
    server.connectionClosed();
    server.connectionClosed();
    EXPECT_EQ (server.clientCount.load(), 0);
    server.connectionOpened();
    EXPECT_EQ (server.clientCount.load(), 1);
}

TEST_F (AuditionServerFixture, AClipNamedWithAnEmojiAndHoldingAnEndlessNoteArrivesMended)
{
    // One quarter note a tick and the longest step a file can say: a note
    // 268 million beats long, in a message of under 200 bytes.
    const auto file = midiFile (1, { { { 0, true }, { (1 << 28) - 1, false } } });
    WebSocketTestClient client;
    ASSERT_TRUE (client.connect (port));
    ASSERT_TRUE (client.send (message (base64 (file), R"(Loop \uD83C\uDFB5)")));
    ASSERT_TRUE (waitForClips (1));

    std::lock_guard<std::mutex> lock (mutex);
    EXPECT_EQ (clips[0].name, juce::String (juce::CharPointer_UTF8 ("Loop \xf0\x9f\x8e\xb5")));
    ASSERT_EQ (clips[0].notes.size(), 1u);
    // The note's length is clamped to noteBounds::longestLength, and the escaped surrogate pair in
    // the name arrives joined into a single character.
    EXPECT_EQ (clips[0].notes[0].lengthBeats, noteBounds::longestLength);
}
