/*
 * Paints the whole roll in one fixed order from back to front, so each call draws over everything
 * before it. The roll and its panels are painted inside a saved graphics state whose clip leaves
 * out every rectangle the open DESIGN panel covers whole. That state is restored before the DESIGN
 * panel, hints, toasts, segment edits and banners are drawn, and then the full-size overlays and
 * modal panels. Layers that take `controls` write the rectangles the press handlers test. A layer
 * that reads a rectangle another layer writes must come after it: the image panel reads
 * scanPanelBounds, so it follows the scan layers.
 */
#include "pianoroll/view/RollLayers.h"

#include "pianoroll/view/BackgroundLayer.h"
#include "pianoroll/view/BrushStrokeLayer.h"
#include "pianoroll/view/BypassBannerLayer.h"
#include "pianoroll/view/CameraSettingsLayer.h"
#include "pianoroll/view/CustomColourPanelLayer.h"
#include "pianoroll/view/DesignPanelLayer.h"
#include "pianoroll/view/DropHintLayer.h"
#include "pianoroll/view/ExpressionDefaultsLayer.h"
#include "pianoroll/view/ScanPanelLayer.h"
#include "pianoroll/view/CameraPathLayer.h"
#include "pianoroll/view/ChordPanelLayer.h"
#include "pianoroll/view/CornerButtonsLayer.h"
#include "pianoroll/view/CutLineLayer.h"
#include "pianoroll/view/ExpressionLaneLayer.h"
#include "pianoroll/view/GamepadCursorLayer.h"
#include "pianoroll/view/GridLayer.h"
#include "pianoroll/view/HelpOverlayLayer.h"
#include "pianoroll/view/ImageOverlayPanelLayer.h"
#include "pianoroll/view/KeyStripLayer.h"
#include "pianoroll/view/KeyboardBannerLayer.h"
#include "pianoroll/view/LinkLayers.h"
#include "pianoroll/view/LoopEndLayer.h"
#include "pianoroll/view/LoopStripLayer.h"
#include "pianoroll/view/MarqueeLayer.h"
#include "pianoroll/view/NotesLayer.h"
#include "pianoroll/view/PerformOverlayLayer.h"
#include "pianoroll/view/PlaybackSettingsLayer.h"
#include "pianoroll/view/PlayheadLayer.h"
#include "pianoroll/view/PreferencesLayer.h"
#include "pianoroll/view/QuickStartLayer.h"
#include "pianoroll/view/ReferenceImageLayer.h"
#include "pianoroll/view/RulerLayer.h"
#include "pianoroll/view/RunnerLayer.h"
#include "pianoroll/view/ScanProgressLayer.h"
#include "pianoroll/view/SegmentEditLayer.h"
#include "pianoroll/view/SelectionBoxLayer.h"
#include "pianoroll/view/SnapGuideLayer.h"
#include "pianoroll/view/SpectrogramLayer.h"
#include "pianoroll/view/StampGhostLayer.h"
#include "pianoroll/view/ToastLayer.h"
#include "pianoroll/view/ToolButtonsLayer.h"

namespace
{
// The roll and its panels up to the DESIGN panel, which lies over them all.
void paintUnderDesignPanel (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls)
{
    // The background goes first; every later layer draws over it without clearing.
    paintBackgroundLayer (g, context);
    paintGridLayer (g, context);
    // The other instances' notes lie under everything of this sketch.
    paintLinkedGhostNotesLayer (g, context);
    // The spectrogram and the reference image come after the grid and linked ghosts, so they lie
    // over them.
    paintSpectrogramLayer (g, context);
    paintReferenceImageLayer (g, context);

    // The ruler band and the header row fill their strips over anything drawn earlier at the top.
    paintRulerLayer (g, context);
    paintPlaybackSettingsLayer (g, context, controls);
    paintLoopStripLayer (g, context);
    // The dimming after the timeline's end is drawn before the notes, so notes past the end are
    // not darkened.
    paintLoopEndLayer (g, context);
    paintToolButtonsLayer (g, context);
    paintCameraPathLayer (g, context);
    paintNotesLayer (g, context);
    paintMarqueeLayer (g, context);
    paintSelectionBoxLayer (g, context);
    paintCutLineLayer (g, context);
    paintBrushStrokeLayer (g, context);
    paintPerformOverlayLayer (g, context);
    // The playhead and the runner come after the notes, the marquee and the brush stroke, so they
    // stay visible over an edit in progress.
    paintPlayheadLayer (g, context);
    paintRunnerLayer (g, context);

    paintScanProgressLayer (g, context, controls);
    paintScanPanelLayer (g, context, controls);
    paintSnapGuideLayer (g, context);
    paintGamepadCursorLayer (g, context);

    paintKeyStripLayer (g, context);
    paintExpressionLaneLayer (g, context);
    // Reads controls.scanPanelBounds, which the scan layers above wrote this frame, to stack
    // itself below the scan panel.
    paintImageOverlayPanelLayer (g, context, controls);
    paintCornerButtonsLayer (g, context, controls);
    paintBypassBannerLayer (g, context);

    paintStampGhostLayer (g, context);
    paintChordPanelLayer (g, context, controls);
    // The stamp tooltip follows the Chords panel, so it is not hidden by it.
    paintStampTooltipLayer (g, context);
    // The design panels veil the roll, the Chords panel included.
    paintCustomColourPanelLayer (g, context);
}
} // namespace

void paintRollLayers (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls)
{
    {
        // What the open DESIGN panel covers whole is not painted under it.
        const juce::Graphics::ScopedSaveState saved (g);
        // Each covered rectangle is taken out of the clip. The clip returns when `saved` goes out
        // of scope, so only the layers in paintUnderDesignPanel are cut.
        for (const auto& covered : getDesignPanelCover (context))
            g.excludeClipRegion (covered);
        paintUnderDesignPanel (g, context, controls);
    }
    // Drawn after the clip is restored, so the panel fills the area the layers under it skipped;
    // its chrome is kept in the cached overlay between frames.
    paintDesignPanelLayer (g, context, controls.designPanelChrome);
    paintDropHintLayer (g, context);
    paintToastLayer (g, context);
    paintSegmentEditLayer (g, context);
    paintKeyboardBannerLayer (g, context, controls);

    // The full-size overlays last, over everything: help, then the
    // quick-start card, then Preferences.
    paintHelpOverlayLayer (g, context);
    // Writes the quick-start card's rectangle and uses its cached image from `controls`.
    paintQuickStartLayer (g, context, controls);
    paintPreferencesLayer (g, context);
    // The modal settings panels lie over everything.
    paintCameraSettingsLayer (g, context);
    // The Link panel and then its drag preview, so a dragged row shows over the panel.
    paintLinkPanelLayer (g, context);
    paintLinkDragPreviewLayer (g, context);
    paintExpressionDefaultsLayer (g, context);
}
