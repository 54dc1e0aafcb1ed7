/*
 * Turns a chord's intervals and the stamp settings into the notes a stamp places. The intervals
 * are inverted first. The root can be split off as a bass note while the chord moves up an octave,
 * and every pitch is clamped and snapped. The result is either an arpeggio from arpeggiateNotes
 * with the fixed seed, so that the ghost and the placed chord match, or plain held notes.
 */
#include "generators/ChordStamp.h"

#include <algorithm>
#include <array>

#include "generators/Arpeggiator.h"
#include "generators/ChordShapes.h"

namespace
{
// Indexed by settings.rateIndex, longest step first.
constexpr std::array<double, 7> arpRateBeats { 4.0, 2.0, 1.0, 0.5, 0.25, 0.125, 0.0625 };

NoteData heldNote (int pitch, double start, double length)
{
    NoteData note;
    note.noteNumber = pitch;
    note.startBeat = start;
    note.lengthBeats = length;
    // Every stamped note gets velocity 100.
    note.velocity = 100;
    return note;
}
} // namespace

double arpRateBeatsAt (int rateIndex) noexcept
{
    // Out-of-range indices take the nearest end: -3 gives 4 beats and 99 gives 0.0625.
    return arpRateBeats[(size_t) std::clamp (rateIndex, 0, (int) arpRateBeats.size() - 1)];
}

std::vector<StampNote> buildStampChord (const std::vector<int>& intervals, const ChordStampSettings& settings,
                                        int root, double start, double length,
                                        const std::function<int (int)>& snapPitch)
{
    const auto voiced = invertChordIntervals (intervals, settings.inversion);
    const bool chordOfSeveral = voiced.size() >= 2;
    const auto snap = [&snapPitch] (int pitch) { return snapPitch (std::clamp (pitch, 0, 127)); };

    // A lone note has nothing to stand on: no bass, no octave shift.
    const bool withBass = settings.bass && chordOfSeveral;
    const int bassPitch = withBass ? snap (root) : -1;
    // With a bass, root 60 gives a bass at 60 and a chord built from 72. The -1 bass pitch is
    // never read without a bass.
    const int chordRoot = withBass ? root + 12 : root;

    std::vector<int> pitches;
    pitches.reserve (voiced.size());
    for (const auto interval : voiced)
        pitches.push_back (snap (chordRoot + interval));

    std::vector<StampNote> result;
    // A single-note chord skips the arpeggio and falls through to the held path.
    if (settings.arp && chordOfSeveral)
    {
        std::vector<NoteData> source;
        // When included, the bass goes into the arpeggio's source first, ahead of the chord
        // pitches.
        if (withBass && settings.includeBassInArp)
            source.push_back (heldNote (bassPitch, start, length));
        for (const auto pitch : pitches)
            source.push_back (heldNote (pitch, start, length));

        for (auto& step : arpeggiateNotes (source, arpRateBeatsAt (settings.rateIndex), settings.rhythm,
                                           settings.gate, settings.pattern, stampArpSeed))
            result.push_back ({ std::move (step), StampNoteKind::arpeggio });

        if (withBass && ! settings.includeBassInArp)
            result.push_back ({ heldNote (bassPitch, start, length), StampNoteKind::bass });
        return result;
    }

    for (const auto pitch : pitches)
        result.push_back ({ heldNote (pitch, start, length), StampNoteKind::held });
    if (withBass)
        result.push_back ({ heldNote (bassPitch, start, length), StampNoteKind::bass });
    return result;
}
