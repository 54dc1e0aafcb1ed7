#pragma once

#include <optional>
#include <set>
#include <vector>

#include "engine/Lane.h"
#include "engine/PitchPoint.h"

// The lane's tab: the notes' velocities, or the curve of one of their lanes.
struct ExpressionTab
{
    std::optional<Lane> lane;                 // empty on the Velocity tab

    constexpr ExpressionTab() noexcept = default;
    constexpr ExpressionTab (Lane curve) noexcept : lane (curve) {}

    static constexpr ExpressionTab velocity() noexcept { return {}; }
    constexpr bool isVelocity() const noexcept { return ! lane.has_value(); }

    friend constexpr bool operator== (ExpressionTab a, ExpressionTab b) noexcept { return a.lane == b.lane; }
    friend constexpr bool operator!= (ExpressionTab a, ExpressionTab b) noexcept { return ! (a == b); }
};

// A time inside one note, 0..1 of its length: the lane cursor.
struct LaneCursor
{
    bool active = false;
    double position = 0.0;
    int noteId = -1;
};

// A span inside one note, its ends in either order: the lane's time range.
struct LaneRange
{
    bool active = false;
    double t0 = 0.0;
    double t1 = 0.0;
    int noteId = -1;
};

// What a press in the lane armed, one record per gesture; the painters show
// the box and the hover from here. Every note id is -1 while idle.
struct LaneDrags
{
    bool gripDragging = false;
    float gripStartY = 0.0f;
    int gripStartHeight = 0;

    bool velocityPainting = false;
    int lastVelocityNoteId = -1;
    bool velocityUndoPushed = false;   // the gesture's one undo step is taken

    bool cursorDragging = false;
    bool rangeDragging = false;

    bool boxSelecting = false;
    float boxX0 = 0.0f, boxY0 = 0.0f, boxX1 = 0.0f, boxY1 = 0.0f;

    bool pointDragging = false;
    bool groupMoving = false;
    int dragNoteId = -1;
    int dragIndex = -1;                       // follows the point when the lane re-sorts
    std::vector<PitchPoint> groupOrigins;     // every point of the lane at the press
    double pressT = 0.0, pressV = 0.0;        // the pressed point at the press

    bool handleDragging = false;
    int handleNoteId = -1;
    int handleIndex = -1;
    bool inHandle = false;
    bool handlePending = false;               // pulls new handles once 8 px away
    float handlePressX = 0.0f, handlePressY = 0.0f;

    bool pointUndoPushed = false;             // point, group and handle drags
    double lastLfoRebuildMs = -1.0e9;
};

// The expression lane at the bottom of the roll.
struct RollLane
{
    int laneHeight {};                        // [uiExprH] px of content, 60 .. 400, persisted
    bool expanded = false;
    ExpressionTab expressionLane;             // the tab shown, Velocity at first
    int velocitySubTab = 0;                   // 0 Strike (velocity), 1 Release (release velocity)
    bool snap = true;                         // the curve tabs' Snap toggle

    int velocityHoverNoteId = -1;
    int hoverPointNoteId = -1, hoverPointIndex = -1;

    // Selected points of one note's current curve.
    std::set<int> selectedPoints;
    int selectedPointsNoteId = -1;

    LaneRange range;
    LaneCursor cursor;
    LaneDrags drags;

    // The whole block at the bottom: the 34-pixel header, and when open the
    // content, with an 18-pixel time strip on every tab but Velocity.
    int getLaneTotalHeight() const noexcept
    {
        if (! expanded)
            return 34;
        return laneHeight + (expressionLane.isVelocity() ? 34 : 52);
    }

    bool isCurveTab() const noexcept { return ! expressionLane.isVelocity(); }

    // The lane a curve tab shows and edits. Callers check isCurveTab first;
    // the Velocity tab reads as Pan so a stray call still finds a curve.
    Lane curveLane() const noexcept { return expressionLane.lane.value_or (Lane::pan); }

    // Where the status line starts in the lane's header row: right of
    // whatever the header shows.
    float statusLineOffset() const noexcept
    {
        if (! expanded)
            return 100.0f;
        return isCurveTab() ? 452.0f : 572.0f;
    }
};
