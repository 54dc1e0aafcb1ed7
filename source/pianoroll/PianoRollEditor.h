#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/NoteData.h"
#include "engine/NoteSnapshot.h"
#include "gui/platform/X11TiltWheel.h"
#include "pianoroll/RollDialogHooks.h"
#include "pianoroll/RollFileHooks.h"
#include "pianoroll/RollEditContext.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/input/RollChordServices.h"
#include "pianoroll/input/RollHeaderServices.h"
#include "pianoroll/input/RollGestures.h"
#include "pianoroll/model/RollGeometry.h"
#include "pianoroll/model/RollModel.h"
#include "pianoroll/view/NoteCanvas.h"
#include "pianoroll/view/RollImages.h"
#include "pianoroll/model/RollNoteIndex.h"
#include "pianoroll/model/ChordStatusTracker.h"
#include "pianoroll/view/RollPaintContext.h"
#include "pianoroll/view/RollPaintedControls.h"
#include "pianoroll/input/RollKeyActions.h"
#include "pianoroll/model/ChordPreviewSettings.h"
#include "pianoroll/model/RollClock.h"
#include "pianoroll/model/SteadyRollClock.h"
#include "pianoroll/LinkedNotesCache.h"
#include "pianoroll/ReferenceImageReader.h"
#include "pianoroll/RollTimerSteps.h"
#include "settings/CustomChordFile.h"
#include "pianoroll/dialogs/RollLfoDialogs.h"
#include "pianoroll/dialogs/RollArpUnisonDialogs.h"
#include "pianoroll/dialogs/RollRampDialog.h"
#include "pianoroll/dialogs/RollStrumDialog.h"
#include "pianoroll/dialogs/RollTuneDialog.h"
#include "pianoroll/dialogs/RollSimplifyDialog.h"
#include "pianoroll/dialogs/RollChopDialog.h"
#include "pianoroll/dialogs/RollJoinSettingsDialog.h"
#include "pianoroll/dialogs/RollKeyboardMidiDialog.h"
#include "pianoroll/dialogs/RollScaleHighlightDialog.h"
#include "pianoroll/dialogs/RollOscilloscope.h"
#include "platform/GamepadState.h"

class AudioScanner;
class RollProcessor;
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
// The roll itself only dispatches. Its state is the model (model/, buildable
// without a window); painting is a stack of layers (view/), each drawing one
// thing from a read-only context; pointer input goes through the press
// regions and gestures of input/; edit commands live in commands/.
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
    // One game-controller tick, on the message thread; nothing is kept of
    // either record.
    void handleGamepadInput (const GamepadState& state, const ButtonEdges& edges);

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

    //==== View geometry ===========================================================
    RollGeometry getGeometry() const noexcept { return { model.view, getWidth(), getHeight() }; }
    float getVisibleBeats() const noexcept { return getGeometry().getVisibleBeats(); }
    float getVisibleRows() const noexcept { return getGeometry().getVisibleRows(); }
    float getPixelsPerBeat() const noexcept { return getGeometry().getPixelsPerBeat(); }
    float getRowHeight() const noexcept { return getGeometry().getRowHeight(); }
    float beatToX (double beat) const noexcept { return getGeometry().beatToX (beat); }
    double xToBeat (float x) const noexcept { return getGeometry().xToBeat (x); }
    float pitchToY (double pitch) const noexcept { return getGeometry().pitchToY (pitch); }
    int yToPitch (float y) const noexcept { return getGeometry().yToPitch (y); }
    double pitchDeltaFromDy (float dy) const noexcept { return getGeometry().pitchDeltaFromDy (dy); }
    float dyFromPitchDelta (double semitones) const noexcept { return getGeometry().dyFromPitchDelta (semitones); }
    juce::Rectangle<float> getNoteAreaBounds() const noexcept
    {
        return getGeometry().getNoteAreaBounds (model.lane.getLaneTotalHeight());
    }
    juce::Rectangle<int> getPlaybackPanelBounds() const noexcept
    {
        return getGeometry().getPlaybackPanelBounds (model.panels.playbackPanelExpanded);
    }
    // The timeline's length for the current notes and view (keeps the
    // longest so far unless the settings let it shrink).
    int computeContentBeats();
    // The same for a time zoom, which lets the timeline come back down to
    // what the notes and the view need (see settleContentBeats).
    int settleContentBeats();
    // Stores the timeline's length in the view, except while notes are
    // moved or resized: the end would run away under the dragged note.
    void updateContentBeats();
    void autoScrollAtEdges (float x, float y);

    //==== Snapping ================================================================
    // To the grid of the current zoom (bypass: unchanged), and to the
    // highlighted scale while it is locked.
    double snapBeatToGrid (double beat, bool bypass) const noexcept;
    int snapPitchToScale (int pitch) const noexcept;

    // The queries of what lies under the pointer, over `notes` as last refreshed.
    RollHitTests getHitTests() const noexcept { return { notes, noteIndex, getGeometry(), model.selection }; }

    //==== Binding to the sketch and the processor =================================
    // Set by the constructor or by the editor right after construction; the
    // roll owns none of them. A null processor means unbound: previews and
    // publishing are skipped.
    NoteStore* noteStore = nullptr;
    RollProcessor* processor = nullptr;
    AudioScanner* audioScanner = nullptr;
    // The processor's shared groups: the tempo, host and own transport, the
    // metronome and the loop values; the routing, the output mode with its
    // bend ranges, mute and the bypassed banner. Both are atomics throughout.
    TransportState* transport = nullptr;
    OutputSettings* output = nullptr;
    // Whether the sketch sounds now: the transport as the audio thread left
    // it, not as the editor's last tick copied it into `isPlaying`.
    bool isSketchPlaying() const noexcept;
    std::function<void (double)> onPlayFromBeat;      // start in-editor playback at a beat
    double playheadBeat = 0.0;                        // written by the editor's timer
    bool isPlaying = false;                           // written by the editor's timer
    double recordEndBeat = 0.0;                       // timeline end captured when recording starts

    //==== The roll's state ========================================================
    RollModel model;
    // The roll's copy of the store's notes; painters and hit tests read this,
    // never the store.
    std::vector<NoteData> notes;
    std::uint64_t copiedVersion = ~std::uint64_t {}; // the store's version in `notes`; none yet
    // The other instances' notes as the last frame read them (painting is const).
    mutable LinkedNotesCache linkedNotes;

    // The rectangles of the controls the last frame drew.
    RollPaintedControls paintedControls;
    // The tool faces, header pictures' neighbours and cursors, built once.
    RollImages images;
    void loadImagesAndCursors();
    // Keeps the notes' paint layer and its pictures alive between frames.
    juce::SharedResourcePointer<NoteCanvas> noteCanvas;

    // What the layers read of the processor and the other threads this frame.
    RollLiveState readLiveState() const;
    // Where each of `notes` lies and how far its curve, handles and LFOs
    // reach, rebuilt with every refresh, so that the hit tests look only at
    // the notes near the pointer.
    RollNoteIndex noteIndex;

    //==== Keys, timed steps and notices ===========================================
    // Every hold, debounce, count-in and timeout reads this clock; tests set
    // one they move by hand.
    const RollClock* clock = &getSteadyRollClock();
    // The Stamp tool's chord for the Space preview; a single note while unset.
    std::function<ChordPreviewSettings()> chordPreviewSettings;
    ChordPreviewSettings getChordPreviewSettings() const;
    // What the keys open of the generators, dialogs and the host.
    RollKeyActions keyActions;
    void applyToolCursor();

    // While the roll plays: the chord at the playhead and the keys so far,
    // for the status line; empty otherwise.
    juce::String getChordStatusText();
    ChordStatusTracker chordStatus;

    void showToast (const juce::String& title, const juce::String& subtitle);
    void showPolyphonyToast();
    void showOutputDisabledToast();
    void showPauseHostToast();
    // The editor's per-tick steps, in this order.
    void stepToast();
    // The user's chords: read from their file when the roll is made; a save
    // merges with what other instances wrote and shows a toast on failure.
    void loadCustomChords();
    bool saveCustomChords();
    // The dialogs and panels the roll's menus open; set by their owners.
    RollDialogHooks dialogs;
    // Where dropped audio and note files go; set by the editor.
    RollFileHooks fileHooks;
    // The editor's tick: an animated reference image moves on to its next
    // frame once the current one has shown long enough.
    void stepGifFrame();
    // Shows an image file as the reference image (dropped or chosen) once a
    // thread of its own has read it; a file that is no picture, or one over
    // the limits, is refused with a toast that names the file.
    void showReferenceImage (const juce::File& file);
    // The bend range offsets typed into the roll are kept within.
    double getBendRange() const noexcept;
    // Popup menus of this roll still open: the framework's menus outlive
    // their target, so the roll closes them when it goes.
    int openMenuCount = 0;

private:
    ReferenceImageReader referenceImageReader { *this };
    // Shows the picture of a read, or the toasts of the files it refused;
    // false when nothing was shown.
    bool takeReferenceImage (ReferenceImageReader::Answer answer);
    // The passes of a drop after the pictures: audio, then note files.
    void dropAudioOrNotes (const juce::StringArray& files);

    RollEditContext makeEditContext();
    RollPaintContext makePaintContext() const;

    RollGestures gestures;
    // What the gestures reach of the processor and the roll; built once.
    RollInputServices inputServices;
    void bindInputServices();
    RollTimerSteps timerSteps;
    CustomChordFile customChordFile { CustomChordFile::defaultFile() };
    std::unique_ptr<RollChordServices> chordServices;
    std::unique_ptr<RollHeaderServices> headerServices;
    // Keeps a tilt wheel's sideways steps coming while the roll is up.
    std::shared_ptr<X11TiltWheel> tiltWheel = X11TiltWheel::acquire();

    // What the last refresh took from the store: a later refresh copies
    // again only the notes that changed since (a drag changes one or a few).
    SharedNoteList sharedNotes;
    // Drag events leave sharing the notes with other instances to the release.
    bool deferPublishing = false;
    bool publishPending = false;
    void publishNotes();
    // A gesture's cursor shows until the release gives the tool's back.
    bool dragCursorShown = false;

public:
    // The editor's tick: a pending segment edit held still long enough
    // gives way to the selection box.
    void checkSegmentEditTimeout();
    // The editor's tick: a Quick Delete right press held 250 ms opens its
    // note's or point's menu while the button is still down.
    void checkRightClickHold();
    // The editor's tick: the other instances' notes and the Link panel
    // follow their instances a few times a second.
    void pollLinkedInstances() { timerSteps.pollInstances (*this); }

    // The LFO dialogs on pitch and lane segments and the quick LFO; the
    // pitch drags reach an open pitch dialog through the input services.
    RollLfoDialogs lfoDialogs { *this, inputServices.lfoDialog };
    // The arpeggiator and detuned unison with their live previews.
    RollArpUnisonDialogs arpUnisonDialogs { *this };
    // The ramp and strum dialogs and the quick ramp and strum.
    RollRampDialog rampDialogs { *this };
    RollStrumDialog strumDialogs { *this };
    // The just-intonation dialog on the selected notes or pitch points.
    RollTuneDialog tuneDialog { *this };

    // The simplify dialog over the selected notes' pitch curves or lane.
    RollSimplifyDialog simplifyDialog { *this };
    // The chop dialog, the quick chop and the join settings dialog.
    RollChopDialog chopDialogs { *this };
    RollJoinSettingsDialog joinSettingsDialog { *this };
    // The computer-keyboard MIDI panel and the scale highlight panel.
    RollKeyboardMidiDialog keyboardMidiDialog { *this };
    RollScaleHighlightDialog scaleHighlightDialog { *this };
    // The floating oscilloscope over the note area, and the note it follows.
    RollOscilloscope oscilloscope { *this };
    void toggleOscilloscope() { oscilloscope.toggle(); }
    // A tool dialog (a generator's, simplify, chop, join, keyboard or scale
    // highlight) is showing over the roll: the roll's only children but the
    // floating scope.
    bool isToolDialogShowing() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoRollEditor)
};
