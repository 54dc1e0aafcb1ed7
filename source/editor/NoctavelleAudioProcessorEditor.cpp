#include "editor/NoctavelleAudioProcessorEditor.h"

#include "settings/AppSettings.h"
#include "editor/PersistedRollValues.h"
#include "editor/SynthOnboardingOverlay.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "plugin/StandaloneEnd.h"
#include "platform/ServiceEndpoint.h"
#include "platform/UpdateCheck.h"

namespace
{
// Shows a header widget's help line on the status line while the mouse is
// over the widget (the editor's timer puts `hoverHint` there).
// The editor owns it and destroys it before the widgets, so it unhooks itself
// from its widget.
struct HoverHintListener : public juce::MouseListener
{
    HoverHintListener (NoctavelleAudioProcessorEditor& e, juce::Component& w, juce::String text)
        : editor (e), widget (w), hint (std::move (text))
    {
        widget.addMouseListener (this, false);
    }

    ~HoverHintListener() override { widget.removeMouseListener (this); }

    void mouseEnter (const juce::MouseEvent&) override { editor.hoverHint = hint; }
    void mouseExit (const juce::MouseEvent&) override { editor.hoverHint = {}; }

    NoctavelleAudioProcessorEditor& editor;
    juce::Component& widget;
    juce::String hint;
};

// Transparent click catcher laid over the pages while the synth onboarding
// overlay is up, so that a click on a page reaches the overlay's hit test
// instead of the page.
struct ModalOverlay : public juce::Component
{
    explicit ModalOverlay (NoctavelleAudioProcessorEditor& e) : editor (&e)
    {
        setInterceptsMouseClicks (true, false);
        setAlwaysOnTop (true);
    }

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (auto* owner = editor.getComponent())
        {
            const auto p = e.getEventRelativeTo (owner).position;
            owner->closeSynthOnboarding (p.x, p.y);
        }
    }

    juce::Component::SafePointer<NoctavelleAudioProcessorEditor> editor;
};
} // namespace

NoctavelleAudioProcessorEditor::NoctavelleAudioProcessorEditor (NoctavelleAudioProcessor& p)
    : AudioProcessorEditor (p),
      processor (p),
      pianoRoll (p.noteStore),
      pluginRetireWatch (p.pluginHost, [this] {
          synthBrowser.closePluginWindow();
          hostedPluginSeen = false;
      }),
      polyphonyWatch (p.renderer.stolenVoiceCount.load())
{
    outputModePill.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    outputModePill.setInterceptsMouseClicks (true, false);

    setSize (processor.viewState.editorW, processor.viewState.editorH);
    // Before the widgets are wired: the roll's first paint and the header
    // read these.
    copyPersistedValuesIntoRoll (processor, pianoRoll.model);

    setResizable (true, true);
    setResizeLimits (600, 400, 2000, 1200);
    postStoredSize();

    // The check copies the service's address and touches nothing of this
    // editor: it may answer after the editor is gone.
    startUpdateCheck (ServiceEndpoint::getBaseUrl());
    updateBanner.openPage = [this] (const juce::URL& page) { updateBanner.browser.open (page); };
    updateBanner.browser.onNoBrowser = [this] (const juce::URL& page) {
        pianoRoll.model.status.statusMessage = UpdateBanner::noBrowserText (page);
    };
    addChildComponent (updateBanner);

    wireHeaderWidgets();
    bindRoll();
    wireProgramHooks();
    addAndMakeVisible (pianoRoll);
    bindSoundPages();
    bindSynthBrowser();
    synthTabButton.setLabel (processor.pluginHost.isPluginLoaded() ? processor.pluginHost.getPluginName()
                                                                   : juce::String ("Synth"));

    pianoRoll.processor = &processor;
    pianoRoll.audioScanner = &processor.audioScanner;
    pianoRoll.onPlayFromBeat = [safe = SafePointer<NoctavelleAudioProcessorEditor> (this)] (double beat)
    {
        if (auto* editor = safe.getComponent())
            editor->playFromBeat (beat);
    };

    setWantsKeyboardFocus (true);
    // Bound now: the copy of the notes reaches this instance's registry entry.
    pianoRoll.refreshFromStore();
    // The first layout ran before the pill knew the output mode.
    resized();

    startTimer (timerIntervalMs);
    tickPace.watch (*this, pianoRoll);
    tickPace.onWake = [this] (int intervalMs) { startTimer (intervalMs); };

    if (getAppSettings().showModeOnboarding)
        juce::MessageManager::callAsync ([safe = SafePointer<NoctavelleAudioProcessorEditor> (this)]
        {
            if (auto* editor = safe.getComponent())
                editor->showModeOnboarding();
        });
}

NoctavelleAudioProcessorEditor::~NoctavelleAudioProcessorEditor()
{
    closing = true;
    stopTimer();
    writeViewStateBack();
    saveStandaloneSettingsNow();
    // Before any of the editor's parts go: a hosted synth's view among them
    // may wait for a module's load as it closes.
    standaloneend::endHereIfTheLoaderIsHeld();
    pianoRoll.onPlayFromBeat = nullptr;
    paramMappingStrip.setProcessor (nullptr);

    removeAllChildren();
    setLookAndFeel (nullptr);
    if (isOnDesktop())
        removeFromDesktop();
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

//==============================================================================
void NoctavelleAudioProcessorEditor::postStoredSize()
{
    // A host may size the window after the constructor; ask for the stored
    // size once more when the message loop gets there. The resize limits keep
    // it inside. On a slow start the tick may already have shown a restored
    // plug-in's editor and grown the window for it: the stored size never
    // shrinks the window under it (the page would scale the plug-in down).
    const int w = processor.viewState.editorW;
    const int h = processor.viewState.editorH;
    juce::MessageManager::callAsync ([safe = SafePointer<NoctavelleAudioProcessorEditor> (this), w, h]
    {
        auto* editor = safe.getComponent();
        if (editor == nullptr)
            return;
        const bool pluginShown = editor->synthBrowser.getPluginWindow() != nullptr;
        editor->setSize (pluginShown ? juce::jmax (w, editor->getWidth()) : w,
                         pluginShown ? juce::jmax (h, editor->getHeight()) : h);
    });
}

void NoctavelleAudioProcessorEditor::wireHeaderWidgets()
{
    synthTabButton.setLabel ("SYNTH");
    synthTabButton.onClick = [this] { setActiveTab (activeTab == pianoRollTab ? soundSourceTab : pianoRollTab); };
    addAndMakeVisible (synthTabButton);

    fileButton.onClick = [this] { showFileMenu(); };
    addAndMakeVisible (fileButton);

    exportButton.getDragFile = [this] { return exportMidiForDrag(); };
    exportButton.canExportAudio = [this] { return canExportAudio(); };
    exportButton.onExportChoice = [this] (int id) { handleExportChoice (id); };
    installHoverHint (exportButton, "Export - click for options, or drag directly into your DAW");
    addAndMakeVisible (exportButton);

    undoButton.isRedo = false;
    undoButton.setTooltip ("Undo (Ctrl+Z)");
    undoButton.onClick = [this] { undo(); };
    addAndMakeVisible (undoButton);

    redoButton.isRedo = true;
    redoButton.setTooltip ("Redo (Ctrl+Shift+Z)");
    redoButton.onClick = [this] { redo(); };
    addAndMakeVisible (redoButton);

    followButton.onClick = [this] { toggleFollow(); };
    addAndMakeVisible (followButton);
    revealButton.onClick = [this] { toggleReveal(); };
    addAndMakeVisible (revealButton);

    recordButton.onClick = [this] { toggleRecordArm(); };
    recordButton.setTooltip (juce::String::fromUTF8 ("Arm MIDI recording \xe2\x80\x94 play your keyboard while transport runs"));
    addAndMakeVisible (statusBar);
    installHoverHint (recordButton, "Record - enables midi in recording");
    installHoverHint (followButton, "Follow mode - click to cycle: Off > Playhead > Camera");
    installHoverHint (revealButton, "Reveal mode - highlights active notes during playback");
    installHoverHint (fileButton, "File menu - load, save, import, undo/redo");
    installHoverHint (undoButton, "Undo last action (Ctrl+Z)");
    installHoverHint (redoButton, "Redo last undone action (Ctrl+Shift+Z)");
    installHoverHint (synthTabButton, "Switch between Piano Roll and Synth view - right-click to unload");
    addAndMakeVisible (recordButton);

    playButton.onClick = [this] { togglePlay(); };
    installHoverHint (playButton, "Play/Pause - toggle local playback from the playhead marker");
    addAndMakeVisible (playButton);

    soundButton.audioOn = ! processor.output.muted.load();
    soundButton.onClick = [this] { toggleMute(); };
    installHoverHint (soundButton, "Mute/unmute audio output");
    addAndMakeVisible (soundButton);

    bpmDisplay.onTempoChange = [this] (double bpm) { processor.transport.hostBpm.store (bpm); };
    addAndMakeVisible (bpmDisplay);

    outputModePill.isPitchWheel = processor.output.midiOutputMode.load() == pitchWheelOutput;
    outputModePill.onClick = [this] { showRoutingDialog(); };
    addAndMakeVisible (outputModePill);

    metronomeButton.onClick = [this] { toggleMetronome(); };
    installHoverHint (metronomeButton, "Metronome - toggle click track during playback");
    addAndMakeVisible (metronomeButton);
}

void NoctavelleAudioProcessorEditor::installHoverHint (juce::Component& widget, const juce::String& hint)
{
    hoverListeners.push_back (std::make_unique<HoverHintListener> (*this, widget, hint));
}

void NoctavelleAudioProcessorEditor::bindRoll()
{
    pianoRoll.transport = &processor.transport;
    pianoRoll.output = &processor.output;
    processor.output.mpePitchBendRange.store (getAppSettings().pitchBendRange);
}

void NoctavelleAudioProcessorEditor::updateSynthTabLabel()
{
    if (processor.pluginHost.isPluginLoaded())
        synthTabButton.setLabel (processor.pluginHost.getPluginName());
    else if (processor.output.builtInActive.load() && processor.output.builtInIsSampler.load())
        synthTabButton.setLabel ("Sampler");
    else if (processor.output.builtInActive.load())
        synthTabButton.setLabel ("Built-in Synth");
    else
        synthTabButton.setLabel ("Synth");
}

//==============================================================================
void NoctavelleAudioProcessorEditor::setActiveTab (Tab tab)
{
    activeTab = tab;

    if (tab == pianoRollTab)
    {
        pianoRoll.setVisible (true);
        updateSynthTabLabel();
    }
    else
    {
        if (! synthOnboardingShown && getAppSettings().showSynthQuickStart)
            openSynthOnboarding();

        pianoRoll.setVisible (false);
        synthTabButton.setLabel ("Piano Roll");
    }

    updatePluginViewCover();
    showSoundPage();
    resized();
    repaint();

    if (tab == soundSourceTab)
        grabKeyboardFocus();
}

// The editor's own overlays, each laid over the whole window: one is up
// while it is a visible child of the editor. They come and go by being added
// and removed, so childrenChanged hears of every one.
bool NoctavelleAudioProcessorEditor::isOverlayShown() const
{
    const juce::Component* overlays[] = { routingDialog.get(), guideDialog.get(), modeOnboardingDialog.get(), modalOverlay.get(),
                                          &settingsProblems };
    for (const auto* overlay : overlays)
        if (overlay != nullptr && overlay->getParentComponent() == this && overlay->isVisible())
            return true;
    return false;
}

// The hosted plug-in's view is a native window drawn over everything the
// editor paints, so it may show only while its page is the one in view and
// none of the editor's own overlays is up. An overlay's coming or going asks
// again at once (childrenChanged), so does a change of page, and so does
// every tick.
bool NoctavelleAudioProcessorEditor::pluginViewMayShow() const
{
    return activeTab == soundSourceTab && ! isOverlayShown();
}

void NoctavelleAudioProcessorEditor::childrenChanged()
{
    // The children leave one by one as the editor closes: no plug-in
    // window comes back in between.
    if (! closing)
        updatePluginViewCover();
}

void NoctavelleAudioProcessorEditor::updatePluginViewCover()
{
    synthBrowser.setHiddenByOverlay (! pluginViewMayShow());
}

void NoctavelleAudioProcessorEditor::openSynthOnboarding()
{
    synthOnboardingVisible = true;
    synthOnboardingDontShow = false;
    synthOnboardingShown = true;
    synthOnboardingFade = 0.3f;

    if (modalOverlay == nullptr)
    {
        modalOverlay = std::make_unique<ModalOverlay> (*this);
        addAndMakeVisible (*modalOverlay);
    }
    modalOverlay->setBounds (getLocalBounds());
    modalOverlay->toFront (false);
}

void NoctavelleAudioProcessorEditor::closeSynthOnboarding (float x, float y)
{
    const auto hit = SynthOnboardingOverlay::hitTest (x, y, getWidth(), getHeight());

    if (hit == SynthOnboardingOverlay::Hit::dontShowRow)
    {
        synthOnboardingDontShow = ! synthOnboardingDontShow;
        repaint();
        return;
    }
    if (! SynthOnboardingOverlay::closes (hit))
        return;

    synthOnboardingVisible = false;
    if (modalOverlay != nullptr)
    {
        removeChildComponent (modalOverlay.get());
        modalOverlay.reset();
    }
    SynthOnboardingOverlay::rememberChoice (synthOnboardingDontShow);
    repaint();
}

void NoctavelleAudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    if (synthOnboardingVisible)
        paintSynthOnboarding (g);
}

void NoctavelleAudioProcessorEditor::paintSynthOnboarding (juce::Graphics& g)
{
    SynthOnboardingOverlay::paint (g, getWidth(), getHeight(), synthOnboardingFade, synthOnboardingDontShow);
}

void NoctavelleAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    if (synthOnboardingVisible)
        closeSynthOnboarding (e.position.x, e.position.y);
}

//==============================================================================
void NoctavelleAudioProcessorEditor::showModeOnboarding()
{
    auto dialog = std::make_unique<ModeOnboardingDialog>();
    dialog->setOpaque (false);
    dialog->setInterceptsMouseClicks (true, true);
    dialog->onModeChosen = [safe = SafePointer<NoctavelleAudioProcessorEditor> (this)] (int mode)
    {
        if (auto* editor = safe.getComponent())
            editor->onModeChosen (mode);
    };

    if (modeOnboardingDialog != nullptr)
        removeChildComponent (modeOnboardingDialog.get());
    modeOnboardingDialog = std::move (dialog);

    addAndMakeVisible (*modeOnboardingDialog);
    modeOnboardingDialog->setBounds (0, 0, getWidth(), getHeight());
    modeOnboardingDialog->toFront (true);
}

void NoctavelleAudioProcessorEditor::onModeChosen (int mode)
{
    processor.output.midiOutputMode.store (mode);

    outputModePill.isPitchWheel = mode == pitchWheelOutput;
    outputModePill.repaint();
    resized();

    ModeOnboardingDialog::rememberOnboardingDone();

    // The choice arrives from inside the dialog's own mouse handler: delete
    // it once that handler has returned.
    if (modeOnboardingDialog != nullptr)
    {
        removeChildComponent (modeOnboardingDialog.get());
        juce::MessageManager::callAsync ([dialog = std::shared_ptr<ModeOnboardingDialog> (modeOnboardingDialog.release())] {});
    }
    repaint();
}
