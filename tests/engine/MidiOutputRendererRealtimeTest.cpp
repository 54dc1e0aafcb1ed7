#include <gtest/gtest.h>

#include "engine/RendererScenario.h"

// The renderer's real-time form: an index in place of linear searches,
// reserved room in place of growing sets, one pass into the MIDI buffer.

// A renderer whose note index has no room searches the list linearly, the
// plain way; both must produce the same bytes through a long session.
TEST (MidiOutputRenderer, IndexedAndLinearSearchRenderTheSameBytes)
{
    RendererRig empty (0);
    EXPECT_EQ (empty.block (0.0, 1.0), mpeConfiguration (48));

    for (unsigned seed = 1; seed <= 4; ++seed)
    {
        const auto steps = makeScenario (seed, 3000, 60);
        RendererRig indexed;
        RendererRig linear (0);
        indexed.notes = linear.notes = makeScenarioNotes (seed, 60);
        long events = 0;

        for (size_t i = 0; i < steps.size(); ++i)
        {
            const bool rendered = applyStep (steps[i], indexed.renderer, indexed.notes, indexed.version, indexed.out);
            applyStep (steps[i], linear.renderer, linear.notes, linear.version, linear.out);
            if (! rendered)
                continue;

            const auto a = eventsOf (indexed.out);
            ASSERT_EQ (a, eventsOf (linear.out)) << "seed " << seed << ", step " << i;
            ASSERT_EQ (indexed.renderer.activeVoiceCount.load(), linear.renderer.activeVoiceCount.load());
            events += static_cast<long> (a.size());
        }
        EXPECT_GT (events, 2000) << "the session should exercise the renderer";
    }
}

TEST (MidiOutputRenderer, RenderAllocatesNothingAfterTheFirstBlock)
{
    const auto steps = makeScenario (7, 4000, 80);
    RendererRig rig;
    rig.notes = makeScenarioNotes (7, 80);
    rig.renderer.render (rig.out, rig.notes, rig.version, 0.0, 0.01, 64, true);

    long allocations = 0;
    {
        ScopedAllocationCount count;
        for (const auto& s : steps)
            applyStep (s, rig.renderer, rig.notes, rig.version, rig.out);
        allocations = count.count();
    }
    EXPECT_EQ (allocations, 0);
}

// Past the reserved room for started notes, the renderer forgets the ones
// that can no longer start instead of growing; a long play-through keeps
// starting every note once.
TEST (MidiOutputRenderer, LongPlayThroughStartsEveryNoteOnce)
{
    RendererRig rig (16);
    for (int i = 0; i < 6000; ++i)
        rig.notes.push_back (makeNote (i + 1, i * 0.01, 0.005, 60));

    int noteOns = 0;
    for (int b = 0; b < 1300; ++b)
        for (const auto& e : rig.block (b * 0.05, (b + 1) * 0.05, 64))
            noteOns += (e.bytes[0] & 0xF0) == 0x90 ? 1 : 0;
    EXPECT_EQ (noteOns, 6000);
}
