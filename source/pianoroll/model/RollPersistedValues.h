#pragma once

#include "engine/PersistedViewValues.h"
#include "pianoroll/model/RollModel.h"

// Where the roll's model keeps each persisted value of PersistedViewValues.h,
// and when the editor hands it back to the processor: everyTick (mirrored on
// every editor tick, so that a save with the editor open writes what the user
// sees) or onClose (handed back only when the editor closes). The value lists
// stay with the state code; the roll's member paths stay here, on the roll's
// side.
//   X (attribute, member path in RollModel, mirror)
#define NOCTAVELLE_ROLL_PERSISTED_MEMBERS(X) \
    X (loopStartBar, playback.loopStartBar, everyTick) \
    X (loopEndBeat, playback.loopEndBeat, everyTick) \
    X (loopEndManual, playback.loopEndManual, everyTick) \
    X (loopCount, playback.loopCount, everyTick) \
    X (playbackMode, playback.playbackMode, everyTick) \
    X (triggerNote, playback.triggerNote, everyTick) \
    X (scaleHighlight, scaleHighlight.on, everyTick) \
    X (scaleRoot, scaleHighlight.root, everyTick) \
    X (scaleMode, scaleHighlight.scaleIndex, everyTick) \
    X (scaleLock, scaleHighlight.lockToScale, everyTick) \
    X (scalePredictor, scaleHighlight.predictor, everyTick) \
    X (viewScrollX, view.scrollX, everyTick) \
    X (viewScrollY, view.scrollY, everyTick) \
    X (viewZoomX, view.zoomX, everyTick) \
    X (viewZoomY, view.zoomY, everyTick) \
    X (joinLen, generators.joinLen, everyTick) \
    X (joinRand, generators.joinRand, everyTick) \
    X (joinRMin, generators.joinRMin, everyTick) \
    X (joinRMax, generators.joinRMax, everyTick) \
    X (noteWidthFactor, design.noteWidthFactor, everyTick) \
    X (pitchPointSize, design.pitchPointSize, everyTick) \
    X (playheadColor, design.playheadColour, everyTick) \
    X (playheadOpacity, design.playheadOpacity, everyTick) \
    X (spaceBarDAW, playback.spaceBarToHost, everyTick) \
    X (uiTool, tools.currentTool, everyTick) \
    X (uiTriplet, tools.tripletGrid, everyTick) \
    X (uiGridVis, design.gridVisible, everyTick) \
    X (uiGridOp, design.gridOpacity, everyTick) \
    X (uiClean, design.cleanUi, everyTick) \
    X (uiReveal, design.revealMode, everyTick) \
    X (uiFollow, follow.followMode, everyTick) \
    X (uiMarker, playback.playStartBeat, everyTick) \
    X (uiExprH, lane.laneHeight, everyTick) \
    X (uiRampD, generators.lastRamp.depth, everyTick) \
    X (uiRampT, generators.lastRamp.time, everyTick) \
    X (uiRampExt, generators.lastRamp.extendMidi, everyTick) \
    X (uiRampEnd, generators.lastRamp.atEnd, everyTick) \
    X (uiStrumAmt, generators.lastStrum.amount, everyTick) \
    X (uiStrumDir, generators.lastStrum.direction, everyTick) \
    X (uiStrumKeep, generators.lastStrum.keepEnd, everyTick) \
    X (uiNoteLen, tools.lastNoteLength, everyTick) \
    X (uiKbOctave, generators.keyboardOctave, everyTick)

enum class PersistedMirror
{
    everyTick,
    onClose
};

// rollPersisted::attribute (model) is the roll's member for a value, and
// rollPersisted::attributeMirror when it is handed back; a value of the lists
// without a binding here is an unknown name where the editor copies it.
namespace rollPersisted
{
#define NOCTAVELLE_ROLL_MEMBER_ACCESS(name, member, mirror) \
    inline auto& name (RollModel& model) noexcept { return model.member; } \
    inline const auto& name (const RollModel& model) noexcept { return model.member; } \
    constexpr PersistedMirror name##Mirror = PersistedMirror::mirror;
NOCTAVELLE_ROLL_PERSISTED_MEMBERS (NOCTAVELLE_ROLL_MEMBER_ACCESS)
#undef NOCTAVELLE_ROLL_MEMBER_ACCESS
} // namespace rollPersisted
