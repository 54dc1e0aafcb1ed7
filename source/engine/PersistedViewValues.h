#pragma once

#include "engine/NoteEdits.h"
#include "engine/PersistedValue.h"

// The editor's persisted values: each is declared here once, and that line
// drives the state writer and the clamping reader (ProcessorViewState and the
// processor's state code), the editor's copies between the processor and the
// roll, and the editor tick's mirror. Adding a persisted value is one line
// here plus the member of the roll's model that shows it.
//
// Each list runs in the saved state's attribute order; that order is part of
// the format. Columns:
//   X (attribute, C++ type, default, limits on reading, where the roll keeps
//      it, when the editor hands it back)
// The attribute is also the member's name in the processor's view state (the
// loop and trigger lists name the processor's member instead). The last two
// columns belong to the roll and the editor, which alone expand them: a member
// path in the roll's model, and everyTick (mirrored on every editor tick, so
// that a save with the editor open writes what the user sees) or onClose
// (handed back only when the editor closes).
//
// The limits are what the piano roll can reach: a zoom of 0 or text would
// divide by zero in the roll's geometry, a scale index beyond the 12-entry
// scale table would read past it, a keyboard octave beyond 8 would play notes
// past 127.

namespace persistedLimits
{
constexpr double furthestBeat = 1.0e6;
constexpr double totalRows = 128.0;
constexpr int scaleCount = 12;
constexpr int toolCount = 8;            // Pencil .. Camera
constexpr int followModeCount = 4;      // off, playhead, camera path, note
constexpr int strumDirectionCount = 3;  // up, down, random
} // namespace persistedLimits

// Loop and trigger values, written among the processor's session attributes.
// They carry one more column, before the roll's: the member path where the
// processor keeps the value (a plain member or an atomic its block reads).
//   X (attribute, C++ type, default, limits, processor member, roll member, mirror)
#define NOCTAVELLE_LOOP_VALUES(X) \
    X (loopStartBar, double, 1.0, Between (1.0, persistedLimits::furthestBeat), transport.loopStartBar, playback.loopStartBar, everyTick) \
    X (loopEndBeat, double, -1.0, Between (-1.0, persistedLimits::furthestBeat), viewState.loopEndBeat, playback.loopEndBeat, everyTick) \
    X (loopEndManual, bool, false, AnyValue(), viewState.loopEndManual, playback.loopEndManual, everyTick) \
    X (loopCount, double, 1.0, Between (1.0, persistedLimits::furthestBeat), transport.loopCount, playback.loopCount, everyTick)

// A loaded sketch never starts out waiting for a trigger note (0 is normal
// playback).
#define NOCTAVELLE_TRIGGER_VALUES(X) \
    X (playbackMode, int, 0, ResetOnLoad(), transport.playbackMode, playback.playbackMode, everyTick) \
    X (triggerNote, int, -1, Between (-1, 127), transport.triggerNote, playback.triggerNote, everyTick)

// Kept in ProcessorViewState; written after the session values. The zoom and
// scroll bounds are the union of what the roll's zoom gestures keep; the join
// dialog's lengths run from "Inst" (0.01) to 4 beats; the design values end
// where the DESIGN panel's sliders end.
#define NOCTAVELLE_EDITOR_VALUES(X) \
    X (scaleHighlight, bool, false, AnyValue(), scaleHighlight.on, everyTick) \
    X (scaleRoot, int, 0, Between (0, 11), scaleHighlight.root, everyTick) \
    X (scaleMode, int, 0, OneOf (persistedLimits::scaleCount), scaleHighlight.scaleIndex, everyTick) \
    X (scaleLock, bool, false, AnyValue(), scaleHighlight.lockToScale, everyTick) \
    X (scalePredictor, bool, false, AnyValue(), scaleHighlight.predictor, everyTick) \
    X (viewScrollX, float, 0.0f, Between (0.0, persistedLimits::furthestBeat), view.scrollX, everyTick) \
    X (viewScrollY, float, 55.0f, Between (0.0, persistedLimits::totalRows), view.scrollY, everyTick) \
    X (viewZoomX, float, 2.0f, Between (0.1, 80.0), view.zoomX, everyTick) \
    X (viewZoomY, float, 5.12f, Between (0.5, 40.0), view.zoomY, everyTick) \
    X (joinLen, double, 0.5, Between (0.01, 4.0), generators.joinLen, everyTick) \
    X (joinRand, bool, false, AnyValue(), generators.joinRand, everyTick) \
    X (joinRMin, double, 0.01, Between (0.01, 4.0), generators.joinRMin, everyTick) \
    X (joinRMax, double, 1.0, Between (0.01, 4.0), generators.joinRMax, everyTick) \
    X (noteWidthFactor, float, 0.35f, Between (0.1, 2.0), design.noteWidthFactor, everyTick) \
    X (pitchPointSize, float, 14.0f, Between (0.0, 24.0), design.pitchPointSize, everyTick) \
    X (playheadColor, std::uint32_t, 0xFFFBBF24u, AnyValue(), design.playheadColour, everyTick) \
    X (playheadOpacity, float, 1.0f, Between (0.0, 1.0), design.playheadOpacity, everyTick) \
    X (spaceBarDAW, bool, false, AnyValue(), playback.spaceBarToHost, everyTick)

// Kept in ProcessorViewState; written after the built-in synthesizer's values.
// The ramp depth slider runs 1 .. 48 semitones; the ramp time is at most the
// time slider's 4 beats and may be cut to a short note's length; the strum
// amount slider ends at 2 beats.
#define NOCTAVELLE_UI_VALUES(X) \
    X (uiTool, int, 0, OneOf (persistedLimits::toolCount), tools.currentTool, everyTick) \
    X (uiTriplet, bool, false, AnyValue(), tools.tripletGrid, everyTick) \
    X (uiGridVis, bool, true, AnyValue(), design.gridVisible, everyTick) \
    X (uiGridOp, float, 0.5f, Between (0.0, 1.0), design.gridOpacity, everyTick) \
    X (uiClean, bool, false, AnyValue(), design.cleanUi, everyTick) \
    X (uiReveal, bool, false, AnyValue(), design.revealMode, everyTick) \
    X (uiFollow, int, 0, OneOf (persistedLimits::followModeCount), follow.followMode, everyTick) \
    X (uiMarker, double, 0.0, Between (0.0, persistedLimits::furthestBeat), playback.playStartBeat, everyTick) \
    X (uiExprH, int, 120, Between (60, 400), lane.laneHeight, everyTick) \
    X (uiRampD, double, 7.0, Between (1.0, 48.0), generators.lastRamp.depth, everyTick) \
    X (uiRampT, double, 0.25, Between (0.0, 4.0), generators.lastRamp.time, everyTick) \
    X (uiRampExt, bool, false, AnyValue(), generators.lastRamp.extendMidi, everyTick) \
    X (uiRampEnd, bool, false, AnyValue(), generators.lastRamp.atEnd, everyTick) \
    X (uiStrumAmt, double, 0.125, Between (0.0, 2.0), generators.lastStrum.amount, everyTick) \
    X (uiStrumDir, int, 0, OneOf (persistedLimits::strumDirectionCount), generators.lastStrum.direction, everyTick) \
    X (uiStrumKeep, bool, true, AnyValue(), generators.lastStrum.keepEnd, everyTick) \
    X (uiNoteLen, double, 1.0, Between (minNoteLengthBeats, persistedLimits::furthestBeat), tools.lastNoteLength, everyTick) \
    X (uiKbOctave, int, 3, Between (0, 8), generators.keyboardOctave, everyTick)
