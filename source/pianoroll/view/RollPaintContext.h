#pragma once

#include <bitset>
#include <memory>
#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "engine/InstanceRegistry.h"
#include "engine/NoteData.h"
#include "files/ScanRow.h"
#include "pianoroll/model/RollNoteIndex.h"
#include "pianoroll/model/RollGeometry.h"
#include "pianoroll/model/RollModel.h"

class ThemeManager;
struct RollImages;

// The audio scan as one frame shows it: the published rows (shared, not
// copied), the display settings and a running analysis's progress.
struct RollScanView
{
    std::shared_ptr<const std::vector<ScanRow>> rows;
    float opacity = 0.5f;
    float thresholdDb = -45.0f;
    float brightness = 1.5f;
    bool audioEnabled = false;                // the file is heard under the sketch
    float gain = 0.5f;
    bool busy = false;
    float progress = 0.0f;
    juce::String lentFileWaitedFor;           // the scan waits for this file to be given back
};

// What the roll reads of other threads and of the processor, once per frame.
struct RollLiveState
{
    double playheadBeat = 0.0;
    bool playing = false;
    bool bound = false;                       // a processor is attached
    bool pitchWheelOutput = false;            // every note shares one pitch wheel
    bool bypassed = false;
    bool outputEnabled = true;
    bool recordingPlays = false;              // playback records: the captured end wins
    double recordEndBeat = 0.0;
    bool hideGhostsDuringPlayback = false;
    int otherInstances = 0;
    // From the registry, only while another instance is there or the Link
    // panel is open: every instance in registry order (this one flagged), and
    // the shared list of every other instance's notes, the hidden ones included.
    std::vector<LinkedInstanceInfo> linkedInstances;
    std::shared_ptr<const std::vector<LinkedNote>> linkedNotes;
    const std::vector<LinkedNote>& getLinkedNotes() const
    {
        static const std::vector<LinkedNote> none;
        return linkedNotes != nullptr ? *linkedNotes : none;
    }
    double tempo = 120.0;                     // beats per minute; 120 while unbound
    std::bitset<128> builtInHeldKeys;         // keys the built-in synthesizer holds
    juce::Point<int> pointer { -1, -1 };      // the mouse over the roll, in whole pixels
    double nowMs = 0.0;                       // the roll's clock when the frame was read
    RollScanView scan;                        // empty without a scanner
};

// What every layer paints from, read-only: the roll's model, its copy of the
// notes with their time index, the theme, the images, the geometry at the
// size being painted and the live values of this frame.
struct RollPaintContext
{
    const RollModel& model;
    const std::vector<NoteData>& notes;
    const RollNoteIndex& noteIndex;
    const ThemeManager& theme;
    const RollImages& images;
    RollGeometry geometry;
    RollLiveState live;

    int getLaneTotalHeight() const noexcept { return model.lane.getLaneTotalHeight(); }

    // Right of the key strip, below the header, above the expression lane.
    juce::Rectangle<float> getNoteArea() const noexcept
    {
        return { RollView::keyStripWidth, RollView::headerHeight,
                 (float) geometry.getWidth() - RollView::keyStripWidth,
                 (float) (geometry.getHeight() - getLaneTotalHeight()) - RollView::headerHeight };
    }

    float getNoteBottom() const noexcept { return (float) (geometry.getHeight() - getLaneTotalHeight()); }
};
