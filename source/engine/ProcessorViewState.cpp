#include "engine/ProcessorViewState.h"

#include "engine/NoteEdits.h"
#include "engine/StateValues.h"

namespace
{
// What the piano roll can reach. A sketch file is outside input: a zoom of 0
// or text would divide by zero in the roll's geometry, a scale index beyond
// the 12-entry scale table would read past it, a keyboard octave beyond 8
// would play notes past 127.
constexpr int scaleCount = 12;
constexpr int toolCount = 8;        // Pencil .. Camera
constexpr int followModeCount = 4;  // off, playhead, camera path, note
constexpr int strumDirectionCount = 3;
constexpr double furthestBeat = 1.0e6;
constexpr double totalRows = 128.0;

// The set's default when the value is no member of 0 .. count - 1.
int readIndexAttribute (const juce::XmlElement& e, const char* name, int defaultValue, int count)
{
    const int value = readIntAttribute (e, name, defaultValue);
    return (value >= 0 && value < count) ? value : defaultValue;
}

float readFloatInRange (const juce::XmlElement& e, const char* name, float defaultValue,
                       double minValue, double maxValue)
{
    return static_cast<float> (readDoubleAttribute (e, name, defaultValue, minValue, maxValue));
}

void writeDesign (juce::XmlElement& parent, const SavedDesign& design)
{
    auto* e = parent.createNewChildElement ("Design");
    e->setAttribute ("name", design.name);
    setColourAttribute (*e, "colA", design.colA);
    setColourAttribute (*e, "colB", design.colB);
    setBoolAttribute (*e, "grad", design.grad);
}

SavedDesign readDesign (const juce::XmlElement& e)
{
    const SavedDesign defaults;
    SavedDesign design;
    design.name = e.getStringAttribute ("name", defaults.name);
    design.colA = readColourAttribute (e, "colA", defaults.colA);
    design.colB = readColourAttribute (e, "colB", defaults.colB);
    design.grad = readBoolAttribute (e, "grad", defaults.grad);
    return design;
}
} // namespace

void ProcessorViewState::writeEditorAttributes (juce::XmlElement& root) const
{
    setBoolAttribute (root, "scaleHighlight", scaleHighlight);
    setIntAttribute (root, "scaleRoot", scaleRoot);
    setIntAttribute (root, "scaleMode", scaleMode);
    setBoolAttribute (root, "scaleLock", scaleLock);
    setBoolAttribute (root, "scalePredictor", scalePredictor);
    setFloatAttribute (root, "viewScrollX", viewScrollX);
    setFloatAttribute (root, "viewScrollY", viewScrollY);
    setFloatAttribute (root, "viewZoomX", viewZoomX);
    setFloatAttribute (root, "viewZoomY", viewZoomY);
    setDoubleAttribute (root, "joinLen", joinLen);
    setBoolAttribute (root, "joinRand", joinRand);
    setDoubleAttribute (root, "joinRMin", joinRMin);
    setDoubleAttribute (root, "joinRMax", joinRMax);
    setFloatAttribute (root, "noteWidthFactor", noteWidthFactor);
    setFloatAttribute (root, "pitchPointSize", pitchPointSize);
    setColourAttribute (root, "playheadColor", playheadColor);
    setFloatAttribute (root, "playheadOpacity", playheadOpacity);
    setBoolAttribute (root, "spaceBarDAW", spaceBarDAW);
}

void ProcessorViewState::readEditorAttributes (const juce::XmlElement& root)
{
    const ProcessorViewState d;

    scaleHighlight = readBoolAttribute (root, "scaleHighlight", d.scaleHighlight);
    scaleRoot = readIntAttribute (root, "scaleRoot", d.scaleRoot, 0, scaleCount - 1);
    scaleMode = readIndexAttribute (root, "scaleMode", d.scaleMode, scaleCount);
    scaleLock = readBoolAttribute (root, "scaleLock", d.scaleLock);
    scalePredictor = readBoolAttribute (root, "scalePredictor", d.scalePredictor);

    // The union of the bounds the roll's zoom gestures keep.
    viewScrollX = readFloatInRange (root, "viewScrollX", d.viewScrollX, 0.0, furthestBeat);
    viewScrollY = readFloatInRange (root, "viewScrollY", d.viewScrollY, 0.0, totalRows);
    viewZoomX = readFloatInRange (root, "viewZoomX", d.viewZoomX, 0.1, 80.0);
    viewZoomY = readFloatInRange (root, "viewZoomY", d.viewZoomY, 0.5, 40.0);

    // The join dialog's lengths run from "Inst" (0.01) to 4 beats.
    joinLen = readDoubleAttribute (root, "joinLen", d.joinLen, 0.01, 4.0);
    joinRand = readBoolAttribute (root, "joinRand", d.joinRand);
    joinRMin = readDoubleAttribute (root, "joinRMin", d.joinRMin, 0.01, 4.0);
    joinRMax = readDoubleAttribute (root, "joinRMax", d.joinRMax, 0.01, 4.0);

    // The DESIGN panel's sliders.
    noteWidthFactor = readFloatInRange (root, "noteWidthFactor", d.noteWidthFactor, 0.1, 2.0);
    pitchPointSize = readFloatInRange (root, "pitchPointSize", d.pitchPointSize, 0.0, 24.0);
    playheadColor = readColourAttribute (root, "playheadColor", d.playheadColor);
    playheadOpacity = readFloatInRange (root, "playheadOpacity", d.playheadOpacity, 0.0, 1.0);

    spaceBarDAW = readBoolAttribute (root, "spaceBarDAW", d.spaceBarDAW);
}

void ProcessorViewState::writeUiAttributes (juce::XmlElement& root) const
{
    setIntAttribute (root, "uiTool", uiTool);
    setBoolAttribute (root, "uiTriplet", uiTriplet);
    setBoolAttribute (root, "uiGridVis", uiGridVis);
    setFloatAttribute (root, "uiGridOp", uiGridOp);
    setBoolAttribute (root, "uiClean", uiClean);
    setBoolAttribute (root, "uiReveal", uiReveal);
    setIntAttribute (root, "uiFollow", uiFollow);
    setDoubleAttribute (root, "uiMarker", uiMarker);
    setIntAttribute (root, "uiExprH", uiExprH);
    setDoubleAttribute (root, "uiRampD", uiRampD);
    setDoubleAttribute (root, "uiRampT", uiRampT);
    setBoolAttribute (root, "uiRampExt", uiRampExt);
    setBoolAttribute (root, "uiRampEnd", uiRampEnd);
    setDoubleAttribute (root, "uiStrumAmt", uiStrumAmt);
    setIntAttribute (root, "uiStrumDir", uiStrumDir);
    setBoolAttribute (root, "uiStrumKeep", uiStrumKeep);
    setDoubleAttribute (root, "uiNoteLen", uiNoteLen);
    setIntAttribute (root, "uiKbOctave", uiKbOctave);
}

void ProcessorViewState::readUiAttributes (const juce::XmlElement& root)
{
    const ProcessorViewState d;

    uiTool = readIndexAttribute (root, "uiTool", d.uiTool, toolCount);
    uiTriplet = readBoolAttribute (root, "uiTriplet", d.uiTriplet);
    uiGridVis = readBoolAttribute (root, "uiGridVis", d.uiGridVis);
    uiGridOp = readFloatInRange (root, "uiGridOp", d.uiGridOp, 0.0, 1.0);
    uiClean = readBoolAttribute (root, "uiClean", d.uiClean);
    uiReveal = readBoolAttribute (root, "uiReveal", d.uiReveal);
    uiFollow = readIndexAttribute (root, "uiFollow", d.uiFollow, followModeCount);
    uiMarker = readDoubleAttribute (root, "uiMarker", d.uiMarker, 0.0, furthestBeat);
    uiExprH = readIntAttribute (root, "uiExprH", d.uiExprH, 60, 400);

    // Ramp depth slider 1..48 semitones; the ramp time is at most the time
    // slider's 4 beats and may be cut to a short note's length; the strum
    // amount slider ends at 2 beats.
    uiRampD = readDoubleAttribute (root, "uiRampD", d.uiRampD, 1.0, 48.0);
    uiRampT = readDoubleAttribute (root, "uiRampT", d.uiRampT, 0.0, 4.0);
    uiRampExt = readBoolAttribute (root, "uiRampExt", d.uiRampExt);
    uiRampEnd = readBoolAttribute (root, "uiRampEnd", d.uiRampEnd);
    uiStrumAmt = readDoubleAttribute (root, "uiStrumAmt", d.uiStrumAmt, 0.0, 2.0);
    uiStrumDir = readIndexAttribute (root, "uiStrumDir", d.uiStrumDir, strumDirectionCount);
    uiStrumKeep = readBoolAttribute (root, "uiStrumKeep", d.uiStrumKeep);

    uiNoteLen = readDoubleAttribute (root, "uiNoteLen", d.uiNoteLen, minNoteLengthBeats, furthestBeat);
    uiKbOctave = readIntAttribute (root, "uiKbOctave", d.uiKbOctave, 0, 8);
}

std::unique_ptr<juce::XmlElement> ProcessorViewState::createSavedDesignsXml() const
{
    if (savedDesigns.empty())
        return nullptr;

    auto e = std::make_unique<juce::XmlElement> ("SavedDesigns");
    for (const auto& design : savedDesigns)
        writeDesign (*e, design);
    return e;
}

void ProcessorViewState::readSavedDesigns (const juce::XmlElement& savedDesignsElement)
{
    savedDesigns.clear();
    for (const auto* child : savedDesignsElement.getChildIterator())
        savedDesigns.push_back (readDesign (*child));
}
