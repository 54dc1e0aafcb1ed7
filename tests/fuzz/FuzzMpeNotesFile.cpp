// ".mpe" note files from anywhere: what is read lies in range, and writing
// it and reading it back gives the same text again.
#include <cmath>

#include "FuzzSupport.h"
#include "engine/NoteBounds.h"
#include "engine/NoteXml.h"
#include "files/MpeNotesFile.h"

namespace
{
// Pass lane as true for pressure, slide and pan. Those values must stay in 0..1 with no handles,
// while pitch values may leave 0..1 but not the widest bend.
void checkCurve (const std::vector<PitchPoint>& points, bool lane)
{
    if (points.size() > (size_t) maxCurvePoints)
        fuzzFailure ("a curve longer than a sketch holds");
    // Starting at 0.0 makes a negative first time fail. Equal neighbouring times pass, and the
    // negated comparison also rejects a NaN time.
    double last = 0.0;
    for (const auto& p : points)
    {
        if (! (p.t >= last && p.t <= 1.0) || ! std::isfinite (p.v))
            fuzzFailure ("curve points out of order, out of 0..1 or not finite");
        if (lane && (p.v < 0.0 || p.v > 1.0 || p.hasHandles()))
            fuzzFailure ("a lane point out of 0..1 or with handles");
        // Both handle offsets are held to the same bound as the value.
        if (std::abs (p.v) > noteBounds::widestPitchOffset || std::abs (p.hiy) > noteBounds::widestPitchOffset
            || std::abs (p.hoy) > noteBounds::widestPitchOffset)
            fuzzFailure ("a pitch offset beyond the widest bend");
        last = p.t;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzEnvironment::get();
    const auto notes = MpeNotesFile::readText (reinterpret_cast<const char*> (data), size).notes;
    if (notes.size() > (size_t) maxSketchNotes)
        fuzzFailure ("more notes than a sketch holds");

    for (const auto& n : notes)
    {
        if (n.noteNumber < 0 || n.noteNumber > 127 || n.velocity < 1 || n.velocity > 127
            || n.releaseVelocity < 1 || n.releaseVelocity > 127)
            fuzzFailure ("a note number or velocity out of range");
        // The negated comparisons catch NaN. The sum is non-finite when either part is, or when
        // two huge finite parts overflow.
        if (! (n.startBeat >= 0.0 && n.lengthBeats >= 0.0) || ! std::isfinite (n.startBeat + n.lengthBeats))
            fuzzFailure ("a negative or non-finite time");
        if (n.startBeat > noteBounds::latestStart || n.lengthBeats > noteBounds::longestLength)
            fuzzFailure ("a note beyond the bounds every reader keeps");
        checkCurve (n.pitchPoints, false);
        checkCurve (n.pressurePoints, true);
        checkCurve (n.slidePoints, true);
        checkCurve (n.panPoints, true);
    }

    // The round trip compares text rather than notes. The count must match, and writing the
    // re-read notes must give the first text byte for byte.
    const auto written = MpeNotesFile::writeText (notes, {});
    const auto again = MpeNotesFile::readText (written.data(), written.size()).notes;
    if (again.size() != notes.size() || MpeNotesFile::writeText (again, {}) != written)
        fuzzFailure ("notes change on a round trip");
    return 0;
}
