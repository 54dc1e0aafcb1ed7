#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "engine/SavedDesign.h"

// The processor's copy of the editor's view settings: scale highlight, scroll
// and zoom, join settings, note design, the space-bar choice, the piano roll's
// tool, grid and generator settings, and the saved note designs. Each member
// is one root attribute of the saved state under its own name. The editor
// copies them into the piano roll when it opens and back while it lives; the
// audio thread never reads them.
//
// Start values are what a state without the attribute reads as. Reading
// keeps every value within what the piano roll can reach, because a sketch
// file may come from anywhere; writing stores the values as they stand.
struct ProcessorViewState
{
    // editor size and the manual loop end; the processor writes and reads
    // these with its session attributes
    int editorW = 1200;
    int editorH = 750;
    double loopEndBeat = -1.0;
    bool loopEndManual = false;

    // scale highlight
    bool scaleHighlight = false;
    int scaleRoot = 0;
    int scaleMode = 0;
    bool scaleLock = false;
    bool scalePredictor = false;

    // piano roll scroll and zoom
    float viewScrollX = 0.0f;
    float viewScrollY = 55.0f;
    float viewZoomX = 2.0f;
    float viewZoomY = 5.12f;

    // join generator
    double joinLen = 0.5;
    bool joinRand = false;
    double joinRMin = 0.01;
    double joinRMax = 1.0;

    // note design
    float noteWidthFactor = 0.35f;
    float pitchPointSize = 14.0f;
    std::uint32_t playheadColor = 0xFFFBBF24;
    float playheadOpacity = 1.0f;

    bool spaceBarDAW = false;

    // piano roll
    int uiTool = 0;
    bool uiTriplet = false;
    bool uiGridVis = true;
    float uiGridOp = 0.5f;
    bool uiClean = false;
    bool uiReveal = false;
    int uiFollow = 0;
    double uiMarker = 0.0;
    int uiExprH = 120;
    double uiRampD = 7.0;
    double uiRampT = 0.25;
    bool uiRampExt = false;
    bool uiRampEnd = false;
    double uiStrumAmt = 0.125;
    int uiStrumDir = 0;
    bool uiStrumKeep = true;
    double uiNoteLen = 1.0;
    int uiKbOctave = 3;

    std::vector<SavedDesign> savedDesigns;

    // scaleHighlight .. spaceBarDAW, in the document's order.
    void writeEditorAttributes (juce::XmlElement& root) const;
    void readEditorAttributes (const juce::XmlElement& root);

    // uiTool .. uiKbOctave, in the document's order.
    void writeUiAttributes (juce::XmlElement& root) const;
    void readUiAttributes (const juce::XmlElement& root);

    // "SavedDesigns" with one "Design" per entry; nullptr when the list is empty.
    std::unique_ptr<juce::XmlElement> createSavedDesignsXml() const;
    // Replaces the list with one design per child element, whatever its tag.
    void readSavedDesigns (const juce::XmlElement& savedDesignsElement);
};
