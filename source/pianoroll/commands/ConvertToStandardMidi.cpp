/*
 * Replaces bent notes with plain notes inside one transaction. Each bent note's pitch is sampled
 * every 0.05 beat and rounded, and each run of equal rounded pitch becomes a note with the
 * original velocity and colours. The new notes replace the selection, the first one added becoming
 * the focus.
 */
#include "pianoroll/commands/ConvertToStandardMidi.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/NoteStore.h"
#include "pianoroll/model/RollSelection.h"

namespace
{
struct Sample
{
    double beat;
    int pitch;
};

int roundedPitchAt (const NoteData& n, double beat)
{
    // The bend offset is rounded to whole semitones and kept inside 0..127.
    return std::clamp (n.noteNumber + (int) std::round (n.pitchOffsetAtBeat (beat)), 0, 127);
}

std::vector<Sample> samplePitch (const NoteData& n)
{
    const auto end = n.startBeat + n.lengthBeats;
    std::vector<Sample> samples;
    for (int i = 0;; ++i)
    {
        const auto b = n.startBeat + 0.05 * i;
        if (! (b < end))
            break;
        samples.push_back ({ b, roundedPitchAt (n, b) });
    }
    // A last sample at the end, read just before it, closes the final run; a 0.12-beat note
    // samples 0, 0.05, 0.10 and then 0.12.
    samples.push_back ({ end, roundedPitchAt (n, end - 0.001) });
    return samples;
}

void addRuns (NoteStore::Transaction& edit, const NoteData& n, RollSelection& selection)
{
    const auto samples = samplePitch (n);
    // Velocity is forced into 1..127.
    const auto velocity = std::clamp (n.velocity, 1, 127);
    auto runPitch = samples.front().pitch;
    auto runStart = samples.front().beat;
    for (size_t i = 1; i < samples.size(); ++i)
    {
        const bool last = i + 1 == samples.size();
        // A change of pitch or the last sample ends the current run.
        if (samples[i].pitch == runPitch && ! last)
            continue;
        // Runs of 0.01 beat or less are dropped.
        if (samples[i].beat - runStart > 0.01)
        {
            NoteData plain;
            plain.noteNumber = runPitch;
            plain.startBeat = runStart;
            plain.lengthBeats = samples[i].beat - runStart;
            plain.velocity = velocity;
            plain.hasColour = n.hasColour;
            plain.colA = n.colA;
            plain.colB = n.colB;
            const auto id = edit.addNote (plain);
            selection.selectedNotes.insert (id);
            if (selection.focusNoteId < 0)
                selection.focusNoteId = id;
        }
        runPitch = samples[i].pitch;
        runStart = samples[i].beat;
    }
}
} // namespace

void convertToStandardMidi (NoteStore& store, const std::set<int>& ids, RollSelection& selection)
{
    NoteStore::Transaction edit (store);
    std::vector<NoteData> bent;
    // Bent notes are copied out before any removal, so the loop below works from copies.
    for (const auto id : ids)
        if (const auto* n = edit.findNote (id); n != nullptr && ! n->pitchPoints.empty())
            bent.push_back (*n);
    // The old selection is cleared even when no note bends.
    selection.selectedNotes.clear();
    selection.focusNoteId = -1;
    for (const auto& n : bent)
    {
        edit.removeNote (n.id);
        addRuns (edit, n, selection);
    }
}
