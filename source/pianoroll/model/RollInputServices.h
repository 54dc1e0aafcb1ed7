#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/InstanceRegistry.h"

class LfoDialogAnchors;

// What the note area's gestures reach outside the model and the store: the
// preview ring, the output's bend range, the roll's refresh of its copy of
// the notes and an open LFO dialog. Any of them may be missing: an unbound roll previews nothing and
// bends within 48 semitones.
struct RollInputServices
{
    // Channel-16 previews; empty while no processor is bound.
    std::function<void (const juce::MidiMessage&)> sendPreview;
    // Whether previews reach a processor now; empty means while sendPreview is set.
    std::function<bool()> previewBound;
    // The output's pitch-bend range in semitones; empty means 48.
    std::function<int()> bendRange;
    // Re-copies the store's notes into the roll's copy after an edit.
    std::function<void()> refresh;
    // The other instances, copied from the registry at each call; empty
    // while no processor is bound, when the Link panel takes no press.
    std::function<std::vector<LinkedInstanceInfo>()> linkedInstances;
    std::function<std::vector<LinkedNote>()> linkedNotes;
    std::function<bool()> linkBound;
    // The open pitch LFO dialog, or null.
    LfoDialogAnchors* lfoDialog = nullptr;

    bool canPreview() const { return sendPreview && (! previewBound || previewBound()); }
    int getBendRange() const { return bendRange ? bendRange() : 48; }
};
