#include "generators/Arpeggiator.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace
{
constexpr double probeOffset = 0.001;
constexpr double minNoteLength = 0.01;
// The triplet factor as the step selector has always stored it.
constexpr double tripletFactor = 0.6666666666666666;
constexpr double maxReservedNotes = 65536.0;

double stretchedStep (double step, int rhythm)
{
    if (rhythm == arpDotted)
        return step * 1.5;
    if (rhythm == arpTriplet)
        return step * tripletFactor;
    return step;
}

class StepPicker
{
public:
    StepPicker (int patternToUse, std::uint32_t seed) : pattern (patternToUse), random (seed) {}

    // The index among n >= 2 sounding notes for the k-th emitted note.
    int pick (int k, int n)
    {
        int index = 0;
        switch (pattern)
        {
            case arpUp:
                index = k % n;
                break;
            case arpDown:
                index = n - 1 - (k % n);
                break;
            case arpUpDown:
            {
                const int m = std::max (2 * n - 2, 1);
                const int r = k % m;
                index = r < n ? r : m - r;
                break;
            }
            case arpRandom:
                index = static_cast<int> (random() % static_cast<std::uint32_t> (n));
                break;
            default:
                break;
        }
        return std::clamp (index, 0, n - 1);
    }

private:
    int pattern;
    std::mt19937 random;
};

// The notes sounding at a probe time, lowest note first. Probes must come in
// ascending order: the notes are swept in once by start and dropped at their
// end, so a long run of steps over many notes stays linear.
class SoundingNotes
{
public:
    explicit SoundingNotes (const std::vector<NoteData>& source)
    {
        byPitch.reserve (source.size());
        for (const auto& n : source)
            byPitch.push_back (&n);
        std::stable_sort (byPitch.begin(), byPitch.end(),
                          [] (const NoteData* a, const NoteData* b) { return a->noteNumber < b->noteNumber; });

        byStart.resize (byPitch.size());
        for (size_t i = 0; i < byStart.size(); ++i)
            byStart[i] = i;
        std::stable_sort (byStart.begin(), byStart.end(), [this] (size_t a, size_t b)
                          { return byPitch[a]->startBeat < byPitch[b]->startBeat; });
    }

    const std::vector<const NoteData*>& at (double probe)
    {
        for (; nextStart < byStart.size() && byPitch[byStart[nextStart]]->startBeat <= probe; ++nextStart)
        {
            const size_t index = byStart[nextStart];
            active.insert (std::upper_bound (active.begin(), active.end(), index), index);
        }

        active.erase (std::remove_if (active.begin(), active.end(), [&] (size_t i)
                                      { return ! (probe < byPitch[i]->startBeat + byPitch[i]->lengthBeats); }),
                      active.end());

        current.clear();
        for (auto i : active)
            current.push_back (byPitch[i]);
        return current;
    }

private:
    std::vector<const NoteData*> byPitch;  // the pitch order of the result
    std::vector<size_t> byStart;           // indices into byPitch
    size_t nextStart = 0;
    std::vector<size_t> active;            // ascending indices into byPitch
    std::vector<const NoteData*> current;
};
} // namespace

std::vector<NoteData> arpeggiateNotes (const std::vector<NoteData>& source, double step,
                                       int rhythm, double gate, int pattern, std::uint32_t seed)
{
    if (source.empty() || ! (step > 0.0))
        return {};

    step = stretchedStep (step, rhythm);
    const double noteLength = std::max (step * gate, minNoteLength);

    double spanStart = source.front().startBeat;
    double spanEnd = source.front().startBeat + source.front().lengthBeats;
    for (const auto& n : source)
    {
        spanStart = std::min (spanStart, n.startBeat);
        spanEnd = std::max (spanEnd, n.startBeat + n.lengthBeats);
    }

    SoundingNotes sounding (source);
    StepPicker picker (pattern, seed);
    std::vector<NoteData> result;
    // At most one note per step: reserving once spares a long arpeggio the
    // repeated moves of its growing result.
    const double steps = std::ceil ((spanEnd - probeOffset - spanStart) / step) + 1.0;
    if (steps > 0.0)
        result.reserve ((size_t) std::min (steps, maxReservedNotes));
    int k = 0;

    for (double t = spanStart; t < spanEnd - probeOffset; t += step)
    {
        const auto& notes = sounding.at (t + probeOffset);
        if (! notes.empty())
        {
            const int count = static_cast<int> (notes.size());
            const auto& picked = *notes[(size_t) (count == 1 ? 0 : picker.pick (k, count))];

            const double length = std::min (spanEnd - t, noteLength);
            if (length >= minNoteLength)
            {
                NoteData note;
                note.noteNumber = picked.noteNumber;
                note.velocity = picked.velocity;
                note.startBeat = t;
                note.lengthBeats = length;
                result.push_back (std::move (note));
                ++k;
            }
        }

        if (t + step == t)
            break; // a step too small to move on from this beat
    }

    return result;
}
