#pragma once

#include "engine/NoteEdits.h"
#include "engine/PersistedValue.h"

// The editor's persisted values: each is declared here once, and that line
// drives the state writer and the clamping reader (ProcessorViewState and the
// processor's state code), the editor's copies between the processor and the
// roll, and the editor tick's mirror. Adding a persisted value is one line
// here plus its binding to the roll's model (RollPersistedValues.h), which
// the editor's copies fail to compile without.
//
// Each list runs in the saved state's attribute order; that order is part of
// the format. Columns:
//   X (attribute, C++ type, default, limits on reading)
// The attribute is also the member's name in the processor's view state (the
// loop and trigger lists name the processor's member instead).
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
// They carry one more column: the member path where the processor keeps the
// value (a plain member or an atomic its block reads).
//   X (attribute, C++ type, default, limits, processor member)
#define NOCTAVELLE_LOOP_VALUES(X) \
    X (loopStartBar, double, 1.0, Between (1.0, persistedLimits::furthestBeat), transport.loopStartBar) \
    X (loopEndBeat, double, -1.0, Between (-1.0, persistedLimits::furthestBeat), viewState.loopEndBeat) \
    X (loopEndManual, bool, false, AnyValue(), viewState.loopEndManual) \
    X (loopCount, double, 1.0, Between (1.0, persistedLimits::furthestBeat), transport.loopCount)

// A loaded sketch never starts out waiting for a trigger note (0 is normal
// playback).
#define NOCTAVELLE_TRIGGER_VALUES(X) \
    X (playbackMode, int, 0, ResetOnLoad(), transport.playbackMode) \
    X (triggerNote, int, -1, Between (-1, 127), transport.triggerNote)

// Kept in ProcessorViewState; written after the session values. The zoom and
// scroll bounds are the union of what the roll's zoom gestures keep; the join
// dialog's lengths run from "Inst" (0.01) to 4 beats; the design values end
// where the DESIGN panel's sliders end.
#define NOCTAVELLE_EDITOR_VALUES(X) \
    X (scaleHighlight, bool, false, AnyValue()) \
    X (scaleRoot, int, 0, Between (0, 11)) \
    X (scaleMode, int, 0, OneOf (persistedLimits::scaleCount)) \
    X (scaleLock, bool, false, AnyValue()) \
    X (scalePredictor, bool, false, AnyValue()) \
    X (viewScrollX, float, 0.0f, Between (0.0, persistedLimits::furthestBeat)) \
    X (viewScrollY, float, 55.0f, Between (0.0, persistedLimits::totalRows)) \
    X (viewZoomX, float, 2.0f, Between (0.1, 80.0)) \
    X (viewZoomY, float, 5.12f, Between (0.5, 40.0)) \
    X (joinLen, double, 0.5, Between (0.01, 4.0)) \
    X (joinRand, bool, false, AnyValue()) \
    X (joinRMin, double, 0.01, Between (0.01, 4.0)) \
    X (joinRMax, double, 1.0, Between (0.01, 4.0)) \
    X (noteWidthFactor, float, 0.35f, Between (0.1, 2.0)) \
    X (pitchPointSize, float, 14.0f, Between (0.0, 24.0)) \
    X (playheadColor, std::uint32_t, 0xFFFBBF24u, AnyValue()) \
    X (playheadOpacity, float, 1.0f, Between (0.0, 1.0)) \
    X (spaceBarDAW, bool, false, AnyValue())

// Kept in ProcessorViewState; written after the built-in synthesizer's values.
// The ramp depth slider runs 1 .. 48 semitones; the ramp time is at most the
// time slider's 4 beats and may be cut to a short note's length; the strum
// amount slider ends at 2 beats.
#define NOCTAVELLE_UI_VALUES(X) \
    X (uiTool, int, 0, OneOf (persistedLimits::toolCount)) \
    X (uiTriplet, bool, false, AnyValue()) \
    X (uiGridVis, bool, true, AnyValue()) \
    X (uiGridOp, float, 0.5f, Between (0.0, 1.0)) \
    X (uiClean, bool, false, AnyValue()) \
    X (uiReveal, bool, false, AnyValue()) \
    X (uiFollow, int, 0, OneOf (persistedLimits::followModeCount)) \
    X (uiMarker, double, 0.0, Between (0.0, persistedLimits::furthestBeat)) \
    X (uiExprH, int, 120, Between (60, 400)) \
    X (uiRampD, double, 7.0, Between (1.0, 48.0)) \
    X (uiRampT, double, 0.25, Between (0.0, 4.0)) \
    X (uiRampExt, bool, false, AnyValue()) \
    X (uiRampEnd, bool, false, AnyValue()) \
    X (uiStrumAmt, double, 0.125, Between (0.0, 2.0)) \
    X (uiStrumDir, int, 0, OneOf (persistedLimits::strumDirectionCount)) \
    X (uiStrumKeep, bool, true, AnyValue()) \
    X (uiNoteLen, double, 1.0, Between (minNoteLengthBeats, persistedLimits::furthestBeat)) \
    X (uiKbOctave, int, 3, Between (0, 8))
