#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/CreatedEditorRig.h"
#include "gui/OpenMenus.h"
#include "gui/generators/ScaleHighlightDialog.h"

namespace
{
// The editor from createEditor; the dialog opened from the Tools menu.
struct ScaleRig : CreatedEditorRig
{
    void clickInRoll (juce::Point<float> inRoll)
    {
        const auto at = fromRoll (inRoll.x, inRoll.y);
        mouse->pause();
        mouse->click (at.x, at.y);
    }

    ScaleHighlightDialog* dialog() { return roll().scaleHighlightDialog.getDialog(); }

    void openFromToolsMenu()
    {
        ASSERT_TRUE (waitFor ([&] { return ! roll().paintedControls.toolsMenuButtonBounds.isEmpty(); }, 2000));
        clickInRoll (roll().paintedControls.toolsMenuButtonBounds.getCentre());
        const auto item = roll().model.scaleHighlight.on ? "Scale Highlight  (On)" : "Scale Highlight";
        const auto* previous = dialog();
        ASSERT_TRUE (waitFor ([&] { return openmenus::choose (item); }, 2000));
        ASSERT_TRUE (waitFor ([&] { return dialog() != previous && ! dialog()->doneBounds.isEmpty(); }, 2000));
    }

    void clickDialog (juce::Rectangle<float> area)
    {
        ASSERT_NE (dialog(), nullptr);
        clickInRoll (roll().getLocalPoint (dialog(), area.getCentre()));
    }

    // What the roll draws now on a pitch's row, left in the note area.
    juce::Colour rowColour (int pitch)
    {
        auto& r = roll();
        const auto y = (int) (r.pitchToY (pitch) + r.getRowHeight() / 2.0f);
        const auto x = (int) RollView::keyStripWidth + 40;
        return r.createComponentSnapshot ({ x, y, 1, 1 }).getPixelAt (0, 0);
    }

    // The root attribute the saved state holds for a value.
    juce::String savedAttribute (const char* name)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        return xml != nullptr ? xml->getStringAttribute (name) : juce::String();
    }
};
} // namespace

bool darker (juce::Colour a, juce::Colour b)
{
    return a.getPerceivedBrightness() < b.getPerceivedBrightness();
}

// Each press reaches the roll at once: the rows out of the scale darken as
// the root moves, and the next save holds the choice.
TEST (ScaleHighlightDialog, PressesChangeTheRollLiveAndPersist)
{
    ScaleRig rig;
    auto& scale = rig.roll().model.scaleHighlight;
    auto& view = rig.roll().model.view;
    view.scrollY = (float) (127 - 72);   // C4 and its neighbours in sight
    rig.roll().repaint();
    rig.openFromToolsMenu();
    auto* d = rig.dialog();
    ASSERT_FALSE (d->enabled);
    const auto plainC = rig.rowColour (60), plainCSharp = rig.rowColour (61);

    rig.clickDialog (ScaleHighlightDialog::offPill (0));   // either pill flips it
    ASSERT_TRUE (scale.on);
    const auto darkCSharp = rig.rowColour (61);
    EXPECT_TRUE (darker (darkCSharp, plainCSharp)) << "C# is outside C major";
    EXPECT_FALSE (darker (rig.rowColour (60), plainC));
    const auto litD = rig.rowColour (62);

    rig.clickDialog (d->rootButton (1));
    EXPECT_EQ (scale.root, 1);
    EXPECT_TRUE (darker (darkCSharp, rig.rowColour (61))) << "C# is the root now";
    EXPECT_TRUE (darker (rig.rowColour (62), litD)) << "D is outside C# major";

    rig.clickDialog (d->scaleButton (11));
    EXPECT_EQ (scale.scaleIndex, 11);
    rig.clickDialog (ScaleHighlightDialog::onPill (2));
    EXPECT_TRUE (scale.lockToScale);
    rig.clickDialog (ScaleHighlightDialog::onPill (1));
    EXPECT_TRUE (scale.predictor);

    ASSERT_TRUE (waitFor ([&] { return rig.savedAttribute ("scaleMode") == "11"; }, 2000)) << "the editor's tick hands it over";
    EXPECT_EQ (rig.savedAttribute ("scaleRoot"), "1");
    EXPECT_EQ (rig.savedAttribute ("scaleLock"), "1");
    EXPECT_EQ (rig.savedAttribute ("scalePredictor"), "1");
    EXPECT_EQ (rig.savedAttribute ("scaleHighlight"), "1");

    rig.clickDialog (d->doneBounds);
    EXPECT_EQ (rig.dialog(), nullptr);
    EXPECT_TRUE (scale.on && scale.lockToScale) << "Done keeps the values";
    runMessageLoopFor (30);   // the posted deletion

    rig.openFromToolsMenu();
    rig.clickDialog (ScaleHighlightDialog::onPill (0));
    EXPECT_FALSE (scale.on);
    EXPECT_EQ (rig.rowColour (60), plainC);
}

// With highlighting off only the switch and Done answer; reopening starts
// from the roll's values, and a press on nothing changes nothing.
TEST (ScaleHighlightDialog, OffShowsOnlyTheSwitchAndReopeningCopiesTheRoll)
{
    ScaleRig rig;
    auto& scale = rig.roll().model.scaleHighlight;
    rig.openFromToolsMenu();
    auto* d = rig.dialog();
    rig.clickDialog (d->rootButton (4));
    rig.clickDialog (d->scaleButton (3));
    rig.clickDialog (ScaleHighlightDialog::onPill (2));
    EXPECT_EQ (scale.root, 0);
    EXPECT_EQ (scale.scaleIndex, 0);
    EXPECT_FALSE (scale.lockToScale);
    EXPECT_FALSE (scale.on);

    rig.clickDialog (ScaleHighlightDialog::onPill (0));
    rig.clickDialog (d->rootButton (9));
    rig.clickDialog ({ 180.0f, 227.0f, 4.0f, 4.0f });   // between the predictor's pills
    EXPECT_FALSE (scale.predictor);

    scale.root = 5;   // changed elsewhere (a loaded sketch) while the dialog is open
    rig.openFromToolsMenu();
    ASSERT_NE (rig.dialog(), d) << "a fresh dialog";
    EXPECT_EQ (rig.dialog()->root, 5);
    EXPECT_TRUE (rig.dialog()->enabled);
    EXPECT_EQ (rig.roll().getNumChildComponents(), 1);
    runMessageLoopFor (30);
}
