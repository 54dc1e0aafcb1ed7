/*
 * Linear interpolation over lane points. For example, points (0.2, 0.4) and (0.6, 0.8) give 0.6 at
 * t 0.4. Two points at the same t yield the later point's value.
 */
#include "pianoroll/commands/LaneClipboard.h"

#include <cstddef>

double laneValueAt (const std::vector<PitchPoint>& points, double t)
{
    if (points.empty())
        return 0.5;
    if (t <= points.front().t)
        return points.front().v;
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        const auto& a = points[i - 1];
        const auto& b = points[i];
        if (t <= b.t)
        {
            const auto span = b.t - a.t;
            return span > 0.0 ? a.v + (b.v - a.v) * (t - a.t) / span : b.v;
        }
    }
    return points.back().v;
}
