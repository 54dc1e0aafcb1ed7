#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/AudioDeviceWatch.h"
#include "editor/BpmDisplay.h"
#include "editor/FileButton.h"
#include "editor/FileMenu.h"
#include "editor/FollowButton.h"
#include "editor/GamepadLink.h"
#include "editor/MetronomeButton.h"
#include "editor/MidiDragButton.h"
#include "editor/ModeOnboardingDialog.h"
#include "editor/OutputModePill.h"
#include "editor/PlayButton.h"
#include "editor/PolyphonyWatch.h"
#include "editor/RecordButton.h"
#include "editor/RevealButton.h"
#include "editor/RoutingDialog.h"
#include "editor/SettingsProblemsCard.h"
#include "editor/SoundButton.h"
#include "editor/StatusBar.h"
#include "editor/SymbolFallback.h"
#include "editor/SynthTabButton.h"
#include "editor/TickPace.h"
#include "editor/UndoRedoButton.h"
#include "editor/UpdateBanner.h"
#include "gui/files/AudioExportActions.h"
#include "gui/files/AudioScanActions.h"
#include "gui/files/NotesFileActions.h"
#include "gui/files/SketchFileActions.h"
#include "gui/hosting/HostedPluginEditor.h"
#include "gui/instruments/BuiltInSamplerPanel.h"
#include "gui/instruments/BuiltInSynthPanel.h"
#include "gui/hosting/ParamMappingStrip.h"
#include "hosting/PluginHost.h"
#include "gui/hosting/RefreshableMenu.h"
#include "gui/hosting/ScanPathsMenu.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/model/RollStatusTexts.h"
#include "plugin/ProcessorFileServices.h"
#include "settings/AppSettings.h"
#include "settings/FailedWrites.h"

class NoctavelleAudioProcessor;

// The program's one window: the header bar with its self-drawn widgets, the
// status line and the piano roll.
//
// The widgets keep their state in plain public members; the editor writes
// those members (on clicks, in its layout and in its timer) and repaints the
// widget. The roll's persisted view values live in the processor between
// editors: they are copied into the roll when the editor opens, taken again
// from the processor after it has read a saved state, and written back when
// the editor closes.
//
// Calls that run later (the deferred resize, the onboarding) hold a
// SafePointer, so they do nothing once the editor is gone.
class NoctavelleAudioProcessorEditor : public juce::AudioProcessorEditor,
                                       private juce::Timer
{
    // Keeps the default look-and-feel (with its symbol fallback) alive while
    // the editor and its widgets paint; built first, gone last.
    juce::SharedResourcePointer<SymbolFallback> symbolFallback;

public:
    enum Tab
    {
        pianoRollTab = 0,
        soundSourceTab = 1
    };

    using OutputModePill = ::OutputModePill;
    using StatusBar = ::StatusBar;

    static constexpr int headerHeight = 48;
    static constexpr int contentMargin = 6;
    static constexpr int timerIntervalMs = 33;
    // How often the roll repaints a running audio scan's progress.
    static constexpr int scanPollIntervalMs = 100;

    explicit NoctavelleAudioProcessorEditor (NoctavelleAudioProcessor&);
    ~NoctavelleAudioProcessorEditor() override;

    //==== Component ===============================================================
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    // Space: the host's transport or local playback; other keys go on to the
    // roll while its page shows, else to the parents.
    bool keyPressed (const juce::KeyPress&) override;
    // While the roll's page shows, the focus the editor gets goes on to the
    // roll (the window regaining the focus, a closed menu or chooser).
    void focusGained (FocusChangeType) override;

    //==== Views and onboarding ====================================================
    void setActiveTab (Tab tab);
    // Lays the output-mode choice over the whole window.
    void showModeOnboarding();
    // The choice of the output-mode onboarding: 0 MPE, 1 pitch wheel.
    void onModeChosen (int mode);
    // The synth onboarding overlay's hit test, for clicks on the editor or on
    // the click catcher laid over the pages.
    void closeSynthOnboarding (float x, float y);
    void paintSynthOnboarding (juce::Graphics&);

    //==== Header actions ==========================================================
    void undo();
    void redo();
    void toggleFollow();
    void toggleReveal();
    void toggleRecordArm();
    void togglePlay();
    // Starts local playback at a beat, or stops it when it runs.
    void playFromBeat (double beat);
    void toggleMute();
    void toggleMetronome();

    //==== FILE menu and exports ===================================================
    void showFileMenu();
    juce::PopupMenu createFileMenu() const;
    void handleFileMenuResult (int id);
    void handleExportChoice (int id);
    // The sketch as a MIDI file in the temporary folder; empty without notes.
    juce::File exportMidiForDrag();
    bool canExportAudio() const;
    // The chosen image becomes the roll's reference image at the current view.
    void loadImageOverlay (const juce::File& file);
    void clearImageOverlay();

    //==== Routing and MPE recording =================================================
    // Opens "MIDI Routing" over the whole editor (or reloads the open one)
    // with the processor's values.
    void showRoutingDialog();
    void closeRoutingDialog();
    // The dialog's change: its five values into the processor, the MPE bend
    // range into the settings, and the output told about what changed.
    void applyRoutingChange();
    void showRecordMpeDialog();
    bool hasMidiInputToRecord() const;
    // A message the status line shows for a few seconds, before the hints.
    void showNotice (const juce::String& text);
    juce::String notice;
    juce::uint32 noticeEndMs = 0;
    void applyRecordMpeResult (int result, int presetIndex, int rangeIndex);

    // The synth tab's right-click menu: unloads the hosted plug-in.
    void showUnloadSynthMenu();
    void handleUnloadSynthMenuResult (int result);

    //==== Synth selection =========================================================
    // The synth menu under the browser's "Browse..." button.
    void showSynthMenu();
    void putUpSynthMenu (bool inPlace);
    // `listedPaths` receives the path of each synth item, in item order.
    juce::PopupMenu createSynthMenu (juce::StringArray& listedPaths);
    void handleSynthMenuResult (int id, const juce::StringArray& listedPaths);
    void startPluginLoad (const juce::String& path);
    void cancelPluginLoad();
    // The card goes once something newer (a restored state) superseded its load.
    void dropSupersededLoadingCard();
    void onSynthLoaded (bool ok, const juce::String& message);
    // "New Synth": asks before dropping the current synth for the browser.
    void confirmSwitchSynth();
    void switchSynthConfirmed();
    // The gear's menu of the folders the scans walk.
    void showScanPathsDialog();

    // What the sound page shows for the current synth: its name, its set-up
    // guide and the badge read from the guide (a CompatTier value).
    struct SynthInfo
    {
        juce::String name, guide;
        int badge = 0;
    };
    SynthInfo synthInfo;
    // Names the sound source on the mapping strip with its guide and badge.
    void setSynthInfo (const SynthInfo& info);
    // The strip's badge and help open a guide over the whole editor.
    void wireMappingStrip();
    void openEditorGuide (const juce::String& name, const juce::String& guide);
    std::unique_ptr<MpeGuideDialog> guideDialog;

    //==== View state shared with the processor ====================================
    void copyViewStateIntoRoll();
    void writeViewStateBack();

    //==== Members, in the order they are built ====================================
    Tab activeTab = pianoRollTab;
    bool synthOnboardingVisible = false;
    bool synthOnboardingDontShow = false;
    bool synthOnboardingShown = false;
    float synthOnboardingFade = 0.0f;
    std::unique_ptr<juce::Component> modalOverlay;

    NoctavelleAudioProcessor& processor;

    SynthTabButton synthTabButton;
    FileButton fileButton;
    UndoRedoButton undoButton;
    UndoRedoButton redoButton;
    MidiDragButton exportButton;
    bool hostedPluginSeen = false;
    // The host's number of the load the loading card stands for.
    std::uint64_t cardLoad = 0;
    FollowButton followButton;
    RevealButton revealButton;
    RecordButton recordButton;
    PlayButton playButton;
    SoundButton soundButton;
    BpmDisplay bpmDisplay;
    MetronomeButton metronomeButton;

    juce::Rectangle<float> transportGroupBounds;
    juce::Image tintedLogo;
    juce::Colour tintedLogoColour;

    OutputModePill outputModePill;
    StatusBar statusBar;

    juce::String hoverHint;
    std::vector<std::unique_ptr<juce::MouseListener>> hoverListeners;

    std::unique_ptr<juce::FileChooser> openChooser;
    std::unique_ptr<juce::FileChooser> saveChooser;
    std::unique_ptr<juce::FileChooser> imageChooser;

    PianoRollEditor pianoRoll;

    // The hosted synths' page: the browser, or the hosted plug-in's editor.
    HostedPluginEditor synthBrowser;
    RefreshableMenu synthMenu;
    // The host retires a replaced or removed instance only after this has
    // closed its editor; the next instance is taken in as a new one.
    PluginHost::RetireWatch pluginRetireWatch;
    std::unique_ptr<juce::FileChooser> pluginChooser;
    ScanPathsMenu scanPathsMenu { getAppSettings() };

    // The built-in instruments' pages, shown in the sound-source view.
    BuiltInSynthPanel synthPanel;
    BuiltInSamplerPanel samplerPanel;
    // The host-parameter mapping bar above the sound source's page.
    ParamMappingStrip paramMappingStrip;

    std::unique_ptr<ModeOnboardingDialog> modeOnboardingDialog;
    std::unique_ptr<RoutingDialog> routingDialog;
    // What the settings read at the start could not use, said once the
    // editor is on screen.
    SettingsProblemsCard settingsProblems { *this, []
    {
        auto problems = getAppSettings().takeLoadProblems();
        problems.addArray (takeFailedWrites());
        return problems;
    } };
    // Shown by the timer once a check of the maker's service found a newer version.
    UpdateBanner updateBanner;
    // Game-controller ticks reach the roll while the editor lives; after
    // the roll, so that it goes first.
    GamepadLink gamepadLink { pianoRoll, AudioProcessorEditor::processor.wrapperType
                                             == juce::AudioProcessor::wrapperType_Standalone };

    // Open, save, new workspace and the MIDI export's chooser.
    SketchFileActions sketchFiles { makeFileServices (processor), *this };
    // Import and merge of MIDI and ".mpe" files, and the ".mpe" export.
    NotesFileActions notesFiles { makeFileServices (processor), *this };
    // The offline render to WAV and its result dialog.
    AudioExportActions audioExport { makeFileServices (processor), *this };
    // The audio scan shown behind the roll.
    AudioScanActions audioScan { makeFileServices (processor), *this };

    // What the timer compares against to act only on a change.
    PolyphonyWatch polyphonyWatch;
    AudioDeviceWatch audioDeviceWatch;
    int lastThemeIndex = -1;
    bool lastHeaderPlaying = false;
    // Playback runs but no audio device delivers blocks.
    bool playingWithoutDevice = false;
    juce::String headerStatusText() const;
    int headerTextEnd() const;
    int headerTextEnd (bool withVersion) const;
    // A narrow header leaves the version out.
    bool headerVersionShown = true;
    std::array<std::uint64_t, 2> builtInKeyMask {};
    bool dumpMarkerSeen = false;
    // The tick's interval: slow while nothing happens.
    TickPace tickPace;

private:
    void timerCallback() override;
    void stepStateDumpHook();
    void stepPopupColours();
    void stepHeaderWidgets();
    void stepRoll();
    void stepBuiltInKeys();
    void stepStatusLine();
    juce::String playingChordText();
    ToolHintState currentToolHintState() const;
    void placeStatusLine();
    bool isStatusLineCovered() const;
    void stepHostedPlugin();
    void stepUpdateBanner();
    void stepTransport();
    void placePlayhead (double position);
    void stepTimerRate (bool playingNow);
    bool isAnimating() const;
    void takeAuditionClip();
    void takeRecordedNotes();
    void launchImportImageChooser();

    void wireHeaderWidgets();
    void bindRoll();
    void wireProgramHooks();
    void installHoverHint (juce::Component& widget, const juce::String& hint);
    void postStoredSize();
    // In the standalone program: the sketch into its settings and the
    // settings onto the disk, now.
    void saveStandaloneSettingsNow();
    void openSynthOnboarding();
    // One of the editor's overlays lies over the window (and the plug-in's
    // view and the status line under it).
    bool isOverlayShown() const;
    bool pluginViewMayShow() const;
    void updatePluginViewCover();
    void childrenChanged() override;
    bool closing = false;
    void updateSynthTabLabel();
    void bindSoundPages();
    void showSoundPage();
    void takeInHostedPlugin();
    void notifyHostOfSynthParam (SynthParam param);
    void bindSynthBrowser();
    void selectBuiltInSynth();
    void selectBuiltInSampler();
    void unloadHostedSynth();
    void unloadToBuiltInSynth();
    SynthInfo builtInSourceInfo() const;
    // The hosted plug-in's editor on the browser page; null when it has none.
    juce::Component* showHostedPluginWindow();
    void growForPluginEditor (juce::Component& pluginEditor);
    juce::Point<int> roomOnScreen() const;
    void keepWindowOnScreen();
    void resetEditorSize();

    bool headerIsNarrow (int width) const;
    void layoutRightGroup (int width, bool narrow);
    void layoutCentreGroup (int width, bool narrow);
    void layoutContent (int width, int height);

    juce::Colour getEditorBackground() const;
    void paintTransportGroup (juce::Graphics&) const;
    float paintLogo (juce::Graphics&);
    void paintVersionAndStatus (juce::Graphics&, float x1) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoctavelleAudioProcessorEditor)
};
