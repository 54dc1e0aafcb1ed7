/*
 * Checks how persisted roll values travel between the audio processor and the roll's model. Each
 * test moves every value off its default and passes it through copyPersistedValuesIntoRoll,
 * copyPersistedValuesIntoProcessor or mirrorPersistedValuesIntoProcessor. It then serialises the
 * processors with getStateInformation and compares the root attributes of the two XML documents.
 * Saved designs are compared on the processors directly, and a fixture saves the process-wide
 * theme before each test and restores it after.
 */
#include <gtest/gtest.h>

#include <string>

#include "editor/PersistedRollValues.h"
#include "editor/ThemeManager.h"
#include "pianoroll/model/RollModel.h"
#include "plugin/NoctavelleAudioProcessor.h"

namespace
{
// Serialises the processor's state into a memory block and parses it back as XML, so the tests
// compare the stored attributes rather than the fields themselves.
std::unique_ptr<juce::XmlElement> documentOf (NoctavelleAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

// Every persisted roll value away from its default.
void moveRollValues (NoctavelleAudioProcessor& p)
{
    // The loop start is set on the transport while the loop end is set on viewState, so both
    // objects are moved for the round trips to cover the loop.
    p.transport.loopStartBar = 4.0; p.viewState.loopEndBeat = 20.0; p.viewState.loopEndManual = true; p.transport.loopCount = 3.0;
    p.transport.playbackMode = triggerPlayback; p.transport.triggerNote = 48;

    auto& v = p.viewState;
    v.scaleHighlight = true; v.scaleRoot = 2; v.scaleMode = 6; v.scaleLock = true; v.scalePredictor = true;
    v.viewScrollX = 4.5f; v.viewScrollY = 60.0f; v.viewZoomX = 6.0f; v.viewZoomY = 2.5f;
    v.joinLen = 0.75; v.joinRand = true; v.joinRMin = 0.05; v.joinRMax = 3.0;
    v.noteWidthFactor = 1.5f; v.pitchPointSize = 20.0f; v.playheadColor = 0xFF00AA55; v.playheadOpacity = 0.25f;
    v.spaceBarDAW = true;
    v.uiTool = 6; v.uiTriplet = true; v.uiGridVis = false; v.uiGridOp = 0.8f; v.uiClean = true;
    v.uiReveal = true; v.uiFollow = 2; v.uiMarker = 3.0; v.uiExprH = 90; v.uiRampD = 2.0;
    v.uiRampT = 3.5; v.uiRampExt = true; v.uiRampEnd = true; v.uiStrumAmt = 0.5; v.uiStrumDir = 2;
    v.uiStrumKeep = false; v.uiNoteLen = 2.0; v.uiKbOctave = 1;
    v.savedDesigns = { { "Rust", 0xFFB7410E, 0xFF8B4513, false } };
}

// The root attributes whose values differ between two documents.
juce::StringArray differingAttributes (const juce::XmlElement& a, const juce::XmlElement& b)
{
    juce::StringArray names;
    // Compares one way and at the root only: an attribute that b has and a lacks, or anything in a
    // child element, is never reported.
    for (int i = 0; i < a.getNumAttributes(); ++i)
        if (a.getAttributeValue (i) != b.getStringAttribute (a.getAttributeName (i)))
            names.add (a.getAttributeName (i));
    return names;
}

// Keeps the process-wide theme as it was for whatever runs next.
class PersistedRollValues : public testing::Test
{
protected:
    // The snapshot is owned by the fixture, and TearDown runs after each test even when an
    // assertion fails, so a theme change made during one test is undone before the next.
    void SetUp() override { savedTheme = getThemeManager().createThemeXml(); }
    void TearDown() override { getThemeManager().readThemeXml (*savedTheme); }

    std::unique_ptr<juce::XmlElement> savedTheme;
};
} // namespace

TEST_F (PersistedRollValues, AFreshModelHoldsWhatAStateWithoutTheAttributesReads)
{
    NoctavelleAudioProcessor fresh, written;
    moveRollValues (written);
    // A default RollModel holds every value at its default, so copying it into the moved processor
    // must overwrite each moved value; any value the copy skips shows up as a differing attribute
    // against the fresh processor.
    copyPersistedValuesIntoProcessor (RollModel(), written);

    const auto expected = documentOf (fresh);
    const auto document = documentOf (written);
    EXPECT_TRUE (differingAttributes (*expected, *document).isEmpty())
        << differingAttributes (*expected, *document).joinIntoString (", ");
    // Designs are checked on the processor itself, since the document comparison looks only at
    // root attributes.
    EXPECT_TRUE (written.viewState.savedDesigns.empty());
}

TEST_F (PersistedRollValues, EveryValueGoesIntoTheModelAndBackUnchanged)
{
    NoctavelleAudioProcessor original, copy;
    moveRollValues (original);

    RollModel model;
    // The spot checks confirm values land under different names: the processor's uiTool becomes
    // tools.currentTool and the transport's triggerNote becomes playback.triggerNote.
    copyPersistedValuesIntoRoll (original, model);
    EXPECT_EQ (model.tools.currentTool, 6);
    EXPECT_EQ (model.playback.triggerNote, 48);
    EXPECT_EQ (model.design.savedDesigns, original.viewState.savedDesigns);

    copyPersistedValuesIntoProcessor (model, copy);
    const auto expected = documentOf (original);
    const auto document = documentOf (copy);
    // Printing the differing names on failure tells which value the round trip lost.
    EXPECT_TRUE (differingAttributes (*expected, *document).isEmpty())
        << differingAttributes (*expected, *document).joinIntoString (", ");
    EXPECT_EQ (copy.viewState.savedDesigns, original.viewState.savedDesigns);
}

// A save while the editor is open (a host's, or "Save Sketch") must find
// what the roll shows: the tick hands back every value, designs included.
TEST_F (PersistedRollValues, TheTickMirrorHandsBackEveryValueAndTheDesigns)
{
    NoctavelleAudioProcessor moved, mirrored;
    moveRollValues (moved);
    RollModel model;
    copyPersistedValuesIntoRoll (moved, model);

    mirrorPersistedValuesIntoProcessor (model, mirrored);

    const auto expected = documentOf (moved);
    const auto document = documentOf (mirrored);
    EXPECT_TRUE (differingAttributes (*expected, *document).isEmpty())
        << differingAttributes (*expected, *document).joinIntoString (", ");
    EXPECT_EQ (mirrored.viewState.savedDesigns, moved.viewState.savedDesigns);
    // Without this, two empty design lists would compare equal and the designs check would pass
    // even if the mirror handed nothing back.
    EXPECT_FALSE (mirrored.viewState.savedDesigns.empty());
}
