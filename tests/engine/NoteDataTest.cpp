/*
 * Checks NoteData and the types inside it: the defaults a new note carries, that copies are deep
 * and moves take the lists, how pitch and lane values are read at a beat or at a fraction of the
 * note, and that those readers allocate no memory. The helper noteWithEverything fills every list,
 * including the ones nested in the LFO items and the chop, so the copy, move and allocation tests
 * reach every vector a NoteData owns. Each test builds its own notes, and no state is shared
 * between them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/NoteData.h"
#include "support/AllocationCounter.h"

namespace
{
// Only t and v are given, so the remaining PitchPoint members keep their default initialisers.
PitchPoint pt (double t, double v) { return { t, v }; }

// Each list, nested ones included, gets at least one entry. A copy that shared any inner vector,
// or a move that left one behind, then shows up in the tests below.
NoteData noteWithEverything()
{
    NoteData n;
    n.pitchPoints = { pt (0.0, 0.0), pt (1.0, 2.0) };
    n.pressurePoints = { pt (0.0, 1.0), pt (1.0, 1.0) };
    PitchLfo lfo;
    lfo.SP = { pt (0.0, 0.0) };
    lfo.GP = { pt (0.2, 1.0), pt (0.4, -1.0) };
    n.pitchLfos.push_back (lfo);
    ExprLfo elfo;
    elfo.EAP = { pt (0.0, 0.3) };
    n.exprLfos.push_back (elfo);
    n.hasChop = true;
    n.chop.CSP = { pt (0.0, 1.0) };
    n.chop.CSlice = { 0.0, 0.5, 1.0 };
    n.chop.CRG = { { 0.0, 0.25 } };
    return n;
}
} // namespace

TEST (NoteModel, DefaultsMatchTheModel)
{
    const NoteData n;
    EXPECT_EQ (n.noteNumber, 60);
    EXPECT_EQ (n.startBeat, 0.0);
    EXPECT_EQ (n.lengthBeats, 1.0);
    EXPECT_EQ (n.velocity, 100);
    EXPECT_EQ (n.releaseVelocity, 64);
    EXPECT_EQ (n.id, 0);
    EXPECT_EQ (n.colA, 0xff22c55eu);
    EXPECT_EQ (n.colB, 0xff16a34au);
    EXPECT_EQ (n.lineW, -1.0f);
    EXPECT_EQ (n.ptCol, 0xfffbbf24u);
    // All the flags go into one OR, so a failure here does not say which flag was set.
    EXPECT_FALSE (n.prEd || n.slEd || n.paEd || n.ghosted || n.hasColour || n.hasPointColour || n.hasChop);
    EXPECT_TRUE (n.pitchPoints.empty() && n.pressurePoints.empty() && n.slidePoints.empty() && n.panPoints.empty());
    EXPECT_TRUE (n.pitchLfos.empty() && n.exprLfos.empty());

    EXPECT_EQ (n.chop.mode, 0);
    EXPECT_EQ (n.chop.slices, 4);
    EXPECT_EQ (n.chop.gap, 0.1);
    EXPECT_TRUE (n.chop.curve);
    EXPECT_EQ (n.chop.rlen, 4.0);
    EXPECT_EQ (n.chop.rrate, 1.0);

    const PitchLfo p;
    EXPECT_EQ (p.t0, 0.0); EXPECT_EQ (p.t1, 1.0); EXPECT_EQ (p.cy, 2.0); EXPECT_EQ (p.dp, 2.0);
    EXPECT_TRUE (p.tied); EXPECT_FALSE (p.perp);

    const ExprLfo e;
    EXPECT_EQ (e.lane, Lane::pressure); EXPECT_EQ (e.ai0, -1); EXPECT_EQ (e.ai1, -1);
    EXPECT_EQ (e.v0, 0.5); EXPECT_EQ (e.v1, 0.5); EXPECT_TRUE (e.tied);

    const PitchPoint pp;
    EXPECT_FALSE (pp.hasHandles());
    // The braces follow the member order t, v, hix, hiy, hox, hoy. A hoy of only 1e-9 already
    // counts as a handle.
    EXPECT_TRUE ((PitchPoint { 0, 0, 0, 0, 0, 1e-9 }).hasHandles());
}

TEST (NoteModel, CopyIsIndependentOfItsSource)
{
    const NoteData source = noteWithEverything();
    // After the copy, each edit below reaches a different depth: a point in a note lane, a whole
    // LFO list, a point inside an LFO, and both chop lists.
    NoteData copy = source;

    copy.pitchPoints[1].v = 9.0;
    copy.pitchLfos[0].GP.clear();
    copy.exprLfos[0].EAP[0].v = 0.9;
    copy.chop.CSlice.push_back (2.0);
    copy.chop.CRG[0].e = 0.75;

    // Every source value is checked unchanged, so no nested vector may be shared between the copy
    // and the source.
    EXPECT_EQ (source.pitchPoints[1].v, 2.0);
    EXPECT_EQ (source.pitchLfos[0].GP.size(), 2u);
    EXPECT_EQ (source.exprLfos[0].EAP[0].v, 0.3);
    EXPECT_EQ (source.chop.CSlice.size(), 3u);
    EXPECT_EQ (source.chop.CRG[0].e, 0.25);
}

TEST (NoteModel, MoveTakesTheListsAndKeepsScalars)
{
    NoteData source = noteWithEverything();
    source.noteNumber = 72;
    // The moved-from vectors must be empty. noteNumber is a scalar, so the source keeps 72.
    NoteData moved = std::move (source);

    EXPECT_EQ (moved.pitchPoints.size(), 2u);
    EXPECT_EQ (moved.pitchLfos.size(), 1u);
    EXPECT_TRUE (source.pitchPoints.empty()); // NOLINT: checking the moved-from state
    EXPECT_TRUE (source.pitchLfos.empty());
    EXPECT_TRUE (source.exprLfos.empty());
    EXPECT_EQ (source.noteNumber, 72);
}

TEST (NotePitch, OffsetAtBeatClampsToTheNote)
{
    NoteData n;
    n.startBeat = 2.0;
    n.lengthBeats = 2.0;
    n.pitchPoints = { pt (0.0, -1.0), pt (1.0, 3.0) };

    // With start 2 and length 2, beat 3 is t = (3 - 2) / 2 = 0.5, halfway from -1 to 3, which
    // gives 1.0.
    EXPECT_DOUBLE_EQ (n.pitchOffsetAtBeat (3.0), 1.0);
    EXPECT_DOUBLE_EQ (n.pitchOffsetAtBeat (0.0), -1.0); // before the start reads t 0
    EXPECT_DOUBLE_EQ (n.pitchOffsetAtBeat (9.0), 3.0);  // after the end reads t 1

    n.lengthBeats = 0.00005;
    // With a length this short, the beat form returns 0 instead of the -1 the curve holds at t 0.
    EXPECT_EQ (n.pitchOffsetAtBeat (2.0), 0.0);
    EXPECT_DOUBLE_EQ (n.pitchOffsetAt (1.0), 3.0); // no length test on the fraction form
}

TEST (NotePitch, FirstLfoWithRenderedPointsWins)
{
    NoteData n;
    n.pitchPoints = { pt (0.0, 0.0), pt (1.0, 0.0) };

    // The three items test the lookup order. empty has no GP and is skipped. first covers
    // 0.25..0.5 and second covers 0.25..0.75. At 0.3 both cover the point and the earlier one,
    // first, wins. At 0.6 only second covers it.
    PitchLfo empty;      // covers everything but has no rendered points: ignored
    empty.GP.clear();
    PitchLfo first;
    first.t0 = 0.25; first.t1 = 0.5;
    first.GP = { pt (0.0, 5.0), pt (1.0, 5.0) };
    PitchLfo second;
    second.t0 = 0.25; second.t1 = 0.75;
    second.GP = { pt (0.0, 7.0), pt (1.0, 7.0) };
    n.pitchLfos = { empty, first, second };

    EXPECT_EQ (n.pitchOffsetAt (0.1), 0.0);
    EXPECT_EQ (n.pitchOffsetAt (0.3), 5.0);
    EXPECT_EQ (n.pitchOffsetAt (0.5), 5.0); // t1 itself still belongs to the span
    EXPECT_EQ (n.pitchOffsetAt (0.6), 7.0);
    EXPECT_EQ (n.pitchOffsetAt (0.9), 0.0);
}

TEST (NoteLanes, EmptyLanesReadTheirDefaults)
{
    const NoteData n;
    // With no points and no LFO items, pressure reads 1.0 while slide and pan read 0.5.
    EXPECT_EQ (n.pressureAt (0.5), 1.0);
    EXPECT_EQ (n.slideAt (0.5), 0.5);
    EXPECT_EQ (n.panAt (0.5), 0.5);
}

TEST (NoteLanes, ExpressionLfoOverridesOnlyItsLaneAndSpan)
{
    NoteData n;
    n.startBeat = 1.0;
    n.lengthBeats = 4.0;
    n.slidePoints = { pt (0.0, 0.2), pt (1.0, 0.2) };
    n.panPoints = { pt (0.0, 0.4), pt (1.0, 0.4) };

    ExprLfo slideLfo;
    slideLfo.lane = Lane::slide;
    slideLfo.t0 = 0.5; slideLfo.t1 = 1.0;
    slideLfo.EAP = { pt (0.0, 0.9), pt (1.0, 0.9) };
    n.exprLfos = { slideLfo };

    // Start 1 and length 4 map a beat b to t = (b - 1) / 4, so beat 2 is t 0.25 and beat 4 is t
    // 0.75.
    EXPECT_DOUBLE_EQ (n.slideAt (2.0), 0.2); // t 0.25, outside the span
    EXPECT_DOUBLE_EQ (n.slideAt (4.0), 0.9); // t 0.75
    EXPECT_DOUBLE_EQ (n.slideAt (99.0), 0.9); // clamped to t 1, the span's end
    EXPECT_DOUBLE_EQ (n.panAt (4.0), 0.4);   // other lanes untouched
    // With LFO items present an empty pressure lane is read as a lane: 0.5.
    EXPECT_DOUBLE_EQ (n.pressureAt (4.0), 0.5);
}

TEST (NoteRealTime, EvaluatorsAllocateNothing)
{
    NoteData n = noteWithEverything();
    // Putting the expression item on the pressure lane sends pressureAt through the LFO path, so
    // that path is also counted.
    n.exprLfos[0].lane = Lane::pressure;
    double sum = 0.0;
    // The counter only covers the loop. The copy made by noteWithEverything above it allocates and
    // is not counted.
    ScopedAllocationCount allocations;
    // The loop covers beats 0 to 0.99. Summing the results and checking them for finiteness gives
    // every call an observable use.
    for (int i = 0; i < 100; ++i)
        sum += n.pitchOffsetAtBeat (i * 0.01) + n.pressureAt (i * 0.01) + n.slideAt (i * 0.01) + n.panAt (i * 0.01);
    EXPECT_EQ (allocations.count(), 0);
    EXPECT_TRUE (std::isfinite (sum));
}
