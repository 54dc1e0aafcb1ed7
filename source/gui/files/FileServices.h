#pragma once

#include <functional>
#include <memory>

#include <juce_core/juce_core.h>

#include "engine/NoteStore.h"
#include "engine/OutputSettings.h"
#include "engine/ProcessorViewState.h"
#include "engine/StateBinary.h"
#include "engine/TransportState.h"
#include "files/AudioScanner.h"
#include "files/OfflineExporter.h"

// What the file actions act on, filled by the program that owns it all (the
// processor, through its editor). The actions read and edit the sketch's
// parts directly; the whole state and the audio render go through the
// owner, which alone knows how they are made.
struct FileServices
{
    NoteStore& noteStore;
    ProcessorViewState& viewState;
    TransportState& transport;
    OutputSettings& output;
    AudioScanner& audioScanner;
    // Replaces the sketch with a state read from a file.
    std::function<void (StateDocument)> applyState;
    // The sketch's saved state, as a sketch file holds it.
    std::function<void (juce::MemoryBlock&)> saveState;
    // A new exporter that renders through the owner's sounding instrument.
    std::function<std::unique_ptr<OfflineExporter>()> makeExporter;
};
