// The timeline follows the sketch: once a long note is gone, zoom to fit and
// Ctrl+wheel reach a few beats again, in the editor the processor creates.

#include <gtest/gtest.h>

#include <functional>

#include "gui/CreatedEditorRig.h"

namespace
{
// Turns off automatic timeline growth and adds a short note plus a 4000-beat note. The paint then
// sizes the timeline past 4000 beats.
struct TimelineRig : CreatedEditorRig
{
    TimelineRig()
    {
        getAppSettings().autoExpandTimeline = false;
        addNote (60, 1.0, 2.0);
        addNote (62, 0.0, 4000.0);
        paint();
    }

    ~TimelineRig() { getAppSettings().autoExpandTimeline = autoExpand; }

    // The snapshot is thrown away; painting it is what updates the view's values.
    void paint() { roll().createComponentSnapshot (roll().getLocalBounds()); }

    // The long note, picked by a click and deleted by its key.
    void deleteLongNote()
    {
        // Beat 10 on pitch 62 lies only inside the long note, so the click selects it alone.
        const auto spot = at (62, 10.0);
        mouse->click (spot.x, spot.y);
        mouse->pause();
        ASSERT_TRUE (key (juce::KeyPress::deleteKey));
        ASSERT_EQ (processor.noteStore.copyNotes().size(), 1u);
        paint();
    }

    float visibleBeats() const { return editor->pianoRoll.model.view.getVisibleBeats(); }

    // Default member initialisers run before the constructor body, so this captures the setting
    // before the constructor turns it off, and the destructor puts it back.
    const bool autoExpand = getAppSettings().autoExpandTimeline;
};
} // namespace

TEST (RollTimelineZoom, AfterALongNoteGoesTheZoomReachesAFewBeatsAgain)
{
    struct Case
    {
        const char* name;
        std::function<void (TimelineRig&)> zoomIn;
    };
    const Case cases[] = {
        { "zoom to fit", [] (TimelineRig& r) { r.key ('z', 0, 'z'); } },
        { "Ctrl+wheel", [] (TimelineRig& r)
          {
              const auto spot = r.at (60, 2.0);
              // The wheel reads the global modifier state, so Ctrl is set around the notches and
              // cleared afterwards; otherwise it would leak into later code.
              juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
              for (int notch = 0; notch < 30; ++notch)
                  r.mouse->wheel (spot.x, spot.y, 1.0f);
              juce::ModifierKeys::currentModifiers = {};
          } },
    };
    for (const auto& c : cases)
    {
        TimelineRig rig;
        // Checks that the long note really did stretch the timeline before it is deleted.
        ASSERT_GT (rig.roll().model.view.contentBeats, 4000);
        rig.deleteLongNote();
        c.zoomIn (rig);
        rig.paint();
        EXPECT_LT (rig.visibleBeats(), 8.0f) << c.name;
        EXPECT_LT (rig.roll().model.view.contentBeats, 100) << c.name;
        const auto x = rig.roll().beatToX (2.0);
        // The short note at beats 1 to 3 must stay on screen after zooming in.
        EXPECT_TRUE (rig.roll().getNoteAreaBounds().getHorizontalRange().contains (x)) << c.name << ": the note stays in view";
    }
}
