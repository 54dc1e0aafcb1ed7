#include <gtest/gtest.h>

#include "engine/ChopSlicing.h"
#include "engine/NoteStore.h"
#include "engine/RendererScenario.h"
#include "support/AllocationCounter.h"

// A snapshot brings its played list and index along, built on the message
// thread. Played from the snapshot, a sketch must sound exactly as the plain
// list with its chopped notes cut (the renderer indexing it itself), through
// edits, and the block that takes a new snapshot must allocate nothing.
TEST (NoteSnapshot, PlaysTheSameBytesAsThePlainListThroughEdits)
{
    NoteStore store;
    auto notes = makeScenarioNotes (3, 200);
    for (size_t i = 0; i < notes.size(); i += 5)
    {
        notes[i].hasChop = true;
        notes[i].chop.CSlice = { 0.0, 0.3, 0.7, 1.0 };
    }
    {
        NoteStore::Transaction load (store, NoteStore::UndoStep::none);
        for (const auto& n : notes)
            load.addNote (n);
    }

    MidiOutputRenderer viaSnapshot;
    RendererRig viaList;
    juce::MidiBuffer out;
    out.ensureSize (64 * 1024);
    const NoteSnapshot* snapshot = nullptr;
    long events = 0;

    for (int b = 0; b < 1200; ++b)
    {
        if (b % 40 == 39)
        {
            NoteStore::Transaction edit (store);
            const int id = 1 + (b * 7) % 200;
            edit.moveNote (id, 50 + b % 30, (b % 320) * 0.05);
            edit.removeNote (id + 1);
            edit.setPitchPoints (id + 2, { { 0.0, 2.0 }, { 1.0, -2.0 } });
        }

        const double start = (b % 320) * 0.05;
        out.clear();
        {
            ScopedAllocationCount allocations;
            const bool taken = store.fetchIfChanged (snapshot);
            ASSERT_NE (snapshot, nullptr);
            viaSnapshot.render (out, *snapshot, start, start + 0.05, 128, true);
            if (b > 0)
            {
                ASSERT_EQ (allocations.count(), 0) << "block " << b << (taken ? ", new snapshot" : "");
            }
        }

        if (viaList.notes.empty() || b % 40 == 39)
        {
            viaList.notes = expandChoppedNotes (store.copyNotes());
            viaList.edited();
        }
        const auto expected = viaList.block (start, start + 0.05, 128);
        ASSERT_EQ (eventsOf (out), expected) << "block " << b;
        events += static_cast<long> (expected.size());
    }
    EXPECT_GT (events, 2000) << "the session should play many notes";
}
