/*
 * Builds the Velocity lane's stems by visiting either the notes the index finds in the visible
 * beat range or the whole list. Each note yields one stem at its start. A chopped note yields one
 * stem per slice instead, with the chop's velocity curve applied at each slice's middle. A set of
 * start beats already shown drops the stems of further unselected notes on the same beat. The
 * release sub-tab shows release velocities instead of velocities.
 */
#include "pianoroll/model/VelocityStems.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/CurveEvaluation.h"

namespace
{
// Stems this far outside the roll are not drawn.
constexpr float drawMargin = 5.0f;

// The chop's velocity factor at a time: 0 outside the curve's points.
double chopVelocityFactor (const std::vector<PitchPoint>& curve, double t) noexcept
{
    // The curve must not be empty, which the caller checks. Outside its first and last point the
    // factor is 0, so such a slice ends up at velocity 1 after the clamp below.
    if (t < curve.front().t || t > curve.back().t)
        return 0.0;
    return std::clamp (evaluateLaneCurve (curve, t), 0.0, 1.0);
}

bool isShown (float x, float width) noexcept
{
    return x >= RollView::keyStripWidth - drawMargin && x <= width + drawMargin;
}

void addSliceStems (const NoteData& note, bool selected, bool release, const LaneGeometry& lane,
                    std::vector<VelocityStem>& stems)
{
    const auto& bounds = note.chop.CSlice;
    // Stops one short of the end: n boundaries make n - 1 slices, and each stem sits at its
    // slice's start.
    for (size_t j = 0; j + 1 < bounds.size(); ++j)
    {
        const auto x = lane.stemX (note.startBeat + bounds[j] * note.lengthBeats);
        if (! isShown (x, lane.getWidth()))
            continue;
        auto value = note.releaseVelocity;
        if (! release)
        {
            value = note.velocity;
            if (! note.chop.CVP.empty())
            {
                // For example, velocity 100 with a factor of 0.5 at the slice's middle gives 50,
                // which is then kept within 1..127.
                const auto factor = chopVelocityFactor (note.chop.CVP, (bounds[j] + bounds[j + 1]) / 2.0);
                value = std::clamp ((int) std::lround (note.velocity * factor), 1, 127);
            }
        }
        stems.push_back ({ note.id, x, value, selected, true, note.ghosted });
    }
}
} // namespace

std::vector<VelocityStem> velocityStemsOf (const std::vector<NoteData>& notes, const RollNoteIndex* index,
                                           const RollSelection& selection, const LaneGeometry& lane)
{
    const auto release = lane.getLane().velocitySubTab == 1;
    const auto width = lane.getWidth();
    std::vector<VelocityStem> stems;
    std::set<double> startsShown;

    const auto visit = [&] (const NoteData& note)
    {
        const auto selected = selection.isNoteSelected (note.id);
        if (note.hasChop && note.chop.CSlice.size() >= 2)
        {
            addSliceStems (note, selected, release, lane, stems);
            return;
        }
        const auto x = lane.stemX (note.startBeat);
        if (! isShown (x, width))
            return;
        // The beat is recorded even for a selected note, which always gets a stem. The first note
        // on a beat gets its stem whatever its selection; later unselected ones get none.
        if (! startsShown.insert (note.startBeat).second && ! selected)
            return;
        stems.push_back ({ note.id, x, release ? note.releaseVelocity : note.velocity, selected, false, note.ghosted });
    };

    // The index is used only when it was built from this same list, since its positions index into
    // notes.
    if (index != nullptr && index->holds (notes))
    {
        const auto& roll = lane.getRoll();
        // The beat range is widened by drawMargin on both sides, matching what isShown accepts.
        for (const auto position : index->notesNear (roll.xToBeat (RollView::keyStripWidth - drawMargin),
                                                     roll.xToBeat (width + drawMargin), RollNoteIndex::anyPitchLow,
                                                     RollNoteIndex::anyPitchHigh))
            visit (notes[(size_t) position]);
    }
    else
    {
        for (const auto& note : notes)
            visit (note);
    }
    return stems;
}
