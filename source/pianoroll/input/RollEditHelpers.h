#pragma once

#include <vector>

#include "engine/NoteData.h"
#include "pianoroll/RollEditContext.h"
#include "pianoroll/input/RollPointer.h"

// Small rules the note area's presses and drags share: finding a note in
// the roll's copy, snapping to the grid and the scale, the resize zones of a
// note, the modifiers bound to actions and auto-scrolling under a still
// pointer.

const NoteData* findRollNote (const std::vector<NoteData>& notes, int id) noexcept;

// Re-copies the store into the roll's copy (through the roll, when bound).
void refreshNotes (RollEditContext& context);

double snapBeat (const RollEditContext& context, double beat) noexcept;
int snapPitch (const RollEditContext& context, int pitch) noexcept;
bool isScaleLocked (const RollModel& model) noexcept;
// A curve offset moved onto the scale while the scale is locked, unless Ctrl.
double scaleSnapOffset (const RollEditContext& context, double offset, int noteNumber, bool ctrl) noexcept;

bool isHighlightSelectDown (const RollPointer& pointer);
bool isAddPitchPointsDown (const RollPointer& pointer);

// The end-edge zone of a plain note: clamp (0.15 x width, 3, 6) px.
float edgeZoneOf (float widthInPixels) noexcept;
// A curved note's end marker: a square right of its end, on the curve's end pitch.
juce::Rectangle<float> endMarkerOf (const NoteData& note, const RollGeometry& geometry) noexcept;
// Beyond a curved note's last point (which must lie before 0.95).
bool isOnCurveTail (const NoteData& note, const RollGeometry& geometry, float x) noexcept;
// In the end-edge zone of a note without points, in its row.
bool isOnPlainEndEdge (const NoteData& note, const RollGeometry& geometry, float x, float y) noexcept;

// Scrolls at the edges after an edit and keeps the press where the content
// went, so offsets from it stay in content coordinates.
void autoScrollKeepingPress (RollEditContext& context, const RollPointer& pointer, juce::Point<float>& press,
                             bool horizontally = true);

// A clicked offset kept finite and within the output's bend range.
double limitClickedOffset (const RollEditContext& context, double offset) noexcept;

// Pitch offset clamped to the bend range, with the status warning set or cleared.
double clampToBendRange (RollEditContext& context, double offset, bool alsoWarnWhen = false);
