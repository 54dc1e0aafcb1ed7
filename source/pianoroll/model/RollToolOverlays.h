#pragma once

#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "engine/PitchPoint.h"
#include "pianoroll/model/RollSnapGuide.h"

// What the pointer handlers arm and the painters show of a gesture in
// progress: the camera path, the rubber band, the selection box, the Cut
// stroke, the dragged point, the hovered end marker and end arrow, the loop
// flag, the start marker, the header arrows and the keys a press sounds.
struct RollToolOverlays
{
    // Camera path: t is an absolute beat, v rows above the note area's middle.
    std::vector<PitchPoint> cameraPath;
    int cameraPointIndex = -1;
    int cameraHandleIndex = -1;

    bool boxSelecting = false;
    juce::Point<float> marqueeStart, marqueeEnd;
    // The Pencil shows (and honours) the selection box only while this is set.
    bool selectionBoxActive = false;

    bool cutLineDragging = false;
    juce::Point<float> cutLineStart, cutLinePos;

    bool pointDragging = false;
    int dragPointIndex = -1;                  // of the focus note
    int hoverEndMarkerNoteId = -1;
    bool endArrowHovered = false;
    RollSnapGuide snapGuide;
    bool resizing = false;
    bool trimmingStart = false;
    int resizeAnchorId = -1;

    bool loopFlagActive = false;
    bool playStartDragging = false;
    // 0 none, 1 start-bar minus, 2 start-bar plus, 3 loop minus, 4 loop plus.
    int headerHover = 0;

    // The range chosen on the loop strip.
    struct LoopRange
    {
        bool active = false;
        double startBeat = 0.0;
        double endBeat = 0.0;
    } loopRange;

    // Keys a press on the roll or the key strip sounds, -1 when none.
    int keyStripNote = -1;
    int previewNote = -1;
    int previewPitch = -1;
};
