#pragma once

// One point of any curve in the program: pitch curves, expression lanes, LFO
// shapes and their rendered points, chop curves and the generators' curve
// editor. `t` is a fraction of the span the curve covers; the handles are
// offsets from the point in the same units as `t` and `v`.
struct PitchPoint
{
    double t = 0.0;
    double v = 0.0;
    double hix = 0.0;
    double hiy = 0.0;
    double hox = 0.0;
    double hoy = 0.0;
    bool broken = false;

    bool hasHandles() const noexcept
    {
        return hix != 0.0 || hiy != 0.0 || hox != 0.0 || hoy != 0.0;
    }
};
