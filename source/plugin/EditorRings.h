#pragma once

#include "engine/PreviewMidiFifo.h"
#include "engine/RecordedNoteFifo.h"
#include "engine/ScopeFeed.h"

// The lock-free channels between the editor and block processing: note
// previews going to the audio thread, recorded notes coming back to the
// editor's timer, and the oscilloscope's feed. Each has one writer and one
// reader per direction and never makes either side wait.
struct EditorRings
{
    PreviewMidiFifo previewFifo;
    RecordedNoteFifo recordedNotes;
    ScopeFeed scope;
};
