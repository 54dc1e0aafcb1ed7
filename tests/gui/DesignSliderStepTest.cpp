/*
 * Renders a PianoRollEditor without a window, drags each DESIGN slider from its left end past its
 * right end, and compares the roll's picture before and after the drag step pixel by pixel. Every
 * changed pixel must lie inside the area sliderStepArea reports for that slider. Grid opacity,
 * note thickness and point size must also change pixels outside the panel, while playhead opacity
 * must not. Each slider runs with the lanes closed and open.
 */
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/ThemeManager.h"
#include "engine/NoteStore.h"
#include "gui/RollFrame.h"
#include "gui/RollMouse.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/model/DesignPanelLayout.h"

namespace
{
// 40 notes, pitches 40 to 79, each starting half a beat after the last and 2 beats long, with a
// three-point pitch curve, so grid lines, note outlines and points are all on screen; added in one
// transaction that makes no undo step.
void addBentNotes (NoteStore& store)
{
    NoteStore::Transaction edit (store, NoteStore::UndoStep::none);
    for (int i = 0; i < 40; ++i)
    {
        NoteData note;
        note.noteNumber = 40 + i;
        note.startBeat = 0.5 * i;
        note.lengthBeats = 2.0;
        note.velocity = 100;
        note.pitchPoints = { { 0.0, 0.0 }, { 0.5, 1.0 }, { 1.0, 0.0 } };
        edit.addNote (note);
    }
}
} // namespace

// A step of a look slider repaints the sliders' row and the roll around the
// DESIGN panel only. Whatever the step changes must lie in that area, or the
// window would keep a stale picture of it.
TEST (DesignSliderStep, EverythingAStepChangesLiesInTheAreaItRepaints)
{
    using Drag = DesignPanelState::Drag;
    struct Case { const char* slider; size_t index; Drag drag; bool changesTheRoll; };
    const Case cases[] = { { "grid opacity", 0, Drag::gridOpacity, true }, { "note thickness", 1, Drag::noteThickness, true },
                           { "point size", 2, Drag::pointSize, true }, { "playhead opacity", 3, Drag::playheadOpacity, false } };
    // Four sliders, each with the lanes closed and open: eight runs, each with a new store and
    // roll.
    for (const auto lanesOpen : { false, true })
    for (const auto& c : cases)
    {
        NoteStore store;
        addBentNotes (store);
        PianoRollEditor roll (store);
        roll.setSize (1100, 800);
        roll.refreshFromStore();
        roll.model.panels.quickStartOpen = false;
        roll.model.panels.designPanelOpen = true;
        roll.model.lane.expanded = lanesOpen;

        const auto layout = layoutDesignPanel (roll.getWidth(), roll.getHeight(), getThemeManager().getNumThemes(), false);
        const auto track = layout.sliders[c.index];
        // From the track's left end to past its right end: the knob reaches
        // over both ends.
        const juce::Point<float> from (track.getX() + 0.5f, track.getCentreY());
        const auto to = from.translated (track.getWidth() + 30.0f, 0.0f);
        RollMouse mouse (roll);
        mouse.press (from.x, from.y);
        // Taken after the press, so only the drag step's changes are counted.
        const auto before = frameOf (roll);
        mouse.dragTo (to.x, to.y);
        const auto after = frameOf (roll);
        mouse.release (to.x, to.y);

        const auto repainted = layout.sliderStepArea (c.drag, roll.getLocalBounds());
        const auto box = layout.panel.getSmallestIntegerContainer();
        int outside = 0, aroundThePanel = 0;
        for (int y = 0; y < roll.getHeight(); ++y)
            for (int x = 0; x < roll.getWidth(); ++x)
                if (before.getPixelAt (x, y) != after.getPixelAt (x, y))
                {
                    // Counts changed pixels outside the reported repaint area, which must be none.
                    outside += repainted.containsPoint ({ x, y }) ? 0 : 1;
                    // Counts changed pixels outside the panel's box, which show whether the step
                    // reached the roll.
                    aroundThePanel += box.contains (x, y) ? 0 : 1;
                }
        EXPECT_EQ (outside, 0) << c.slider << (lanesOpen ? ", lanes open" : "");
        EXPECT_EQ (aroundThePanel > 0, c.changesTheRoll) << c.slider << (lanesOpen ? ", lanes open" : "");
    }
}
