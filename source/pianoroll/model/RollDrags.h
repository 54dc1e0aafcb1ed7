#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "engine/PitchPoint.h"
#include "pianoroll/model/RollSelection.h"

// What the note area's presses arm and its drags carry: one record per
// gesture, each idle until its press and idle again after the release (or the
// next press, when a release was lost). The painters' part of the same
// gestures (the dragged point, the resized edge, the rubber band, the
// preview) lives in RollToolOverlays.
struct RollDrags
{
    struct PitchAndStart
    {
        int noteNumber = 60;
        double start = 0.0;
    };
    struct StartAndLength
    {
        double start = 0.0;
        double length = 1.0;
    };
    struct TimeAndValue
    {
        double t = 0.0;
        double v = 0.0;
    };

    // A note placed by a Pencil click, carried by its drag.
    struct NewNote
    {
        int noteId = -1;
        bool resized = false;                     // an Alt drag set its length
    } newNote;

    // Moving the pressed note (and the selection), duplicating with Shift.
    struct NoteMove
    {
        bool active = false;
        int noteId = -1;                          // the anchor; the copy once duplicated
        int origPitch = 60;
        double origStart = 0.0;
        juce::Point<float> pressPos;              // content space while scrolling
        double appliedFraction = 0.0;             // Ctrl's fractional shift on the curves
        bool duplicatePending = false;
        bool duplicated = false;
        int anchorId = -1;
        std::map<int, PitchAndStart> selectionOrigins;
        std::map<int, int> duplicateIds;          // source -> copy
        std::map<int, PitchAndStart> duplicateOrigins;
    } noteMove;

    // The pressed curve segment that a drag moves whole; without a drag the
    // second undo step it pushed is taken back after a while.
    struct SegmentEdit
    {
        bool pending = false;
        bool moving = false;
        int noteId = -1;
        int indexA = -1;
        int indexB = -1;
        juce::Point<float> pressPos;
        TimeAndValue pointA, pointB;
        StartAndLength note;
        std::vector<TimeAndValue> points;         // every point as {absolute beat, v}
        std::int64_t armedMs = 0;
    } segmentEdit;

    // A press on an end marker that becomes an end resize once it moves.
    int pendingResizeNoteId = -1;
    juce::Point<float> resizePressPos;
    std::map<int, double> resizeOrigLengths;
    std::map<int, double> resizeOrigStarts;

    // A Shift press on a note: the point its release adds unless it duplicated.
    struct ShiftClick
    {
        bool pending = false;
        int noteId = -1;
        double t = 0.0;
        double offset = 0.0;
    } shiftClick;

    // Dragging pitch points: the focus note's point k (RollToolOverlays), or
    // every selected point with it.
    struct PointDrag
    {
        juce::Point<float> pressPos;              // y in content space while scrolling
        TimeAndValue pressPoint;
        std::map<int, StartAndLength> groupOrigNotes;
        std::map<PointRef, TimeAndValue> groupOrigPoints;
    } pointDrag;

    struct HandleDrag
    {
        bool active = false;
        int noteId = -1;
        int pointIndex = -1;
        bool isIn = false;
        bool pending = false;                     // the drag's direction picks the side
        juce::Point<float> pressPos;
    } handleDrag;

    struct SegmentBend
    {
        bool active = false;
        int noteId = -1;
        int index = -1;                           // points index and index + 1
        juce::Point<float> pressPos;
    } segmentBend;

    // Straightening needs a second press on the segment soon and near.
    struct DoublePress
    {
        std::int64_t ms = 0;
        juce::Point<float> pos;
    } middleClick, altClick;

    // Whether the rubber band picks points (Point tool) rather than notes,
    // and where it started in content space.
    bool boxSelectsPoints = false;
    double boxStartBeat = 0.0;
    double boxStartPitch = 0.0;

    bool erasing = false;
    bool eraseUndoPushed = false;                 // one undo step for the whole stroke
};
