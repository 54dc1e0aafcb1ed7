#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "engine/NoteData.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/input/GamepadCursor.h"

// Pointer input is three handlers over one set of gesture records: the press
// arms at most one gesture (its flag plus what it needs from the press), each
// drag event lets the first armed one act, the release commits and disarms
// them all. There is no separate drag mode. The handlers that arm each
// gesture extend its record with what they need.

struct NoteDragGesture
{
    bool noteDragging = false;
    int dragNoteId = -1;
    int dragOrigPitch = 0;
    double dragOrigStart = 0.0;
    juce::Point<float> dragPressPos;
};

struct ResizeGesture
{
    bool resizing = false;
    bool trimmingStart = false;
    int resizeAnchorId = -1;
    std::map<int, double> lengthsAtPress;     // note id -> length in beats
    std::map<int, double> startsAtPress;      // note id -> start in beats
};

// The note a Pencil click just created, still following the pointer.
struct NewNoteGesture
{
    bool newNoteDragging = false;
    int newNoteId = -1;
};

struct PointDragGesture
{
    bool pointDragging = false;
    int dragPointIndex = -1;
    bool handleDragging = false;
    bool segmentBending = false;
};

struct BoxSelectGesture
{
    bool boxSelecting = false;
    juce::Point<float> startPx;
    juce::Point<float> endPx;
    double startBeat = 0.0;
    double endBeat = 0.0;
};

struct SelectionScaleGesture
{
    bool selectionScaling = false;
    int selectionScaleHandle = -1;            // 0 .. 7
};

struct CutGesture
{
    bool cutLineDragging = false;
    juce::Point<float> cutLineStart;
    juce::Point<float> cutLinePos;
};

// One sample of a Brush stroke or a Perform recording: beat and fractional pitch.
struct StrokeSample
{
    double beat = 0.0;
    double pitch = 0.0;
};

struct BrushGesture
{
    bool brushStroking = false;
    std::vector<StrokeSample> brushStroke;
};

struct PerformGesture
{
    bool performRecording = false;
    std::vector<StrokeSample> performSamples;
    int performLane = 0;                      // ExpressionLane
    double performLaneValue = 0.0;
};

struct CameraPathGesture
{
    std::vector<PitchPoint> cameraPath;       // t in beats, v in rows
    int cameraPointIndex = -1;
    int cameraHandleIndex = -1;
};

struct LaneSelection
{
    std::set<int> selectedLanePoints;
    int selectedLanePointsNoteId = -1;
};

// Drags of the panels' sliders.
struct PanelSliderDrags
{
    bool gridOpacityDragging = false;
    bool noteThicknessDragging = false;
    bool pointSizeDragging = false;
    bool playheadOpacityDragging = false;
    bool themeHueDragging = false;
    bool themeSaturationDragging = false;
    bool themeBrightnessDragging = false;
};

// Dragging notes of another instance out of the Link panel.
struct LinkDragGesture
{
    bool linkDragging = false;
    int linkDragSource = -1;
    std::vector<NoteData> linkDragNotes;
};

// What the pointer is over, and what the status line says about it.
struct HoverState
{
    float lastPointerX = -1.0f;
    float lastPointerY = -1.0f;
    PointRef hoveredPoint;
    juce::String hoverHint;                   // header controls and tool buttons
    juce::String statusMessage;               // note area and lane context
    bool snapGuideVisible = false;
    float snapGuideX = 0.0f;
    float snapGuideY = 0.0f;
};

// The channel-16 preview of a press and of the key strip.
struct PressPreview
{
    int previewNote = -1;
    double previewPitch = 0.0;
    int keyStripNote = -1;
};

// The chord that a held Space or the Stamp tool previews.
struct ChordPreview
{
    bool stampPlaybackPreview = false;
    bool spaceHoldPending = false;
    std::int64_t spaceDownMillis = 0;
    bool chordPreviewPlaying = false;
    bool chordPreviewHeld = false;
    int chordPreviewRoot = -1;
    std::vector<int> chordPreviewNotes;
    bool previewArpRunning = false;
};

struct RollGestures
{
    NoteDragGesture noteDrag;
    ResizeGesture resize;
    NewNoteGesture newNote;
    PointDragGesture pointDrag;
    BoxSelectGesture boxSelect;
    bool playStartDragging = false;
    SelectionScaleGesture selectionScale;
    CutGesture cut;
    BrushGesture brush;
    PerformGesture perform;
    CameraPathGesture camera;
    LaneSelection lane;
    PanelSliderDrags sliders;
    LinkDragGesture link;
    HoverState hover;
    PressPreview preview;
    ChordPreview chordPreview;
    std::map<int, int> heldKeyboardNotes;     // key code -> note, computer-keyboard MIDI
    GamepadCursor gamepadCursor;
    float animationPhase = 0.0f;
};
