#pragma once

#include "pianoroll/model/ImageOverlay.h"
#include "pianoroll/model/GamepadCursor.h"
#include "pianoroll/model/RollGamepad.h"
#include "pianoroll/model/RollDesign.h"
#include "pianoroll/model/RollFollow.h"
#include "pianoroll/model/RollGeneratorSettings.h"
#include "pianoroll/model/RollLane.h"
#include "pianoroll/model/RollLink.h"
#include "pianoroll/model/RollMenus.h"
#include "pianoroll/model/RollPanels.h"
#include "pianoroll/model/RollPlayback.h"
#include "pianoroll/model/RollSelection.h"
#include "pianoroll/model/RollToolOverlays.h"
#include "pianoroll/model/RollStatus.h"
#include "pianoroll/model/RollToolSettings.h"
#include "pianoroll/model/RollToast.h"
#include "pianoroll/model/RollView.h"
#include "pianoroll/model/ScaleHighlight.h"
#include "pianoroll/model/RollDrags.h"
#include "pianoroll/model/ExpressionDefaults.h"
#include "pianoroll/model/RollChordPreview.h"
#include "pianoroll/model/RollClipboards.h"
#include "pianoroll/model/RollCountIn.h"
#include "pianoroll/model/RollHelpKeys.h"
#include "pianoroll/model/RollLaneSelection.h"
#include "pianoroll/model/RollPerform.h"
#include "pianoroll/model/RollChords.h"
#include "pianoroll/model/RollTimelineDrags.h"
#include "pianoroll/model/RollBrushStroke.h"
#include "pianoroll/model/RollViewDrags.h"
#include "pianoroll/model/ComputerKeyboardMidi.h"

// Everything the piano roll knows besides its notes, grouped by concern. It
// needs no window, processor or store, so tests build it alone; the roll's
// painters read it, its gesture handlers and commands change it.
//
// The persisted values (PersistedViewValues.h names where each one lives
// here) start at their declared defaults: what a state without the attribute
// reads as.
struct RollModel
{
    RollModel();

    RollView view;
    RollSelection selection;
    RollStatus status;
    RollToolSettings tools;
    RollFollow follow;
    RollDesign design;
    RollPlayback playback;
    ScaleHighlight scaleHighlight;
    RollLane lane;
    RollGeneratorSettings generators;
    RollPanels panels;
    RollLink link;
    RollToolOverlays overlays;
    ImageOverlay imageOverlay;
    GamepadCursor gamepadCursor;
    RollGamepad gamepad;
    RollDrags drags;
    ExpressionDefaults expressionDefaults;
    RollToast toast;
    RollCountIn countIn;
    RollChordPreview chordPreview;
    RollPerform perform;
    RollClipboards clipboards;
    RollLaneSelection laneSelection;
    RollHelpKeys helpKeys;
    RollChords chords;
    RollMenus menus;
    RollTimelineDrags timelineDrags;
    RollBrushStroke brush;
    RollViewDrags viewDrags;
    ComputerKeyboardMidi keyboardMidi;
};
