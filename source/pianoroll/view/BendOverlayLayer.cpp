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

namespace
{
constexpr double audibleDifference = 0.05; // semitones

// With no curved note playing, the wheel rests and matches every note.
bool anyCurveSounds (const std::vector<NoteData>& notes)
{
    return std::any_of (notes.begin(), notes.end(), [] (const NoteData& n) { return ! n.ghosted && ! n.pitchPoints.empty(); });
}

// One note's samples: their beats and what the wheel carries there, read
// in place from the frame's arrays of all samples.
struct BendSamples
{
    const double* beats;
    const double* sounding;
    int count;
};

// The beat of sample j of n along a note. The last is taken just inside
// the note's end: at the end itself the note no longer sounds, and a note
// starting there would band every note of a legato line.
double sampleBeat (const NoteData& note, int j, int steps)
{
    const auto end = note.startBeat + note.lengthBeats;
    if (j == steps)
        return std::max (note.startBeat, std::nextafter (end, note.startBeat));
    return note.startBeat + note.lengthBeats * ((double) j / (double) steps);
}

// Whether the sounding offset at any sample differs audibly from the note's own.
bool differsFromOwn (const NoteData& note, const BendSamples& s)
{
    const auto steps = s.count - 1;
    for (int j = 0; j <= steps; ++j)
    {
        const auto own = note.lengthBeats < 0.0001 ? 0.0 : note.pitchOffsetAt ((double) j / (double) steps);
        if (std::abs (s.sounding[j] - own) > audibleDifference)
            return true;
    }
    return false;
}

// A dashed line (4 px on, 3 px off) along a polyline in layer pixels, each
// dash a 1 px stroke along the part of the polyline it covers. The dashes'
// round ends are taken off their length, so each dash covers its 4 px.
const CoverageProfile& dashedLine (NoteCanvas& canvas, const std::vector<juce::Point<float>>& points)
{
    const auto s = canvas.getScale();
    const auto radius = 0.5f * s, period = 7.0f * s, on0 = radius, on1 = 4.0f * s - radius;
    auto& shape = canvas.shapes[0];
    shape.reset (points.front().x - 2.0f * s, points.back().x + 2.0f * s);

    // The dash being collected; a long one is stroked in pieces.
    constexpr int capacity = 16;
    juce::Point<float> dash[capacity];
    int collected = 0;
    const auto strokeDash = [&]
    {
        if (collected > 1)
            shape.addStroke (dash, collected, radius);
        collected = 0;
    };

    auto travelled = 0.0f;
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
            if (from > 0.0f || collected == 0)
            {
                strokeDash();
                dash[collected++] = a + (b - a) * (from / length);
            }
            if (collected == capacity)
            {
                const auto last = dash[capacity - 1];
                strokeDash();
                dash[collected++] = last;
            }
            dash[collected++] = a + (b - a) * (to / length);
            if (to < length)
                strokeDash();
        }
        travelled += length;
    }
    strokeDash();
    return shape;
}

void paintBand (NoteCanvas& canvas, const RollPaintContext& context, const NoteData& note, const BendSamples& s, juce::Colour c)
{
    const NoteGeometry n (note, context.geometry);
    auto& points = canvas.points;
    points.clear();
    for (int j = 0; j < s.count; ++j)
        points.push_back (canvas.toLayer ({ context.geometry.beatToX (s.beats[j]), n.pointY (s.sounding[j]) }));
    const auto half = n.rowHeight / 2.0f * canvas.getScale();

    auto& band = canvas.shapes[1];
    band.reset (points.front().x - 1.0f, points.back().x + 1.0f);
    band.addVerticalBand (points.data(), (int) points.size(), half, half);
    canvas.fill (band, c.withAlpha ((juce::uint8) 0x1f));
    // The edges are the centre line moved up and down, dashes and all.
    const auto edge = n.rowHeight / 2.0f;
    canvas.fillLines (dashedLine (canvas, points), { { c.withAlpha ((juce::uint8) 0x59), 0.0f },
                                                     { c.withAlpha ((juce::uint8) 0x33), -edge },
                                                     { c.withAlpha ((juce::uint8) 0x33), edge } });
}
} // namespace

void paintBendOverlayLayer (NoteCanvas& canvas, const RollPaintContext& context, const std::vector<int>& visible)
{
    if (! context.live.bound || ! context.live.pitchWheelOutput || ! anyCurveSounds (context.notes))
        return;
    const auto width = (float) context.geometry.getWidth();

    // The notes that may show a band, and the beats of all their samples.
    struct Sampled
    {
        int position, first, steps;
    };
    std::vector<Sampled> sampled;
    std::vector<double> beats;
    auto from = std::numeric_limits<double>::max(), to = std::numeric_limits<double>::lowest();
    for (const auto position : visible)
    {
        const auto& note = context.notes[(size_t) position];
        const NoteGeometry n (note, context.geometry);
        if (note.ghosted || n.x1() < RollView::keyStripWidth || n.x0 > width)
            continue;
        const auto steps = std::max (12, (int) (n.width / 3.0f));
        sampled.push_back ({ position, (int) beats.size(), steps });
        for (int j = 0; j <= steps; ++j)
            beats.push_back (sampleBeat (note, j, steps));
        from = std::min (from, note.startBeat);
        to = std::max (to, note.startBeat + note.lengthBeats);
    }
    if (sampled.empty())
        return;

    // What the wheel carries at every sample, in one pass over the notes
    // that overlap the sampled stretch.
    std::vector<double> sounding;
    soundingPitchOffsetsAt (context.notes,
                            context.noteIndex.notesNear (from, to, RollNoteIndex::anyPitchLow, RollNoteIndex::anyPitchHigh),
                            beats, sounding);

    const RollColours colours (context.theme);
    for (const auto& s : sampled)
    {
        const auto& note = context.notes[(size_t) s.position];
        const BendSamples samples { beats.data() + s.first, sounding.data() + s.first, s.steps + 1 };
        if (differsFromOwn (note, samples))
            paintBand (canvas, context, note, samples, note.hasColour ? juce::Colour (note.colA) : colours.accent);
    }
}
