#include <benchmark/benchmark.h>

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ScratchUserFolders.h"

#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/model/HelpTable.h"
#include "pianoroll/model/PreferencesLayout.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "settings/AppSettings.h"
#include "settings/KeyBindings.h"

namespace
{
// Collects what the roll asks to repaint, as the window would before it
// paints; the benchmark then paints exactly that.
struct RepaintArea : juce::CachedComponentImage
{
    explicit RepaintArea (juce::Rectangle<int>& into) : area (into) {}
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { area = { 0, 0, 1 << 16, 1 << 16 }; return false; }
    bool invalidate (const juce::Rectangle<int>& r) override { area = area.getUnion (r); return false; }
    void releaseResources() override {}
    juce::Rectangle<int>& area;
};

juce::MouseEvent eventAt (juce::Component& roll, juce::Point<float> position, juce::Point<float> pressedAt)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
             1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &roll, &roll, now, pressedAt, now, 1, position != pressedAt };
}
} // namespace

// One key typed into the help overlay's search: the table rebuilt with the
// current key labels, as every paint does, and filtered by the search text
// over all categories.
static void BM_HelpSearchKey (benchmark::State& state)
{
    const auto& keys = getKeyBindings();
    const juce::String typed = "pitch point";
    size_t kept = 0;
    int length = 1;
    for (auto _ : state)
    {
        const auto rows = buildHelpRows (keys);
        kept += filterHelpRows (rows, 0, typed.substring (0, length)).size();
        length = length % typed.length() + 1;
    }
    benchmark::DoNotOptimize (kept);
}
BENCHMARK (BM_HelpSearchKey)->Unit (benchmark::kMicrosecond);

// One drag event of the Preferences speed slider through the real roll: the
// value applied (in memory; the file waits for the release) and what the
// roll asks to repaint painted, the roll's layers with the panel over them.
static void BM_PreferencesSliderDragStep (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI framework;
    ScratchUserFolders folders;
    NoctavelleAudioProcessor processor;
    PianoRollEditor roll (processor.noteStore);
    roll.setSize (1000, 650);
    roll.model.panels.quickStartOpen = false;
    roll.model.panels.preferencesOpen = true;
    juce::Image frame (juce::Image::ARGB, roll.getWidth(), roll.getHeight(), true);

    const PreferencesLayout layout (roll.getWidth(), roll.getHeight());
    const auto slider = layout.trackpadSlider();
    const juce::Point<float> pressed { slider.getX() + 20.0f, slider.getCentreY() };
    roll.setVisible (true);
    juce::Rectangle<int> dirty;
    roll.setCachedComponentImage (new RepaintArea (dirty));
    roll.mouseDown (eventAt (roll, pressed, pressed));
    float x = pressed.x;
    for (auto _ : state)
    {
        x = x >= slider.getRight() ? slider.getX() : x + 3.0f;
        dirty = {};
        roll.mouseDrag (eventAt (roll, { x, pressed.y }, pressed));
        juce::Graphics g (frame);
        g.reduceClipRegion (dirty);
        roll.paint (g);
    }
    state.counters["repaintedPixels"] = (double) (dirty.getWidth() * dirty.getHeight());
    roll.setCachedComponentImage (nullptr);
    roll.mouseUp (eventAt (roll, { x, pressed.y }, pressed));
    benchmark::DoNotOptimize (getAppSettings().trackpadScrollSpeed);
}
BENCHMARK (BM_PreferencesSliderDragStep)->Unit (benchmark::kMillisecond);
