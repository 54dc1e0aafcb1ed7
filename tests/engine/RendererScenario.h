/*
 * Builds a long, reproducible session for the MIDI output renderer: a seeded list of overlapping
 * notes with curves, ghosting, shared start beats, slice-like negative ids and one NaN start, plus
 * a seeded list of steps. applyStep then replays one step at a time against a renderer, a note
 * list and its version counter. The step list keeps its own count of notes so that move and remove
 * indices stay valid for a list built with the same note count. The same seed yields the same
 * notes and steps on a given standard library.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/RendererTestSupport.h"

// A long, seeded session against the renderer: blocks of random sizes at
// 48 kHz and 120 bpm, jumps, stops, note moves and removals, resets and
// output-mode switches, over a list of overlapping notes with curves and
// lanes. Generated up front, so replaying it allocates nothing.
struct ScenarioStep
{
    // The kinds of step: render a block, move or remove a note, request a renderer reset, switch
    // the output mode, or reset everything into the output.
    enum Kind
    {
        block,
        moveNote,
        removeNote,
        requestReset,
        switchMode,
        resetAll
    };

    Kind kind = block;
    // start and end are block bounds in beats; for moveNote, start is the note's new start beat.
    double start = 0.0;
    double end = 0.0;
    int numSamples = 0;
    bool playing = true;
    // A note index for moveNote and removeNote, and the new output mode for switchMode.
    int index = 0;
};

inline std::vector<NoteData> makeScenarioNotes (unsigned seed, int count)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    std::vector<int> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back (i % 10 == 9 ? -(i * 100) - 1 : i + 1); // some slice-like ids
    std::shuffle (ids.begin(), ids.end(), rng);

    std::vector<NoteData> notes;
    for (int i = 0; i < count; ++i)
    {
        // Starts fall in [0, 16) beats, lengths in [0.05, 3.05), note numbers in 40 to 89 and
        // velocities in 1 to 126.
        auto n = makeNote (ids[static_cast<size_t> (i)], unit (rng) * 16.0, 0.05 + unit (rng) * 3.0,
                           40 + static_cast<int> (unit (rng) * 50), 1 + static_cast<int> (unit (rng) * 126));
        // Each draw depends on the earlier ones, so adding, removing or reordering a draw changes
        // every note after it.
        if (unit (rng) < 0.5)
            n.pitchPoints = { { 0.2, unit (rng) * 8 - 4 }, { 0.6, unit (rng) * 8 - 4, -0.1, 0.5, 0.1, -0.5 }, { 1.0, 0.0 } };
        if (unit (rng) < 0.4)
            n.pressurePoints = { { 0.0, unit (rng) }, { 1.0, unit (rng) } };
        if (unit (rng) < 0.3)
            n.slidePoints = { { 0.0, unit (rng) }, { 0.5, unit (rng) }, { 1.0, unit (rng) } };
        n.ghosted = unit (rng) < 0.08;
        // Release velocities span -5 to 134, which reaches beyond 0 to 127 at both ends.
        n.releaseVelocity = static_cast<int> (unit (rng) * 140) - 5;
        if (i % 7 == 6)
            n.startBeat = notes.back().startBeat; // equal starts keep list order
        notes.push_back (n);
    }
    // Needs count > 0; the middle note gets a NaN start.
    notes[notes.size() / 2].startBeat = std::nan (""); // never plays
    return notes;
}

inline std::vector<ScenarioStep> makeScenario (unsigned seed, int steps, int noteCount)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    std::vector<ScenarioStep> result;
    double position = 0.0;
    int stoppedBlocks = 0;
    int remaining = noteCount;
    // Toggled by 1 - mode, so it alternates between mpeOutput and 1 - mpeOutput.
    int mode = mpeOutput;

    for (int i = 0; i < steps; ++i)
    {
        const double r = unit (rng);
        ScenarioStep s;
        // Odds per step: 3 % jump, 2 % stop, 2 % move, 1 % each remove, reset request, mode switch
        // and full reset; the rest render a block. A jump or stop still leaves kind as block, so
        // that step renders too. A move with no notes left falls through to the reset request.
        if (r < 0.03)
            position = unit (rng) * 16.0;
        else if (r < 0.05)
            stoppedBlocks = 1 + static_cast<int> (unit (rng) * 3);
        else if (r < 0.07 && remaining > 0)
            s = { ScenarioStep::moveNote, unit (rng) * 16.0, 0, 0, true, static_cast<int> (unit (rng) * remaining) };
        else if (r < 0.08 && remaining > 1)
            s = { ScenarioStep::removeNote, 0, 0, 0, true, static_cast<int> (unit (rng) * --remaining) };
        else if (r < 0.09)
            s.kind = ScenarioStep::requestReset;
        else if (r < 0.10)
            s = { ScenarioStep::switchMode, 0, 0, 0, true, mode = 1 - mode };
        else if (r < 0.11)
            s.kind = ScenarioStep::resetAll;

        if (s.kind == ScenarioStep::block)
        {
            // Half the blocks are 64 samples, the rest 1 to 600.
            const int n = unit (rng) < 0.5 ? 64 : 1 + static_cast<int> (unit (rng) * 600);
            // At 120 bpm and 48 kHz one sample is 2 / 48000 beats, so a 64-sample block spans
            // about 0.00267 beats.
            const double beats = n / 48000.0 * 2.0;
            s = { ScenarioStep::block, position, position + beats, n, stoppedBlocks == 0, 0 };
            // A stopped block renders with playing false and leaves the position unchanged, so the
            // next block starts at the same beat.
            if (stoppedBlocks > 0)
                --stoppedBlocks;
            else
                position += beats;
        }
        result.push_back (s);
    }
    return result;
}

// Applies one step; returns true when it rendered into `out` (which it
// clears first).
inline bool applyStep (const ScenarioStep& s, MidiOutputRenderer& renderer, std::vector<NoteData>& notes,
                       std::uint64_t& version, juce::MidiBuffer& out)
{
    // Cleared on every kind, so the caller never sees a previous step's events.
    out.clear();
    switch (s.kind)
    {
        case ScenarioStep::block:
            renderer.render (out, notes, version, s.start, s.end, s.numSamples, s.playing);
            return true;
        case ScenarioStep::moveNote:
            notes[static_cast<size_t> (s.index)].startBeat = s.start;
            // Any edit to the list bumps the version so the renderer re-indexes the notes before
            // its next block.
            ++version;
            return false;
        case ScenarioStep::removeNote:
            notes.erase (notes.begin() + s.index);
            ++version;
            return false;
        case ScenarioStep::requestReset:
            renderer.reset();
            return false;
        case ScenarioStep::switchMode:
            // The mode changes before the reset, so the reset already applies to the new mode.
            renderer.outputMode = s.index;
            renderer.reset();
            return false;
        case ScenarioStep::resetAll:
            renderer.resetAll (out);
            return true;
    }
    return false;
}
