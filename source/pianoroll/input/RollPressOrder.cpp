#include "pianoroll/input/RollPressOrder.h"

#include "pianoroll/input/BoxSelectGesture.h"
#include "pianoroll/input/CameraSettingsPress.h"
#include "pianoroll/input/CustomColourPanelPress.h"
#include "pianoroll/input/DesignPanelPress.h"
#include "pianoroll/input/ExpressionDefaultsPress.h"
#include "pianoroll/input/ScanPanelPress.h"
#include "pianoroll/input/EraseGesture.h"
#include "pianoroll/input/HandleDragGesture.h"
#include "pianoroll/input/MiddleButtonPress.h"
#include "pianoroll/input/NewNoteGesture.h"
#include "pianoroll/input/NoteAreaDoublePress.h"
#include "pianoroll/input/NoteMoveGesture.h"
#include "pianoroll/input/PencilPointPress.h"
#include "pianoroll/input/PreferencesPress.h"
#include "pianoroll/input/QuickStartPress.h"
#include "pianoroll/input/PointDragGesture.h"
#include "pianoroll/input/ResizeGesture.h"
#include "pianoroll/input/SegmentBendGesture.h"
#include "pianoroll/input/SegmentMoveGesture.h"
#include "pianoroll/input/LaneAreaPress.h"
#include "pianoroll/input/LinkPanelPress.h"
#include "pianoroll/input/LaneBoxSelectGesture.h"
#include "pianoroll/input/LaneGripGesture.h"
#include "pianoroll/input/LaneHandleGesture.h"
#include "pianoroll/input/LaneMenuPress.h"
#include "pianoroll/input/LanePointGesture.h"
#include "pianoroll/input/LaneTabBarPress.h"
#include "pianoroll/input/LaneTimeStripGesture.h"
#include "pianoroll/input/VelocityPaintGesture.h"
#include "pianoroll/input/ChordPaletteGesture.h"
#include "pianoroll/input/CustomChordDialogGesture.h"
#include "pianoroll/input/PerformTakeGesture.h"
#include "pianoroll/input/StampGesture.h"
#include "pianoroll/input/StampGhostVeil.h"
#include "pianoroll/input/RightClickPress.h"
#include "pianoroll/input/ScanCancelPress.h"
#include "pianoroll/input/GhostPaintGesture.h"
#include "pianoroll/input/HelpIconPress.h"
#include "pianoroll/input/KeyboardBannerPress.h"
#include "pianoroll/input/HelpOverlayPress.h"
#include "pianoroll/input/ImagePanelPress.h"
#include "pianoroll/input/BrushStrokeGesture.h"
#include "pianoroll/input/CutLineGesture.h"
#include "pianoroll/input/KeyStripGesture.h"
#include "pianoroll/input/NoteUnderPress.h"
#include "pianoroll/input/LoopEndGesture.h"
#include "pianoroll/input/LoopRangeGesture.h"
#include "pianoroll/input/PlayStartGesture.h"
#include "pianoroll/input/RulerPress.h"
#include "pianoroll/input/SelectToolPress.h"
#include "pianoroll/input/SelectionMoveGesture.h"
#include "pianoroll/input/SelectionScaleGesture.h"
#include "pianoroll/input/ToolButtonPress.h"
#include "pianoroll/input/HeaderPress.h"
#include "pianoroll/input/CameraHandleGesture.h"
#include "pianoroll/input/CameraPathGesture.h"
#include "pianoroll/input/ViewDragGesture.h"

RollGestures makeRollPressOrder()
{
    RollGestures gestures;
    // The quick-start card takes the presses inside it; Preferences, while
    // open, takes every press. Both lie over everything else.
    gestures.add (std::make_unique<QuickStartPress>());
    gestures.add (std::make_unique<PreferencesPress>());

    // The modal settings panels take every press, before anything else.
    gestures.add (std::make_unique<ExpressionDefaultsPress>());
    gestures.add (std::make_unique<CameraSettingsPress>());
    // The Link panel floats over the roll; while open it takes every press.
    gestures.add (std::make_unique<LinkPanelPress>());

    // Before every region: what the double click after this press may do.
    gestures.add (std::make_unique<NoteUnderPress>());
    // The DESIGN panel veils the whole roll.
    gestures.add (std::make_unique<DesignPanelPress>());

    // The Create Custom Chord dialog veils the whole roll: while it is open
    // (Stamp tool) it takes every left press before any other region.
    gestures.add (std::make_unique<CustomChordDialogGesture>());

    // A running audio analysis's cancel X floats over the note area.
    gestures.add (std::make_unique<ScanCancelPress>());
    // The help icon and the reference image's panel lie over the notes.
    gestures.add (std::make_unique<HelpIconPress>());
    gestures.add (std::make_unique<KeyboardBannerPress>());
    gestures.add (std::make_unique<ScanPanelPress>());
    gestures.add (std::make_unique<ImagePanelPress>());
    // The open help overlay covers the whole roll and takes every press.
    gestures.add (std::make_unique<HelpOverlayPress>());
    // The Custom Colors panel is modal, over everything below.
    gestures.add (std::make_unique<CustomColourPanelPress>());

    // The expression lane: its grip, header and time strip, then its content
    // (handles before points, as a handle's end may lie over a point), and
    // last the rest of its block, so that no press there reaches the note
    // area. The lane's menus on a right press go before that last one.
    gestures.add (std::make_unique<LaneGripGesture>());
    gestures.add (std::make_unique<LaneTabBarPress>());
    gestures.add (std::make_unique<LaneTimeStripGesture>());
    gestures.add (std::make_unique<LaneHandleGesture>());
    gestures.add (std::make_unique<LaneBoxSelectGesture>());
    gestures.add (std::make_unique<LanePointGesture>());
    gestures.add (std::make_unique<VelocityPaintGesture>());
    gestures.add (std::make_unique<LaneMenuPress>());
    gestures.add (std::make_unique<LaneAreaPress>());

    // The Chords panel floats over the note area, so its presses (right
    // presses too) come before the note area's.
    gestures.add (std::make_unique<ChordPaletteGesture>());

    // The header strip and the corner buttons over the note area.
    gestures.add (std::make_unique<HeaderPress>());

    // A right press in the note area: after the panels and header controls.
    gestures.add (std::make_unique<GhostPaintGesture>());
    gestures.add (std::make_unique<RightClickPress>());

    // After the overlays, the header and the expression lane:
    gestures.add (std::make_unique<MiddleButtonPress>());
    gestures.add (std::make_unique<ToolButtonPress>());
    gestures.add (std::make_unique<KeyStripGesture>());
    gestures.add (std::make_unique<RulerPress>());
    // After the tool buttons, the rulers and the key strip, the note area by
    // the current tool:
    gestures.add (std::make_unique<StampGesture>());
    gestures.add (std::make_unique<PerformTakeGesture>());

    gestures.add (std::make_unique<NoteAreaDoublePress>());
    // The camera path's handles: their presses are among the Point tool's.
    gestures.add (std::make_unique<CameraHandleGesture>());
    gestures.add (std::make_unique<PencilPointPress>());
    gestures.add (std::make_unique<SelectToolPress>());
    gestures.add (std::make_unique<CutLineGesture>());
    gestures.add (std::make_unique<BrushStrokeGesture>());
    gestures.add (std::make_unique<CameraPathGesture>());

    // Drags armed by the presses above (and by other tools), which take no
    // press of their own; a drag goes to the first armed one in this order.
    gestures.add (std::make_unique<NewNoteGesture>());
    gestures.add (std::make_unique<ResizeGesture>());
    gestures.add (std::make_unique<EraseGesture>());
    gestures.add (std::make_unique<ViewDragGesture>());
    gestures.add (std::make_unique<BoxSelectGesture>());
    gestures.add (std::make_unique<SegmentBendGesture>());
    gestures.add (std::make_unique<HandleDragGesture>());
    gestures.add (std::make_unique<SegmentMoveGesture>());
    gestures.add (std::make_unique<NoteMoveGesture>());
    gestures.add (std::make_unique<PointDragGesture>());
    gestures.add (std::make_unique<SelectionMoveGesture>());
    gestures.add (std::make_unique<SelectionScaleGesture>());
    gestures.add (std::make_unique<PlayStartGesture>());
    gestures.add (std::make_unique<LoopRangeGesture>());
    gestures.add (std::make_unique<LoopEndGesture>());
    // Last: it only hides the Stamp ghost while another gesture runs.
    gestures.add (std::make_unique<StampGhostVeil>());
    return gestures;
}
