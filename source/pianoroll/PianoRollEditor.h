#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/NoteData.h"
#include "engine/SavedDesign.h"
#include "generators/RampSettings.h"
#include "generators/StrumSettings.h"
#include "pianoroll/RollClipboards.h"
#include "pianoroll/RollPanels.h"
#include "pianoroll/RollPressState.h"
#include "pianoroll/RollSettings.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/commands/ChordShape.h"
#include "pianoroll/commands/ChordStampSettings.h"
#include "pianoroll/input/RollGestures.h"
#include "pianoroll/view/RollView.h"

class AudioScanner;
class NoctavelleAudioProcessor;
class NoteStore;
struct OutputSettings;
struct TransportState;

// The one component that shows and edits the sketch.
//
// It owns no child components for its own surface: `paint` draws the roll,
// the expression lane and every panel and overlay (immediate mode), stores
// the rectangles of the controls it drew, and the handlers answer each
// click, drag, wheel, key and game-controller event by testing those
// rectangles in a fixed order. Hit tests and painters read `notes`, the
// roll's own copy of the sketch, never the store.
//
// The editor window builds one roll in place with the processor's note store,
// binds it to the processor, copies the persisted view values in when it
// opens and back when it closes. Everything runs on the message thread; the
// roll shares with the audio thread only the note store (its lock), the
// preview ring and the processor's atomics reached through the bindings.
//
// Handlers live in their own files under pianoroll/ (view/ for painting and
// the timer, input/ for pointer, key and controller input, commands/ for edit
// commands and panels).
class PianoRollEditor : public juce::Component,
                        public juce::FileDragAndDropTarget,
                        public juce::SettableTooltipClient,
                        public juce::Timer
{
public:
    static constexpr int timerIntervalMs = 33;

    explicit PianoRollEditor (NoteStore& store);
    ~PianoRollEditor() override;

    //==== Component ===============================================================
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseMagnify (const juce::MouseEvent&, float scaleFactor) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;
    void focusLost (FocusChangeType) override;
    // Nothing is laid out: every rectangle is computed while painting.
    void resized() override {}

    //==== FileDragAndDropTarget ===================================================
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    //==== Timer ===================================================================
    void timerCallback() override;

    //==== Operations for the editor and the other parts ===========================
    // Re-copies the store's notes into `notes` and, when bound, publishes
    // them to this instance's registry entry. The store lock is released
    // before the registry lock is taken.
    void refreshFromStore();
    void setScaleHighlight (bool enabled, int root, int scaleIndex);

    // Wraps a callback that runs later (a posted call, a popup menu's or a
    // prompt's result) so that it reaches the roll only while the roll
    // exists: menus and prompts can outlive a closed editor. The callback
    // gets the roll first, then the caller's arguments.
    template <typename Callback>
    auto whileAlive (Callback callback)
    {
        return [safeRoll = juce::Component::SafePointer<PianoRollEditor> (this),
                callback = std::move (callback)] (auto&&... args) mutable
        {
            if (auto* roll = safeRoll.getComponent())
                callback (*roll, std::forward<decltype (args)> (args)...);
        };
    }

    // Runs `call` on the message thread later, unless the roll is gone by then.
    void postCall (std::function<void (PianoRollEditor&)> call);

    //==== View geometry ===========================================================
    float getVisibleBeats() const noexcept { return view.getVisibleBeats(); }
    float getVisibleRows() const noexcept { return view.getVisibleRows(); }
    float getPixelsPerBeat() const noexcept { return view.getPixelsPerBeat (getWidth()); }
    float getRowHeight() const noexcept { return view.getRowHeight (getHeight()); }
    float beatToX (double beat) const noexcept { return view.beatToX (beat, getWidth()); }
    double xToBeat (float x) const noexcept { return view.xToBeat (x, getWidth()); }
    float pitchToY (double pitch) const noexcept { return view.pitchToY (pitch, getHeight()); }
    int yToPitch (float y) const noexcept { return view.yToPitch (y, getHeight()); }
    double pitchDeltaFromDy (float dy) const noexcept { return view.pitchDeltaFromDy (dy, getHeight()); }
    float dyFromPitchDelta (double semitones) const noexcept { return view.dyFromPitchDelta (semitones, getHeight()); }

    //==== Binding to the sketch and the processor =================================
    // Set by the constructor or by the editor right after construction; the
    // roll owns none of them. A null processor means unbound: previews and
    // publishing are skipped.
    NoteStore* noteStore = nullptr;
    NoctavelleAudioProcessor* processor = nullptr;
    AudioScanner* audioScanner = nullptr;
    // The processor's shared groups: the tempo, host and own transport, the
    // metronome and the loop values; the routing, the output mode with its
    // bend ranges, mute and the bypassed banner. Both are atomics throughout.
    TransportState* transport = nullptr;
    OutputSettings* output = nullptr;
    std::function<void (double)> onPlayFromBeat;      // start in-editor playback at a beat
    double playheadBeat = 0.0;                        // written by the editor's timer
    bool isPlaying = false;                           // written by the editor's timer
    double recordEndBeat = 0.0;                       // timeline end captured when recording starts
    std::array<std::uint64_t, 2> builtInKeyMask {};   // keys the built-in instruments hold

    //==== Notes copy ==============================================================
    std::vector<NoteData> notes;

    //==== Selection ===============================================================
    int focusNoteId = -1;
    std::set<int> selectedNotes;
    std::set<PointRef> selectedPoints;

    //==== View ====================================================================
    RollView view;            // [viewZoomX] [viewZoomY] [viewScrollX] [viewScrollY]

    //==== Tool and grid ===========================================================
    int currentTool = pencilTool;                     // [uiTool] RollTool
    bool tripletGrid = false;                         // [uiTriplet]
    double lastNoteLength = 1.0;                      // [uiNoteLen] beats of a Pencil click

    //==== Design ==================================================================
    RollDesign design;

    //==== Playback ================================================================
    RollPlayback playback;

    //==== Follow ==================================================================
    int followMode = followOff;                       // [uiFollow] FollowMode
    int followNoteId = -1;

    //==== Scale highlight =========================================================
    ScaleHighlight scaleHighlight;

    //==== Expression lane =========================================================
    bool laneExpanded = false;
    int laneHeight = 120;                             // [uiExprH] px, 60 .. 400
    int expressionLane = velocityLane;                // ExpressionLane
    int velocitySubTab = 0;                           // 0 Strike (note-on), 1 Release

    //==== Expression defaults for new notes =======================================
    ExpressionDefaults expressionDefaults;

    //==== Generator settings kept between uses ====================================
    RampSettings lastRamp;                            // [uiRampD] [uiRampT] [uiRampExt] [uiRampEnd]
    StrumSettings lastStrum;                          // [uiStrumAmt] [uiStrumDir] [uiStrumKeep]
    double joinLen = 0.5;                             // [joinLen] beats
    bool joinRand = false;                            // [joinRand]
    double joinRMin = 0.01;                           // [joinRMin] beats
    double joinRMax = 1.0;                            // [joinRMax] beats
    int joinSeed = 42;
    int keyboardOctave = 3;                           // [uiKbOctave] 0 .. 8
    bool keyboardMidiEnabled = false;

    //==== Chord stamp =============================================================
    ChordStampSettings chordStamp;
    bool stampGhostActive = false;                    // a Stamp press on an empty cell runs
    juce::Point<float> stampGhostPos;                 // px, where the chord ghost is drawn
    bool stampGhostHidden = false;
    std::vector<ChordShape> customChordShapes;        // the Custom family
    bool customChordDialogDragging = false;

    //==== Toast ===================================================================
    Toast toast;

    //==== Right-click state =======================================================
    NoteMenuTarget menuTarget;
    PendingQuickDeleteNote quickDeleteNote;
    PendingQuickDeletePoint quickDeletePoint;

    //==== Pending segment edit ====================================================
    PendingSegmentEdit segmentEdit;

    //==== Count-in ================================================================
    CountIn countIn;

    //==== Panels and overlays =====================================================
    RollPanels panels;
    bool playbackPanelExpanded = false;
    ImageOverlay imageOverlay;
    CustomColoursEditor customColours;
    std::vector<SavedDesign> savedDesigns;            // working copy of the processor's list
    bool flatBackground = false;
    bool runnerVisible = false;
    std::vector<juce::Image> runnerFrames;

    //==== Clipboards ==============================================================
    RollClipboards clipboards;

    //==== Painted-control rectangles ==============================================
    PaintedControls painted;

    //==== Interaction bookkeeping =================================================
    RollGestures gestures;

    //==== Owned tool windows, cursors and images ==================================
    // Each tool window is a child of the roll, null while closed.
    std::unique_ptr<juce::Component> rampDialog;
    std::unique_ptr<juce::Component> joinSettingsDialog;
    std::unique_ptr<juce::Component> scaleHighlightDialog;
    std::unique_ptr<juce::Component> strumDialog;
    std::unique_ptr<juce::Component> keyboardMidiDialog;
    std::unique_ptr<juce::Component> chopDialog;
    std::unique_ptr<juce::Component> arpDialog;
    std::unique_ptr<juce::Component> unisonDialog;
    std::unique_ptr<juce::Component> tuneDialog;
    std::unique_ptr<juce::Component> lfoDialog;
    std::unique_ptr<juce::Component> simplifyDialog;
    std::map<int, std::vector<PitchPoint>> simplifyOriginalCurves; // restored by Cancel
    std::unique_ptr<juce::Component> oscilloscope;
    bool hasQuickLfo = false;
    bool hasQuickStrum = false;
    bool hasQuickChop = false;

    juce::MouseCursor pencilCursor, pointCursor, selectCursor, cutCursor, brushCursor, stampCursor,
        performCursor, eraseCursor, moveCursor, dragCursor, resizeCursor, hoverCursor;
    // Active and idle image of each tool button, in RollTool order.
    std::array<std::pair<juce::Image, juce::Image>, 7> toolIcons;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoRollEditor)
};
