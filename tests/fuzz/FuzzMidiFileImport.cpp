// Standard MIDI Files from anywhere, as Import and Merge read them: no
// crash, no hang, and every note lies where a sketch can hold it.
#include <cmath>

#include "FuzzSupport.h"
#include "engine/NoteBounds.h"
#include "engine/NoteXml.h"
#include "files/MidiFileImport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzEnvironment::get();
    const auto notes = MidiFileImport::read (data, size);
    if (notes.size() > (size_t) maxSketchNotes)
        fuzzFailure ("more notes than a sketch holds");

    for (const auto& n : notes)
    {
        if (n.noteNumber < 0 || n.noteNumber > 127)
            fuzzFailure ("a note number out of range");
        if (! (n.startBeat >= 0.0) || ! std::isfinite (n.startBeat))
            fuzzFailure ("a negative or non-finite start");
        if (! (n.lengthBeats >= MidiFileImport::shortestLength) || ! std::isfinite (n.lengthBeats))
            fuzzFailure ("a length shorter than the shortest");
        if (n.startBeat > noteBounds::latestStart || n.lengthBeats > noteBounds::longestLength)
            fuzzFailure ("a note beyond the bounds every reader keeps");
    }
    return 0;
}
