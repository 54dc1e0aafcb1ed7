#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/ThemeManager.h"
#include "engine/NoteStore.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/model/DesignPanelLayout.h"

namespace
{
juce::MouseEvent designEventAt (juce::Component& roll, juce::Point<float> position, juce::Point<float> pressedAt)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position,
             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &roll, &roll, now, pressedAt, now, 1, position != pressedAt };
}
} // namespace

// One drag step of the DESIGN panel's Grid Opacity slider over an empty
// sketch and one of 500 notes: the value applied, then the roll with the
// open panel painted into a window-sized image, either where the drag asks
// the roll to repaint (the sliders' row and the roll around the panel) or
// whole.
static void designSliderSteps (benchmark::State& state, bool whole)
{
    juce::ScopedJuceInitialiser_GUI framework;
    NoteStore store;
    {
        NoteStore::Transaction edit (store, NoteStore::UndoStep::none);
        for (int i = 0; i < (int) state.range (0); ++i)
            edit.createNote (48 + i % 24, i * 0.25, 1.0);
    }
    PianoRollEditor roll (store);
    roll.setSize (1200, 800);
    roll.refreshFromStore();
    roll.model.panels.designPanelOpen = true;
    roll.model.panels.design.customColourSlot = 2;

    const auto layout = layoutDesignPanel (1200, 800, getThemeManager().getNumThemes(), true);
    const auto slider = layout.sliders[0];
    const auto repainted = whole ? juce::RectangleList<int> (roll.getLocalBounds()) : layout.sliderStepArea (DesignPanelState::Drag::gridOpacity, roll.getLocalBounds());
    const auto pressed = slider.getCentre();
    roll.mouseDown (designEventAt (roll, pressed, pressed));
    juce::Image frame (juce::Image::ARGB, 1200, 800, true);
    float offset = 0.0f;
    for (auto _ : state)
    {
        offset = offset > 0.0f ? -40.0f : 40.0f;
        roll.mouseDrag (designEventAt (roll, pressed.translated (offset, 0.0f), pressed));
        juce::Graphics g (frame);
        g.reduceClipRegion (repainted);
        roll.paintEntireComponent (g, false);
    }
    roll.mouseUp (designEventAt (roll, pressed, pressed));
}

static void BM_DesignSliderDragStep (benchmark::State& state) { designSliderSteps (state, false); }
static void BM_DesignPanelWholeRepaint (benchmark::State& state) { designSliderSteps (state, true); }
BENCHMARK (BM_DesignSliderDragStep)->Arg (0)->Arg (500)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DesignPanelWholeRepaint)->Arg (0)->Arg (500)->Unit (benchmark::kMillisecond);
