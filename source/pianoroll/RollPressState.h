#pragma once

#include <cstdint>
#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "engine/PitchPoint.h"

// Presses that finish by time rather than by an event, checked on the
// editor's ticks, and the Space count-in, stepped by the roll's own timer.

// A Quick Delete right press on a note: a release within 250 ms deletes the
// note, a longer hold opens the note menu.
struct PendingQuickDeleteNote
{
    bool pending = false;
    int noteId = -1;
    float x = 0.0f;
    float y = 0.0f;
    std::int64_t pressMs = 0;                 // wall clock
};

// The same for a pitch point; x and y are where its menu opens.
struct PendingQuickDeletePoint
{
    bool pending = false;
    int noteId = -1;
    int pointIndex = -1;
    float x = 0.0f;
    float y = 0.0f;
    std::int64_t pressMs = 0;                 // wall clock
};

// The note the note context menu acts on.
struct NoteMenuTarget
{
    bool pending = false;                     // noteMenuPending
    int noteId = -1;                          // menuTargetNoteId
    float x = 0.0f;                           // menuTargetX, px of the press
};

// A Pencil press on a pitch-curve segment that has not become a drag yet;
// after 400 ms it is reverted to a plain press.
struct PendingSegmentEdit
{
    bool pending = false;
    int noteId = -1;
    int pointA = -1;
    int pointB = -1;
    juce::Point<float> pressPos;
    std::vector<PitchPoint> pointsAtPress;    // t in absolute beats
    std::uint32_t armedMs = 0;                // millisecond counter
};

// The clicks before playback that Space starts inside the program.
struct CountIn
{
    bool active = false;
    int stepsLeft = 0;
    double startBeat = 0.0;
    std::int64_t nextMs = 0;                  // wall clock of the next step
    double intervalMs = 500.0;
    bool spaceToHost = false;
};
