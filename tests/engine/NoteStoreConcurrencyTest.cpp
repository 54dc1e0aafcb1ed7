#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/NoteStore.h"
#include "support/StoreEdit.h"

// The audio side fetches in a tight loop while the message side edits, undoes
// and redoes for a second. Every edit keeps one rule over the whole list (all
// notes share one velocity), so a list seen half-way through an edit, or a
// snapshot freed while still read, shows up as a broken rule or, under
// ThreadSanitizer, as a race.
TEST (NoteStoreConcurrency, AudioSideFetchesWholeListsWhileTheMessageSideEdits)
{
    NoteStore store;
    for (int i = 0; i < 32; ++i)
    {
        NoteData n;
        n.noteNumber = 40 + i;
        n.pitchPoints = { { 0.0, 0.0 }, { 1.0, 1.0 } };
        storeEdit (store).addNote (n);
    }

    std::atomic<bool> running { true };
    std::atomic<long> fetches { 0 };
    std::atomic<long> brokenLists { 0 };

    std::thread audio ([&]
    {
        const NoteSnapshot* snapshot = nullptr;
        std::uint64_t lastVersion = 0;
        while (running.load())
        {
            if (! store.fetchIfChanged (snapshot))
                continue;

            fetches.fetch_add (1);
            const auto& notes = snapshot->getPlayedNotes();
            if (snapshot->getVersion() <= lastVersion || notes.empty())
                brokenLists.fetch_add (1);
            lastVersion = snapshot->getVersion();

            for (const auto& n : notes)
                if (n.velocity != notes.front().velocity || n.pitchPoints.size() != 2)
                    brokenLists.fetch_add (1);
        }
    });

    // One gesture: its undo step and an edit of every note, published once.
    const auto setAllVelocities = [&store] (int velocity)
    {
        NoteStore::Transaction edit (store);
        for (int id = 1; id <= 32; ++id)
            edit.setVelocity (id, velocity);
    };

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (1);
    int step = 0;
    while (std::chrono::steady_clock::now() < end)
    {
        setAllVelocities (1 + step % 127);
        storeEdit (store).shiftPitchPoints (1 + step % 32, 0.5);
        if (step % 3 == 0)
            store.undo();
        if (step % 6 == 0)
            store.redo();
        ++step;
    }

    // Let the audio side take the last list before it stops.
    while (store.changed.load())
        std::this_thread::yield();
    running.store (false);
    audio.join();

    EXPECT_GT (fetches.load(), 0);
    EXPECT_EQ (brokenLists.load(), 0);
}
