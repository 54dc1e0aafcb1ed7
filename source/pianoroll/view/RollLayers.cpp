#include "pianoroll/view/RollLayers.h"

#include "pianoroll/view/BackgroundLayer.h"
#include "pianoroll/view/ExpressionLaneLayer.h"
#include "pianoroll/view/GridLayer.h"
#include "pianoroll/view/KeyStripLayer.h"
#include "pianoroll/view/LoopStripLayer.h"
#include "pianoroll/view/NotesLayer.h"
#include "pianoroll/view/PlayheadLayer.h"
#include "pianoroll/view/RollPanelLayers.h"
#include "pianoroll/view/RulerLayer.h"
#include "pianoroll/view/RunnerLayer.h"
#include "pianoroll/view/ToolButtonsLayer.h"
#include "pianoroll/view/ToolOverlayLayers.h"
#include "pianoroll/view/ToastLayer.h"

void paintRollLayers (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls)
{
    paintBackgroundLayer (g, context);
    paintGridLayer (g, context);
    paintReferenceImageLayer (g, context);

    paintRulerLayer (g, context);
    paintPlaybackSettingsLayer (g, context, controls);
    paintLoopStripLayer (g, context);
    paintLoopEndLayer (g, context);
    paintToolButtonsLayer (g, context);
    paintCameraPathLayer (g, context);
    paintNotesLayer (g, context);
    paintMarqueeLayer (g, context);
    paintSelectionBoxLayer (g, context);
    paintCutLineLayer (g, context);
    paintPlayheadLayer (g, context);
    paintRunnerLayer (g, context);

    // The audio analysis panels come with the scanner's state; until then
    // nothing of them is drawn or hit.
    controls.scanPanelBounds = {};
    controls.scanCancelBounds = {};

    paintKeyStripLayer (g, context);
    paintExpressionLaneLayer (g, context);
    paintImageOverlayPanelLayer (g, context, controls);
    paintCornerButtonsLayer (g, context, controls);
    paintBypassBannerLayer (g, context);

    // The computer-keyboard banner shows with computer-keyboard MIDI, which
    // the roll does not offer yet.
    controls.keyboardBannerBounds = {};

    paintToastLayer (g, context);
}
