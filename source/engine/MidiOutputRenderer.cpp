#include "engine/MidiOutputRenderer.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int masterChannel = 1;
constexpr int firstMemberChannel = 2;
constexpr int numSubSteps = 16;
constexpr double seekTolerance = 0.1;       // beats between blocks before a jump is a seek
constexpr double minBlockSpan = 1.0e-4;     // beats; shorter blocks get no sub-steps
constexpr int chasedNoteOnSample = 1;       // after the controllers sent at sample 0
constexpr int eventCapacity = 4096;         // a busy block needs about 1,100, the busiest about 1,600
// Notes starting in one block past this many are passed over, earliest in
// list order first. No voice frees within a block, so each of them could
// only steal a voice started in the same block and sound for less than a
// block, while their messages (up to eight a start) would overflow the
// block's event list and the host's buffer on the audio thread.
constexpr int maxStartsPerBlock = 64;
constexpr int minStartedCapacity = 4096;    // notes started between two seeks, even for small lists
constexpr double forgettableLag = 1.0;      // beats behind the play position: well past any seek tolerance

constexpr std::uint8_t noteOffStatus = 0x80;
constexpr std::uint8_t noteOnStatus = 0x90;
constexpr std::uint8_t controllerStatus = 0xB0;
constexpr std::uint8_t pressureStatus = 0xD0;
constexpr std::uint8_t pitchBendStatus = 0xE0;

constexpr int ccDataEntry = 6;
constexpr int ccPan = 10;
constexpr int ccDataEntryFine = 38;
constexpr int ccSlide = 74;
constexpr int ccRpnFine = 100;
constexpr int ccRpnCoarse = 101;
constexpr int rpnBendRange = 0;
constexpr int rpnMpeConfiguration = 6;

constexpr int wheelCentreController = 64;

// Truncation toward zero into lo..hi; anything below lo (NaN included)
// gives lo.
int truncToRange (double x, int lo, int hi) noexcept
{
    if (! (x > lo))
        return lo;
    if (x >= hi)
        return hi;
    return static_cast<int> (x);
}

std::uint8_t status (std::uint8_t kind, int channel) noexcept
{
    return static_cast<std::uint8_t> (kind | ((channel - 1) & 0x0F));
}

std::uint8_t dataByte (int value) noexcept
{
    return static_cast<std::uint8_t> (value & 0x7F);
}

int channelOfSlot (int slot) noexcept
{
    return firstMemberChannel + slot;
}

// Up to 16 evenly spaced sample positions per block, each with its beat.
template <typename Fn>
void forEachSubStep (double blockStartBeat, double blockEndBeat, int numSamples, Fn&& fn)
{
    const int step = std::max (1, numSamples / numSubSteps);
    for (int i = 0; i < numSubSteps; ++i)
    {
        const int position = i * step;
        if (position >= numSamples)
            break;

        fn (position, blockStartBeat + (static_cast<double> (position) / numSamples) * (blockEndBeat - blockStartBeat));
    }
}

// A note starting in the block sounds unless it is ghosted, was started
// already since the last seek, or still holds a slot.
template <typename Slots>
bool isNewNote (const NoteData& note, const StartedNoteSet& started, const Slots& slots) noexcept
{
    if (note.ghosted || started.contains (note.id))
        return false;
    for (const auto& s : slots)
        if (s.active && s.noteId == note.id)
            return false;
    return true;
}

int noteOnVelocity (const NoteData& note) noexcept
{
    return std::clamp (note.velocity, 1, 127);
}

int noteOffVelocity (const NoteData* note) noexcept
{
    return note != nullptr ? std::clamp (note->releaseVelocity, 0, 127) : 0;
}

bool hasEnded (const NoteData& note, double blockStartBeat) noexcept
{
    return blockStartBeat >= note.startBeat + note.lengthBeats;
}

// How many of the new notes starting in the block go beyond the cap.
template <typename Slots>
int startsBeyondCap (const NoteIndex& index, const NoteSpan& notes, double from, double to,
                     const StartedNoteSet& started, const Slots& slots) noexcept
{
    int count = 0;
    index.forEachStartingIn (from, to, [&] (int position) {
        count += isNewNote (notes[static_cast<std::size_t> (position)], started, slots) ? 1 : 0;
    });
    return std::max (0, count - maxStartsPerBlock);
}
} // namespace

MidiOutputRenderer::MidiOutputRenderer (int noteCapacity)
    : events (eventCapacity)
{
    reserveNoteCapacity (noteCapacity);
}

void MidiOutputRenderer::setMpeBendRange (int semitones) noexcept
{
    mpeBendRange = static_cast<double> (clampBendRange (semitones));
}

void MidiOutputRenderer::setMonoBendRange (int semitones) noexcept
{
    monoBendRange = static_cast<double> (clampBendRange (semitones));
}

void MidiOutputRenderer::reserveNoteCapacity (int maxNotes)
{
    if (maxNotes <= noteIndex.getCapacity() && startedNotes.getCapacity() >= std::max (maxNotes, minStartedCapacity))
        return;

    // Growing the set empties it; carry the started notes over.
    std::vector<int> started;
    startedNotes.removeIf ([&started] (int id) { started.push_back (id); return false; });

    noteIndex.reserve (maxNotes);
    noteIndexValid = false;
    startedNotes.reserve (std::max ({ maxNotes, minStartedCapacity, startedNotes.getCapacity() }));
    for (int id : started)
        startedNotes.insert (id);
}

void MidiOutputRenderer::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    for (int slot = 0; slot < numMemberChannels; ++slot)
        freeVoice (slot);
    for (auto& v : voices)
    {
        v.pitch = 0;
        v.startBeat = 0.0;
    }
    nextVoiceIndex = 0;
    configSent = false;
    lastBlockEnd = -1.0;
    startedNotes.clear();
}

void MidiOutputRenderer::reset() noexcept
{
    resetRequested.store (true);
}

void MidiOutputRenderer::render (juce::MidiBuffer& out, const std::vector<NoteData>& list, std::uint64_t notesVersion,
                                 double blockStartBeat, double blockEndBeat, int numSamples, bool isPlaying)
{
    useNotes (list, notesVersion);
    renderBlock (out, blockStartBeat, blockEndBeat, numSamples, isPlaying);
}

void MidiOutputRenderer::render (juce::MidiBuffer& out, const NoteSnapshot& snapshot,
                                 double blockStartBeat, double blockEndBeat, int numSamples, bool isPlaying)
{
    notes = snapshot.getPlayedNotes();
    index = &snapshot.getPlayedIndex();
    renderBlock (out, blockStartBeat, blockEndBeat, numSamples, isPlaying);
}

void MidiOutputRenderer::renderBlock (juce::MidiBuffer& out, double blockStartBeat, double blockEndBeat,
                                      int numSamples, bool isPlaying)
{
    events.begin (out);
    configurationAnnounced = false;
    applyPendingReset (isPlaying);

    if (! isPlaying)
    {
        // Only the first stopped block releases; later ones send nothing.
        if (playing)
        {
            releaseAllByMode();
            playing = false;
            lastBlockEnd = -1.0;
            startedNotes.clear();
        }
    }
    else if (outputMode == pitchWheelOutput)
    {
        renderWheelMode (blockStartBeat, blockEndBeat, numSamples);
    }
    else
    {
        renderMpeMode (blockStartBeat, blockEndBeat, numSamples);
    }

    events.end();
}

void MidiOutputRenderer::resetAll (juce::MidiBuffer& out)
{
    events.begin (out);
    applyPendingReset (false);
    releaseAllByMode();
    startedNotes.clear();
    playing = false;
    configSent = false;
    lastBlockEnd = -1.0;
    events.end();
}

// The values come from what was last sent on each channel, not from the
// notes, so the newcomer hears what the others hear even while the list
// that started the voices is gone.
bool MidiOutputRenderer::writeSoundingState (juce::MidiBuffer& out)
{
    if (! configSent || resetRequested.load())
        return false;

    events.begin (out);
    if (outputMode == pitchWheelOutput)
    {
        sendRpn (masterChannel, rpnBendRange, static_cast<int> (monoBendRange));
        sendPitchBend (0, masterChannel, lastWheelBend);
        sendPressure (0, masterChannel, lastWheelPressure);
        sendController (0, masterChannel, ccSlide, lastWheelCC74);
        sendController (0, masterChannel, ccPan, lastWheelCC10);
        for (const auto& s : wheelSlots)
            if (s.active)
                sendNoteOn (0, masterChannel, s.pitch, s.velocity);
    }
    else
    {
        sendMpeConfiguration();
        sendPitchBend (0, masterChannel, pitchWheelCentre);
        for (int slot = 0; slot < numMemberChannels; ++slot)
        {
            const auto& v = voices[static_cast<std::size_t> (slot)];
            if (! v.active)
                continue;
            sendVoiceValues (0, slot, { v.lastBend, v.lastPressure, v.lastCC74, v.lastCC10 });
            sendNoteOn (0, channelOfSlot (slot), v.pitch, v.velocity);
        }
    }
    events.end();
    return true;
}

void MidiOutputRenderer::useNotes (const std::vector<NoteData>& list, std::uint64_t version) noexcept
{
    notes = list;
    index = &noteIndex;
    if (noteIndexValid && version == indexedVersion && noteIndex.holds (list))
        return;

    noteIndex.rebuild (list);
    indexedVersion = version;
    noteIndexValid = true;
}

const NoteData* MidiOutputRenderer::findNote (int id) const noexcept
{
    const int position = index->find (id);
    return position >= 0 ? &notes[static_cast<std::size_t> (position)] : nullptr;
}

void MidiOutputRenderer::markStarted (int id, double blockStartBeat) noexcept
{
    if (startedNotes.insert (id))
        return;

    // Full only after more notes than the reserved capacity started without
    // a seek. Forget the ones that cannot start again unless moved: gone
    // from the list, or starting well behind the play position.
    startedNotes.removeIf ([this, blockStartBeat] (int startedId) {
        const NoteData* note = findNote (startedId);
        return note == nullptr || note->startBeat < blockStartBeat - forgettableLag;
    });
    startedNotes.insert (id);
}

// A note the block has no room to start counts as started, so it does not
// start late, and as stolen, so the editor warns of the lost voices.
void MidiOutputRenderer::passOver (int id, double blockStartBeat) noexcept
{
    markStarted (id, blockStartBeat);
    stolenVoiceCount.fetch_add (1, std::memory_order_relaxed);
}

// The reset asked for by another thread, applied between two blocks. Apart
// from forgetting the configuration, the play state and the started notes,
// it releases the notes that nothing else would release: the notes held on
// channel 1 (the mode may have changed, and a seek in pitch-wheel mode
// releases only the slots it still holds), and the member channels when
// no MPE chase follows in this block.
void MidiOutputRenderer::applyPendingReset (bool blockPlays)
{
    if (! resetRequested.exchange (false))
        return;

    releaseHeldWheelNotes();

    const bool chaseFollows = blockPlays && outputMode != pitchWheelOutput;
    if (! chaseFollows)
        for (const auto& v : voices)
            if (v.active)
            {
                resetMemberChannels();
                break;
            }

    playing = false;
    configSent = false;
    lastBlockEnd = -1.0;
    startedNotes.clear();
    lastWheelBend = pitchWheelCentre;
    lastWheelPressure = 0;
    lastWheelCC74 = wheelCentreController;
    lastWheelCC10 = wheelCentreController;
    activeVoiceCount.store (0);
}

void MidiOutputRenderer::releaseAllByMode()
{
    if (outputMode == pitchWheelOutput)
        resetWheelChannel();
    else
        resetMemberChannels();
}

bool MidiOutputRenderer::detectSeek (double blockStartBeat, double blockEndBeat) noexcept
{
    const bool seek = ! playing
                      || (lastBlockEnd >= 0.0 && std::abs (blockStartBeat - lastBlockEnd) > seekTolerance);
    lastBlockEnd = blockEndBeat;
    playing = true;
    return seek;
}

int MidiOutputRenderer::noteOnOffset (double startBeat, double blockStartBeat, double blockEndBeat, int numSamples) noexcept
{
    if (blockEndBeat - blockStartBeat > minBlockSpan)
    {
        const double exact = (startBeat - blockStartBeat) / (blockEndBeat - blockStartBeat) * numSamples;
        return truncToRange (exact, 0, std::max (0, numSamples - 1));
    }
    return std::min (0, numSamples - 1);
}

MidiOutputRenderer::ExpressionValues MidiOutputRenderer::valuesAt (const NoteData& note, double beat, double bendRange) noexcept
{
    return { pitchWheelValueFor (note.pitchOffsetAtBeat (beat), bendRange),
             truncToRange (note.pressureAt (beat) * 127.0, 0, 127),
             truncToRange (note.slideAt (beat) * 127.0, 0, 127),
             truncToRange (note.panAt (beat) * 127.0, 0, 127) };
}

//==============================================================================
// MPE mode

void MidiOutputRenderer::renderMpeMode (double blockStartBeat, double blockEndBeat, int numSamples)
{
    const bool seek = detectSeek (blockStartBeat, blockEndBeat);

    if (! configSent)
    {
        sendMpeConfiguration();
        sendPitchBend (0, masterChannel, pitchWheelCentre);
        configSent = true;
        configurationAnnounced = true;
    }

    if (seek)
        chaseNotesAt (blockStartBeat);

    releaseEndedVoices (blockStartBeat);
    startMpeNotes (blockStartBeat, blockEndBeat, numSamples);

    // The note-on positions stay until a block long enough for sub-steps.
    if (blockEndBeat - blockStartBeat < minBlockSpan)
        return;

    sendMpeSubSteps (blockStartBeat, blockEndBeat, numSamples);

    for (auto& v : voices)
        v.noteOnSample = -1;
}

void MidiOutputRenderer::sendMpeConfiguration()
{
    sendRpn (masterChannel, rpnMpeConfiguration, numMemberChannels);
    for (int slot = 0; slot < numMemberChannels; ++slot)
        sendRpn (channelOfSlot (slot), rpnBendRange, static_cast<int> (mpeBendRange));
}

// After a jump: the notes under the new position restart, with their
// controllers at that position rather than at their start. They are placed
// on the channels first, the way they would be started one by one, and only
// the ones that keep a channel are sent: a note displaced within the same
// chase would get its note-off before its own note-on (sample 0 against
// sample 1) and hang in the synth, and thousands of such notes would cost
// the block far more than its budget. Every chased note counts as started.
void MidiOutputRenderer::chaseNotesAt (double beat)
{
    resetMemberChannels();
    startedNotes.clear();

    std::array<int, numMemberChannels> placedAs {};
    std::array<int, numMemberChannels> listPosition {};
    int placed = 0;
    index->forEachSpanning (beat, [&] (int position) {
        const NoteData& note = notes[static_cast<std::size_t> (position)];
        if (note.ghosted)
            return;

        const int slot = takeMemberChannel();
        auto& v = voices[static_cast<std::size_t> (slot)];
        v.active = true;
        v.noteId = note.id;
        v.startBeat = note.startBeat;
        placedAs[static_cast<std::size_t> (slot)] = placed++;
        listPosition[static_cast<std::size_t> (slot)] = position;
        markStarted (note.id, beat);
    });

    // In the order they were placed, as a one-by-one start would send them.
    std::array<int, numMemberChannels> slots {};
    int count = 0;
    for (int slot = 0; slot < numMemberChannels; ++slot)
        if (voices[static_cast<std::size_t> (slot)].active)
            slots[static_cast<std::size_t> (count++)] = slot;
    std::sort (slots.begin(), slots.begin() + count,
               [&placedAs] (int a, int b) { return placedAs[static_cast<std::size_t> (a)] < placedAs[static_cast<std::size_t> (b)]; });

    for (int k = 0; k < count; ++k)
    {
        const int slot = slots[static_cast<std::size_t> (k)];
        const NoteData& note = notes[static_cast<std::size_t> (listPosition[static_cast<std::size_t> (slot)])];
        const ExpressionValues values = valuesAt (note, beat, mpeBendRange);
        auto& v = voices[static_cast<std::size_t> (slot)];
        v = { true, note.id, note.noteNumber & 0x7F, note.startBeat,
              values.bend, values.pressure, values.cc74, values.cc10, chasedNoteOnSample, noteOnVelocity (note) };
        voiceNotes[static_cast<std::size_t> (slot)] = findNote (note.id);

        sendVoiceValues (0, slot, values);
        sendNoteOn (chasedNoteOnSample, channelOfSlot (slot), v.pitch, noteOnVelocity (note));
    }

    updateMpeVoiceCount();
}

// A note that ends inside a block is released at sample 0 of the first
// block that starts at or after its end.
void MidiOutputRenderer::releaseEndedVoices (double blockStartBeat)
{
    for (int slot = 0; slot < numMemberChannels; ++slot)
    {
        auto& v = voices[static_cast<std::size_t> (slot)];
        if (! v.active)
            continue;

        const NoteData* note = findNote (v.noteId);
        voiceNotes[static_cast<std::size_t> (slot)] = note;
        if (note != nullptr && ! hasEnded (*note, blockStartBeat))
            continue;

        const int channel = channelOfSlot (slot);
        sendPitchBend (0, channel, pitchWheelCentre);
        sendPressure (0, channel, 0);
        sendNoteOff (0, channel, v.pitch, noteOffVelocity (note));
        freeVoice (slot);
    }

    updateMpeVoiceCount();
}

void MidiOutputRenderer::startMpeNotes (double blockStartBeat, double blockEndBeat, int numSamples)
{
    int toPassOver = startsBeyondCap (*index, notes, blockStartBeat, blockEndBeat, startedNotes, voices);
    index->forEachStartingIn (blockStartBeat, blockEndBeat, [&] (int position) {
        const NoteData& note = notes[static_cast<std::size_t> (position)];
        if (! isNewNote (note, startedNotes, voices))
            return;
        if (toPassOver > 0)
        {
            --toPassOver;
            passOver (note.id, blockStartBeat);
            return;
        }

        const int offset = noteOnOffset (note.startBeat, blockStartBeat, blockEndBeat, numSamples);
        const int slot = allocateMemberChannel (offset);
        const ExpressionValues values = valuesAt (note, note.startBeat, mpeBendRange);
        auto& v = voices[static_cast<std::size_t> (slot)];
        v = { true, note.id, note.noteNumber & 0x7F, note.startBeat,
              values.bend, values.pressure, values.cc74, values.cc10, offset, noteOnVelocity (note) };
        voiceNotes[static_cast<std::size_t> (slot)] = findNote (note.id);

        sendVoiceValues (offset, slot, values);
        sendNoteOn (offset, channelOfSlot (slot), v.pitch, noteOnVelocity (note));
        markStarted (note.id, blockStartBeat);
    });

    updateMpeVoiceCount();
}

// Up to 16 evenly spaced reads per block; a value goes out only when it
// changed since the last one sent on that channel.
void MidiOutputRenderer::sendMpeSubSteps (double blockStartBeat, double blockEndBeat, int numSamples)
{
    events.beginOrderedRun();
    forEachSubStep (blockStartBeat, blockEndBeat, numSamples, [this] (int position, double beat) {
        for (int slot = 0; slot < numMemberChannels; ++slot)
        {
            auto& v = voices[static_cast<std::size_t> (slot)];
            const NoteData* note = voiceNotes[static_cast<std::size_t> (slot)];
            if (! v.active || v.noteOnSample >= position || note == nullptr)
                continue;

            sendChangedValues (position, channelOfSlot (slot), valuesAt (*note, beat, mpeBendRange),
                               v.lastBend, v.lastPressure, v.lastCC74, v.lastCC10);
        }
    });
}

void MidiOutputRenderer::resetMemberChannels()
{
    for (int slot = 0; slot < numMemberChannels; ++slot)
    {
        const auto& v = voices[static_cast<std::size_t> (slot)];
        if (! v.active)
            continue;

        const int channel = channelOfSlot (slot);
        sendPitchBend (0, channel, pitchWheelCentre);
        sendPressure (0, channel, 0);
        sendController (0, channel, ccSlide, 0);
        sendController (0, channel, ccPan, 0);
        sendNoteOff (0, channel, v.pitch, 0);
    }

    for (int slot = 0; slot < numMemberChannels; ++slot)
        freeVoice (slot);
    nextVoiceIndex = 0;
    activeVoiceCount.store (0);
}

// New notes rotate over the channels rather than reusing the lowest free
// one, so a release tail on one channel is not cut by the next note. With
// all 14 busy, the earliest-started voice is stolen: its channel is released
// at the new note's offset.
int MidiOutputRenderer::allocateMemberChannel (int sampleOffset)
{
    if (const int free = nextFreeMemberChannel(); free >= 0)
        return free;

    const int victim = stealMemberChannel();
    const int channel = channelOfSlot (victim);
    sendPitchBend (sampleOffset, channel, pitchWheelCentre);
    sendPressure (sampleOffset, channel, 0);
    sendNoteOff (sampleOffset, channel, voices[static_cast<std::size_t> (victim)].pitch, 0);
    freeVoice (victim);
    return victim;
}

// The channel allocateMemberChannel would give, for a voice that has sent
// nothing yet: a displaced one needs no release.
int MidiOutputRenderer::takeMemberChannel() noexcept
{
    if (const int free = nextFreeMemberChannel(); free >= 0)
        return free;

    const int victim = stealMemberChannel();
    freeVoice (victim);
    return victim;
}

int MidiOutputRenderer::nextFreeMemberChannel() noexcept
{
    for (int i = 0; i < numMemberChannels; ++i)
    {
        const int slot = (nextVoiceIndex + i) % numMemberChannels;
        if (! voices[static_cast<std::size_t> (slot)].active)
        {
            nextVoiceIndex = (slot + 1) % numMemberChannels;
            return slot;
        }
    }
    return -1;
}

// The earliest start loses its channel (the lowest slot on a tie). Its id
// stays in the started set: it does not restart.
int MidiOutputRenderer::stealMemberChannel() noexcept
{
    int victim = 0;
    for (int slot = 1; slot < numMemberChannels; ++slot)
        if (voices[static_cast<std::size_t> (slot)].startBeat < voices[static_cast<std::size_t> (victim)].startBeat)
            victim = slot;

    nextVoiceIndex = (victim + 1) % numMemberChannels;
    stolenVoiceCount.fetch_add (1, std::memory_order_relaxed);
    return victim;
}

void MidiOutputRenderer::freeVoice (int slot) noexcept
{
    auto& v = voices[static_cast<std::size_t> (slot)];
    v.active = false;
    v.noteId = -1;
    v.lastBend = pitchWheelCentre;
    v.lastPressure = 0;
    v.lastCC74 = 0;
    v.lastCC10 = 0;
    v.noteOnSample = -1;
    voiceNotes[static_cast<std::size_t> (slot)] = nullptr;
}

void MidiOutputRenderer::sendVoiceValues (int sample, int slot, const ExpressionValues& v)
{
    const int channel = channelOfSlot (slot);
    sendPitchBend (sample, channel, v.bend);
    sendPressure (sample, channel, v.pressure);
    sendController (sample, channel, ccSlide, v.cc74);
    sendController (sample, channel, ccPan, v.cc10);
}

void MidiOutputRenderer::updateMpeVoiceCount() noexcept
{
    int count = 0;
    for (const auto& v : voices)
        count += v.active ? 1 : 0;
    activeVoiceCount.store (count);
}

//==============================================================================
// Pitch-wheel mode

void MidiOutputRenderer::renderWheelMode (double blockStartBeat, double blockEndBeat, int numSamples)
{
    const bool seek = detectSeek (blockStartBeat, blockEndBeat);

    if (! configSent)
    {
        sendRpn (masterChannel, rpnBendRange, static_cast<int> (monoBendRange));
        sendPitchBend (0, masterChannel, pitchWheelCentre);
        configSent = true;
        configurationAnnounced = true;
    }

    if (seek)
        chaseWheelNotesAt (blockStartBeat);

    releaseEndedWheelNotes (blockStartBeat);

    const bool anyHeld = std::any_of (wheelSlots.begin(), wheelSlots.end(), [] (const auto& s) { return s.active; });
    if (! anyHeld && lastWheelBend != pitchWheelCentre)
    {
        sendPitchBend (0, masterChannel, pitchWheelCentre);
        lastWheelBend = pitchWheelCentre;
    }

    startWheelNotes (blockStartBeat, blockEndBeat, numSamples);

    if (blockEndBeat - blockStartBeat < minBlockSpan)
        return;

    sendWheelSubSteps (blockStartBeat, blockEndBeat, numSamples);

    for (auto& s : wheelSlots)
        s.noteOnSample = -1;
}

// After a jump: one wheel value for the lead note at the new position, then
// every note under it.
void MidiOutputRenderer::chaseWheelNotesAt (double beat)
{
    resetWheelChannel();
    startedNotes.clear();

    index->forEachSpanning (beat, [this, beat] (int position) {
        const NoteData& note = notes[static_cast<std::size_t> (position)];
        if (note.ghosted)
            return;

        // A note displaced within the chase never sounded: it needs no
        // note-off, and thousands of them would flood the block.
        const int slot = pickWheelSlot();
        wheelSlots[static_cast<std::size_t> (slot)] = { true, note.id, note.noteNumber & 0x7F, note.startBeat,
                                                         chasedNoteOnSample, noteOnVelocity (note) };
        wheelNotes[static_cast<std::size_t> (slot)] = findNote (note.id);
        markStarted (note.id, beat);
    });

    const int lead = pickLeadSlot();
    if (lead >= 0)
        if (const NoteData* note = wheelNotes[static_cast<std::size_t> (lead)])
        {
            lastWheelBend = valuesAt (*note, beat, monoBendRange).bend;
            sendPitchBend (0, masterChannel, lastWheelBend);
        }

    for (int slot = 0; slot < numWheelSlots; ++slot)
    {
        const auto& s = wheelSlots[static_cast<std::size_t> (slot)];
        if (const NoteData* note = wheelNotes[static_cast<std::size_t> (slot)]; s.active && note != nullptr)
            sendNoteOn (chasedNoteOnSample, masterChannel, s.pitch, noteOnVelocity (*note));
    }

    updateWheelVoiceCount();
}

void MidiOutputRenderer::releaseEndedWheelNotes (double blockStartBeat)
{
    for (int slot = 0; slot < numWheelSlots; ++slot)
    {
        auto& s = wheelSlots[static_cast<std::size_t> (slot)];
        if (! s.active)
            continue;

        const NoteData* note = findNote (s.noteId);
        wheelNotes[static_cast<std::size_t> (slot)] = note;
        if (note != nullptr && ! hasEnded (*note, blockStartBeat))
            continue;

        sendNoteOff (0, masterChannel, s.pitch, noteOffVelocity (note));
        s = {};
        wheelNotes[static_cast<std::size_t> (slot)] = nullptr;
    }

    updateWheelVoiceCount();
}

// Each new note sets the wheel to its own start pitch at its note-on,
// whether or not it becomes the lead.
void MidiOutputRenderer::startWheelNotes (double blockStartBeat, double blockEndBeat, int numSamples)
{
    int toPassOver = startsBeyondCap (*index, notes, blockStartBeat, blockEndBeat, startedNotes, wheelSlots);
    index->forEachStartingIn (blockStartBeat, blockEndBeat, [&] (int position) {
        const NoteData& note = notes[static_cast<std::size_t> (position)];
        if (! isNewNote (note, startedNotes, wheelSlots))
            return;
        if (toPassOver > 0)
        {
            --toPassOver;
            passOver (note.id, blockStartBeat);
            return;
        }

        const int offset = noteOnOffset (note.startBeat, blockStartBeat, blockEndBeat, numSamples);
        const int slot = allocateWheelSlot (offset);
        wheelSlots[static_cast<std::size_t> (slot)] = { true, note.id, note.noteNumber & 0x7F, note.startBeat, offset,
                                                         noteOnVelocity (note) };
        wheelNotes[static_cast<std::size_t> (slot)] = findNote (note.id);

        lastWheelBend = valuesAt (note, note.startBeat, monoBendRange).bend;
        sendPitchBend (offset, masterChannel, lastWheelBend);
        sendNoteOn (offset, masterChannel, note.noteNumber & 0x7F, noteOnVelocity (note));
        markStarted (note.id, blockStartBeat);
    });

    updateWheelVoiceCount();
}

// The comparison is with the last value sent in program order, not with
// the value in force at that sample.
void MidiOutputRenderer::sendWheelSubSteps (double blockStartBeat, double blockEndBeat, int numSamples)
{
    events.beginOrderedRun();
    forEachSubStep (blockStartBeat, blockEndBeat, numSamples, [this] (int position, double beat) {
        const int lead = pickLeadSlot();
        const NoteData* note = lead >= 0 ? wheelNotes[static_cast<std::size_t> (lead)] : nullptr;
        if (note == nullptr)
            return;

        sendChangedValues (position, masterChannel, valuesAt (*note, beat, monoBendRange),
                           lastWheelBend, lastWheelPressure, lastWheelCC74, lastWheelCC10);
    });
}

// The values that differ from the last ones sent on the channel go out and
// become the last ones sent.
void MidiOutputRenderer::sendChangedValues (int sample, int channel, const ExpressionValues& values,
                                            int& lastBend, int& lastPressure, int& lastCC74, int& lastCC10)
{
    if (values.bend != lastBend)
        sendPitchBend (sample, channel, lastBend = values.bend);
    if (values.pressure != lastPressure)
        sendPressure (sample, channel, lastPressure = values.pressure);
    if (values.cc74 != lastCC74)
        sendController (sample, channel, ccSlide, lastCC74 = values.cc74);
    if (values.cc10 != lastCC10)
        sendController (sample, channel, ccPan, lastCC10 = values.cc10);
}

void MidiOutputRenderer::resetWheelChannel()
{
    sendPitchBend (0, masterChannel, pitchWheelCentre);
    sendPressure (0, masterChannel, 0);
    sendController (0, masterChannel, ccSlide, wheelCentreController);
    sendController (0, masterChannel, ccPan, wheelCentreController);
    releaseHeldWheelNotes();

    lastWheelBend = pitchWheelCentre;
    lastWheelPressure = 0;
    lastWheelCC74 = wheelCentreController;
    lastWheelCC10 = wheelCentreController;
    activeVoiceCount.store (0);
}

// The wheel follows the note that leads by the shared rule; a held note
// gone from the list counts as having no curve.
int MidiOutputRenderer::pickLeadSlot() const noexcept
{
    int best = -1;
    WheelLeadCandidate bestCandidate {};

    for (int slot = 0; slot < numWheelSlots; ++slot)
    {
        const auto& s = wheelSlots[static_cast<std::size_t> (slot)];
        if (! s.active)
            continue;

        const NoteData* note = wheelNotes[static_cast<std::size_t> (slot)];
        const WheelLeadCandidate candidate { note != nullptr && ! note->pitchPoints.empty(), s.startBeat, s.noteId };
        if (best < 0 || leadsWheelOver (candidate, bestCandidate))
        {
            best = slot;
            bestCandidate = candidate;
        }
    }

    return best;
}

// Unlike the member channels, the search always starts at slot 0: every
// note shares channel 1, so there is no tail to spare.
int MidiOutputRenderer::allocateWheelSlot (int sampleOffset)
{
    const int slot = pickWheelSlot();
    auto& s = wheelSlots[static_cast<std::size_t> (slot)];
    if (s.active)
        sendNoteOff (sampleOffset, masterChannel, s.pitch, 0);
    s = {};
    wheelNotes[static_cast<std::size_t> (slot)] = nullptr;
    return slot;
}

// The first free slot, or the one of the earliest start (the lowest on a
// tie), counted as stolen; the caller releases it.
int MidiOutputRenderer::pickWheelSlot() noexcept
{
    for (int slot = 0; slot < numWheelSlots; ++slot)
        if (! wheelSlots[static_cast<std::size_t> (slot)].active)
            return slot;

    int victim = 0;
    for (int slot = 1; slot < numWheelSlots; ++slot)
        if (wheelSlots[static_cast<std::size_t> (slot)].startBeat < wheelSlots[static_cast<std::size_t> (victim)].startBeat)
            victim = slot;

    stolenVoiceCount.fetch_add (1, std::memory_order_relaxed);
    return victim;
}

// Note-offs, velocity 0, for every note held on channel 1, and the slots
// freed; the channel's controllers are left as they are.
void MidiOutputRenderer::releaseHeldWheelNotes()
{
    for (int slot = 0; slot < numWheelSlots; ++slot)
    {
        auto& s = wheelSlots[static_cast<std::size_t> (slot)];
        if (s.active)
            sendNoteOff (0, masterChannel, s.pitch, 0);
        s = {};
        wheelNotes[static_cast<std::size_t> (slot)] = nullptr;
    }
}

void MidiOutputRenderer::updateWheelVoiceCount() noexcept
{
    int count = 0;
    for (const auto& s : wheelSlots)
        count += s.active ? 1 : 0;
    activeVoiceCount.store (count);
}

//==============================================================================
// Messages

void MidiOutputRenderer::sendPitchBend (int sample, int channel, int value)
{
    events.add (sample, status (pitchBendStatus, channel), dataByte (value), dataByte (value >> 7));
}

void MidiOutputRenderer::sendPressure (int sample, int channel, int value)
{
    events.add (sample, status (pressureStatus, channel), dataByte (value));
}

void MidiOutputRenderer::sendController (int sample, int channel, int controller, int value)
{
    events.add (sample, status (controllerStatus, channel), dataByte (controller), dataByte (value));
}

void MidiOutputRenderer::sendNoteOn (int sample, int channel, int pitch, int velocity)
{
    events.add (sample, status (noteOnStatus, channel), dataByte (pitch), dataByte (velocity));
}

void MidiOutputRenderer::sendNoteOff (int sample, int channel, int pitch, int velocity)
{
    events.add (sample, status (noteOffStatus, channel), dataByte (pitch), dataByte (velocity));
}

// Registered parameter: select it, set the value, no null message after.
void MidiOutputRenderer::sendRpn (int channel, int parameter, int value)
{
    sendController (0, channel, ccRpnCoarse, 0);
    sendController (0, channel, ccRpnFine, parameter);
    sendController (0, channel, ccDataEntry, value);
    sendController (0, channel, ccDataEntryFine, 0);
}
