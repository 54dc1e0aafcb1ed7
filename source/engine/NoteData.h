#pragma once

#include <cstdint>
#include <vector>

#include "engine/ChopSettings.h"
#include "engine/ExprLfo.h"
#include "engine/Lane.h"
#include "engine/PitchLfo.h"
#include "engine/PitchPoint.h"

// One note of the sketch. Times are in beats; times inside the note (curves,
// lanes, LFO spans, chop data) are fractions 0..1 of its length. Pitch is
// noteNumber plus the semitone offset read from the pitch curve; lane values
// run 0..1. Copies share nothing with their source.
struct NoteData
{
    int noteNumber = 60;
    double startBeat = 0.0;
    double lengthBeats = 1.0;
    int velocity = 100;
    std::vector<PitchPoint> pitchPoints;
    std::vector<PitchPoint> pressurePoints;
    std::vector<PitchPoint> slidePoints;
    std::vector<PitchPoint> panPoints;
    bool prEd = false;
    bool slEd = false;
    bool paEd = false;
    int releaseVelocity = 64;
    int id = 0;
    bool ghosted = false;
    bool hasColour = false;
    std::uint32_t colA = 0xff22c55e;
    std::uint32_t colB = 0xff16a34a;
    float lineW = -1.0f;
    bool hasPointColour = false;
    std::uint32_t ptCol = 0xfffbbf24;
    std::vector<PitchLfo> pitchLfos;
    std::vector<ExprLfo> exprLfos;
    bool hasChop = false;
    ChopSettings chop;

    // Pitch offset in semitones at an absolute beat, pitch LFOs included.
    double pitchOffsetAtBeat (double beat) const noexcept;
    // The same at a position t (0..1) within the note.
    double pitchOffsetAt (double t) const noexcept;

    // Lane values 0..1 at an absolute beat, expression LFOs included.
    double pressureAt (double beat) const noexcept;
    double slideAt (double beat) const noexcept;
    double panAt (double beat) const noexcept;
    double laneValueAt (Lane lane, double beat) const noexcept;
};

// The points and the edited-by-hand flag of one lane of a note.
std::vector<PitchPoint>& laneOf (NoteData& note, Lane lane) noexcept;
const std::vector<PitchPoint>& laneOf (const NoteData& note, Lane lane) noexcept;
bool& laneEditedFlagOf (NoteData& note, Lane lane) noexcept;
