#include "pianoroll/view/BendOverlayLayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pianoroll/RollTypes.h"
#include "pianoroll/model/NoteGeometry.h"
#include "pianoroll/view/CoverageProfile.h"
#include "pianoroll/view/NoteCanvas.h"
#include "pianoroll/view/RollColours.h"
#include "pianoroll/view/SoundingPitch.h"
#include "pianoroll/view/PixelRounding.h"
#include "pianoroll/view/VisibleSamples.h"

namespace
{
constexpr double audibleDifference = 0.05; // semitones

// With no curved note playing, the wheel rests and matches every note.
bool anyCurveSounds (const std::vector<NoteData>& notes)
{
    return std::any_of (notes.begin(), notes.end(), [] (const NoteData& n) { return ! n.ghosted && ! n.pitchPoints.empty(); });
}

// One note's samples: their beats and what the wheel carries there, read
// in place from the frame's arrays of all samples. They are samples
// firstStep .. firstStep + count - 1 of the note's `steps`: those that show.
struct BendSamples
{
    const double* beats;
    const double* sounding;
    int count;
    double firstStep, steps;
};

// The beat of sample j of n along a note. The last is taken just inside
// the note's end: at the end itself the note no longer sounds, and a note
// starting there would band every note of a legato line.
double sampleBeat (const NoteData& note, double j, double steps)
{
    const auto end = note.startBeat + note.lengthBeats;
    if (j == steps)
        return std::max (note.startBeat, std::nextafter (end, note.startBeat));
    return note.startBeat + note.lengthBeats * ((double) j / (double) steps);
}

// Whether the sounding offset at any sample differs audibly from the note's own.
bool differsFromOwn (const NoteData& note, const BendSamples& s)
{
    for (int j = 0; j < s.count; ++j)
    {
        const auto own = note.lengthBeats < 0.0001 ? 0.0 : note.pitchOffsetAt ((s.firstStep + j) / s.steps);
        if (std::abs (s.sounding[j] - own) > audibleDifference)
            return true;
    }
    return false;
}

// A dashed line (4 px on, 3 px off) along a polyline in layer pixels, each
// dash a 1 px stroke along the part of the polyline it covers. The dashes'
// round ends are taken off their length, so each dash covers its 4 px. A
// dash over a corner is its two straight pieces, joined round where they meet.
// `phase` is how far along the dashes the first point lies.
void buildDashedLine (NoteCanvas& canvas, const std::vector<juce::Point<float>>& points, CoverageProfile& shape, float phase)
{
    const auto s = canvas.getScale();
    const auto radius = 0.5f * s, period = 7.0f * s, on0 = radius, on1 = 4.0f * s - radius;
    shape.reset (points.front().x - 2.0f * s, points.back().x + 2.0f * s);

    auto travelled = phase;
    for (size_t k = 0; k + 1 < points.size(); ++k)
    {
        const auto a = points[k], b = points[k + 1];
        const auto length = a.getDistanceFrom (b);
        if (length <= 0.0f)
            continue;
        // Each dash that meets this segment, as the part of it on the segment.
        for (auto start = std::floor (travelled / period) * period; start < travelled + length; start += period)
        {
            const auto from = std::max (start + on0, travelled) - travelled;
            const auto to = std::min (start + on1, travelled + length) - travelled;
            if (! (to > from))
                continue;
            const juce::Point<float> piece[] { a + (b - a) * (from / length), a + (b - a) * (to / length) };
            shape.addStroke (piece, 2, radius);
        }
        travelled += length;
    }
}

// Notes that start and end together are sampled at the same beats, so the
// wheel carries the same offsets there and their overlays are one shape at
// each note's own row. Such a group is sampled once and its shapes built
// once, by the first note that shows them.
struct SampleGroup
{
    int first = 0, count = 0;        // into the frame's samples
    double firstStep = 0.0, steps = 0.0;
    CoverageProfile* band = nullptr;
    CoverageProfile* dashes = nullptr;
    bool built = false;
    float rowCentre = 0.0f; // of the note the shapes were built for
};

void buildShapes (NoteCanvas& canvas, const RollPaintContext& context, const NoteGeometry& n, const BendSamples& s,
                  SampleGroup& group)
{
    auto& points = canvas.points;
    points.clear();
    for (int j = 0; j < s.count; ++j)
        points.push_back (clampPixel (canvas.toLayer ({ context.geometry.beatToX (s.beats[j]), n.pointY (s.sounding[j]) })));
    const auto half = n.rowHeight / 2.0f * canvas.getScale();

    group.band->reset (points.front().x - 1.0f, points.back().x + 1.0f);
    group.band->addVerticalBand (points.data(), (int) points.size(), half, half);
    // Samples left of the roll are not taken; their length is counted as
    // their width, so the dashes keep their place as the view scrolls.
    const auto skipped = s.firstStep > 0.0 ? (double) n.width * s.firstStep / s.steps * canvas.getScale() : 0.0;
    buildDashedLine (canvas, points, *group.dashes, (float) std::fmod (skipped, 7.0 * canvas.getScale()));
    group.rowCentre = n.rowCentre();
    group.built = true;
}

void paintBand (NoteCanvas& canvas, const NoteGeometry& n, const SampleGroup& group, juce::Colour c)
{
    const auto dy = n.rowCentre() - group.rowCentre;
    canvas.fill (*group.band, c.withAlpha ((juce::uint8) 0x1f), { 0.0f, dy });
    // The edges are the centre line moved up and down, dashes and all.
    const auto edge = n.rowHeight / 2.0f;
    canvas.fillLines (*group.dashes, { { c.withAlpha ((juce::uint8) 0x59), dy },
                                       { c.withAlpha ((juce::uint8) 0x33), dy - edge },
                                       { c.withAlpha ((juce::uint8) 0x33), dy + edge } });
}

bool startsBefore (const NoteData& a, const NoteData& b) noexcept
{
    return a.startBeat != b.startBeat ? a.startBeat < b.startBeat : a.lengthBeats < b.lengthBeats;
}

// The notes that may show a band, in list order.
std::vector<int> notesInView (const RollPaintContext& context, const std::vector<int>& visible)
{
    const auto width = (float) context.geometry.getWidth();
    std::vector<int> positions;
    for (const auto position : visible)
    {
        const auto& note = context.notes[(size_t) position];
        const NoteGeometry n (note, context.geometry);
        if (! note.ghosted && isPaintableGeometry (n.x0, n.width, n.rowTop) && n.x1() >= RollView::keyStripWidth && n.x0 <= width)
            positions.push_back (position);
    }
    return positions;
}

// The sample groups of `positions`, the beats of every group's samples and
// the stretch of beats the notes span.
struct Sampling
{
    std::vector<SampleGroup> groups;
    std::vector<int> groupOf; // per entry of positions
    std::vector<double> beats;
    double from = 0.0, to = 0.0;
};

// A note every 3 px, at least 12 samples, of which only those near the
// roll's width are taken.
void sampleGroup (const RollPaintContext& context, const NoteData& note, SampleGroup& group, std::vector<double>& beats)
{
    const NoteGeometry n (note, context.geometry);
    group.first = (int) beats.size();
    group.steps = std::max (12.0, std::floor ((double) n.width / 3.0));
    const auto window = visibleSamples (n.x0, (double) n.width / group.steps, group.steps, RollView::keyStripWidth,
                                        (double) context.geometry.getWidth(), 8.0);
    group.firstStep = window.first;
    group.count = (int) (window.last - window.first) + 1;
    for (auto j = window.first; j <= window.last; j += 1.0)
        beats.push_back (sampleBeat (note, j, group.steps));
}

Sampling groupBySamples (const RollPaintContext& context, const std::vector<int>& positions)
{
    const auto noteAt = [&] (int i) -> const NoteData& { return context.notes[(size_t) positions[(size_t) i]]; };
    std::vector<int> byTime (positions.size());
    for (size_t i = 0; i < byTime.size(); ++i)
        byTime[i] = (int) i;
    std::sort (byTime.begin(), byTime.end(), [&] (int a, int b) { return startsBefore (noteAt (a), noteAt (b)); });

    Sampling sampling;
    sampling.groupOf.resize (positions.size());
    sampling.from = noteAt (byTime.front()).startBeat;
    sampling.to = std::numeric_limits<double>::lowest();
    const NoteData* previous = nullptr;
    for (const auto i : byTime)
    {
        const auto& note = noteAt (i);
        if (previous == nullptr || startsBefore (*previous, note))
        {
            SampleGroup group;
            sampleGroup (context, note, group, sampling.beats);
            sampling.groups.push_back (group);
        }
        sampling.groupOf[(size_t) i] = (int) sampling.groups.size() - 1;
        sampling.to = std::max (sampling.to, note.startBeat + note.lengthBeats);
        previous = &note;
    }
    return sampling;
}
} // namespace

void paintBendOverlayLayer (NoteCanvas& canvas, const RollPaintContext& context, const std::vector<int>& visible)
{
    if (! context.live.bound || ! context.live.pitchWheelOutput || ! anyCurveSounds (context.notes))
        return;
    const auto positions = notesInView (context, visible);
    if (positions.empty())
        return;
    auto sampling = groupBySamples (context, positions);

    // What the wheel carries at every sample, in one pass over the notes
    // that overlap the sampled stretch.
    std::vector<double> sounding;
    soundingPitchOffsetsAt (context.notes,
                            context.noteIndex.notesNear (sampling.from, sampling.to, RollNoteIndex::anyPitchLow,
                                                         RollNoteIndex::anyPitchHigh),
                            sampling.beats, sounding);

    // Each group's two shapes, kept by the canvas from frame to frame.
    auto& groups = sampling.groups;
    if (canvas.keptShapes.size() < 2 * groups.size())
        canvas.keptShapes.resize (2 * groups.size());
    for (size_t g = 0; g < groups.size(); ++g)
    {
        groups[g].band = &canvas.keptShapes[2 * g];
        groups[g].dashes = &canvas.keptShapes[2 * g + 1];
    }

    const RollColours colours (context.theme);
    for (size_t i = 0; i < positions.size(); ++i)
    {
        const auto& note = context.notes[(size_t) positions[i]];
        auto& group = groups[(size_t) sampling.groupOf[i]];
        const BendSamples samples { sampling.beats.data() + group.first, sounding.data() + group.first, group.count,
                                    group.firstStep, group.steps };
        if (! differsFromOwn (note, samples))
            continue;
        const NoteGeometry n (note, context.geometry);
        if (! group.built)
            buildShapes (canvas, context, n, samples, group);
        paintBand (canvas, n, group, note.hasColour ? juce::Colour (note.colA) : colours.accent);
    }
}
