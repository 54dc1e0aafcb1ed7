#pragma once

#include <cstdint>


// The roll's persisted settings, grouped by concern. The bracketed names are
// the attributes of the processor's saved state that carry each value; the
// editor copies them between the processor and the roll.

// How notes, grid and playhead look.
struct RollDesign
{
    bool gridVisible = true;                  // [uiGridVis]
    float gridOpacity = 0.5f;                 // [uiGridOp]
    float noteWidthFactor = 0.35f;            // [noteWidthFactor]
    float pitchPointSize = 14.0f;             // [pitchPointSize] px
    std::uint32_t playheadColour = 0xFFFBBF24; // [playheadColor] ARGB
    float playheadOpacity = 1.0f;             // [playheadOpacity]
    bool cleanUi = false;                     // [uiClean]
    bool revealMode = false;                  // [uiReveal]
};

// The range picked on the loop strip; the editor's timer hands it to the
// processor, one way.
struct LoopRange
{
    bool active = false;
    double startBeat = 0.0;
    double endBeat = 0.0;
};

// Where and how the sketch plays.
struct RollPlayback
{
    double loopStartBar = 1.0;                // [loopStartBar] 1-based, never below 1
    double loopEndBeat = -1.0;                // [loopEndBeat] -1: follows the notes
    bool loopEndManual = false;               // [loopEndManual]
    double loopCount = 1.0;                   // [loopCount]
    int playbackMode = 0;                     // [playbackMode] PlaybackMode, 0 normal
    int triggerNote = -1;                     // [triggerNote] -1: any note
    bool spaceBarToHost = false;              // [spaceBarDAW]
    double playStartBeat = 0.0;               // [uiMarker] the start marker
    LoopRange loopRange;
};

// The highlighted scale, which the grid, the key strip and the scale lock read.
struct ScaleHighlight
{
    bool on = false;                          // [scaleHighlight]
    int root = 0;                             // [scaleRoot] 0 .. 11
    int scaleIndex = 0;                       // [scaleMode] index into the scale table
    bool lockToScale = false;                 // [scaleLock]
    bool predictor = false;                   // [scalePredictor]
};

// Pressure, slide and pan of one note as flat lane values 0 .. 1.
struct ExpressionValues
{
    double pressure = 1.0;
    double slide = 0.5;
    double pan = 0.5;
};

// The lanes a new note gets; not persisted.
struct ExpressionDefaults
{
    int mode = 0;                             // 0 Auto (last edited), 1 Manual
    ExpressionValues manual;
    ExpressionValues lastEdited;
};
