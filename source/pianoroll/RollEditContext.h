#pragma once

#include <vector>

#include "engine/NoteData.h"
#include "pianoroll/model/RollHitTests.h"
#include "pianoroll/model/RollInputServices.h"
#include "pianoroll/model/RollGeometry.h"
#include "pianoroll/model/RollClock.h"
#include "pianoroll/model/SteadyRollClock.h"
#include "pianoroll/model/RollModel.h"
#include "pianoroll/model/RollNoteIndex.h"

class NoteStore;
class RollChordServices;
class RollHeaderServices;

// What gesture handlers and commands act on: the roll's model, the store
// (every note edit goes through its operations) and the roll's copy of the
// notes as last refreshed with its index, which hit tests read, at the roll's
// current size.
struct RollEditContext
{
    RollModel& model;
    NoteStore& store;
    const std::vector<NoteData>& notes;
    RollGeometry geometry;
    // The index of `notes`; without one the hit tests walk every note.
    const RollNoteIndex* noteIndex = nullptr;
    // Previews, bend range, clock, refresh and LFO dialog; none when null.
    RollInputServices* services = nullptr;

    // Monotonic time for the gestures' timed rules; null reads the system's.
    const RollClock* clock = nullptr;

    double nowMs() const { return (clock != nullptr ? *clock : getSteadyRollClock()).nowMs(); }
    // The Stamp and Perform tools' link to the roll; without one they take no press.
    RollChordServices* chordServices = nullptr;
    // The header's painted controls, prompts, menu and output switch; without
    // them the header takes no press.
    RollHeaderServices* headerServices = nullptr;

    RollHitTests hitTests() const noexcept
    {
        static const RollNoteIndex none;
        return { notes, noteIndex != nullptr ? *noteIndex : none, geometry, model.selection };
    }
};
