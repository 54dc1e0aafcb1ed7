/*
 * Saves a processor whose persisted view, loop and editor values have all been changed, then
 * compares the result byte for byte with a fixed document in the state wrapper. Any change to
 * attribute names, their order, number text or child elements makes it fail. The Theme element
 * comes from the global theme manager, so the test first loads a fresh manager's default theme and
 * restores the previous theme at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "editor/ThemeManager.h"
#include "engine/ProductVersion.h"
#include "plugin/NoctavelleAudioProcessor.h"

namespace
{
// Every persisted view, loop and editor value away from its default.
void moveViewValues (NoctavelleAudioProcessor& p)
{
    p.viewState.editorW = 1300; p.viewState.editorH = 820;
    p.transport.loopStartBar = 3.5; p.viewState.loopEndBeat = 18.25; p.viewState.loopEndManual = true; p.transport.loopCount = 2.0;
    // This appears as playbackMode="1" and triggerNote="62" in the expected document.
    p.transport.playbackMode = triggerPlayback; p.transport.triggerNote = 62;

    auto& v = p.viewState;
    v.scaleHighlight = true; v.scaleRoot = 7; v.scaleMode = 4; v.scaleLock = true; v.scalePredictor = true;
    v.viewScrollX = 9.75f; v.viewScrollY = 33.5f; v.viewZoomX = 1.7f; v.viewZoomY = 9.3f;
    v.joinLen = 1.5; v.joinRand = true; v.joinRMin = 0.3; v.joinRMax = 2.75;
    // The colour is written signed: 4281558681 − 4294967296 = −13408615.
    v.noteWidthFactor = 0.9f; v.pitchPointSize = 11.0f; v.playheadColor = 0xFF336699; v.playheadOpacity = 0.45f;
    v.spaceBarDAW = true;
    v.uiTool = 4; v.uiTriplet = true; v.uiGridVis = false; v.uiGridOp = 0.35f; v.uiClean = true;
    v.uiReveal = true; v.uiFollow = 1; v.uiMarker = 12.0; v.uiExprH = 333; v.uiRampD = 24.0;
    v.uiRampT = 2.5; v.uiRampExt = true; v.uiRampEnd = true; v.uiStrumAmt = 1.25; v.uiStrumDir = 1;
    v.uiStrumKeep = false; v.uiNoteLen = 0.75; v.uiKbOctave = 5;
    // One design gives one Design element under SavedDesigns, with both colours written signed and
    // the flag as 1.
    v.savedDesigns = { { "Moss", 0xFF2E8B57, 0xFF556B2F, true } };
}

std::string stateBytes (NoctavelleAudioProcessor& p)
{
    juce::MemoryBlock block;
    // getStateInformation fills the block with the whole wrapper, tag and length included.
    p.getStateInformation (block);
    return { static_cast<const char*> (block.getData()), block.getSize() };
}
} // namespace

// The saved bytes are the format: a state with every view value moved comes
// out exactly as the program has always written it, attribute order included.
TEST (StateBytes, NonDefaultViewValuesKeepTheirBytes)
{
    const auto savedTheme = getThemeManager().createThemeXml();
    // The Theme element's values come from this global state, and loading a fresh manager's theme
    // makes them the defaults shown below.
    getThemeManager().readThemeXml (*ThemeManager().createThemeXml());

    NoctavelleAudioProcessor p;
    moveViewValues (p);
    const auto bytes = stateBytes (p);

    // Values left untouched, such as the output switches and the bis settings, appear at their
    // defaults. Floats show their full double expansion, as 1.7f does. The version placeholder is
    // replaced with productVersionText, so the document need not change with each version.
    const auto document = juce::String (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Noctavelle version=\"@VERSION@\" editorW=\"1300\" editorH=\"820\" "
        "loopStartBar=\"3.5\" loopEndBeat=\"18.25\" loopEndManual=\"1\" loopCount=\"2.0\" outputEnabled=\"1\" "
        "midiOutputEnabled=\"1\" internalAudioEnabled=\"1\" mpePitchBendRange=\"48\" midiOutputMode=\"0\" "
        "monoBendRange=\"12\" playbackMode=\"1\" triggerNote=\"62\" scaleHighlight=\"1\" scaleRoot=\"7\" scaleMode=\"4\" "
        "scaleLock=\"1\" scalePredictor=\"1\" viewScrollX=\"9.75\" viewScrollY=\"33.5\" "
        "viewZoomX=\"1.700000047683716\" viewZoomY=\"9.300000190734863\" joinLen=\"1.5\" joinRand=\"1\" "
        "joinRMin=\"0.3\" joinRMax=\"2.75\" noteWidthFactor=\"0.8999999761581421\" pitchPointSize=\"11.0\" "
        "playheadColor=\"-13408615\" playheadOpacity=\"0.449999988079071\" spaceBarDAW=\"1\" bisWave=\"0\" "
        "bisOct=\"0\" bisSemi=\"0\" bisUnison=\"1\" bisDetune=\"25.0\" bisLevel=\"-8.0\" bisAtk=\"0.005\" bisHold=\"0.0\" "
        "bisDec=\"0.1\" bisSus=\"0.7\" bisRel=\"0.05\" bisFiltOn=\"1\" bisFiltType=\"1\" bisFiltCut=\"20000.0\" "
        "bisFiltRes=\"0.0\" bisFiltDrv=\"0.0\" uiTool=\"4\" uiTriplet=\"1\" uiGridVis=\"0\" "
        "uiGridOp=\"0.3499999940395355\" uiClean=\"1\" uiReveal=\"1\" uiFollow=\"1\" uiMarker=\"12.0\" uiExprH=\"333\" "
        "uiRampD=\"24.0\" uiRampT=\"2.5\" uiRampExt=\"1\" uiRampEnd=\"1\" uiStrumAmt=\"1.25\" uiStrumDir=\"1\" "
        "uiStrumKeep=\"0\" uiNoteLen=\"0.75\" uiKbOctave=\"5\"><HostedPlugin/><ParamMappings/><Notes/><Theme "
        "skinIndex=\"0\" customBg=\"-15788246\" customHeader=\"-16117990\" customAccent=\"-14498466\" "
        "customNote=\"-11355549\" customGrid=\"-14800581\"/><SavedDesigns><Design name=\"Moss\" colA=\"-13726889\" "
        "colB=\"-11179217\" grad=\"1\"/></SavedDesigns></Noctavelle>").replace ("@VERSION@", productVersionText).toStdString();

    std::string expected = "VC2!";
    const auto length = (std::uint32_t) document.size();
    // This is the same wrapper as in the binary tests: tag, length low byte first, text, then a
    // zero byte.
    for (int shift = 0; shift < 32; shift += 8)
        expected += (char) ((length >> shift) & 0xff);
    expected += document;
    expected += '\0';
    EXPECT_EQ (bytes, expected);

    // EXPECT_EQ does not return early, so this restore runs even when the bytes differ.
    getThemeManager().readThemeXml (*savedTheme);
}
