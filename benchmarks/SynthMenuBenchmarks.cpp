#include <benchmark/benchmark.h>

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ScratchUserFolders.h"

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "gui/hosting/HostedPluginEditor.h"
#include "hosting/scan/PluginScanner.h"
#include "plugin/NoctavelleAudioProcessor.h"

// Last: its macros would clash with the names of the headers above.
#include <X11/Xlib.h>

namespace
{
// Xvfb runs no window manager, so the window-manager atoms the framework
// looks up without creating them are missing and a window put on the desktop
// fails with BadAtom: they are made on a connection kept open for the run.
bool createWindowManagerAtoms()
{
    static Display* keptOpen = XOpenDisplay (nullptr);
    if (keptOpen == nullptr)
        return false;
    const char* names[] = { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                            "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                            "_NET_WM_STATE_HIDDEN" };
    for (const char* name : names)
        XInternAtom (keptOpen, name, False);
    XSync (keptOpen, False);
    return true;
}

// What a deep scan of a folder of `count` bundles leaves in the cache file
// ("tier|name|path|guide" lines), written at once: building the text by
// appending to one string would take longer than the figure itself.
juce::File writeCacheOf (int count, const juce::File& folder)
{
    juce::MemoryOutputStream text;
    for (int i = 0; i < count; ++i)
    {
        const auto name = "Synth " + juce::String (i).paddedLeft ('0', 6);
        text << CompatTier::Unknown << "|" << name << "|/opt/many/" << name << ".vst3|\r\n";
    }
    const auto file = folder.getChildFile ("many.cache");
    file.replaceWithData (text.getData(), text.getDataSize());
    return file;
}
} // namespace

namespace
{
// The created editor on the screen, its scanner holding `count` synths read
// from a cache; `ready` says whether the display and the cache allowed it.
struct EditorWithSynths
{
    explicit EditorWithSynths (int count)
    {
        if (! createWindowManagerAtoms())
        {
            problem = "no display";
            return;
        }
        auto& scanner = processor.getPluginScanner();
        scanner.serviceBaseUrl = [] { return juce::String(); };
        scanner.cacheFile = writeCacheOf (count, folders.root);
        if (! scanner.loadCache() || scanner.getEntries().size() != count)
        {
            problem = "the cache was not read";
            return;
        }
        editor.reset (dynamic_cast<NoctavelleAudioProcessorEditor*> (processor.createEditor()));
        editor->setTopLeftPosition (200, 200);
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    // Shows the menu `open` opens, then closes it outside the timing.
    template <typename Open>
    void openAndClose (benchmark::State& state, Open open)
    {
        for (auto _ : state)
        {
            open();
            state.PauseTiming();
            juce::PopupMenu::dismissAllActiveMenus();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
            state.ResumeTiming();
        }
    }

    juce::ScopedJuceInitialiser_GUI framework;
    ScratchUserFolders folders;
    NoctavelleAudioProcessor processor;
    std::unique_ptr<NoctavelleAudioProcessorEditor> editor;
    const char* problem = nullptr;
};
} // namespace

// A click on "Browse..." with many synths found (100,000 the case that
// matters): the menu's quick scan, the menu built and its window opened on
// the screen (needs a display).
static void BM_SynthMenuOpen (benchmark::State& state)
{
    EditorWithSynths bench ((int) state.range (0));
    if (bench.problem != nullptr)
        return state.SkipWithError (bench.problem);
    bench.openAndClose (state, [&bench] { bench.editor->showSynthMenu(); });
    state.SetLabel ("budget 100 ms");
}
BENCHMARK (BM_SynthMenuOpen)->Unit (benchmark::kMillisecond)->Iterations (1)->Arg (1000)->Arg (10000)->Arg (100000);

// The menu alone, without the quick scan that runs before it opens: built
// from a list of 100,000 synths and its window opened.
static void BM_SynthMenuBuildAndShow100k (benchmark::State& state)
{
    EditorWithSynths bench (100000);
    if (bench.problem != nullptr)
        return state.SkipWithError (bench.problem);
    bench.openAndClose (state, [&bench] {
        juce::StringArray paths;
        bench.editor->createSynthMenu (paths).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (bench.editor.get()));
    });
}
BENCHMARK (BM_SynthMenuBuildAndShow100k)->Unit (benchmark::kMillisecond)->Iterations (3);

// What the menu's last item leads to: the browser holding 100,000 synths,
// repainted whole at the size of a default editor's sound page, as a hover
// or a scroll of its lists repaints it.
static void BM_SynthBrowserRepaint100k (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI framework;
    ScratchUserFolders folders;
    PluginScanner scanner;
    scanner.serviceBaseUrl = [] { return juce::String(); };
    scanner.cacheFile = writeCacheOf (100000, folders.root);
    HostedPluginEditor page;
    page.setScanner (&scanner);
    page.setBounds (0, 0, 1188, 640);
    page.setVisible (true);
    if (page.getPanel (2).list.entries.size() != 100000)
    {
        state.SkipWithError ("the cache was not read");
        return;
    }
    juce::Image image (juce::Image::ARGB, 1188, 640, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        page.paintEntireComponent (g, false);
    }
    state.SetLabel ("budget 16 ms");
}
BENCHMARK (BM_SynthBrowserRepaint100k)->Unit (benchmark::kMillisecond);
