/*
 * Exercises InstanceRegistry, the per-process table through which plugin instances find each
 * other. Each registered processor gets a name whose number only grows, a colour chosen by how
 * many instances are live, and an id that is never reused. An instance publishes a copy of its
 * notes, and the others read them back, minus their own and any ids they exclude, either as
 * LinkedNote lists or as versioned snapshots. Processors serve only as keys, so FakeProcessors
 * supplies distinct addresses. Fixture tests each get a fresh registry; one test checks that
 * instance() is one shared registry, and another drives a registry from four threads.
 */
#include <atomic>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/InstanceRegistry.h"

namespace
{
// Processors are only keys to the registry; distinct addresses stand in for
// them so a test can play several instances opening and closing.
struct FakeProcessors
{
    // Each index gives the address of its own 16-byte slot, so indices 0 to 15 are sixteen
    // distinct keys that stay fixed while the object lives.
    const NoctavelleAudioProcessor* operator[] (int i) const
    {
        return reinterpret_cast<const NoctavelleAudioProcessor*> (&slots[i]);
    }

    // Size and alignment only give each slot its own address; these tests never read the contents.
    alignas (16) char slots[16][16] {};
};

NoteData noteAt (int noteNumber, double start)
{
    NoteData n;
    n.noteNumber = noteNumber;
    n.startBeat = start;
    return n;
}

class InstanceRegistryTest : public testing::Test
{
protected:
    InstanceRegistry registry;
    FakeProcessors p;

    // Returns the asker's own row from its list, or a default row when the processor is not
    // registered.
    LinkedInstanceInfo rowOf (const NoctavelleAudioProcessor* processor)
    {
        for (const auto& row : registry.listInstances (processor))
            if (row.isSelf)
                return row;
        return {};
    }
};
} // namespace

TEST_F (InstanceRegistryTest, NamesCountUpAndColoursFollowTheLiveCount)
{
    // open false means close; name and colour are checked only for opens.
    struct Step { bool open; int instance; const char* name; std::uint32_t colour; };
    const Step steps[] = {
        { true, 0, "Noctavelle 1", 0xff6366f1 },
        { true, 1, "Noctavelle 2", 0xffec4899 },
        { false, 0, nullptr, 0 },
        // Number 3, and the second colour, which instance 2 already has.
        { true, 2, "Noctavelle 3", 0xffec4899 },
        { true, 3, "Noctavelle 4", 0xff14b8a6 },
        { false, 3, nullptr, 0 },
        { false, 2, nullptr, 0 },
        { true, 4, "Noctavelle 5", 0xffec4899 },
    };

    // Names come from a counter that only rises: after 1 and 2, closing instance 0 still makes the
    // next name 3. Colours follow the live count: instance 2 opens with one other live and gets
    // the second colour; after 3 and 2 close, one is live, so instance 4 gets the second colour
    // again.
    for (const auto& s : steps)
    {
        if (! s.open)
        {
            registry.unregisterInstance (p[s.instance]);
            continue;
        }

        registry.registerInstance (p[s.instance]);
        const auto row = rowOf (p[s.instance]);
        EXPECT_EQ (row.name, s.name);
        EXPECT_EQ (row.colour, s.colour) << s.name;
    }

    // Registering again changes nothing and does not move the counter.
    registry.registerInstance (p[1]);
    EXPECT_EQ (rowOf (p[1]).name, "Noctavelle 2");
    EXPECT_EQ (registry.listInstances (p[1]).size(), 2u);
    // A newcomer right after gets 6, the number after 5, which shows the duplicate registration
    // took none.
    registry.registerInstance (p[5]);
    EXPECT_EQ (rowOf (p[5]).name, "Noctavelle 6");
}

TEST_F (InstanceRegistryTest, NinthLiveInstanceSharesTheFirstColour)
{
    for (int i = 0; i < 9; ++i)
        registry.registerInstance (p[i]);

    // p[7] gets the eighth colour and p[8] wraps back to the first, so colours repeat every eight
    // live instances.
    EXPECT_EQ (rowOf (p[7]).colour, 0xfffbbf24u);
    EXPECT_EQ (rowOf (p[8]).colour, 0xff6366f1u);
    // The asker is left out of its own count: 9 entries minus p[0] gives 8.
    EXPECT_EQ (registry.countOtherInstances (p[0]), 8);
    EXPECT_EQ (registry.countOtherInstances (p[12]), 9) << "an unregistered asker counts every entry";
}

TEST_F (InstanceRegistryTest, OnlyInstanceSeesItselfAlone)
{
    registry.registerInstance (p[0]);
    EXPECT_EQ (registry.countOtherInstances (p[0]), 0);

    const auto rows = registry.listInstances (p[0]);
    ASSERT_EQ (rows.size(), 1u);
    EXPECT_TRUE (rows[0].isSelf);
    // Even the first instance gets a non-zero id.
    EXPECT_NE (rows[0].id, 0u);
    EXPECT_EQ (rows[0].numNotes, 0);
    // With no other instance there is nothing to link, even with an empty exclusion list.
    EXPECT_TRUE (registry.collectLinkedNotes (p[0], {}).empty());
}

TEST_F (InstanceRegistryTest, LinkedNotesLeaveOutSelfAndExcluded)
{
    for (int i = 0; i < 4; ++i)
        registry.registerInstance (p[i]);

    registry.publishNotes (p[0], { noteAt (60, 0.0) });
    registry.publishNotes (p[1], { noteAt (62, 1.0), noteAt (64, 2.0) });
    registry.publishNotes (p[2], { noteAt (67, 3.0) });
    // p[3] has published nothing yet.

    const auto linked = registry.collectLinkedNotes (p[0], { rowOf (p[2]).id });
    // p[0] asks with p[2]'s id excluded, so only p[1]'s two notes remain, in publish order, each
    // tagged with its source's name, colour and id; p[3] adds nothing because it never published.
    ASSERT_EQ (linked.size(), 2u);
    EXPECT_EQ (linked[0].note.noteNumber, 62);
    EXPECT_EQ (linked[1].note.noteNumber, 64);
    EXPECT_EQ (linked[0].name, "Noctavelle 2");
    EXPECT_EQ (linked[0].colour, 0xffec4899u);
    EXPECT_EQ (linked[0].instanceId, rowOf (p[1]).id);

    // p[3] sees all four published notes: one from p[0], two from p[1] and one from p[2].
    EXPECT_EQ (registry.collectLinkedNotes (p[3], {}).size(), 4u);

    const auto rows = registry.listInstances (p[1]);
    ASSERT_EQ (rows.size(), 4u);
    // isSelf is true only on the row whose id is the asker's.
    for (const auto& row : rows)
        EXPECT_EQ (row.isSelf, row.id == rowOf (p[1]).id);
    EXPECT_EQ (rowOf (p[1]).numNotes, 2);

    // A later publish replaces the copy; the caller's list is not shared.
    std::vector<NoteData> notes { noteAt (70, 0.0) };
    registry.publishNotes (p[1], notes);
    notes[0].noteNumber = 10;
    const auto again = registry.collectLinkedNotes (p[0], { rowOf (p[2]).id });
    // Only the single replacing note is left, still numbered 70 despite the local edit.
    ASSERT_EQ (again.size(), 1u);
    EXPECT_EQ (again[0].note.noteNumber, 70);
}

TEST_F (InstanceRegistryTest, PublishingAfterUnregisterChangesNothing)
{
    registry.registerInstance (p[0]);
    registry.registerInstance (p[1]);
    registry.unregisterInstance (p[1]);
    // A second unregister of the same processor does nothing.
    registry.unregisterInstance (p[1]);
    // Publishing for an unregistered processor neither adds a row nor stores notes.
    registry.publishNotes (p[1], { noteAt (60, 0.0) });

    EXPECT_EQ (registry.listInstances (p[0]).size(), 1u);
    EXPECT_TRUE (registry.collectLinkedNotes (p[0], {}).empty());
}

// A reader keeps ids, not processors: a hidden instance that closes, and a
// new one the host then creates at the same address, must not be mistaken
// for each other.
TEST_F (InstanceRegistryTest, IdsAreNeverReusedForANewInstanceAtTheSameAddress)
{
    registry.registerInstance (p[0]);
    registry.registerInstance (p[1]);
    registry.publishNotes (p[1], { noteAt (62, 1.0) });
    const auto hidden = rowOf (p[1]).id;
    // With p[1]'s id excluded, p[0] sees none of its notes.
    EXPECT_TRUE (registry.collectLinkedNotes (p[0], { hidden }).empty());

    registry.unregisterInstance (p[1]);
    // Same address, new registration: it has to get a fresh id.
    registry.registerInstance (p[1]);
    registry.publishNotes (p[1], { noteAt (64, 2.0) });

    EXPECT_NE (rowOf (p[1]).id, hidden);
    // The stale id no longer matches anything, so the new instance's note comes through.
    const auto linked = registry.collectLinkedNotes (p[0], { hidden });
    ASSERT_EQ (linked.size(), 1u) << "the old id hides nothing of the new instance";
    EXPECT_EQ (linked[0].note.noteNumber, 64);
}

// Every processor and roll reaches the registry through instance(): what one
// instance publishes there is what another one's link panel reads.
TEST (InstanceRegistry, ProcessWideRegistryIsOne)
{
    FakeProcessors p;
    auto& publisher = InstanceRegistry::instance();
    auto& reader = InstanceRegistry::instance();

    publisher.registerInstance (p[0]);
    publisher.publishNotes (p[0], { noteAt (67, 3.0) });
    reader.registerInstance (p[1]);
    const auto seen = reader.collectLinkedNotes (p[1], {});

    publisher.unregisterInstance (p[0]);
    const auto afterLeaving = reader.collectLinkedNotes (p[1], {});
    // Both entries are removed before the checks, so a failed ASSERT cannot leave rows in the
    // process-wide registry for later tests.
    reader.unregisterInstance (p[1]);

    // seen was taken while p[0] was live, afterLeaving after it unregistered.
    ASSERT_EQ (seen.size(), 1u);
    EXPECT_EQ (seen[0].note.noteNumber, 67);
    EXPECT_TRUE (afterLeaving.empty());
}

// Instances come and go on host threads while editors publish and read.
TEST (InstanceRegistryConcurrency, OperationsFromManyThreads)
{
    // A private registry, not instance(), so rows from other tests cannot interfere.
    InstanceRegistry registry;
    FakeProcessors p;
    std::atomic<bool> go { false };
    std::vector<std::thread> threads;

    for (int t = 0; t < 4; ++t)
    {
        // Each thread uses its own key p[t] and repeats a full register, publish, read and
        // unregister cycle 200 times while the others do the same.
        threads.emplace_back ([&, t] {
            while (! go.load()) std::this_thread::yield();
            const std::vector<NoteData> notes (3, noteAt (60 + t, 0.0));
            for (int round = 0; round < 200; ++round)
            {
                const auto* self = p[t];
                registry.registerInstance (self);
                registry.publishNotes (self, notes);
                registry.countOtherInstances (self);
                // Excludes a different id each round; every note that comes back must be intact,
                // with the 0.0 start every thread publishes.
                for (const auto& linked : registry.collectLinkedNotes (self, { (std::uint64_t) round }))
                    EXPECT_EQ (linked.note.startBeat, 0.0);
                registry.listInstances (self);
                registry.unregisterInstance (self);
            }
        });
    }

    go = true;
    for (auto& thread : threads)
        thread.join();

    // Each thread unregistered at the end of every round, so asking with a null, unregistered key
    // finds no rows.
    EXPECT_TRUE (registry.listInstances (nullptr).empty());
}

TEST_F (InstanceRegistryTest, TheLinkedVersionMovesOnlyForTheOthersAndSnapshotsStayAsTaken)
{
    const auto self = p[0], other = p[1];
    registry.registerInstance (self);
    // The version self sees before any step; each step is compared against the one before it.
    auto version = registry.linkedVersion (self);

    // Each step: whether what `self` sees changed, and the notes it then sees.
    const struct
    {
        const char* name;
        std::function<void()> act;
        bool moves;
        size_t notesSeen;
    } steps[] = {
        { "own publish", [&] { registry.publishNotes (self, { noteAt (60, 0.0) }); }, false, 0 },
        { "another arrives", [&] { registry.registerInstance (other); }, true, 0 },
        { "it publishes", [&] { registry.publishNotes (other, { noteAt (62, 1.0), noteAt (64, 2.0) }); }, true, 2 },
        { "own publish again", [&] { registry.publishNotes (self, {}); }, false, 2 },
        { "it leaves", [&] { registry.unregisterInstance (other); }, true, 0 },
    };
    std::shared_ptr<const std::vector<LinkedNote>> kept;
    for (const auto& step : steps)
    {
        step.act();
        const auto now = registry.linkedVersion (self);
        // Moves exactly when a step changes what self can see: another instance arriving,
        // publishing or leaving, but never self's own publish.
        EXPECT_EQ (now != version, step.moves) << step.name;
        EXPECT_GE (now, version) << step.name;
        version = now;

        const auto snapshot = registry.snapshotLinkedNotes (self);
        // A snapshot carries the same version linkedVersion just gave, so a reader can tell
        // whether its copy is current.
        EXPECT_EQ (snapshot.version, now) << step.name;
        EXPECT_EQ (snapshot.notes->size(), step.notesSeen) << step.name;
        // Keeps the first two-note list, taken at the step where the other instance published.
        if (step.notesSeen == 2 && kept == nullptr)
            kept = snapshot.notes;
    }

    // A list once handed out is never changed by what came after it.
    ASSERT_NE (kept, nullptr);
    // The kept list still holds both notes and the other's name, although later steps emptied the
    // current list.
    ASSERT_EQ (kept->size(), 2u);
    EXPECT_EQ ((*kept)[1].note.noteNumber, 64);
    EXPECT_EQ ((*kept)[1].name, "Noctavelle 2");
}
