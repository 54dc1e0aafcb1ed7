#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "gui/DesktopMouse.h"
#include "gui/DisplayInput.h"
#include "gui/ModalWindows.h"
#include "gui/FindChild.h"
#include "gui/NativeViews.h"
#include "gui/OpenMenus.h"
#include "gui/PreviewNotePeak.h"
#include "gui/WaitFor.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "settings/AppSettings.h"
#include "support/SanitizerSlowdown.h"
#include "support/TestBundles.h"
#include "support/TestPluginSetting.h"

namespace
{
const juce::String testSynth = bundleOfBinary (NOCTEST_SYNTH_BINARY).getFullPathName();

// The test instrument's editor size ("WxH"); its own small size when empty.
struct ScopedPluginEditorSize : ScopedPluginSetting
{
    explicit ScopedPluginEditorSize (const juce::String& size) : ScopedPluginSetting ("NOCTEST_EDITOR_SIZE", size) {}
};

// How the test instrument's view takes the host's scale: "ignore", "steps"
// (quarter steps, rounded down) or, when empty, as asked.
struct ScopedPluginScaling : ScopedPluginSetting
{
    explicit ScopedPluginScaling (const juce::String& how) : ScopedPluginSetting ("NOCTEST_EDITOR_SCALING", how) {}
};

struct ScopedQuietStart
{
    ScopedQuietStart()
    {
        getAppSettings().showModeOnboarding = false;
        getAppSettings().showSynthQuickStart = false;
    }
    ~ScopedQuietStart() { getAppSettings().showSynthQuickStart = quickStart; }
    bool quickStart = getAppSettings().showSynthQuickStart;
};

// A sketch saved with the test instrument hosted.
juce::MemoryBlock sketchWithTestSynth()
{
    juce::MemoryBlock state;
    NoctavelleAudioProcessor first;
    EXPECT_TRUE (loadAndWait (first.pluginHost, testSynth));
    first.getStateInformation (state);
    return state;
}

// The program as a person restarts it: the processor reads the sketch (and
// with it the hosted synth), then the host opens the editor that
// createEditor builds, in a window of its own.
struct Program
{
    enum class Start
    {
        restored,
        loadedInThisRun
    };

    explicit Program (Start start, const juce::String& pluginEditorSize = {}, juce::Point<int> editorSize = { 1200, 800 })
        : size (pluginEditorSize)
    {
        processor.prepareToPlay (48000.0, 256);
        if (start == Start::restored)
        {
            const auto state = sketchWithTestSynth();
            processor.setStateInformation (state.getData(), (int) state.getSize());
            EXPECT_TRUE (waitFor ([this] { return processor.pluginHost.isPluginLoaded(); }));
        }
        editor.reset (dynamic_cast<NoctavelleAudioProcessorEditor*> (processor.createEditor()));
        editor->setSize (editorSize.x, editorSize.y);
        mouse = std::make_unique<DesktopMouse> (*editor);
        runMessageLoopFor (50);
        if (start == Start::loadedInThisRun)
            editor->startPluginLoad (testSynth);
        EXPECT_TRUE (waitFor ([this] { return browser().getPluginWindow() != nullptr && processor.pluginHost.isPluginLoaded(); }));
    }

    ~Program()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        editor.reset();
        mouse.reset();
        runMessageLoopFor (20);
    }

    HostedPluginEditor& browser() { return editor->synthBrowser; }

    void click (juce::Component& c, bool right = false)
    {
        const auto p = editor->getLocalArea (&c, c.getLocalBounds()).getCentre().toFloat();
        clickAt (p, right);
    }
    void clickAt (juce::Point<float> p, bool right = false)
    {
        mouse->pause();
        mouse->click (p.x, p.y, right);
        runMessageLoopFor (20);
    }

    void showTab (NoctavelleAudioProcessorEditor::Tab tab)
    {
        if (editor->activeTab != tab)
            click (editor->synthTabButton);
        ASSERT_EQ (editor->activeTab, tab);
    }

    void chooseFileMenuItem (const juce::String& item)
    {
        click (editor->fileButton);
        ASSERT_TRUE (waitFor ([&] { return openmenus::choose (item); }));
        ASSERT_TRUE (waitFor ([] { return openmenus::itemTexts().isEmpty(); }));
        runMessageLoopFor (20);
    }

    // The plug-in's own window as the display has it, relative to the
    // editor's window.
    NativeViewState view()
    {
        auto* peer = editor->getPeer();
        return queryNativeView (embeddedViewOf (browser().getPluginWindow()),
                                peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0);
    }
    bool viewShows()
    {
        return waitFor ([this] { return view().viewable; }, 3000);
    }
    // Hidden, not closed: the same window comes back.
    bool viewHidden()
    {
        return waitFor ([this] { const auto v = view(); return v.exists && ! v.viewable; }, 3000);
    }

    // Where the page puts the plug-in's window: centred at its top.
    juce::Point<int> expectedViewOrigin()
    {
        auto& page = browser();
        const auto origin = editor->getLocalPoint (&page, juce::Point<int>());
        return origin + juce::Point<int> ((page.getWidth() - browser().getPluginWindow()->getWidth()) / 2, 0);
    }

    void resetSize()
    {
        auto& page = browser();
        page.repaint();
        runMessageLoopFor (50);
        clickAt (editor->getLocalPoint (&page, juce::Point<float> ((float) page.getWidth() - 46.0f, (float) page.getHeight() - 17.0f)));
    }

    float peakOfBlockWithNote() { return peakOfBlocksWithAPreviewNote (processor); }

    // The window's edge dragged to `width`: the display resizes the window
    // as a window manager does.
    bool dragWindowTo (DisplayInput& display, int width)
    {
        auto* window = editor->getPeer();
        if (window == nullptr)
            return false;
        display.resizeWindow (*window, { width, editor->getHeight() });
        return waitFor ([&] { return editor->getWidth() == width; }, 3000);
    }

    ScopedQuietStart quiet;
    ScopedPluginEditorSize size;
    NoctavelleAudioProcessor processor;
    std::unique_ptr<NoctavelleAudioProcessorEditor> editor;
    std::unique_ptr<DesktopMouse> mouse;
};

// Each of the program's own views that covers the sound page, opened and
// closed the way a person does it.
struct Cover
{
    const char* name;
    std::function<void (Program&)> open, close;
};

const Cover covers[] = {
    { "the piano roll's tab",
      [] (Program& p) { p.showTab (NoctavelleAudioProcessorEditor::pianoRollTab); },
      [] (Program& p) { p.showTab (NoctavelleAudioProcessorEditor::soundSourceTab); } },
    { "the oscilloscope on the roll",
      [] (Program& p)
      {
          p.showTab (NoctavelleAudioProcessorEditor::pianoRollTab);
          p.chooseFileMenuItem ("Oscilloscope  (O)");
          ASSERT_TRUE (p.editor->pianoRoll.oscilloscope.isOpen());
      },
      [] (Program& p) { p.showTab (NoctavelleAudioProcessorEditor::soundSourceTab); } },
    { "the MIDI Routing dialog",
      [] (Program& p) { p.click (p.editor->outputModePill); ASSERT_NE (p.editor->routingDialog, nullptr); },
      [] (Program& p)
      {
          p.clickAt ({ 4.0f, 4.0f });
          ASSERT_TRUE (waitFor ([&p] { return p.editor->routingDialog == nullptr; }));
      } },
    { "the synth's MPE guide",
      [] (Program& p) { p.click (p.editor->paramMappingStrip.guideButton); ASSERT_NE (p.editor->guideDialog, nullptr); },
      [] (Program& p)
      {
          p.clickAt ({ 4.0f, 4.0f });
          ASSERT_TRUE (waitFor ([&p] { return p.editor->guideDialog == nullptr; }));
      } },
    { "the automation help",
      [] (Program& p) { p.click (p.editor->paramMappingStrip.helpButton); ASSERT_NE (p.editor->guideDialog, nullptr); },
      [] (Program& p)
      {
          p.clickAt ({ 4.0f, 4.0f });
          ASSERT_TRUE (waitFor ([&p] { return p.editor->guideDialog == nullptr; }));
      } },
};

void expectEveryCoverHidesTheView (Program& p)
{
    for (const auto& cover : covers)
    {
        SCOPED_TRACE (cover.name);
        ASSERT_TRUE (p.viewShows());
        ASSERT_NO_FATAL_FAILURE (cover.open (p));
        EXPECT_TRUE (p.viewHidden());
        ASSERT_NO_FATAL_FAILURE (cover.close (p));
        EXPECT_TRUE (p.viewShows());
    }
}
} // namespace

// The plug-in's window is a native window over everything the editor
// paints: whatever brought the synth in, it shows only on its page and
// hides under every view of the program that covers that page.
TEST (HostedSynthWindow, HidesUnderEveryCoverOfItsPageWhateverBroughtItIn)
{
    for (auto start : { Program::Start::restored, Program::Start::loadedInThisRun })
    {
        SCOPED_TRACE (start == Program::Start::restored ? "restored with the sketch" : "loaded in this run");
        Program p (start);
        if (start == Program::Start::restored)
        {
            // The restart opens on the roll: the synth's window stays away.
            EXPECT_EQ (p.editor->activeTab, NoctavelleAudioProcessorEditor::pianoRollTab);
            runMessageLoopFor (200);
            EXPECT_FALSE (p.view().viewable);
        }
        p.showTab (NoctavelleAudioProcessorEditor::soundSourceTab);
        expectEveryCoverHidesTheView (p);
    }
}

// "Reset Size" shrinks the editor to 900 x 700: the plug-in's window moves
// with its page, and the covers still hide it.
TEST (HostedSynthWindow, ResetSizeTakesThePluginWindowAlong)
{
    Program p (Program::Start::restored, {}, { 1300, 900 });
    p.showTab (NoctavelleAudioProcessorEditor::soundSourceTab);
    ASSERT_TRUE (p.viewShows());
    EXPECT_TRUE (waitFor ([&p] { return p.view().bounds.getPosition() == p.expectedViewOrigin(); }, 3000));

    p.resetSize();
    ASSERT_EQ (p.editor->getWidth(), 900);
    ASSERT_EQ (p.editor->getHeight(), 700);
    EXPECT_TRUE (p.viewShows());
    EXPECT_TRUE (waitFor ([&p] { return p.view().bounds.getPosition() == p.expectedViewOrigin(); }, 3000))
        << p.view().bounds.toString() << " instead of at " << p.expectedViewOrigin().toString();
    expectEveryCoverHidesTheView (p);
}

// The editor grows for a large plug-in editor on every way it comes in, but
// never past the screen's usable area; a view that still does not fit is
// scaled down into its page.
TEST (HostedSynthWindow, GrowsForALargePluginEditorWithinTheScreen)
{
    struct Case
    {
        Program::Start start;
        const char* pluginSize;
    };
    for (const auto& c : { Case { Program::Start::restored, "1400x820" }, Case { Program::Start::loadedInThisRun, "1400x820" },
                           Case { Program::Start::restored, "2600x1500" }, Case { Program::Start::loadedInThisRun, "2600x1500" } })
    {
        SCOPED_TRACE (juce::String (c.start == Program::Start::restored ? "restored " : "loaded ") + c.pluginSize);
        Program p (c.start, c.pluginSize, { 900, 700 });
        p.showTab (NoctavelleAudioProcessorEditor::soundSourceTab);
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        ASSERT_NE (display, nullptr);
        const auto screen = display->userArea;

        const juce::String size (c.pluginSize);
        const int wanted = size.upToFirstOccurrenceOf ("x", false, false).getIntValue();
        EXPECT_LE (p.editor->getWidth(), screen.getWidth());
        EXPECT_LE (p.editor->getHeight(), screen.getHeight());
        if (wanted + 12 <= screen.getWidth())
            EXPECT_EQ (p.editor->getWidth(), wanted + 12) << "grown to hold the plug-in";
        else
            EXPECT_EQ (p.editor->getWidth(), screen.getWidth()) << "grown as far as the screen goes";

        // The plug-in's window lies inside the page, scaled when it must be.
        ASSERT_TRUE (p.viewShows());
        const auto page = p.editor->getLocalArea (&p.browser(), p.browser().getLocalBounds());
        EXPECT_TRUE (waitFor ([&] { return page.expanded (2).contains (p.view().bounds); }, 3000))
            << p.view().bounds.toString() << " outside the page " << page.toString() << " window "
            << p.browser().getPluginWindow()->getBounds().toString() << " scale " << p.browser().getPluginScale();
    }
}

// Unloading the hosted synth, however it came, leaves the built-in synth
// sounding, and the strip names it and lists its slots afresh.
TEST (HostedSynthWindow, AfterAnUnloadTheBuiltInSynthPlaysAndTheStripSaysSo)
{
    for (auto start : { Program::Start::restored, Program::Start::loadedInThisRun })
    {
        SCOPED_TRACE (start == Program::Start::restored ? "restored with the sketch" : "loaded in this run");
        Program p (start);
        p.showTab (NoctavelleAudioProcessorEditor::soundSourceTab);
        auto& strip = p.editor->paramMappingStrip;
        ASSERT_TRUE (waitFor ([&] { return strip.synthName == "Noctest Synth"; }));

        // Param 1 learns one of the instrument's controls: its name shows.
        p.click (strip.learnButton);
        p.processor.pluginHost.getPluginInstance()->getParameters()[2]->setValueNotifyingHost (0.9f);
        p.click (strip.learnButton);
        const auto learned = strip.parameterBox.getItemText (0);
        ASSERT_NE (learned, "Param 1");

        p.click (p.editor->synthTabButton, true);
        ASSERT_TRUE (waitFor ([] { return openmenus::choose ("Unload Synth"); }));
        ASSERT_TRUE (waitFor ([&p] { return ! p.processor.pluginHost.isPluginLoaded(); }));
        runMessageLoopFor (50);

        EXPECT_GT (p.peakOfBlockWithNote(), 0.001f);
        EXPECT_EQ (strip.synthName, "Noctavelle Synth");
        EXPECT_NE (strip.parameterBox.getItemText (0), learned);
        p.showTab (NoctavelleAudioProcessorEditor::soundSourceTab);
        EXPECT_TRUE (p.editor->synthPanel.isShowing());
    }
}

// A window narrowed a few pixels at a time, as a person drags its edge, past
// a 1000 x 600 plug-in view and back: the page asks for the scale that fits
// the view's own size, whatever the view made of the last request. A view
// that ignores the scale is not asked for ever smaller ones, and one with
// zoom steps never jumps back to full size while the page narrows.
TEST (HostedSynthWindow, AViewThatIgnoresOrRoundsTheScaleIsFittedFromItsOwnSize)
{
    for (const char* how : { "", "ignore", "steps" })
    {
        SCOPED_TRACE (juce::String ("scaling: ") + (*how != 0 ? how : "as asked"));
        ScopedPluginScaling scaling (how);
        Program p (Program::Start::loadedInThisRun, "1000x600", { 1200, 800 });
        p.showTab (NoctavelleAudioProcessorEditor::soundSourceTab);
        ASSERT_TRUE (p.viewShows());
        auto& page = p.browser();
        auto* view = page.getPluginWindow();
        ASSERT_EQ (view->getWidth(), 1000);

        int narrowestView = view->getWidth();
        for (int width = 1200; width >= 700; width -= 4)
        {
            p.editor->setSize (width, 800);
            runMessageLoopFor (1);
            const float fits = juce::jmin (1.0f, (float) (page.getWidth() + 2) / 1000.0f, (float) (page.getHeight() + 2) / 600.0f);
            ASSERT_NEAR (page.getPluginScale(), fits, 0.011f) << "page " << page.getWidth();
            ASSERT_LE (view->getWidth(), narrowestView) << "grew back as the page narrowed to " << page.getWidth();
            narrowestView = view->getWidth();
        }
        EXPECT_LT (page.getPluginScale(), 0.75f);
        if (juce::String (how) == "ignore")
            EXPECT_EQ (view->getWidth(), 1000);
        else
            EXPECT_LT (view->getWidth(), 750);

        // Room again: full size (give or take what the framework's plug-in
        // side rounds off its own bounds at each of the rescales).
        p.editor->setSize (1200, 800);
        runMessageLoopFor (20);
        EXPECT_FLOAT_EQ (page.getPluginScale(), 1.0f);
        EXPECT_NEAR (view->getWidth(), 1000, 30);
    }
}

// A person drags the window's edge in until the 1000 x 600 view has zoomed
// out, then slowly back out to where it began: the view is back at its own
// size, whether it takes the scale it is asked for or zooms in steps. Where
// the last request on the way out lands depends on where the drag's steps
// fall; one of three phases of a 3-pixel drag lands it just under full size,
// which a stepping view rounds a whole step down.
TEST (HostedSynthWindow, AWindowDraggedNarrowAndSlowlyBackShowsTheViewAtItsOwnSize)
{
    DisplayInput display;
    ASSERT_TRUE (display.isAvailable());
    for (const char* how : { "", "steps" })
    {
        SCOPED_TRACE (juce::String ("scaling: ") + (*how != 0 ? how : "as asked"));
        ScopedPluginScaling scaling (how);
        Program p (Program::Start::loadedInThisRun, "1000x600", { 1200, 800 });
        p.showTab (NoctavelleAudioProcessorEditor::soundSourceTab);
        ASSERT_TRUE (p.viewShows());
        auto& page = p.browser();
        auto* view = page.getPluginWindow();
        ASSERT_EQ (view->getWidth(), 1000);
        const auto dragTo = [&] (int width) { return p.dragWindowTo (display, width); };
        for (int phase = 0; phase < 3; ++phase)
        {
            SCOPED_TRACE ("phase " + juce::String (phase));
            for (int width = 1190; width >= 970; width -= 10)
                ASSERT_TRUE (dragTo (width)) << width;
            ASSERT_LT (view->getWidth(), 1000) << "the view zoomed out";
            for (int width = 970 + phase; width < 1200; width += 3)
                ASSERT_TRUE (dragTo (width)) << width;
            ASSERT_TRUE (dragTo (1200));

            // Full size, give or take what the framework's plug-in side
            // rounds off its own bounds at each rescale; a step down is 250.
            runMessageLoopFor (20);
            EXPECT_FLOAT_EQ (page.getPluginScale(), 1.0f);
            EXPECT_NEAR (view->getWidth(), 1000, 30);
        }
    }
}

// A person drags the window's edge in until the 1000 x 600 view that zooms in
// quarter steps shows half its size, then slowly out again, and lets go a
// few pixels past where three quarters fit: the view shows three quarters,
// not the step below. Each row puts the last request before that edge less
// than a hundredth under where the drag ends, too little to be worth a
// rescale for a view that takes any scale, which is not rescaled for one
// pixel more either, nor is one that zooms in steps.
TEST (HostedSynthWindow, AViewZoomingInStepsShowsTheStepThatFitsWhereTheDragEnds)
{
    struct Row
    {
        const char* scaling;
        int narrowest, end; // window widths past the one that fits three quarters
    };
    const Row rows[] = { { "steps", -8, 1 }, { "steps", -3, 6 }, { "steps", -20, 1 }, { "", -6, 1 } };
    DisplayInput display;
    ASSERT_TRUE (display.isAvailable());
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String ("scaling: ") + (*row.scaling != 0 ? row.scaling : "as asked") + ", narrowest "
                      + juce::String (row.narrowest) + ", end " + juce::String (row.end));
        ScopedPluginScaling scaling (row.scaling);
        Program p (Program::Start::loadedInThisRun, "1000x600", { 1200, 800 });
        p.showTab (NoctavelleAudioProcessorEditor::soundSourceTab);
        ASSERT_TRUE (p.viewShows());
        auto& page = p.browser();
        auto* view = page.getPluginWindow();
        ASSERT_EQ (view->getWidth(), 1000);
        // The page fits the view at width / 1000 of its size.
        const int edge = p.editor->getWidth() - page.getWidth() + 750;

        // 12 pixels a step in, so that each step asks for a scale.
        const int narrowest = edge + row.narrowest;
        for (int width = narrowest + (1200 - narrowest) / 12 * 12; width >= narrowest; width -= 12)
            ASSERT_TRUE (p.dragWindowTo (display, width)) << width;
        if (*row.scaling != 0)
        {
            ASSERT_NEAR (view->getWidth(), 500, 8) << "the view shows half its size";
        }
        for (int width = narrowest + 3; width < edge + row.end; width += 3)
            ASSERT_TRUE (p.dragWindowTo (display, width)) << width;
        ASSERT_TRUE (p.dragWindowTo (display, edge + row.end));
        runMessageLoopFor (20);

        const float fits = (float) page.getWidth() / 1000.0f;
        ASSERT_GE (fits, 0.75f);
        EXPECT_NEAR (view->getWidth(), *row.scaling != 0 ? 750.0f : 1000.0f * fits, 10.0f);

        const auto scale = page.getPluginScale();
        const auto shown = view->getWidth();
        ASSERT_TRUE (p.dragWindowTo (display, edge + row.end + 1));
        runMessageLoopFor (20);
        EXPECT_EQ (page.getPluginScale(), scale) << "asked again for one pixel";
        EXPECT_EQ (view->getWidth(), shown);
    }
}

// The window narrowed a pixel at a time, past where three quarters of a
// view that zooms in steps fit: each pixel is less than a hundredth, and the
// view never stands past the page's edge.
TEST (HostedSynthWindow, AWindowNarrowedAPixelAtATimeNeverLetsTheViewOverhangThePage)
{
    DisplayInput display;
    ASSERT_TRUE (display.isAvailable());
    {
        ScopedPluginScaling scalingSetting ("steps");
        Program p (Program::Start::loadedInThisRun, "1000x600", { 1200, 800 });
        p.showTab (NoctavelleAudioProcessorEditor::soundSourceTab);
        ASSERT_TRUE (p.viewShows());
        auto& page = p.browser();
        auto* view = page.getPluginWindow();
        const int edge = p.editor->getWidth() - page.getWidth() + 750;

        for (int width = 1200 - 12; width > edge + 24; width -= 12)
            ASSERT_TRUE (p.dragWindowTo (display, width)) << width;
        for (int width = edge + 24; width >= edge - 24; --width)
        {
            ASSERT_TRUE (p.dragWindowTo (display, width)) << width;
            ASSERT_TRUE (waitFor ([&] { return view->getWidth() <= page.getWidth(); }, 300))
                << "window " << width << ": the view is " << view->getWidth() << " px wide in a page of "
                << page.getWidth();
        }
    }
}

// A host closes the editor in the very read of the display that tells of
// the hosted plug-in resizing its own window: the host's close button is
// clicked right after the resize, and both arrive together. Whatever the
// editor left to run after that read (the embedding's call to follow the
// resize, the tilt-wheel reader's turn at the click) finds it gone and does
// nothing.
TEST (HostedSynthWindow, AHostClosesTheEditorRightAfterThePlugInResizedItself)
{
    DisplayInput display;
    ASSERT_TRUE (display.isAvailable());
    Program p (Program::Start::loadedInThisRun);
    p.showTab (NoctavelleAudioProcessorEditor::soundSourceTab);
    ASSERT_TRUE (p.viewShows());
    const auto embedding = embeddedViewOf (p.browser().getPluginWindow());

    // The host's own window and close button, as a host deletes an editor,
    // in the display's far corner, whatever its size.
    juce::TextButton hostClose ("Close");
    hostClose.onClick = [&p] { p.editor.reset(); };
    const auto* screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (screen, nullptr);
    hostClose.setBounds (juce::Rectangle<int> (120, 40).withPosition (screen->totalArea.getBottomRight() - juce::Point<int> (130, 50)));
    hostClose.addToDesktop (0);
    hostClose.setVisible (true);
    ASSERT_TRUE (waitFor ([&] { return hostClose.isShowing(); }));
    runMessageLoopFor (50);
    display.movePointer (hostClose.getScreenBounds().getCentre());

    ASSERT_TRUE (resizePluginsOwnWindow (embedding, { 200, 100 }));
    display.clickButton (1);
    runMessageLoopFor (100);
    EXPECT_EQ (p.editor, nullptr) << "the host's button did not close the editor";
}

// After "Reset Size" shrank the window under a hosted synth, "New Synth" ->
// "Switch" brings the browser back laid out for the window as it is now:
// its buttons and panels lie inside the page. The browser showed its lists
// at the larger size before, so nothing rebuilds them on the way back.
TEST (HostedSynthWindow, AfterResetSizeSwitchingSynthShowsTheBrowserLaidOutForTheWindow)
{
    Program p (Program::Start::loadedInThisRun, {}, { 1400, 1000 });
    p.showTab (NoctavelleAudioProcessorEditor::soundSourceTab);
    auto& page = p.browser();
    const auto switchSynth = [&p]
    {
        auto& strip = p.editor->paramMappingStrip;
        ASSERT_TRUE (waitFor ([&strip] { return strip.newSynthButton.isShowing(); }));
        p.click (strip.newSynthButton);
        ASSERT_TRUE (waitFor ([] { return dynamic_cast<juce::AlertWindow*> (topModal()) != nullptr; }));
        auto* alert = dynamic_cast<juce::AlertWindow*> (topModal());
        auto* button = findChild<juce::TextButton> (*alert, [] (juce::TextButton& b) { return b.getButtonText() == "Switch"; });
        ASSERT_NE (button, nullptr);
        clickInItsWindow (*button);
        ASSERT_TRUE (waitFor ([] { return topModal() == nullptr; }));
        ASSERT_TRUE (waitFor ([&p] { return p.browser().getPluginWindow() == nullptr && p.browser().isShowing(); }));
    };
    ASSERT_NO_FATAL_FAILURE (switchSynth());
    ASSERT_TRUE (waitFor ([&page] { return ! page.isQuickScanRunning() && ! page.getPanel (0).list.entries.isEmpty(); }));
    ASSERT_GT (page.getBrowseButton().getX(), 1000);

    // The synth again, then "Reset Size" and "Switch".
    p.editor->startPluginLoad (testSynth);
    ASSERT_TRUE (waitFor ([&p] { return p.browser().getPluginWindow() != nullptr && ! p.browser().isLoading(); }));
    ASSERT_TRUE (p.viewShows());
    p.resetSize();
    ASSERT_EQ (p.editor->getWidth(), 900);
    ASSERT_EQ (p.editor->getHeight(), 700);
    ASSERT_NO_FATAL_FAILURE (switchSynth());

    const auto inside = page.getLocalBounds();
    for (auto* button : { &page.getBrowseButton(), &page.getGearButton(), &page.getDeepScanButton() })
    {
        EXPECT_TRUE (button->isShowing()) << button->getButtonText();
        EXPECT_TRUE (inside.contains (button->getBounds())) << button->getButtonText() << " at " << button->getBounds().toString()
                                                            << " on a page of " << inside.toString();
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE (inside.contains (page.getPanel (i).getBounds())) << "panel " << i << " at " << page.getPanel (i).getBounds().toString();
}

// An overlay takes the plug-in's window away the moment it opens, in the
// same event as the click that opened it, not at the editor's next tick;
// the routing dialog's close brings it back as promptly.
TEST (HostedSynthWindow, AnOverlayHidesThePluginWindowInTheEventThatOpensIt)
{
    Program p (Program::Start::loadedInThisRun);
    p.showTab (NoctavelleAudioProcessorEditor::soundSourceTab);
    const struct
    {
        const char* name;
        std::function<juce::Component& (Program&)> opener;
        std::function<bool (Program&)> isOpen;
    } overlays[] = {
        { "the MIDI Routing dialog", [] (Program& q) -> juce::Component& { return q.editor->outputModePill; },
          [] (Program& q) { return q.editor->routingDialog != nullptr; } },
        { "the synth's MPE guide", [] (Program& q) -> juce::Component& { return q.editor->paramMappingStrip.guideButton; },
          [] (Program& q) { return q.editor->guideDialog != nullptr; } },
        { "the automation help", [] (Program& q) -> juce::Component& { return q.editor->paramMappingStrip.helpButton; },
          [] (Program& q) { return q.editor->guideDialog != nullptr; } },
    };
    for (const auto& overlay : overlays)
    {
        SCOPED_TRACE (overlay.name);
        ASSERT_TRUE (p.viewShows());
        ASSERT_TRUE (p.browser().isPluginViewShown());
        auto& opener = overlay.opener (p);
        const auto at = p.editor->getLocalArea (&opener, opener.getLocalBounds()).getCentre().toFloat();
        p.mouse->pause();
        p.mouse->click (at.x, at.y);
        ASSERT_TRUE (overlay.isOpen (p));
        EXPECT_FALSE (p.browser().isPluginViewShown()) << "still attached after the click's own event";
        EXPECT_TRUE (p.viewHidden());

        p.mouse->pause();
        p.mouse->click (4.0f, 4.0f);
        if (overlay.isOpen (p))
            ASSERT_TRUE (waitFor ([&] { return ! overlay.isOpen (p); }));
        else
            EXPECT_TRUE (p.browser().isPluginViewShown()) << "not back in the close's own event";
        EXPECT_TRUE (p.viewShows());
    }
}
