#include "files/MidiFileImport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/NoteBounds.h"
#include "files/MidiEventCount.h"
#include "platform/RegularFile.h"
#include "engine/NoteXml.h"

namespace
{
// Where an event lies in beats: by ticks for a file counted in quarter
// notes; by seconds at one tempo for a file counted in SMPTE frames.
class BeatClock
{
public:
    // An SMPTE tick lasts a fixed time, whatever the tempo events say. The
    // framework's own conversion first gathers every tempo and time
    // signature event of every track into one sorted list, one insertion
    // at a time, which is quadratic in a file made of tempo events.
    explicit BeatClock (const juce::MidiFile& file)
    {
        const auto format = file.getTimeFormat();
        if (format > 0)
        {
            ticksPerQuarter = format;
            return;
        }
        tempo = firstTempo (file);
        ticksPerSecond = -(format >> 8) * (format & 0xff);
    }

    // False for an SMPTE division whose frames or subframes count zero,
    // which no clock can run on.
    static bool isUsable (short format)
    {
        if (format > 0)
            return true;
        const int framesPerSecond = -(format >> 8);
        const int subframes = format & 0xff;
        return framesPerSecond > 0 && subframes > 0;
    }

    double beatOf (const juce::MidiMessage& m) const
    {
        return ticksPerQuarter > 0 ? m.getTimeStamp() / ticksPerQuarter : m.getTimeStamp() / ticksPerSecond * tempo / 60.0;
    }

private:
    static double firstTempo (const juce::MidiFile& file)
    {
        if (file.getNumTracks() == 0)
            return MidiFileImport::defaultTempo;
        for (const auto* holder : *file.getTrack (0))
        {
            const auto& m = holder->message;
            if (m.isTempoMetaEvent())
            {
                const auto secondsPerQuarter = m.getTempoSecondsPerQuarterNote();
                if (secondsPerQuarter > 0.0)
                    return 60.0 / secondsPerQuarter;
            }
        }
        return MidiFileImport::defaultTempo;
    }

    int ticksPerQuarter = 0;
    double tempo = MidiFileImport::defaultTempo;
    int ticksPerSecond = 0;
};

// Open note starts per channel and key, latest on top, kept for the whole
// file so a note-off in a later track can close a note-on of an earlier one.
class NotePairing
{
public:
    NotePairing (std::vector<NoteData>& result, bool keepVelocities) : notes (result), keepVelocity (keepVelocities) {}

    void noteOn (int slot, double beat, int velocity) { open[(size_t) slot].push_back ({ beat, velocity }); }

    // False once the file holds more notes than a sketch may.
    bool noteOff (int slot, int key, double beat)
    {
        auto& starts = open[(size_t) slot];
        if (starts.empty())
            return true;

        const auto start = starts.back();
        NoteData note;
        note.noteNumber = key;
        if (keepVelocity)
            note.velocity = std::clamp (start.velocity, 1, 127);
        note.startBeat = noteBounds::clampStart (start.beat);
        note.lengthBeats = beat - start.beat;
        if (! (note.lengthBeats >= MidiFileImport::shortestLength))
            note.lengthBeats = MidiFileImport::fallbackLength;
        note.lengthBeats = noteBounds::clampLength (note.lengthBeats, MidiFileImport::shortestLength);
        starts.pop_back();
        notes.push_back (std::move (note));
        return ! isFull();
    }

    bool isFull() const { return notes.size() > (size_t) maxSketchNotes; }

private:
    struct OpenNote
    {
        double beat;
        int velocity;
    };
    std::array<std::vector<OpenNote>, 16 * 128> open;
    std::vector<NoteData>& notes;
    bool keepVelocity;
};

int slotOf (int channel, int key) { return (channel - 1) * 128 + key; }

// One track's events in order. The framework's pairing, modelled in one
// pass: a note-on of a key that sounds in this track ends it first.
bool readTrack (const juce::MidiMessageSequence& track, const BeatClock& clock, NotePairing& pairing)
{
    std::array<bool, 16 * 128> sounding {};
    for (const auto* holder : track)
    {
        const auto& m = holder->message;
        const bool on = m.isNoteOn();
        if (! on && ! m.isNoteOff())
            continue;

        // The framework copies a file's data bytes as they stand.
        const int key = m.getNoteNumber();
        if (key < 0 || key > 127)
            continue;

        const int slot = slotOf (m.getChannel(), key);
        const double beat = clock.beatOf (m);
        if (! std::isfinite (beat))
            return false;
        if (on)
        {
            if (sounding[(size_t) slot] && ! pairing.noteOff (slot, key, std::max (0.0, beat)))
                return false;
            pairing.noteOn (slot, std::max (0.0, beat), m.getVelocity());
            sounding[(size_t) slot] = true;
        }
        else
        {
            sounding[(size_t) slot] = false;
            if (! pairing.noteOff (slot, key, std::max (0.0, beat)))
                return false;
        }
    }
    return true;
}
} // namespace

NotesFileResult MidiFileImport::read (const void* data, std::size_t size, bool keepVelocities)
{
    using Status = NotesFileResult::Status;
    if (data == nullptr || size == 0)
        return {};
    if (size > maxFileBytes || countMidiFileEvents (static_cast<const std::uint8_t*> (data), size, maxEvents) > maxEvents)
        return { Status::tooLarge, {} };

    juce::MemoryInputStream stream (data, size, false);
    juce::MidiFile file;
    // The framework's own note-off matching searches each track once per
    // note-on; the pairing below does the same in one pass.
    if (! file.readFrom (stream, false) || ! BeatClock::isUsable (file.getTimeFormat()))
        return {};

    const BeatClock clock (file);
    std::vector<NoteData> notes;
    NotePairing pairing (notes, keepVelocities);
    for (int t = 0; t < file.getNumTracks(); ++t)
        if (! readTrack (*file.getTrack (t), clock, pairing))
            return { pairing.isFull() ? Status::tooLarge : Status::noNotes, {} };
    return NotesFileResult::of (std::move (notes));
}

NotesFileResult MidiFileImport::readFile (const juce::File& file, bool keepVelocities)
{
    juce::MemoryBlock data;
    const OpenedRegularFile opened (file, (size_t) maxFileBytes);
    const auto got = opened.readAll (data);
    if (got != RegularFileRead::read)
        return NotesFileResult::refused (got, opened.wasLent());
    return read (data.getData(), data.getSize(), keepVelocities);
}
