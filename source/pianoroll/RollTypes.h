#pragma once

#include <juce_core/juce_core.h>

// The roll's tool. Camera has no button and no key: it is current only when a
// loaded sketch stored it.
enum RollTool : int
{
    pencilTool = 0,
    pointTool = 1,
    selectTool = 2,
    cutTool = 3,
    brushTool = 4,
    stampTool = 5,
    performTool = 6,
    cameraTool = 7
};

// The tab of the bottom expression lane. The pitch curve is always edited
// over the notes; pressure, slide and pan only down there.
enum ExpressionLane : int
{
    velocityLane = 0,
    pressureLane = 1,
    slideLane = 2,
    panLane = 3
};

// What the roll follows while the sketch plays.
enum FollowMode : int
{
    followOff = 0,
    followPlayhead = 1,
    followCameraPath = 2,
    followOneNote = 3
};

// One pitch point of a note's curve. Ordered by note id, then index, so a set
// of them iterates note by note. {-1, -1} is none.
struct PointRef
{
    int noteId = -1;
    int index = -1;

    bool isNone() const noexcept { return noteId < 0; }
    bool operator== (const PointRef& other) const noexcept { return noteId == other.noteId && index == other.index; }
    bool operator!= (const PointRef& other) const noexcept { return ! (*this == other); }
    bool operator< (const PointRef& other) const noexcept
    {
        return noteId != other.noteId ? noteId < other.noteId : index < other.index;
    }
};

// The extent of the selected notes; pitches are fractional note numbers.
struct SelectionBounds
{
    double startBeat = 0.0;
    double endBeat = 0.0;
    double minPitch = 0.0;
    double maxPitch = 0.0;
};

// A two-line notice that drifts up and fades out, stepped by the editor's
// timer. A new one replaces the shown one; they are not queued.
struct Toast
{
    bool active = false;
    float alpha = 0.0f;
    float yOffset = 0.0f;
    juce::String title;
    juce::String subtitle;
};
