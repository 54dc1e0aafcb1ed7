/*
 * Turns a sketch's notes, minus the ghosted ones, into one sorted MIDI track and writes it as a
 * file. renderMidiExportSequence builds one of two forms: in the pitch-wheel form, a bend-range
 * set-up, the plain notes, and one bend stream that follows the leading note; in the MPE form,
 * plain notes, or whole-semitone staircases for notes that have pitch curves. It then sorts the
 * events and pairs note-ons with note-offs. writeMidiExportFile clears the target, writes through
 * juce::MidiFile and removes a failed result; exportMidiToTempFile and saveExportCopy place that
 * file in the temporary folder or copy it to the user's choice.
 */
#include "files/MidiExport.h"

#include <algorithm>
#include <cmath>

#include "engine/OutputMode.h"
#include "platform/FileReplacement.h"
#include "platform/UserFolders.h"

const char* const midiExportFileName = "Noctavelle_export.mid";

namespace
{
// JUCE numbers channels from 1, so this is the first MIDI channel.
constexpr int channel = 1;
// At 480 ticks per quarter note, 0.05 beats is 24 ticks between bend samples.
constexpr double bendStepBeats = 0.05;
constexpr double stairStepBeats = 0.05;
// A note spans [start, end), so the closing staircase sample reads the pitch just inside the end,
// not at it.
constexpr double stairEndLookBack = 0.001;

// The largest delta time a Standard MIDI File can hold. Beats past it cannot
// be written, and clamping to it keeps every loop below finite for notes
// placed absurdly far out by a damaged file.
constexpr double maxTick = 0x0FFFFFFF;
// 268435455 / 480 is about 559240.5 beats.
constexpr double maxBeat = maxTick / midiExportTicksPerQuarterNote;

double clampBeat (double beat)
{
    // NaN and infinities become beat 0, negatives become 0, and 1e12 becomes maxBeat.
    return std::isfinite (beat) ? std::clamp (beat, 0.0, maxBeat) : 0.0;
}

// Beats to ticks, cut toward zero.
double tickOf (double beat)
{
    // For example, 1.2345 beats times 480 is 592.56, which becomes tick 592.
    return std::trunc (clampBeat (beat) * midiExportTicksPerQuarterNote);
}

int clampKey (double key)
{
    if (! (key >= 0.0)) // NaN from a damaged curve as well
        return 0;
    // The cast truncates, so 60.7 becomes key 60; 200 becomes 127.
    return static_cast<int> (std::min (key, 127.0));
}

juce::uint8 noteOnVelocity (const NoteData& note)
{
    // A note-on with velocity 0 would read as a note-off, so 0 is raised to 1.
    return static_cast<juce::uint8> (std::clamp (note.velocity, 1, 127));
}

void addNote (juce::MidiMessageSequence& seq, int key, juce::uint8 velocity, double onTick, double offTick)
{
    seq.addEvent (juce::MidiMessage::noteOn (channel, key, velocity), onTick);
    seq.addEvent (juce::MidiMessage::noteOff (channel, key, static_cast<juce::uint8> (0)), offTick);
}

// The pointers point into `notes`, so that vector must outlive the result and stay unchanged while
// it is used.
std::vector<const NoteData*> exportedNotes (const std::vector<NoteData>& notes)
{
    std::vector<const NoteData*> result;
    for (const auto& note : notes)
        if (! note.ghosted)
            result.push_back (&note);
    return result;
}

//==============================================================================
// Pitch-wheel form

// The note whose pitch curve drives the wheel at `beat`, by the same rule
// as the live output.
const NoteData* leadingNoteAt (const std::vector<const NoteData*>& notes, double beat)
{
    const NoteData* best = nullptr;
    WheelLeadCandidate bestCandidate {};

    for (const auto* note : notes)
    {
        // A half-open span: a note at beat 1 of length 2 covers 1 up to but not including 3, and a
        // note of zero length never leads.
        if (! (note->startBeat <= beat && beat < note->startBeat + note->lengthBeats))
            continue;

        const WheelLeadCandidate candidate { ! note->pitchPoints.empty(), note->startBeat, note->id };
        // The first covering note is taken outright; a later one replaces it only when
        // leadsWheelOver ranks it ahead.
        if (best == nullptr || leadsWheelOver (candidate, bestCandidate))
        {
            best = note;
            bestCandidate = candidate;
        }
    }

    return best;
}

void addBendRangeSetUp (juce::MidiMessageSequence& seq, int bendRange)
{
    // Registered parameter 0, pitch-bend sensitivity: parameter number 0/0, data entry MSB as
    // semitones, LSB as 0 cents.
    seq.addEvent (juce::MidiMessage::controllerEvent (channel, 101, 0), 0.0);
    seq.addEvent (juce::MidiMessage::controllerEvent (channel, 100, 0), 0.0);
    seq.addEvent (juce::MidiMessage::controllerEvent (channel, 6, bendRange & 0x7f), 0.0);
    seq.addEvent (juce::MidiMessage::controllerEvent (channel, 38, 0), 0.0);
    seq.addEvent (juce::MidiMessage::pitchWheel (channel, pitchWheelCentre), 0.0);
}

void addBendStream (juce::MidiMessageSequence& seq, const std::vector<const NoteData*>& notes,
                    int bendRange)
{
    // The ±1e9 seeds are replaced by the first note; the caller passes this function only
    // non-empty lists.
    double lo = 1.0e9;
    double hi = -1.0e9;
    for (const auto* note : notes)
    {
        lo = std::min (lo, note->startBeat);
        hi = std::max (hi, note->startBeat + note->lengthBeats);
    }

    lo = clampBeat (lo);
    hi = clampBeat (hi);

    // The wheel starts at the centre set at tick 0, so a first sample at the centre adds nothing.
    int last = pitchWheelCentre;
    // Stepped by repeated addition, not lo + i * step: files exported
    // before carry their bends at exactly these sums.
    for (; hi > lo; lo += bendStepBeats)
    {
        const auto* lead = leadingNoteAt (notes, lo);
        // In a gap between notes there is no lead, so the wheel goes back to the centre.
        const int bend = pitchWheelValueFor (lead != nullptr ? lead->pitchOffsetAtBeat (lo) : 0.0, bendRange);

        if (bend != last)
        {
            seq.addEvent (juce::MidiMessage::pitchWheel (channel, bend), tickOf (lo));
            last = bend;
        }
    }

    // Ends at the latest note end, so the wheel is centred after the last note.
    seq.addEvent (juce::MidiMessage::pitchWheel (channel, pitchWheelCentre), tickOf (hi));
}

void renderPitchWheelForm (juce::MidiMessageSequence& seq, const std::vector<const NoteData*>& notes,
                           int bendRange)
{
    addBendRangeSetUp (seq, bendRange);

    for (const auto* note : notes)
        addNote (seq, clampKey (note->noteNumber), noteOnVelocity (*note),
                 tickOf (note->startBeat), tickOf (note->startBeat + note->lengthBeats));

    // With every note ghosted there is nothing to bend, and no span to close.
    if (! notes.empty())
        addBendStream (seq, notes, bendRange);
}

//==============================================================================
// MPE form

struct StairSample
{
    double beat;
    int key;
};

int stairKey (const NoteData& note, double beat)
{
    // std::round takes halves away from zero.
    return clampKey (note.noteNumber + std::round (note.pitchOffsetAtBeat (beat)));
}

std::vector<StairSample> stairSamples (const NoteData& note)
{
    const double start = clampBeat (note.startBeat);
    const double end = clampBeat (note.startBeat + note.lengthBeats);

    std::vector<StairSample> samples;
    // For example, start 0 and end 0.12 give samples at 0, 0.05 and 0.1, then the closing one at
    // 0.12, which is keyed at 0.119. A note of zero length gets only the closing sample.
    for (double b = start; b < end; b += stairStepBeats)
        samples.push_back ({ b, stairKey (note, b) });

    // The closing sample only marks where the last step ends.
    samples.push_back ({ end, stairKey (note, end - stairEndLookBack) });
    return samples;
}

void addStaircase (juce::MidiMessageSequence& seq, const NoteData& note)
{
    const auto samples = stairSamples (note);
    const auto velocity = noteOnVelocity (note);
    // The closing sample means `samples` is never empty, so this cannot wrap.
    const size_t lastIndex = samples.size() - 1;

    size_t runStart = 0;
    // Consecutive samples with equal keys merge into one note. For keys 60, 60, 61 and then the
    // closing 61, key 60 plays from 0 to 0.1 and key 61 from 0.1 to the end; the closing sample
    // always ends the last run.
    for (size_t i = 1; i <= lastIndex; ++i)
    {
        if (samples[i].key == samples[runStart].key && i != lastIndex)
            continue;

        const double onTick = tickOf (samples[runStart].beat);
        const double offTick = tickOf (samples[i].beat);
        // A run too short to span a whole tick (0.001 to 0.002 beats are both tick 0) is dropped.
        if (offTick > onTick)
            addNote (seq, samples[runStart].key, velocity, onTick, offTick);

        runStart = i;
    }
}

void renderMpeForm (juce::MidiMessageSequence& seq, const std::vector<const NoteData*>& notes)
{
    for (const auto* note : notes)
    {
        if (note->pitchPoints.empty())
            addNote (seq, clampKey (note->noteNumber), noteOnVelocity (*note),
                     tickOf (note->startBeat), tickOf (note->startBeat + note->lengthBeats));
        else
            addStaircase (seq, *note);
    }
}

bool writeSequence (const juce::MidiMessageSequence& seq, juce::OutputStream& out)
{
    juce::MidiFile file;
    file.setTicksPerQuarterNote (midiExportTicksPerQuarterNote);
    file.addTrack (seq);
    // MIDI file type 1.
    return file.writeTo (out, 1);
}
} // namespace

//==============================================================================
juce::MidiMessageSequence renderMidiExportSequence (const std::vector<NoteData>& notes,
                                                    int outputMode, int monoBendRange)
{
    const auto exported = exportedNotes (notes);
    juce::MidiMessageSequence seq;

    // Any mode other than midiExportPitchWheelMode takes the MPE form.
    if (outputMode == midiExportPitchWheelMode)
        renderPitchWheelForm (seq, exported, clampBendRange (monoBendRange));
    else
        renderMpeForm (seq, exported);

    // Events were added grouped by kind, not by time, so they are sorted before note-ons are
    // matched to their note-offs.
    seq.sort();
    seq.updateMatchedPairs();
    return seq;
}

bool writeMidiExportFile (const std::vector<NoteData>& notes, int outputMode, int monoBendRange,
                          const juce::File& target)
{
    // Rendered before the target is touched.
    const auto seq = renderMidiExportSequence (notes, outputMode, monoBendRange);

    // An output stream appends to an existing file, so clear the name first
    // (an empty folder of that name goes too).
    if (target.exists() && ! target.deleteFile())
        return false;

    bool written = false;
    {
        // The stream's scope ends before the deleteFile call below, so the file is closed when it
        // is removed.
        juce::FileOutputStream out (target, 16384);
        written = out.openedOk() && writeSequence (seq, out);
        // An error that only shows when the data is flushed still counts as a failed write.
        out.flush();
        written = written && out.getStatus().wasOk();
    }

    if (! written)
        target.deleteFile();

    return written;
}

juce::File exportMidiToTempFile (const std::vector<NoteData>& notes, int outputMode, int monoBendRange)
{
    // Only a list with no notes at all gets this; a list of ghosted notes still writes a file,
    // which in the pitch-wheel form holds only the set-up.
    if (notes.empty())
        return {};

    const auto file = getUserFolders().getTemporaryFolder().getChildFile (midiExportFileName);
    // The result is not checked: on failure the returned file does not exist, because
    // writeMidiExportFile removed it.
    writeMidiExportFile (notes, outputMode, monoBendRange, file);
    return file;
}

bool saveExportCopy (const juce::File& exported, const juce::File& target, juce::String* why)
{
    // The same file under this platform's rules for the case of names.
    if (exported == target && exported.existsAsFile())
        return true;

    return replaceFileWithCopy (target, exported, why);
}
