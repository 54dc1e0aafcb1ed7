#include "gui/hosting/HostedPluginEditor.h"

#include <cmath>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include "editor/Fonts.h"
#include "hosting/scan/PluginScanner.h"
#include "hosting/scan/SynthNames.h"

namespace
{
constexpr const char* samplerSentinel = "__noctavelle_sampler_sentinel__";

bool guideSaysReady (const juce::String& guide)
{
    const auto lower = guide.toLowerCase();
    return lower.contains ("ready") || lower.contains ("out of the box") || lower.contains ("mpe presets");
}

// The "MPE COMPATIBLE" rows: the program's own synth first, then the synths
// whose guide says they are ready, then the rest, each group by name.
juce::Array<SynthEntry> mpeCompatibleRows (const juce::Array<SynthEntry>& verified)
{
    juce::Array<SynthEntry> all;
    all.add ({ "Noctavelle Synth", {}, CompatTier::Verified, "MPE ready out of the box" });
    all.addArray (verified);

    SynthEntry first;
    juce::Array<SynthEntry> ready, rest;
    for (const auto& entry : all)
    {
        if (entry.name.contains ("Noctavelle"))
            first = entry;
        else
            (guideSaysReady (entry.guide) ? ready : rest).add (entry);
    }
    sortSynthsByName (ready);
    sortSynthsByName (rest);

    juce::Array<SynthEntry> rows { first };
    rows.addArray (ready);
    rows.addArray (rest);
    return rows;
}

struct PanelLook
{
    const char* title;
    const char* warning;
    juce::uint32 colour;
    float rowHeight, nameFontSize;
};

constexpr std::array<PanelLook, 4> panelLooks { {
    { "MPE COMPATIBLE", "", 0xff22c55e, 44.0f, 20.0f },
    { "BASIC MIDI ONLY", "", 0xfff59e0b, 40.0f, 18.0f },
    { "UNKNOWN", "WARNING: loading an unknown synth could crash your DAW", 0xff64748b, 34.0f, 15.0f },
    { "NOT COMPATIBLE / EFFECTS", "", 0xffef4444, 34.0f, 15.0f },
} };
} // namespace

HostedPluginEditor::HostedPluginEditor()
{
    buildButtons();
    buildPanels();
}

HostedPluginEditor::~HostedPluginEditor()
{
    if (scanner != nullptr)
        scanner->onCompatUpdated = nullptr;
    // Closing the plug-in's window below brings the browser face back, which
    // must not start a scan for a page that is going.
    scanner = nullptr;
    for (auto* button : { &quickScanButton, &deepScanButton, &helpButton, &browseButton, &gearButton, &cancelLoadButton })
        button->setLookAndFeel (nullptr);
    closePluginWindow();
}

void HostedPluginEditor::buildButtons()
{
    quickScanButton.setLookAndFeel (&accentLook);
    deepScanButton.setLookAndFeel (&deepScanLook);
    helpButton.setLookAndFeel (&neutralLook);
    helpButton.setTooltip ("Synth Browser Help");
    browseButton.setLookAndFeel (&neutralLook);
    gearButton.setLookAndFeel (&gearLook);
    gearButton.setTooltip ("Settings - manage VST scan paths");

    quickScanButton.onClick = [this] { startQuickScan(); };
    deepScanButton.onClick = [this] { confirmDeepScan(); };
    helpButton.onClick = [this] { if (onHelp) onHelp(); };
    browseButton.onClick = [this] { if (onBrowse) onBrowse(); };
    gearButton.onClick = [this] { if (onOpenScanPaths) onOpenScanPaths(); };
    cancelLoadButton.setLookAndFeel (&neutralLook);
    cancelLoadButton.onClick = [this] { if (onCancelLoad) onCancelLoad(); };
    addChildComponent (cancelLoadButton);

    for (auto* button : { &quickScanButton, &deepScanButton, &helpButton, &browseButton, &gearButton })
    {
        button->setTriggeredOnMouseDown (true);
        addAndMakeVisible (*button);
    }
}

void HostedPluginEditor::buildPanels()
{
    for (size_t i = 0; i < panels.size(); ++i)
    {
        auto& panel = panels[i];
        const auto& look = panelLooks[i];
        panel.title = look.title;
        panel.warning = look.warning;
        panel.colour = juce::Colour (look.colour);
        panel.list.rowHeight = look.rowHeight;
        panel.list.nameFontSize = look.nameFontSize;
        panel.list.onSelect = [this] (const juce::File& path) { selectRow (path); };
        panel.list.onGuide = [this] (const juce::String& name, const juce::String& guide) { openGuide (name, guide); };
        addAndMakeVisible (panel);
    }
}

void HostedPluginEditor::setScanner (PluginScanner* newScanner)
{
    scanner = newScanner;
    if (scanner == nullptr)
        return;
    scanner->onCompatUpdated = [safe = SafePointer<HostedPluginEditor> (this)]
    {
        if (auto* page = safe.getComponent(); page != nullptr && page->scanner != nullptr
                                                && ! page->scanner->getEntries().isEmpty())
            page->rebuildSynthLists();
    };
}

//==============================================================================
void HostedPluginEditor::showLoading (bool isLoading, const juce::String& pluginName)
{
    loading = isLoading;
    loadingPluginName = pluginName;
    // A hosted synth's view keeps the page when its load ends or is
    // cancelled: the browser never shows over it.
    setBrowserVisible (! isLoading && pluginWindow == nullptr);
    // The synth menu stays in reach while a load is under way.
    browseButton.setVisible (isLoading || pluginWindow == nullptr);
    cancelLoadButton.setVisible (isLoading);
    layoutLoadingCard();
    repaint();
}

void HostedPluginEditor::setBrowserVisible (bool shouldShow)
{
    for (auto* button : { &quickScanButton, &deepScanButton, &helpButton, &browseButton, &gearButton })
        button->setVisible (shouldShow);
    for (auto& panel : panels)
        panel.setVisible (shouldShow);
    // The page may have been resized while a plug-in's window stood in its
    // place (Reset Size): the browser comes back laid out for the page as it
    // is now.
    if (shouldShow)
        layoutBrowser();
    // The browser face can come back without the page being shown anew (a
    // restored plug-in's window closed, a load ended): its lists are filled
    // then as on the page's first showing.
    if (shouldShow)
        fillListsOnFirstShowing();
}

void HostedPluginEditor::rebuildSynthLists()
{
    if (scanner == nullptr)
        return;
    panels[0].setEntries (mpeCompatibleRows (scanner->entriesWithTier (CompatTier::Verified)));
    panels[1].setEntries (scanner->entriesWithTier (CompatTier::Compatible));
    panels[2].setEntries (scanner->entriesWithTier (CompatTier::Unknown));
    panels[3].setEntries (scanner->entriesWithTier (CompatTier::NotSynth));
    resized();
    repaint();
}

//==============================================================================
void HostedPluginEditor::startQuickScan()
{
    if (scanner == nullptr || quickScanRunning)
        return;
    quickScanRunning = true;
    quickScanButton.setButtonText ("Scanning...");
    quickScanButton.setEnabled (false);
    // The scanner runs it on its worker and drops the completion if it is
    // deleted first; the page may be gone by then too.
    scanner->startQuickScan ([safe = SafePointer<HostedPluginEditor> (this)]
    {
        if (auto* page = safe.getComponent())
            page->finishQuickScan();
    });
}

void HostedPluginEditor::finishQuickScan()
{
    quickScanRunning = false;
    quickScanButton.setButtonText ("Quick Scan");
    quickScanButton.setEnabled (true);
    rebuildSynthLists();
}

void HostedPluginEditor::confirmDeepScan()
{
    if (scanner == nullptr || deepScanRunning)
        return;
    auto* window = new juce::AlertWindow ("Deep Scan",
                                          "Deep Scan will search all VST3 directories for installed plugins.\n\n"
                                          "This may take a few minutes if you have a large plugin collection.\n\nContinue?",
                                          juce::MessageBoxIconType::QuestionIcon, nullptr);
    window->addButton ("Scan", 1);
    window->addButton ("Cancel", 0);
    window->setBounds (window->getBounds().withCentre (getScreenBounds().getCentre()));
    window->enterModalState (true, juce::ModalCallbackFunction::create ([safe = SafePointer<HostedPluginEditor> (this)] (int result)
    {
        auto* page = safe.getComponent();
        if (result == 1 && page != nullptr && page->scanner != nullptr && ! page->deepScanRunning)
            page->startDeepScan();
    }), true);
}

void HostedPluginEditor::startDeepScan()
{
    deepScanRunning = true;
    deepScanButton.setButtonText ("Scanning...");
    deepScanButton.setEnabled (false);
    quickScanButton.setEnabled (false);
    scanner->startDeepScan ([safe = SafePointer<HostedPluginEditor> (this)]
    {
        if (auto* page = safe.getComponent())
            page->finishDeepScan();
    });
}

void HostedPluginEditor::finishDeepScan()
{
    deepScanRunning = false;
    deepScanButton.setButtonText ("Deep Scan");
    deepScanButton.setEnabled (true);
    quickScanButton.setEnabled (true);
    rebuildSynthLists();
}

//==============================================================================
void HostedPluginEditor::selectRow (const juce::File& path)
{
    if (path == juce::File())
    {
        if (onBuiltInSynth)
            onBuiltInSynth();
    }
    else if (path.getFileName() == samplerSentinel)
    {
        if (onBuiltInSampler)
            onBuiltInSampler();
    }
    else if (path.exists() && onLoadPlugin)
    {
        onLoadPlugin (path);
    }
}

void HostedPluginEditor::openGuide (const juce::String& name, const juce::String& guide)
{
    openGuideOver (*this, guideDialog, name, guide);
}

//==============================================================================
// The hosted editor is a child of this page: the framework's Linux VST3
// editor embeds its own X window in that component. That window is a native
// child of the editor's window, drawn over everything the editor paints, and
// the framework maps it whenever the component has a window to live in,
// whatever its visible flag says. So the page takes the component out of the
// hierarchy while it must not show (which unmaps the X window) and puts it
// back when it may.
void HostedPluginEditor::installPluginWindow (std::unique_ptr<juce::Component> window)
{
    closePluginWindow();
    pluginWindow = std::move (window);
    pluginWindowAttached = false;
    pluginScale = 1.0f;
    if (pluginWindow == nullptr)
        return;
    naturalPluginSize = { pluginWindow->getWidth(), pluginWindow->getHeight() };
    setBrowserVisible (false);
    attachPluginWindow();
    repaint();
}

void HostedPluginEditor::closePluginWindow()
{
    if (pluginWindow != nullptr)
    {
        if (pluginWindowAttached)
            removeChildComponent (pluginWindow.get());
        // Deleting a hosted editor releases its VST3 view, not its module:
        // the host closes it before it releases the instance.
        pluginWindow.reset();
        pluginWindowAttached = false;
        pluginScale = 1.0f;
        repaint();
    }
    // While a load is under way its card keeps the page.
    setBrowserVisible (! loading);
}

void HostedPluginEditor::attachPluginWindow()
{
    syncPluginWindowVisibility();
}

namespace
{
// The framework's embedded X window follows its component's own moves only;
// a move of a parent (the page re-centring it, the editor resizing) leaves it
// behind unless it is told.
void moveNativeViews (juce::Component& c)
{
#if JUCE_LINUX || JUCE_BSD
    if (auto* embedded = dynamic_cast<juce::XEmbedComponent*> (&c))
        embedded->updateEmbeddedBounds();
#endif
    for (auto* child : c.getChildren())
        moveNativeViews (*child);
}
} // namespace

void HostedPluginEditor::repositionPluginWindow()
{
    if (pluginWindow == nullptr || ! pluginWindowAttached)
        return;
    const int w = pluginWindow->getWidth() >= 1 ? pluginWindow->getWidth() : getWidth();
    pluginWindow->setTopLeftPosition (juce::jmax (0, (getWidth() - w) / 2), 0);
    moveNativeViews (*pluginWindow);
}

// A native view cannot be clipped or scrolled by the components around it,
// so one larger than the page is scaled down until it fits (as far as the
// plug-in scales its view), and back up when the page has room again.
//
// The scale is always reckoned from the view's unscaled size: a plug-in may
// ignore the scale it is asked for or round it to zoom steps of its own, so
// its size after a request says nothing reliable about its natural one. That
// size is taken while nothing scales the view (a plug-in may resize itself
// then) and kept while a scale is in force.
void HostedPluginEditor::fitPluginWindow()
{
    auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (pluginWindow.get());
    if (editor == nullptr || getWidth() <= 0 || getHeight() <= 0 || editor->getWidth() <= 0 || editor->getHeight() <= 0)
        return;
    if (pluginScale >= 1.0f)
        naturalPluginSize = { editor->getWidth(), editor->getHeight() };
    // The editor's growth leaves the page a couple of pixels short of its
    // plug-in; that is not worth a rescale. A view scaled down anyway fits
    // the page itself.
    constexpr float slack = 2.0f;
    const float naturalW = (float) juce::jmax (1, naturalPluginSize.x);
    const float naturalH = (float) juce::jmax (1, naturalPluginSize.y);
    const float roomW = (float) getWidth(), roomH = (float) getHeight();
    float fit = juce::jmin (1.0f, (roomW + slack) / naturalW, (roomH + slack) / naturalH);
    if (fit < 1.0f)
        fit = juce::jmin (roomW / naturalW, roomH / naturalH);
    const float shown = juce::jmax ((float) editor->getWidth() / naturalW, (float) editor->getHeight() / naturalH);
    const bool overhangs = editor->getWidth() > getWidth() || editor->getHeight() > getHeight();
    if (! isWorthAsking (fit, shown, overhangs))
        return;
    pluginScale = fit;
    editor->setScaleFactor (fit);
    repositionPluginWindow();
    repaint();
}

// A hundredth is not worth a rescale while an edge is dragged: a view that
// takes any scale shows about what it was last asked for. A view zooming in
// steps shows the step below the request, and where its next step begins
// only the view knows: while it shows more than a hundredth less than the
// page fits, each growth of the page asks again, else a page widened a few
// pixels past a step's edge would keep it a whole step small. (A view that
// ignores the scale shows more, and is not asked again.) The natural size is
// asked for exactly, for the same reason. A page narrowed below a view that
// follows its requests (it shows no more than it was asked) asks at every
// step: within that hundredth a view a thousand pixels wide would stand ten
// past the page's edge.
bool HostedPluginEditor::isWorthAsking (float fit, float shown, bool overhangs) const noexcept
{
    constexpr float tolerance = 0.01f;
    if (fit == pluginScale)
        return false;
    if (fit >= 1.0f || std::abs (fit - pluginScale) >= tolerance)
        return true;
    if (fit < pluginScale)
        return overhangs && shown <= pluginScale + tolerance;
    return shown < fit - tolerance;
}

bool HostedPluginEditor::isPluginViewShown() const noexcept
{
    return pluginWindow != nullptr && pluginWindowAttached && pluginWindow->isVisible();
}

void HostedPluginEditor::syncPluginWindowVisibility()
{
    if (pluginWindow == nullptr)
        return;
    const bool shouldShow = isVisible() && ! pluginWindowHiddenByOverlay;
    if (shouldShow == isPluginViewShown())
        return;

    if (shouldShow)
    {
        addChildComponent (*pluginWindow);
        pluginWindowAttached = true;
        pluginWindow->setVisible (true);
        repositionPluginWindow();
    }
    else
    {
        pluginWindow->setVisible (false);
        if (pluginWindowAttached)
            removeChildComponent (pluginWindow.get());
        pluginWindowAttached = false;
    }
}

// Holds for a window installed later too: the flag is the page's, not the
// window's.
void HostedPluginEditor::setHiddenByOverlay (bool hidden)
{
    if (hidden == pluginWindowHiddenByOverlay)
        return;
    pluginWindowHiddenByOverlay = hidden;
    syncPluginWindowVisibility();
}

void HostedPluginEditor::parentHierarchyChanged()
{
    syncPluginWindowVisibility();
    repositionPluginWindow();
}

void HostedPluginEditor::moved() { repositionPluginWindow(); }

//==============================================================================
void HostedPluginEditor::visibilityChanged()
{
    syncPluginWindowVisibility();
    fillListsOnFirstShowing();
}

// The scanner's list, else the scan cache, else a quick scan. Runs once per
// page in practice: afterwards the first panel always holds the built-in row.
void HostedPluginEditor::fillListsOnFirstShowing()
{
    if (! isVisible() || pluginWindow != nullptr || scanner == nullptr || panels[0].list.entries.size() > 0)
        return;
    if (! scanner->getEntries().isEmpty() || scanner->loadCache())
    {
        rebuildSynthLists();
        return;
    }
    rebuildSynthLists();
    startQuickScan();
}

//==============================================================================
void HostedPluginEditor::mouseMove (const juce::MouseEvent& e)
{
    if (pluginWindow == nullptr)
        return;
    const bool hovered = resetSizeBounds().expanded (2.0f).contains (e.position);
    if (hovered != resetSizeHovered)
    {
        resetSizeHovered = hovered;
        setMouseCursor (hovered ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
        repaint();
    }
}

void HostedPluginEditor::mouseExit (const juce::MouseEvent&)
{
    if (resetSizeHovered)
    {
        resetSizeHovered = false;
        repaint();
    }
}

void HostedPluginEditor::mouseDown (const juce::MouseEvent& e)
{
    if (pluginWindow != nullptr && resetSizeBounds().contains (e.position) && onResetSize)
        onResetSize();
}

//==============================================================================
void HostedPluginEditor::resized()
{
    fitPluginWindow();
    repositionPluginWindow();
    layoutBrowser();
    layoutLoadingCard();
    if (guideDialog != nullptr)
        guideDialog->setBounds (getLocalBounds());
}

void HostedPluginEditor::layoutBrowser()
{
    const int w = getWidth(), h = getHeight();
    quickScanButton.setBounds (8, 4, 82, 26);
    deepScanButton.setBounds (94, 4, 82, 26);
    helpButton.setBounds (180, 4, 26, 26);
    browseButton.setBounds (w - 146, 4, 100, 26);
    gearButton.setBounds (w - 42, 4, 30, 26);

    const int half = (w - 24) / 2;
    const int top = (int) ((float) (h - 50) * 0.55f);
    panels[0].setBounds (8, 42, half, top - 8);
    panels[1].setBounds (half + 16, 42, half, top - 8);
    panels[2].setBounds (8, top + 42, half, h - top - 58);
    panels[3].setBounds (half + 16, top + 42, half, h - top - 58);
}

// Below the card's two lines of text (see paintLoadingCard).
void HostedPluginEditor::layoutLoadingCard()
{
    const int cy = (int) ((float) getHeight() * 0.42f);
    cancelLoadButton.setBounds (getWidth() / 2 - 50, cy + 120, 100, 28);
}

void HostedPluginEditor::paint (juce::Graphics& g)
{
    paintBackdrop (g);
    if (pluginWindow != nullptr)
        paintPluginFrame (g);
    else if (loading)
        paintLoadingCard (g);
    else
        paintHeader (g);
}

void HostedPluginEditor::paintBackdrop (juce::Graphics& g) const
{
    const int w = getWidth(), h = getHeight();
    g.fillAll (juce::Colour (0xff0a0e1a));

    // Seeded anew on every paint: the same stars each time, none stored.
    const int stars = w * h / 800;
    if (stars > 0)
    {
        juce::Random random (42);
        for (int i = 0; i < stars; ++i)
        {
            const float x = (float) w * random.nextFloat();
            const float y = (float) h * random.nextFloat();
            const float alpha = 0.04f + 0.08f * random.nextFloat();
            const float d = 1.0f + 1.2f * random.nextFloat();
            g.setColour (juce::Colours::white.withAlpha (alpha));
            g.fillEllipse (x, y, d, d);
        }
    }
    if (w > 0 && h > 0)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 6));
        for (int y = 0; y < h; y += 6)
            g.fillRect (0, y, w, 1);
    }
}

juce::Rectangle<float> HostedPluginEditor::resetSizeBounds() const noexcept
{
    return { (float) getWidth() - 86.0f, (float) getHeight() - 28.0f, 80.0f, 22.0f };
}

void HostedPluginEditor::paintPluginFrame (juce::Graphics& g) const
{
    const int w = getWidth(), h = getHeight();
    const int ww = pluginWindow->getWidth() >= 1 ? pluginWindow->getWidth() : w;
    const int wh = pluginWindow->getHeight() >= 1 ? pluginWindow->getHeight() : h;
    const float x0 = (float) juce::jmax (0, (w - ww) / 2), x1 = x0 + (float) ww, y1 = (float) wh;
    const float fw = (float) w, fh = (float) h;

    const juce::Colour green (0xff22c55e);
    g.setColour (green.withAlpha ((juce::uint8) 31));
    g.drawLine (0.0f, 0.0f, x0, 0.0f, 1.0f);
    g.drawLine (fw, 0.0f, x1, 0.0f, 1.0f);
    g.drawLine (0.0f, fh, x0, y1, 1.0f);
    g.drawLine (fw, fh, x1, y1, 1.0f);
    g.setColour (green.withAlpha ((juce::uint8) 64));
    for (auto corner : { juce::Point<float> (x0, 0.0f), { x1, 0.0f }, { x0, y1 }, { x1, y1 } })
        g.fillEllipse (corner.x - 3.0f, corner.y - 3.0f, 6.0f, 6.0f);

    const auto resetSize = resetSizeBounds();
    g.setColour (juce::Colour (resetSizeHovered ? 0xff1e293b : 0xff0f1729));
    g.fillRoundedRectangle (resetSize, 4.0f);
    g.setColour (juce::Colour (0xff64748b).withAlpha (resetSizeHovered ? 0.6f : 0.3f));
    g.drawRoundedRectangle (resetSize, 4.0f, 1.0f);
    g.setColour (juce::Colour (resetSizeHovered ? 0xffe2e8f0 : 0xff94a3b8));
    g.setFont (makeRegularFont (11.0f));
    g.drawText ("Reset Size", resetSize, juce::Justification::centred, true);
}

void HostedPluginEditor::paintLoadingCard (juce::Graphics& g) const
{
    const int w = getWidth();
    g.fillAll (juce::Colour (0xff0a0e1a));
    const float cx = (float) w * 0.5f, cy = (float) getHeight() * 0.42f;
    const juce::Colour green (0xff22c55e);
    for (int k = 3; k >= 0; --k)
    {
        const float radius = 22.0f + 14.0f * (float) k;
        g.setColour (green.withAlpha (0.06f + 0.03f * (float) (3 - k)));
        g.drawEllipse (cx - radius, cy - radius, radius * 2.0f, radius * 2.0f, 1.5f);
    }
    g.setColour (juce::Colour (0x8022c55e));
    g.fillEllipse (cx - 8.0f, cy - 8.0f, 16.0f, 16.0f);
    g.setColour (green);
    g.fillEllipse (cx - 4.0f, cy - 4.0f, 8.0f, 8.0f);

    g.setColour (juce::Colour (0xffe2e8f0));
    g.setFont (makeBoldFont (20.0f));
    const auto title = loadingPluginName.isNotEmpty() ? "Loading " + loadingPluginName + "..." : juce::String ("Loading plugin...");
    g.drawText (title, 0, (int) (cy + 60.0f), w, 30, juce::Justification::centred, true);
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (makeRegularFont (12.0f));
    g.drawText ("First load after an update is the slowest - cached after that", 0, (int) (cy + 88.0f), w, 20,
                juce::Justification::centred, true);
}

void HostedPluginEditor::paintHeader (juce::Graphics& g) const
{
    const int w = getWidth();
    g.setColour (juce::Colour (0xfff1f5f9));
    g.setFont (makeBoldFont (16.0f));
    g.drawText ("Synth Browser", 210, 2, w - 364, 18, juce::Justification::centred, true);
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (makeRegularFont (11.0f));
    g.drawText ("Click any synth to load it. Click the ? button for a synth-specific guide.", 210, 20, w - 364, 16,
                juce::Justification::centred, true);
}
