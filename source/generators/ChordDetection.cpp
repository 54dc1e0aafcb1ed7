/*
 * Names the chord sounding at a beat and ranks the likely keys of the notes begun before it.
 * detectChordName tries each sounding class as the root against every quality in the table,
 * keeping the highest quality score and then the best coverage. scoreKeys measures, for each of
 * the 24 major and minor keys, the share of histogram counts that fall in the scale.
 * soundingPitchClasses and pitchClassHistogram gather those two inputs from the notes, and
 * describeChordAndKey joins both results into one status string.
 */
#include "generators/ChordDetection.h"

#include <algorithm>
#include <cmath>

#include "engine/CurveEvaluation.h"

namespace
{
const char* const pitchClassNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
constexpr std::array<int, 12> majorMask { 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1 };
constexpr std::array<int, 12> minorMask { 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0 };

int pitchClassOf (long long pitch) noexcept
{
    // The second modulo keeps negative pitches in range: -1 % 12 is -1, plus 12 is 11, and 11 % 12
    // is 11.
    return (int) (((pitch % 12) + 12) % 12);
}

// Halves away from zero, as the pitch labels round.
long long roundPitch (double pitch) noexcept
{
    // For example, 60.5 rounds to 61 and -0.5 rounds to -1.
    return (long long) std::round (pitch);
}

// Semitone offset at beat x. The first pitch LFO whose t0..t1 range holds x's position and has
// points wins; otherwise the note's own pitch curve is used. Notes under 0.0001 beats give 0
// instead of dividing by a near-zero length.
double soundingOffset (const NoteData& note, double x)
{
    if (note.lengthBeats < 0.0001)
        return 0.0;
    // Clamped, so a beat outside the note reads the curve's nearest end.
    const auto t = std::clamp ((x - note.startBeat) / note.lengthBeats, 0.0, 1.0);
    for (const auto& lfo : note.pitchLfos)
        if (lfo.t0 <= t && t <= lfo.t1 && ! lfo.GP.empty())
            return evaluatePitchCurve (lfo.GP, t);
    return evaluatePitchCurve (note.pitchPoints, t);
}

struct Candidate
{
    KeyCandidate key;
    // Histogram count of the key's root, used only to break score ties in the sort.
    int rootCount = 0;
};
} // namespace

const std::vector<ChordQuality>& chordQualities()
{
    // Built once on first call. A later entry replaces the best only with a strictly higher score
    // or coverage, so the table order settles full ties.
    static const std::vector<ChordQuality> table {
        { "maj", { 4, 7 }, 10 },          { "min", { 3, 7 }, 10 },
        { "dim", { 3, 6 }, 8 },           { "aug", { 4, 8 }, 8 },
        { "sus2", { 2, 7 }, 7 },          { "sus4", { 5, 7 }, 7 },
        { "maj7", { 4, 7, 11 }, 12 },     { "7", { 4, 7, 10 }, 12 },
        { "min7", { 3, 7, 10 }, 12 },     { "dim7", { 3, 6, 9 }, 11 },
        { "m7b5", { 3, 6, 10 }, 11 },     { "minMaj7", { 3, 7, 11 }, 11 },
        { "aug7", { 4, 8, 10 }, 11 },     { "maj9", { 4, 7, 11, 14 }, 14 },
        { "9", { 4, 7, 10, 14 }, 14 },    { "min9", { 3, 7, 10, 14 }, 14 },
        { "add9", { 4, 7, 14 }, 13 },     { "madd9", { 3, 7, 14 }, 13 },
        { "6", { 4, 7, 9 }, 11 },         { "min6", { 3, 7, 9 }, 11 },
        { "5", { 7 }, 3 },
    };
    return table;
}

juce::String detectChordName (const std::set<int>& pitchClasses)
{
    if (pitchClasses.empty())
        return {};
    if (pitchClasses.size() == 1)
        return pitchClassNames[pitchClassOf (*pitchClasses.begin())];

    // Starting below every table score lets the first fitting quality always become the best.
    int bestScore = -1;
    int bestCoverage = -1;
    juce::String bestName;
    for (const auto root : pitchClasses)
    {
        // Intervals of the other classes above this root, mod 12. For {0,4,7} and root 0 this is
        // {4,7}; for root 4 it is {3,8}.
        std::set<int> above;
        for (const auto p : pitchClasses)
            if (p != root)
                above.insert (pitchClassOf (p - root));

        for (const auto& quality : chordQualities())
        {
            // i % 12 lets the ninth (14) match a class 2 above. A quality fits only if every
            // interval is present; extra notes are allowed and lower the coverage instead.
            const auto matched = (int) std::count_if (quality.intervals.begin(), quality.intervals.end(),
                                                      [&above] (int i) { return above.count (i % 12) > 0; });
            if (matched != (int) quality.intervals.size())
                continue;
            // Rewards matched intervals and penalises unexplained notes. For C E G Bb above C
            // ({4,7,10}), "7" matches 3 for coverage 9 and score 12, while "maj" matches 2 for
            // coverage 5 and score 10, so the result is C7.
            const int coverage = 4 * matched - (int) above.size();
            if (quality.score > bestScore || (quality.score == bestScore && coverage > bestCoverage))
            {
                bestScore = quality.score;
                bestCoverage = coverage;
                bestName = pitchClassNames[pitchClassOf (root)] + quality.suffix;
            }
        }
    }
    if (bestName.isNotEmpty())
        return bestName;

    // Reached when no root fits any quality, for example {0,1}, which gives "C C#".
    juce::StringArray names;
    for (const auto p : pitchClasses)
        names.add (pitchClassNames[pitchClassOf (p)]);
    return names.joinIntoString (" ");
}

std::vector<KeyCandidate> scoreKeys (const std::array<int, 12>& histogram)
{
    int total = 0;
    for (const auto count : histogram)
        total += count;
    // An empty histogram would divide by zero below.
    if (total == 0)
        return {};

    std::vector<Candidate> candidates;
    for (int root = 0; root < 12; ++root)
        for (int mode = 0; mode < 2; ++mode)
        {
            const auto& mask = mode == 0 ? majorMask : minorMask;
            int inScale = 0;
            // pitchClassOf (k - root) is class k's degree above the root, looked up in the mask.
            for (int k = 0; k < 12; ++k)
                if (mask[(size_t) pitchClassOf (k - root)] != 0)
                    inScale += histogram[(size_t) k];
            Candidate c;
            c.key.root = root;
            c.key.mode = mode;
            c.key.score = (float) inScale / (float) total * 100.0f;
            c.key.name = juce::String (pitchClassNames[root]) + (mode == 0 ? " maj" : " min");
            // With only C, E and G counted once each, C maj, G maj, F maj, E min and A min all
            // score 100. The root counts and then major order them, and the stable sort keeps C
            // maj before G maj, so the result is C maj, G maj, E min.
            c.rootCount = histogram[(size_t) root];
            candidates.push_back (c);
        }

    // Relative keys score alike: the more frequent root, then major, decide.
    std::stable_sort (candidates.begin(), candidates.end(), [] (const Candidate& a, const Candidate& b)
    {
        // Scores within 0.01 of each other count as equal.
        if (std::abs (a.key.score - b.key.score) > 0.01f)
            return a.key.score > b.key.score;
        if (a.rootCount != b.rootCount)
            return a.rootCount > b.rootCount;
        return a.key.mode < b.key.mode;
    });

    std::vector<KeyCandidate> best;
    for (size_t i = 0; i < candidates.size() && i < 3; ++i)
        best.push_back (candidates[i].key);
    return best;
}

std::set<int> soundingPitchClasses (const std::vector<NoteData>& notes, double x)
{
    std::set<int> classes;
    for (const auto& note : notes)
    {
        // A note sounds on the half-open span from its start up to, but not including, its end.
        if (note.ghosted || ! (note.startBeat <= x && x < note.startBeat + note.lengthBeats))
            continue;
        classes.insert (pitchClassOf (roundPitch (note.noteNumber + soundingOffset (note, x))));
    }
    return classes;
}

std::array<int, 12> pitchClassHistogram (const std::vector<NoteData>& notes, double x)
{
    std::array<int, 12> histogram {};
    for (const auto& note : notes)
    {
        // Skips ghosted notes, notes ending at or before beat 0, and notes not started strictly
        // before x.
        if (note.ghosted || note.startBeat + note.lengthBeats <= 0.0 || ! (x > note.startBeat))
            continue;
        if (note.pitchPoints.empty())
        {
            ++histogram[(size_t) pitchClassOf (note.noteNumber)];
            continue;
        }
        // Each bend point is counted once its time has been reached, at its own rounded pitch.
        // Pitch LFOs are not read here.
        for (const auto& point : note.pitchPoints)
            if (x >= note.startBeat + note.lengthBeats * point.t)
                ++histogram[(size_t) pitchClassOf (roundPitch (note.noteNumber + point.v))];
    }
    return histogram;
}

juce::String describeChordAndKey (const std::vector<NoteData>& notes, double x)
{
    return describeChordAndKey (soundingPitchClasses (notes, x), pitchClassHistogram (notes, x));
}

juce::String describeChordAndKey (const std::set<int>& soundingClasses, const std::array<int, 12>& histogram)
{
    juce::String text;
    const auto chord = detectChordName (soundingClasses);
    if (chord.isNotEmpty())
        text = "Chord: " + chord;

    bool first = true;
    for (const auto& key : scoreKeys (histogram))
    {
        // Keys under 20 % are left out, so every key may be dropped and the text may end up
        // holding the chord alone.
        if (key.score < 20.0f)
            continue;
        if (first)
        {
            if (text.isNotEmpty())
                text << "  |  ";
            text << "Key: ";
            first = false;
        }
        else
        {
            text << "  ";
        }
        // The cast truncates the percentage, so 99.9 shows as 99.
        text << key.name << " " << juce::String ((int) key.score) << "%";
    }
    return text;
}
