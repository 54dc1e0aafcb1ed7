// Standard MIDI Files from anywhere, as Import and Merge read them: no
// crash, no hang, every note lies where a sketch can hold it, and the events
// counted before reading are the framework's own count.
#include <cmath>

#include <juce_audio_basics/juce_audio_basics.h>

#include "FuzzSupport.h"
#include "engine/NoteBounds.h"
#include "engine/NoteXml.h"
#include "files/MidiEventCount.h"
#include "files/MidiFileImport.h"

namespace
{
std::size_t frameworkEventCount (const uint8_t* data, size_t size)
{
    juce::MemoryInputStream stream (data, size, false);
    juce::MidiFile file;
    file.readFrom (stream, false);
    std::size_t events = 0;
    for (int t = 0; t < file.getNumTracks(); ++t)
        events += (std::size_t) file.getTrack (t)->getNumEvents();
    return events;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzEnvironment::get();
    const auto notes = MidiFileImport::read (data, size).notes;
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

    const auto counted = countMidiFileEvents (data, size, MidiFileImport::maxEvents);
    if (counted <= MidiFileImport::maxEvents && counted != frameworkEventCount (data, size))
        fuzzFailure ("the event count differs from the framework's");
    return 0;
}
