/*
 * Turns several notes into one note with a pitch curve. mergeNotes sorts the notes by start and
 * finds their joint span; MergeSweep turns every start, end and pitch point into a beat-stamped
 * event carrying its pitch in semitones above the earliest note, sorts them and walks them in
 * order, tracking the sounding notes and the current pitch P and adding points so the curve glides
 * to each change. The points are then sorted by time and thinned. joinNotesEndToStart joins two
 * notes through one midpoint instead.
 */
#include "engine/NoteMerge.h"

#include <algorithm>
#include <cmath>

#include "engine/JoinComputations.h"
#include "engine/MixHash.h"

namespace
{
constexpr double sameTime = 0.001;

constexpr int startEvent = MergeEvent::start;
constexpr int endEvent = MergeEvent::end;
constexpr int pointEvent = MergeEvent::pitchPoint;

// fromSource marks points copied from a note's own curve, which thin() prefers over points the
// sweep made.
struct MergePoint
{
    PitchPoint point;
    bool fromSource;
};

// Times less than 0.001 apart count as equal, which is not transitive: a
// comparator built on it is no strict weak ordering. So events are sorted by
// time exactly, cut into runs whose neighbours lie under 0.001 apart, and
// each run is ordered by kind.
void sortEvents (std::vector<MergeEvent>& events)
{
    std::stable_sort (events.begin(), events.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
    size_t runStart = 0;
    // The loop runs up to size so that the last run is sorted too. Example: times 1.0000, 1.0006
    // and 1.0012 form one run, though its ends lie 0.0012 apart.
    for (size_t i = 1; i <= events.size(); ++i)
    {
        if (i == events.size() || events[i].time - events[i - 1].time >= sameTime)
        {
            std::stable_sort (events.begin() + (long) runStart, events.begin() + (long) i,
                              [] (const auto& a, const auto& b) { return a.kind < b.kind; });
            runStart = i;
        }
    }
}

class MergeSweep
{
public:
    // sortedNotes must be non-empty and sorted by start, its front being the base; notes and
    // settings are held by reference and must outlive the sweep.
    MergeSweep (const std::vector<NoteData>& sortedNotes, const JoinSettings& joinSettings, double s, double l)
        : notes (sortedNotes), settings (joinSettings), S (s), L (l)
    {
        const auto& base = notes.front();
        B = base.noteNumber;
        P = base.pitchPoints.empty() ? 0.0 : base.pitchPoints.front().v;
        buildEvents();
    }

    std::vector<PitchPoint> run()
    {
        for (size_t k = 0; k < events.size(); ++k)
        {
            const auto& e = events[k];
            if (e.kind == startEvent)
                onStart (e, (std::uint32_t) k);
            else if (e.kind == endEvent)
                onEnd (e, (std::uint32_t) k);
            else
                onPoint (e);
        }
        // Closes the curve at t 1 on the last pitch.
        output (1.0, P);
        // A glide's hold point lies before its event's time, possibly behind points already made,
        // so the output needs sorting; stable keeps equal times in emission order.
        std::stable_sort (points.begin(), points.end(),
                          [] (const auto& a, const auto& b) { return a.point.t < b.point.t; });
        return thin();
    }

private:
    void buildEvents()
    {
        for (int i = 0; i < (int) notes.size(); ++i)
        {
            const auto& n = notes[(size_t) i];
            // d is the note's offset in semitones from the base, so its point events carry pitches
            // relative to B.
            const double d = n.noteNumber - B;
            events.push_back ({ n.startBeat, d, startEvent, i, -1 });
            events.push_back ({ n.startBeat + n.lengthBeats, d, endEvent, i, -1 });
            for (int j = 0; j < (int) n.pitchPoints.size(); ++j)
                events.push_back ({ n.startBeat + n.lengthBeats * n.pitchPoints[(size_t) j].t,
                                    d + n.pitchPoints[(size_t) j].v, pointEvent, i, j });
        }
        sortEvents (events);
    }

    double transitionLength (std::uint32_t k) const noexcept { return transitionLengthAt (k, settings); }
    bool pointEventNear (double x, double r) const noexcept { return hasPitchPointNear (events, x, r); }

    void output (double t, double v) { points.push_back ({ { t, v, 0, 0, 0, 0, false }, false }); }
    double tAt (double time) const noexcept { return toMergedNoteTime (time, S, L); }
    double clampedT (double time) const noexcept { return std::clamp (tAt (time), 0.001, 0.999); }

    void onStart (const MergeEvent& e, std::uint32_t k)
    {
        const auto& n = notes[(size_t) e.noteIndex];
        // The last-started sounding note is the one whose points onPoint follows.
        sounding.push_back (e.noteIndex);
        const double d = e.pitch;
        // The first start only opens the curve: a note without points gets a point at its pitch
        // here; otherwise its own points set the pitch.
        if (firstStart)
        {
            firstStart = false;
            if (n.pitchPoints.empty())
            {
                output (tAt (e.time), d);
                P = d;
            }
            return;
        }
        if (std::abs (d - P) <= 0.01)
            return;
        const auto T = transitionLength (k);
        const auto h = std::max (e.time - T, S);
        const auto p = tAt (h);
        // Example: a new note at beat 3 with T 0.5 gives a hold point at beat 2.5 on the old pitch
        // and one at beat 3 on the new, a half-beat glide. The hold point is left out at the ends
        // or near a pitch point event.
        if (p > 0.001 && p < 0.999 && ! pointEventNear (h, std::max (T * 0.5, 0.005)))
            output (p, P);
        // A point of the new note's own within 0.05 beats of its start gives the new pitch, so no
        // made point is added there.
        const bool ownPointAtStart = ! n.pitchPoints.empty()
                                     && std::abs (n.startBeat + n.lengthBeats * n.pitchPoints.front().t - e.time) < 0.05;
        if (! ownPointAtStart)
            output (clampedT (e.time), d);
        P = d;
    }

    void onEnd (const MergeEvent& e, std::uint32_t k)
    {
        const auto it = std::find (sounding.begin(), sounding.end(), e.noteIndex);
        if (it != sounding.end())
            sounding.erase (it);
        // With nothing left sounding the curve holds P across the gap.
        if (sounding.empty())
            return;
        // When a note ends under others, the curve glides from P to the pitch N of the notes still
        // sounding, arriving at the end time; each of the two points is left out near a pitch
        // point event.
        const double N = currentPitchOffset (notes, sounding, B);
        if (std::abs (N - P) <= 0.01)
            return;
        const auto h = std::max (e.time - transitionLength (k), S);
        if (! pointEventNear (h, 0.05))
            output (clampedT (h), P);
        if (! pointEventNear (e.time, 0.05))
            output (clampedT (e.time), N);
        P = N;
    }

    void onPoint (const MergeEvent& e)
    {
        const auto& n = notes[(size_t) e.noteIndex];
        // Only the last-started sounding note shapes the curve; points of notes that started
        // earlier and still sound are dropped.
        if (sounding.empty() || sounding.back() != e.noteIndex || e.pointIndex < 0
            || e.pointIndex >= (int) n.pitchPoints.size())
            return;
        const auto& src = n.pitchPoints[(size_t) e.pointIndex];
        // Handle x offsets are rescaled from the note's length to the merged length L.
        const auto scale = n.lengthBeats / L;
        PitchPoint p { std::clamp (tAt (e.time), 0.0, 1.0), e.pitch, src.hix * scale, src.hiy, src.hox * scale,
                       src.hoy, src.broken };
        points.push_back ({ p, true });
        P = p.v;
    }

    // Of two points under 0.001 apart a made one gives way to a note's own;
    // two own points both stay.
    std::vector<PitchPoint> thin() const
    {
        std::vector<PitchPoint> result;
        size_t i = 0;
        while (i < points.size())
        {
            const bool closeNext = i + 1 < points.size() && std::abs (points[i].point.t - points[i + 1].point.t) < sameTime;
            if (! closeNext)
            {
                result.push_back (points[i].point);
                ++i;
            }
            else if (! points[i].fromSource)
                ++i;
            else if (points[i + 1].fromSource)
            {
                result.push_back (points[i].point);
                ++i;
            }
            else
            {
                result.push_back (points[i].point);
                // An own point followed by a close made point keeps the own one and skips past
                // both.
                i += 2;
            }
        }
        return result;
    }

    const std::vector<NoteData>& notes;
    const JoinSettings& settings;
    double S, L;
    int B = 60;
    double P = 0.0;
    bool firstStart = true;
    std::vector<MergeEvent> events;
    std::vector<int> sounding;
    std::vector<MergePoint> points;
};

PitchPoint movedInto (const PitchPoint& p, const NoteData& from, double u, double D, double dv) noexcept
{
    // Example: a note starting at beat 2, 1 beat long, has t 0.5 at beat 2.5; with u 2 and D 4 it
    // becomes t 0.125.
    PitchPoint r = p;
    r.t = (from.startBeat + from.lengthBeats * p.t - u) / D;
    r.v = p.v + dv;
    r.hix = p.hix * from.lengthBeats / D;
    r.hox = p.hox * from.lengthBeats / D;
    return r;
}
} // namespace

std::uint32_t joinTransitionHash (std::uint32_t k, std::uint32_t seed) noexcept
{
    return mixHash16 ((k * 0x9E3779B1u) ^ seed);
}

bool mergeNotes (std::vector<NoteData> notes, const JoinSettings& settings, MergedNote& out)
{
    if (notes.size() < 2)
        return false;
    // The stable sort keeps equal starts in the caller's order; the front is the base whose note
    // number the result keeps.
    std::stable_sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return a.startBeat < b.startBeat; });
    // S and E are the earliest start and the latest end, which need not belong to the same note.
    double S = 1e18, E = -1e18;
    for (const auto& n : notes)
    {
        S = std::min (S, n.startBeat);
        E = std::max (E, n.startBeat + n.lengthBeats);
    }
    const double L = E - S;
    if (! (L > 0.0))
        return false;
    out.noteNumber = notes.front().noteNumber;
    out.startBeat = S;
    out.lengthBeats = L;
    out.pitchPoints = MergeSweep (notes, settings, S, L).run();
    return true;
}

bool joinNotesEndToStart (const NoteData& left, const NoteData& right, MergedNote& out, double& middleT)
{
    if (left.pitchPoints.empty() || right.pitchPoints.empty())
        return false;
    const double u = left.startBeat;
    // D runs from left's start to right's end; if right ends before left starts, the join fails.
    const double D = right.startBeat + right.lengthBeats - u;
    if (! (D > 0.0))
        return false;
    const auto& last = left.pitchPoints.back();
    const auto& first = right.pitchPoints.front();
    const double dv = right.noteNumber - left.noteNumber;
    // M is the beat halfway between left's last point and right's first; V averages their pitches
    // in left's frame. Example: left 60 over beats 0..2 ending on v 0, right 62 over 2..4 starting
    // on v 0: dv 2, M 2, V 1, middleT 0.5.
    const double M = ((left.startBeat + left.lengthBeats * last.t) + (right.startBeat + right.lengthBeats * first.t)) * 0.5;
    const double V = (last.v + dv + first.v) * 0.5;

    std::vector<PitchPoint> points;
    for (size_t i = 0; i + 1 < left.pitchPoints.size(); ++i)
        points.push_back (movedInto (left.pitchPoints[i], left, u, D, 0.0));
    middleT = (M - u) / D;
    points.push_back ({ middleT, V, 0, 0, 0, 0, false });
    for (size_t i = 1; i < right.pitchPoints.size(); ++i)
        points.push_back (movedInto (right.pitchPoints[i], right, u, D, dv));
    std::stable_sort (points.begin(), points.end(), [] (const auto& a, const auto& b) { return a.t < b.t; });

    // Right's values were shifted by dv so the result can keep left's note number.
    out.noteNumber = left.noteNumber;
    out.startBeat = u;
    out.lengthBeats = D;
    out.pitchPoints = std::move (points);
    return true;
}
