#include <gtest/gtest.h>

#include "gui/CreatedEditorRig.h"
#include "gui/ModalWindows.h"
#include "gui/OpenMenus.h"
#include "hosting/MappableParameter.h"
#include "support/TestBundles.h"

namespace
{
struct ScopedNoSynthQuickStart
{
    ScopedNoSynthQuickStart() { getAppSettings().showSynthQuickStart = false; }
    ~ScopedNoSynthQuickStart() { getAppSettings().showSynthQuickStart = previous; }
    bool previous = getAppSettings().showSynthQuickStart;
};

// The editor from createEditor with the project's test instrument hosted and
// the sound-source page open, as a person gets there: the synth tab clicked.
struct StripRig
{
    StripRig()
    {
        EXPECT_TRUE (loadAndWait (rig.processor.pluginHost, bundleOfBinary (NOCTEST_SYNTH_BINARY).getFullPathName()));
        // The editor's tick takes the new plug-in in and names it on the strip
        // (which named the built-in synth until then).
        EXPECT_TRUE (waitFor ([this] { return strip().synthName == rig.processor.pluginHost.getPluginName(); }));
        click (rig.editor->synthTabButton);
    }

    ParamMappingStrip& strip() { return rig.editor->paramMappingStrip; }
    juce::AudioProcessorParameter& hosted (int index)
    {
        return *rig.processor.pluginHost.getPluginInstance()->getParameters()[index];
    }
    MappableParameter& slot (int index) { return *rig.processor.getMappableParameter (index); }

    void click (juce::Component& c)
    {
        const auto p = rig.editor->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
        rig.mouse->click (p.x, p.y);
        rig.mouse->pause();
        runMessageLoopFor (10);
    }

    // Learn, a move of one of the instrument's controls, Learn again.
    void learn (int hostedIndex, float value)
    {
        click (strip().learnButton);
        EXPECT_TRUE (strip().listening);
        EXPECT_EQ (strip().learnButton.getButtonText(), "Listening...");
        hosted (hostedIndex).setValueNotifyingHost (value);
        click (strip().learnButton);
        EXPECT_FALSE (strip().listening);
        EXPECT_EQ (strip().learnButton.getButtonText(), "Learn");
    }

    void chooseSlot (const juce::String& item)
    {
        click (strip().parameterBox);
        ASSERT_TRUE (waitFor ([&] { return openmenus::choose (item); }));
        ASSERT_TRUE (waitFor ([] { return openmenus::itemTexts().isEmpty(); }));
        runMessageLoopFor (20);
    }

    ScopedNoSynthQuickStart noQuickStart;
    CreatedEditorRig rig;
};
} // namespace

TEST (ParamMappingStrip, LearnTheSlotComboAndClearMapTheHostedInstrument)
{
    StripRig r;
    ASSERT_TRUE (r.strip().isShowing());
    EXPECT_EQ (r.strip().synthName, r.rig.processor.pluginHost.getPluginName());
    ASSERT_TRUE (r.strip().learnButton.isShowing());

    // Param 1 is selected from the start: Learn binds the moved "Gamma" to it.
    r.learn (2, 0.9f);
    EXPECT_EQ (r.slot (0).mappedIndex.load(), 2);
    EXPECT_EQ (r.strip().parameterBox.getText(), "Gamma");

    // The moved control of the largest change wins; a new slot from the combo.
    r.chooseSlot ("Param 5");
    EXPECT_EQ (r.strip().parameterBox.getSelectedId(), 5);
    r.hosted (3).setValueNotifyingHost (0.55f);
    r.click (r.strip().learnButton);
    r.hosted (3).setValueNotifyingHost (0.6f);
    r.hosted (1).setValueNotifyingHost (0.1f);
    r.click (r.strip().learnButton);
    EXPECT_EQ (r.slot (4).mappedIndex.load(), 1);
    EXPECT_EQ (r.strip().parameterBox.getText(), "Beta");

    // The mapped slot forwards what the DAW sends to the instrument.
    r.slot (4).setValueNotifyingHost (0.75f);
    EXPECT_NEAR (r.hosted (1).getValue(), 0.75f, 1.0e-4f);

    // Learn with nothing moved keeps the mapping.
    r.click (r.strip().learnButton);
    r.click (r.strip().learnButton);
    EXPECT_EQ (r.slot (4).mappedIndex.load(), 1);

    r.click (r.strip().clearButton);
    EXPECT_FALSE (r.slot (4).isMapped());
    EXPECT_EQ (r.strip().parameterBox.getText(), "Param 5");
    EXPECT_EQ (r.slot (0).mappedIndex.load(), 2) << "× clears the selected slot only";
}

TEST (ParamMappingStrip, MappingsSurviveASavedStateAndShowInTheNextEditor)
{
    juce::MemoryBlock saved;
    {
        StripRig r;
        r.chooseSlot ("Param 3");
        r.learn (0, 0.2f);
        ASSERT_EQ (r.slot (2).mappedIndex.load(), 0);
        r.rig.processor.getStateInformation (saved);
    }

    NoctavelleAudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    ASSERT_NE (restored.getMappableParameter (2), nullptr);
    EXPECT_EQ (restored.getMappableParameter (2)->mappedIndex.load(), 0);
    EXPECT_EQ (restored.getMappableParameter (2)->getName (64), "Alpha");
    EXPECT_FALSE (restored.getMappableParameter (0)->isMapped());

    getAppSettings().showModeOnboarding = false;
    std::unique_ptr<NoctavelleAudioProcessorEditor> editor (
        dynamic_cast<NoctavelleAudioProcessorEditor*> (restored.createEditor()));
    auto& box = editor->paramMappingStrip.parameterBox;
    EXPECT_EQ (box.getItemText (2), "Alpha");
    EXPECT_EQ (box.getItemText (0), "Param 1");
}

// The strip keeps its controls in the middle of what "New Synth" leaves,
// down to a width where they run off its left edge.
TEST (ParamMappingStrip, LaysOutAroundNewSynthAtAnyWidth)
{
    struct Case
    {
        int width;
        juce::Rectangle<int> newSynth, help, selector, learn, clear;
    };
    const Case cases[] = {
        { 800, { 722, 4, 72, 32 }, { 232, 4, 24, 32 }, { 260, 4, 180, 32 }, { 444, 4, 80, 32 }, { 528, 4, 24, 32 } },
        { 12, { 6, 4, 0, 32 }, { -34, 4, 24, 32 }, { -6, 4, 0, 32 }, { -2, 4, 80, 32 }, { 82, 4, 24, 32 } },
    };
    ParamMappingStrip strip;
    strip.setSynthInfo ("Noctest Synth", {}, 0);
    for (const auto& c : cases)
    {
        strip.setSize (c.width, 40);
        EXPECT_EQ (strip.newSynthButton.getBounds(), c.newSynth) << c.width;
        EXPECT_EQ (strip.helpButton.getBounds(), c.help) << c.width;
        EXPECT_EQ (strip.parameterBox.getBounds(), c.selector) << c.width;
        EXPECT_EQ (strip.learnButton.getBounds(), c.learn) << c.width;
        EXPECT_EQ (strip.clearButton.getBounds(), c.clear) << c.width;
    }

    strip.setSynthInfo ({}, {}, 0);
    EXPECT_FALSE (strip.learnButton.isVisible()) << "with no source named only the background shows";
    EXPECT_TRUE (strip.newSynthButton.getBounds().isEmpty());
}

// The strip's badge opens the hosted synth's guide over the whole editor, its
// help opens the automation steps, their OK closes each; "New Synth" asks
// before the hosted synth is dropped.
namespace
{
void pressOk (StripRig& r)
{
    auto& editor = *r.rig.editor;
    ASSERT_TRUE (waitFor ([&] { return ! editor.guideDialog->okBounds.isEmpty(); }));
    const auto ok = editor.getLocalPoint (editor.guideDialog.get(), editor.guideDialog->okBounds.getCentre());
    r.rig.mouse->click (ok.x, ok.y);
    r.rig.mouse->pause();
    EXPECT_TRUE (waitFor ([&] { return editor.guideDialog == nullptr; }));
}
} // namespace

TEST (ParamMappingStrip, ItsBadgeHelpAndNewSynthOpenWhatTheyName)
{
    StripRig r;
    auto& editor = *r.rig.editor;
    ASSERT_TRUE (r.strip().guideButton.isShowing());

    r.click (r.strip().guideButton);
    ASSERT_NE (editor.guideDialog, nullptr);
    EXPECT_EQ (editor.guideDialog->synthName, r.strip().synthName);
    EXPECT_EQ (editor.guideDialog->getBounds(), editor.getLocalBounds());
    pressOk (r);

    r.click (r.strip().helpButton);
    ASSERT_NE (editor.guideDialog, nullptr);
    EXPECT_EQ (editor.guideDialog->synthName, "Parameter Automation");
    EXPECT_EQ (editor.guideDialog->steps.size(), 6);
    pressOk (r);

    r.click (r.strip().newSynthButton);
    ASSERT_TRUE (waitFor ([] { return topModal() != nullptr; }));
    auto* box = dynamic_cast<juce::AlertWindow*> (topModal());
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Switch Synth?");
    closeModals();
    EXPECT_TRUE (r.rig.processor.pluginHost.isPluginLoaded()) << "closing the question keeps the synth";
}
