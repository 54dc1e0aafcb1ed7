#pragma once

#include <juce_graphics/juce_graphics.h>

struct ChordPanelControls;

// What the Stamp and Perform gestures need of the roll beyond its model and
// store: the Chords panel as last painted, the user's chord file, the
// prompts and menus that outlive a press, the playhead and the preview
// sound. The roll provides it; tests give a fake.
class RollChordServices
{
public:
    virtual ~RollChordServices() = default;

    virtual const ChordPanelControls& getChordPanel() const = 0;

    // Merges the roll's custom chords with the file and writes them; on
    // failure the roll shows a toast and keeps its list. True when written.
    virtual bool saveCustomChords() = 0;
    // Tells the user that no further chord fits the chord file.
    virtual void reportChordListFull() = 0;
    // The "Chord Name" prompt for the open dialog, answered later.
    virtual void promptChordName() = 0;
    // The one-item menu deleting the current custom chord, answered later.
    virtual void showCustomChordMenu() = 0;

    virtual bool isPlaying() const = 0;
    virtual double getPlayheadBeat() const = 0;
    virtual double getTimelineEndBeat() = 0;
    // The Perform tool's sound of the pressed pitch; a release silences it.
    virtual void startPerformPreview (int noteNumber) = 0;
    // The roll's timer, which samples a Perform gesture while it runs.
    virtual void startRollTimer() = 0;
};
