#include "pianoroll/commands/CutNotes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/NoteStore.h"
#include "pianoroll/model/NoteGeometry.h"

namespace
{
constexpr float minStroke = 1.0f;
constexpr float spanMargin = 2.0f;
constexpr float flatDelta = 0.001f;
constexpr float sampleReach = 3.0f;
constexpr double endMargin = 0.05;

struct Stroke
{
    float x1, y1, x2, y2;
    float dx() const noexcept { return x2 - x1; }
    float dy() const noexcept { return y2 - y1; }
    float xAt (float u) const noexcept { return x1 + u * dx(); }
    float yAt (float u) const noexcept { return y1 + u * dy(); }
};

// Narrows the stroke's parameter range [lo, hi] to where its coordinate
// (start + u * delta) lies within [low, high]. False when nothing is left.
bool clipToSlab (float start, float delta, float low, float high, float& lo, float& hi) noexcept
{
    if (std::abs (delta) < flatDelta)
        return low <= start && start <= high;
    auto a = (low - start) / delta;
    auto b = (high - start) / delta;
    if (a > b)
        std::swap (a, b);
    lo = std::max (lo, a);
    hi = std::min (hi, b);
    return lo <= hi;
}

// Where the stroke crosses a straight note's body, as an x; NaN when it misses.
float crossingOfBody (const Stroke& s, const NoteGeometry& g, float xe) noexcept
{
    float lo = 0.0f, hi = 1.0f;
    if (! clipToSlab (s.x1, s.dx(), g.x0, xe, lo, hi)
        || ! clipToSlab (s.y1, s.dy(), g.rowTop, g.rowTop + g.rowHeight, lo, hi))
        return std::numeric_limits<float>::quiet_NaN();
    return s.xAt ((lo + hi) / 2.0f);
}

// Where the stroke passes nearest a curved note's drawn curve (within 3 px
// in x and half a row in y), as an x; NaN when it misses.
float crossingOfCurve (const Stroke& s, const NoteData& note, const NoteGeometry& g, float xe) noexcept
{
    const auto lengthSquared = s.dx() * s.dx() + s.dy() * s.dy();
    const auto span = xe - g.x0;
    const auto n = std::max (16, (int) (span / 3.0f));
    auto bestX = std::numeric_limits<float>::quiet_NaN();
    auto best = std::numeric_limits<float>::max();

    for (int i = 0; i <= n; ++i)
    {
        const auto sx = g.x0 + span * (float) i / (float) n;
        const auto sy = g.pointY (note.pitchOffsetAtBeat (note.startBeat + note.lengthBeats * i / n));
        const auto u = std::clamp (((sx - s.x1) * s.dx() + (sy - s.y1) * s.dy()) / lengthSquared, 0.0f, 1.0f);
        const auto vertical = std::abs (s.yAt (u) - sy);
        if (std::abs (s.xAt (u) - sx) <= sampleReach && vertical < g.rowHeight / 2.0f && vertical < best)
        {
            best = vertical;
            bestX = s.xAt (u);
        }
    }
    return bestX;
}
} // namespace

std::pair<int, int> splitNoteAt (NoteStore::Transaction& edit, int noteId, double beat)
{
    return edit.splitNote (noteId, beat);
}

void cutNotesAlongLine (NoteStore::Transaction& edit, const std::vector<NoteData>& notes, const RollGeometry& geometry, float x1,
                        float y1, float x2, float y2)
{
    const Stroke stroke { x1, y1, x2, y2 };
    if (std::sqrt (stroke.dx() * stroke.dx() + stroke.dy() * stroke.dy()) < minStroke)
        return;

    struct Cut
    {
        int noteId;
        double beat;
        bool curved;
    };
    std::vector<Cut> cuts;
    const auto strokeLeft = std::min (x1, x2) - spanMargin;
    const auto strokeRight = std::max (x1, x2) + spanMargin;

    for (const auto& note : notes)
    {
        const NoteGeometry g (note, geometry);
        const auto xe = geometry.beatToX (note.startBeat + note.lengthBeats);
        if (xe < strokeLeft || g.x0 > strokeRight)
            continue;

        const auto x = note.pitchPoints.empty() ? crossingOfBody (stroke, g, xe) : crossingOfCurve (stroke, note, g, xe);
        if (std::isnan (x))
            continue;
        const auto beat = geometry.xToBeat (x);
        if (note.startBeat + endMargin < beat && beat < note.startBeat + note.lengthBeats - endMargin)
            cuts.push_back ({ note.id, beat, ! note.pitchPoints.empty() });
    }

    for (const auto& cut : cuts)
    {
        const auto parts = splitNoteAt (edit, cut.noteId, cut.beat);
        // Only a curved note's right piece has points to start bent.
        if (parts.second >= 0 && cut.curved)
            edit.absorbStartBend (parts.second);
    }
}
