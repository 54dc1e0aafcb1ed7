#pragma once

#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "generators/ChordShape.h"
#include "generators/ChordStampSettings.h"
#include "pianoroll/model/CustomChordDialogState.h"
#include "settings/CustomChordDef.h"

// The Stamp tool's chords: the settings the Chords panel edits, the user's
// custom chords with the Custom family built from them, the stamp gesture
// in progress, the panel's placement and the Create Custom Chord dialog.
// None of it is saved with the sketch.
struct RollChords
{
    ChordStampSettings settings;
    std::vector<CustomChordDef> customChords;
    std::vector<ChordShape> customShapes;   // one per custom chord, in order

    // The pointer as last seen by the Stamp tool; -1, -1 before any.
    juce::Point<float> mousePosition { -1.0f, -1.0f };
    bool stampDragging = false;
    double dragStartBeat = 0.0;
    int dragRoot = 60;
    // The press selects or moves notes instead of stamping: no ghost.
    bool pressOnNotes = false;

    juce::Point<float> panelDragOffset;
    bool panelDragging = false;
    juce::Point<float> panelLastDragPosition;

    CustomChordDialogState dialog;

    //==========================================================================
    // The shapes of a family: the fixed tables, or this roll's Custom list.
    const std::vector<ChordShape>& familyShapes (int family) const;
    // The current chord; "Single" for an empty family. A stale index is
    // clamped on every read, never changed.
    const ChordShape& currentShape() const;
    std::vector<int> currentIntervals() const { return currentShape().intervals; }
    juce::String currentName() const { return currentShape().name; }

    void rebuildCustomShapes();

    // The panel's and the wheel's steps; each keeps the inversion within the
    // chord's notes. An empty family holds chord index 0.
    void selectFamily (int family);
    void selectChord (int chordIndex);
    void selectInversion (int inversion);
    void stepFamily (int step);
    void stepChord (int step);
    void stepInversion (int step);
    // 0.5, 0.75, 1.0, 0.25, 0.5, ...
    void stepGate();

    // One wheel event with the Stamp tool: deltas gather until they reach
    // 0.15, then step once (Ctrl: family, Shift: inversion, else chord).
    // True when a step was taken.
    bool wheel (float deltaY, bool ctrl, bool shift);

    // Makes a chord of the Custom family current, in root position.
    void selectCustomChord (int index);
    // Removes a custom chord (nothing when out of range) and keeps the
    // Custom family's index valid.
    void deleteCustomChord (int index);

private:
    void clampInversion();
    int familySize (int family) const { return (int) familyShapes (family).size(); }
};
