#include "plugin/NoctavelleAudioProcessor.h"

#include <algorithm>
#include <cmath>

#include "engine/NoteSnapshot.h"

// Block processing runs on the audio thread: no lock, no allocation. The MIDI
// buffers it writes have room reserved in the constructor, messages are added
// as raw bytes, and the sketch arrives as immutable snapshots.
namespace
{
// Stands in for the sketch until the store publishes its first snapshot.
const std::vector<NoteData> noNotes;

// The bend range the editor's channel-16 previews are computed for (the
// built-in instruments' preview voice).
constexpr double previewBendRange = 48.0;

constexpr float clickGain = 1.5f;

void addShort (juce::MidiBuffer& into, int status, int channel, int data1, int data2, int sample)
{
    const juce::uint8 bytes[3] { (juce::uint8) (status | (channel - 1)), (juce::uint8) (data1 & 0x7f),
                                 (juce::uint8) (data2 & 0x7f) };
    into.addEvent (bytes, 3, sample);
}

void addTwoBytes (juce::MidiBuffer& into, int status, int channel, int data1, int sample)
{
    const juce::uint8 bytes[2] { (juce::uint8) (status | (channel - 1)), (juce::uint8) (data1 & 0x7f) };
    into.addEvent (bytes, 2, sample);
}

void addNoteOff (juce::MidiBuffer& into, int channel, int note, int sample = 0)
{
    addShort (into, 0x80, channel, note, 0, sample);
}

void addBend (juce::MidiBuffer& into, int channel, int value, int sample = 0)
{
    addShort (into, 0xe0, channel, value & 0x7f, (value >> 7) & 0x7f, sample);
}

// Adds every event of `from` at its own sample position, after the events
// already there at the same position.
void addAll (juce::MidiBuffer& into, const juce::MidiBuffer& from)
{
    for (const auto metadata : from)
        into.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
}

// A channel message shorter than its status asks for (a note-on of two bytes)
// is left for the framework's classes to read past.
bool isTruncatedChannelMessage (const juce::uint8* d, int n) noexcept
{
    return n < 1 || (d[0] >= 0x80 && d[0] < 0xf0
                     && n < juce::MidiMessage::getMessageLengthFromFirstByte (d[0]));
}

// Host and device MIDI enter the processor here and only here. A data byte of
// 0x80 or more (the VST3 path masks them, other paths may not) would index
// note tables past 127 further on, so data bytes are masked in place and
// truncated channel messages dropped. Dropping copies the kept events out to
// the scratch buffer and back: both have the room, nothing is allocated.
void screenIncomingMidi (juce::MidiBuffer& midi, juce::MidiBuffer& scratch) noexcept
{
    bool anyTruncated = false;
    for (const auto metadata : midi)
    {
        const int n = metadata.numBytes;
        if (isTruncatedChannelMessage (metadata.data, n))
        {
            anyTruncated = true;
            continue;
        }

        // The events' bytes are the buffer's own storage, which is not const.
        auto* d = const_cast<juce::uint8*> (metadata.data);
        if (d[0] != 0xf0 && d[0] != 0xff)
            for (int i = 1; i < n; ++i)
                d[i] &= 0x7f;
    }

    if (! anyTruncated)
        return;

    scratch.clear();
    for (const auto metadata : midi)
        if (! isTruncatedChannelMessage (metadata.data, metadata.numBytes))
            scratch.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);

    midi.clear();
    addAll (midi, scratch);
}

// Beats and tempo from the host's play head: NaN, infinities and positions
// far beyond any song (2^31 beats) would reach conversions to int.
constexpr double furthestHostBeat = 1.0e7;
constexpr double fastestHostTempo = 10000.0;

double screenedHostBeat (double beat) noexcept
{
    return std::isfinite (beat) ? std::clamp (beat, -furthestHostBeat, furthestHostBeat) : 0.0;
}

double screenedHostTempo (double bpm) noexcept
{
    return std::isfinite (bpm) ? std::clamp (bpm, 0.0, fastestHostTempo) : 120.0;
}

bool isNoteOn (const juce::uint8* d, int n) noexcept
{
    return n >= 3 && (d[0] & 0xf0) == 0x90 && d[2] > 0;
}

bool isNoteOff (const juce::uint8* d, int n) noexcept
{
    return n >= 3 && ((d[0] & 0xf0) == 0x80 || ((d[0] & 0xf0) == 0x90 && d[2] == 0));
}

bool isAllNotesOffOrSoundOff (const juce::uint8* d, int n) noexcept
{
    return n >= 3 && (d[0] & 0xf0) == 0xb0 && (d[1] == 120 || d[1] == 123);
}

int channelOf (const juce::uint8* d) noexcept
{
    return (d[0] & 0x0f) + 1;
}

// Marks the block as running from its first line to its last return.
struct BlockInProgress
{
    explicit BlockInProgress (std::atomic<bool>& f) noexcept : flag (f) { flag.store (true); }
    ~BlockInProgress() { flag.store (false); }
    std::atomic<bool>& flag;
};
} // namespace

void NoctavelleAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Decaying filter and envelope tails would otherwise reach the subnormal
    // range, which is slow on the CPU and not silence to the host.
    const juce::ScopedNoDenormals noDenormals;
    const BlockInProgress running (blockInProgress);
    transport.blocksProcessed.fetch_add (1, std::memory_order_relaxed);
    screenIncomingMidi (midi, filteredHostMidi);
    if (skipSuspendedBlock (buffer, midi))
        return;

    renderMidi.clear();
    pluginLeadIn.clear();

    if (transport.panicRequested.exchange (false))
    {
        performPanic (buffer, midi);
        return;
    }

    if (transport.stopRequested.exchange (false))
    {
        performStop (buffer, midi);
        return;
    }

    if (! output.outputEnabled.load())
    {
        silenceOutput (buffer, midi);
        return;
    }
    outputWasEnabled = true;

    followPlayTrigger();

    const bool triggerMode = transport.playbackMode.load() == triggerPlayback;
    if (triggerMode)
        filterTriggerNotes (midi);

    // The editor may publish new loop values at any time: the block works
    // with one reading of them throughout.
    const auto loop = transport.loadLoop();
    const int numSamples = buffer.getNumSamples();
    auto block = readBlockPosition (numSamples, loop);
    advanceOwnTransport (block, loop);
    renderSketch (block, numSamples);
    rememberMemberValues();
    mergePreviews();
    recordLiveInput (block, loop, midi, numSamples);

    renderSound (buffer, midi, ! triggerMode, output.internalAudioEnabled.load());
    const bool midiOut = output.midiOutputEnabled.load();
    sendMidiOut (midi, midiOut);

    if (block.renderPlaying)
        audioScanner.mixInto (buffer, block.pos, block.bpm / 60.0 / sampleRate);
    playMetronome (buffer, block);

    if (output.muted.load())
        buffer.clear();

    if (rings.scope.enabled.load())
        feedScope (buffer, midiOut ? midi : renderMidi);
}

//==== Requests ================================================================
bool NoctavelleAudioProcessor::skipSuspendedBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const bool isSuspendedNow = isSuspended();
    output.bypassed.store (isSuspendedNow);

    // A block without samples carries nothing to play; requests wait for the next one.
    if (isSuspendedNow || output.offlineRenderActive.load() || buffer.getNumSamples() <= 0)
    {
        buffer.clear();
        midi.clear();
        return true;
    }
    return false;
}

void NoctavelleAudioProcessor::performPanic (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    renderer.resetAll (renderMidi);
    releaseHeldPreviews();

    for (int channel = 1; channel <= 16; ++channel)
    {
        addShort (renderMidi, 0xb0, channel, 120, 0, 0);
        addShort (renderMidi, 0xb0, channel, 123, 0, 0);
    }

    renderSound (buffer, midi, false, true);

    // The host receives exactly the panic messages: its own input is dropped.
    handToHost (midi);
}

void NoctavelleAudioProcessor::performStop (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    renderer.resetAll (renderMidi);
    releaseHeldPreviews();
    renderSound (buffer, midi, true, true);
    handToHost (midi);
}

void NoctavelleAudioProcessor::silenceOutput (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (outputWasEnabled)
    {
        releaseOnOutputSwitchOff (buffer, midi);
        outputWasEnabled = false;
    }
    else
    {
        midi.clear();
    }

    rings.previewFifo.discardAll();
    heldPreviewNotes.reset();
    buffer.clear();
}

// Switching the output off while notes sound would leave them hanging on the
// hosted plug-in, the built-in voices and external synths: the first silent
// block releases everything once. The renderer then starts over, so notes
// under the play position come back when the output is switched on again.
void NoctavelleAudioProcessor::releaseOnOutputSwitchOff (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    renderer.resetAll (renderMidi);
    releaseHeldPreviews();

    // Whatever else went out (merged input notes) is released too.
    trackOutputNotes (renderMidi);
    releaseNotesHeldOnOutput (renderMidi);

    renderSound (buffer, midi, false, true);

    if (output.midiOutputEnabled.load())
        midi.swapWith (renderMidi);
    else
        midi.clear();
}

void NoctavelleAudioProcessor::followPlayTrigger()
{
    const float value = playTriggerParam != nullptr ? playTriggerParam->get() : 0.0f;

    if (value >= 0.5f && lastPlayTriggerValue < 0.5f)
    {
        transport.stopRequested.store (false);
        transport.playPosition.store (0.0);
        transport.playing.store (true);
    }
    else if (value < 0.5f && lastPlayTriggerValue >= 0.5f)
    {
        transport.playing.store (false);
        transport.stopRequested.store (true);
    }

    lastPlayTriggerValue = value;
}

// Trigger playback: the trigger notes start and stop the sketch and are
// consumed; every other event stays where it was.
void NoctavelleAudioProcessor::filterTriggerNotes (juce::MidiBuffer& midi)
{
    const int wanted = transport.triggerNote.load();
    filteredHostMidi.clear();

    for (const auto metadata : midi)
    {
        const auto* d = metadata.data;
        const int n = metadata.numBytes;
        const bool on = isNoteOn (d, n);
        const bool off = isNoteOff (d, n);

        if ((on || off) && (wanted < 0 || d[1] == wanted))
        {
            if (on)
            {
                if (transport.triggerCount.fetch_add (1) == 0)
                {
                    transport.stopRequested.store (false);
                    transport.playPosition.store (0.0);
                    transport.playing.store (true);
                }
                transport.triggerHeld.store (true);
            }
            else
            {
                if (transport.triggerCount.fetch_sub (1) <= 1)
                {
                    transport.triggerCount.store (0);
                    if (transport.playing.exchange (false))
                        transport.stopRequested.store (true);
                }
                transport.triggerHeld.store (false);
            }
            continue;
        }

        filteredHostMidi.addEvent (d, n, metadata.samplePosition);
    }

    midi.swapWith (filteredHostMidi);
}

//==== Time ====================================================================
NoctavelleAudioProcessor::BlockPosition NoctavelleAudioProcessor::readBlockPosition (int numSamples,
                                                                                    const LoopValues& loop)
{
    BlockPosition block;
    double ppq = 0.0;

    if (auto* head = getPlayHead())
    {
        if (const auto info = head->getPosition())
        {
            ppq = screenedHostBeat (info->getPpqPosition().orFallback (0.0));
            block.bpm = screenedHostTempo (info->getBpm().orFallback (120.0));
            block.hostIsPlaying = info->getIsPlaying();
        }
    }

    transport.hostPpq.store (ppq);
    transport.hostBpm.store (block.bpm);
    transport.hostPlaying.store (block.hostIsPlaying);

    const bool triggerMode = transport.playbackMode.load() == triggerPlayback;
    if (triggerMode)
    {
        block.pos = ppq;
    }
    else
    {
        block.pos = ppq - (loop.startBar - 1.0) * 4.0;
        if (loop.count > 1.0 && loop.sketchLengthBeats > 0.0 && block.pos >= 0.0)
            block.pos = std::fmod (block.pos, loop.sketchLengthBeats);
    }
    block.renderPlaying = block.hostIsPlaying;

    // Outside trigger mode a transport.playing host takes over from the own transport;
    // the stop sequence runs in the next block.
    if (block.hostIsPlaying && ! triggerMode)
    {
        if (transport.playing.exchange (false))
            transport.stopRequested.store (true);
    }
    else if (transport.playing.load())
    {
        block.renderPlaying = true;
        block.pos = transport.playPosition.load();
    }

    if (noteStore.fetchIfChanged (noteSnapshot))
        measureSketchEnd();

    block.blockBeats = numSamples / sampleRate * block.bpm / 60.0;
    return block;
}

void NoctavelleAudioProcessor::advanceOwnTransport (const BlockPosition& block, const LoopValues& loop)
{
    if (block.hostIsPlaying || ! transport.playing.load())
        return;

    double next = block.pos + block.blockBeats;

    if (transport.playbackMode.load() == triggerPlayback)
    {
        // Trigger playback stops by itself half a beat after the last note;
        // an empty sketch plays on until the trigger is released.
        if (sketchHasNotes && next > sketchEndBeat + 0.5)
        {
            transport.playing.store (false);
            transport.stopRequested.store (true);
            transport.triggerHeld.store (false);
        }
        transport.playPosition.store (next);
        return;
    }

    const double regionStart = loop.regionStart;
    const double regionEnd = loop.regionEnd;

    if (loop.regionActive && regionEnd > regionStart)
    {
        if (next >= regionEnd)
            next = regionStart + std::fmod (next - regionStart, regionEnd - regionStart);
    }
    else if (loop.sketchLengthBeats > 0.0 && next >= loop.sketchLengthBeats)
    {
        next = std::fmod (next, loop.sketchLengthBeats);
    }

    transport.playPosition.store (next);
}

// Where the last note ends changes only with the notes: the snapshot
// brings it along, measured on the message thread.
void NoctavelleAudioProcessor::measureSketchEnd() noexcept
{
    sketchHasNotes = noteSnapshot != nullptr && ! noteSnapshot->getNotes().empty();
    sketchEndBeat = noteSnapshot != nullptr ? noteSnapshot->getEndBeat() : 0.0;
}

//==== MIDI ====================================================================
// A synth placed while the run goes on (loaded from the browser, or a
// restore that finished after playback started) missed the configuration
// and the note-ons that went out before it existed: it gets them from the
// renderer's state before this block changes it, as a seek would chase them.
void NoctavelleAudioProcessor::prepareLeadIn()
{
    const auto placed = pluginHost.getPlacementCount();
    if (placed == servedPlacement || ! pluginHost.isPluginLoaded())
        return;

    leadInPlacement = placed;
    if (! renderer.writeSoundingState (pluginLeadIn))
        servedPlacement = placed; // the next playing block configures every listener
}

void NoctavelleAudioProcessor::renderSketch (const BlockPosition& block, int numSamples)
{
    prepareLeadIn();
    renderer.setMpeBendRange (output.mpePitchBendRange.load());
    renderer.outputMode = output.midiOutputMode.load();
    renderer.setMonoBendRange (output.monoBendRange.load());

    // The snapshot already carries chopped notes as their slices, and its index.
    if (noteSnapshot != nullptr)
        renderer.render (renderMidi, *noteSnapshot, block.pos, block.pos + block.blockBeats, numSamples,
                         block.renderPlaying);
    else
        renderer.render (renderMidi, noNotes, 0, block.pos, block.pos + block.blockBeats, numSamples,
                         block.renderPlaying);

    // The zone message the host queued (after a load or a change of mode)
    // must reach the synth before the configuration the renderer has just
    // announced, not after it: a zone message resets the member channels'
    // bend ranges.
    if (renderer.announcedConfiguration() && pluginHost.isPluginLoaded())
        pluginHost.takeQueuedMidi (pluginLeadIn);
}

// The previews re-targeted to a member channel take the last expression
// values the sketch sent there, so they sound like the sketch.
void NoctavelleAudioProcessor::rememberMemberValues() noexcept
{
    for (const auto metadata : renderMidi)
    {
        const auto* d = metadata.data;
        if (metadata.numBytes < 2)
            continue;

        const int channel = channelOf (d);
        if (channel < 2 || channel > 15)
            continue;

        const int type = d[0] & 0xf0;
        if (type == 0xd0)
            lastMemberPressure.store (d[1]);
        else if (type == 0xb0 && metadata.numBytes >= 3 && d[1] == 74)
            lastMemberCC74.store (d[2]);
        else if (type == 0xb0 && metadata.numBytes >= 3 && d[1] == 10)
            lastMemberCC10.store (d[2]);
        else if (type == 0xe0 && metadata.numBytes >= 3)
            lastMemberBend.store (d[1] | (d[2] << 7));
    }
}

void NoctavelleAudioProcessor::mergePreviews()
{
    const bool hosted = pluginHost.isPluginLoaded();
    const bool mpeMode = output.midiOutputMode.load() != pitchWheelOutput;
    const int bendRange = (int) renderer.getMpeBendRange();

    rings.previewFifo.readAll ([&] (const juce::MidiMessage& message) { mergePreview (message, hosted, mpeMode, bendRange); });
}

void NoctavelleAudioProcessor::mergePreview (const juce::MidiMessage& message, bool hosted, bool mpeMode, int bendRange)
{
    const auto* d = message.getRawData();
    const int n = message.getRawDataSize();
    if (n <= 0)
        return;

    const bool previewChannel16 = d[0] < 0xf0 && channelOf (d) == previewChannel;
    if (! hosted || ! previewChannel16)
    {
        renderMidi.addEvent (d, n, 0);
    }
    else if (mpeMode)
    {
        // A hosted plug-in hears the preview on the zone's first member channel.
        constexpr int channel = 2;
        const int type = d[0] & 0xf0;

        if (isNoteOn (d, n))
        {
            addTwoBytes (renderMidi, 0xd0, channel, lastMemberPressure.load(), 0);
            addShort (renderMidi, 0xb0, channel, 74, lastMemberCC74.load(), 0);
            addShort (renderMidi, 0xb0, channel, 10, lastMemberCC10.load(), 0);
            addBend (renderMidi, channel, 8192);
        }

        if (type == 0xe0 && n >= 3)
        {
            // The editor bends previews for a range of 48; the member channels
            // were configured with their own.
            const double semitones = ((d[1] | (d[2] << 7)) - 8192) / 8192.0 * previewBendRange;
            const int bend = std::clamp (8192 + (int) std::lround (semitones / bendRange * 8192.0), 0, 16383);
            addBend (renderMidi, channel, bend);
        }
        else
        {
            juce::uint8 moved[3] { 0, 0, 0 };
            std::copy_n (d, std::min (n, 3), moved);
            moved[0] = (juce::uint8) (type | (channel - 1));
            renderMidi.addEvent (moved, std::min (n, 3), 0);
        }
    }
    else
    {
        const int type = d[0] & 0xf0;
        if (isAllNotesOffOrSoundOff (d, n))
        {
            heldPreviewNotes.reset();
            return;
        }
        if (type == 0xe0)
            return; // one wheel follows the sketch's lead note

        juce::uint8 moved[3] { 0, 0, 0 };
        std::copy_n (d, std::min (n, 3), moved);
        moved[0] = (juce::uint8) type; // channel 1
        renderMidi.addEvent (moved, std::min (n, 3), 0);
    }

    if (! previewChannel16)
        return;

    if (isNoteOn (d, n))
        heldPreviewNotes.set (d[1] & 0x7f);
    else if (isNoteOff (d, n))
        heldPreviewNotes.reset (d[1] & 0x7f);
    else if (isAllNotesOffOrSoundOff (d, n))
        heldPreviewNotes.reset();
}

void NoctavelleAudioProcessor::releaseHeldPreviews()
{
    const int channel = output.midiOutputMode.load() == pitchWheelOutput ? 1 : 2;

    for (int note = 0; note < 128; ++note)
    {
        if (! heldPreviewNotes.test ((size_t) note))
            continue;
        addNoteOff (renderMidi, previewChannel, note);
        addNoteOff (renderMidi, channel, note);
    }
    heldPreviewNotes.reset();
}

void NoctavelleAudioProcessor::recordLiveInput (const BlockPosition& block, const LoopValues& loop,
                                                const juce::MidiBuffer& incoming, int numSamples)
{
    RecordBlockContext context;
    context.position = block.pos;
    context.blockBeats = block.blockBeats;
    context.numSamples = numSamples;
    context.transportPlaying = block.renderPlaying;
    context.armed = recordArmed.load();
    context.mpe = mpeRecordEnabled.load();
    context.bendRange = mpeRecordBendRange.load();
    context.loopRegionActive = loop.regionActive;
    context.loopRegionStart = loop.regionStart;
    context.loopRegionEnd = loop.regionEnd;
    context.sketchLengthBeats = loop.sketchLengthBeats;

    recorder.recordBlock (context, incoming);
}

//==== Sound and output ==========================================================
void NoctavelleAudioProcessor::renderSound (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& incoming,
                                            bool mergeIncoming, bool makeAudio)
{
    const bool hosted = pluginHost.isPluginLoaded();
    if (! hosted && ! output.builtInActive.load())
    {
        buffer.clear();
        return;
    }

    // The built-in instruments hear the input apart from the sketch, so
    // that what a controller announces (its bend ranges, its zone) does not
    // undo what the sketch announced; the output carries both.
    if (makeAudio && ! hosted)
        renderBuiltIn (buffer, mergeIncoming ? &incoming : nullptr);

    if (mergeIncoming)
        addAll (renderMidi, incoming);

    if (! makeAudio)
    {
        buffer.clear();
        return;
    }

    if (hosted)
    {
        pluginHost.setPlayHead (getPlayHead());
        const bool leadIn = ! pluginLeadIn.isEmpty();
        if (pluginHost.processBlock (buffer, renderMidi, leadIn ? &pluginLeadIn : nullptr))
            servedPlacement = leadInPlacement;
    }
}

void NoctavelleAudioProcessor::renderBuiltIn (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer* incoming)
{
    if (output.builtInIsSampler.load())
        builtInSampler.renderBlock (buffer, renderMidi, incoming);
    else
        builtInSynth.renderBlock (buffer, renderMidi, incoming);
}

void NoctavelleAudioProcessor::sendMidiOut (juce::MidiBuffer& midi, bool midiOut)
{
    if (midiOut)
    {
        handToHost (midi);
        midiOutputWasEnabled = true;
        return;
    }

    // External synths must not keep what they were transport.playing when the MIDI
    // output goes quiet: the first quiet block releases it once.
    midi.clear();
    if (midiOutputWasEnabled)
        releaseNotesHeldOnOutput (midi);
    midiOutputWasEnabled = false;
}

// The block's MIDI becomes the host's output by swapping buffers, so no
// event is copied and neither buffer grows.
void NoctavelleAudioProcessor::handToHost (juce::MidiBuffer& midi)
{
    midi.swapWith (renderMidi);
    trackOutputNotes (midi);
}

void NoctavelleAudioProcessor::trackOutputNotes (const juce::MidiBuffer& sent) noexcept
{
    for (const auto metadata : sent)
    {
        const auto* d = metadata.data;
        const int n = metadata.numBytes;
        if (n < 3 || d[0] >= 0xf0)
            continue;

        auto& held = notesHeldOnOutput[(size_t) (channelOf (d) - 1)];
        if (isNoteOn (d, n))
            held.set (d[1] & 0x7f);
        else if (isNoteOff (d, n))
            held.reset (d[1] & 0x7f);
        else if (isAllNotesOffOrSoundOff (d, n))
            held.reset();
    }
}

void NoctavelleAudioProcessor::releaseNotesHeldOnOutput (juce::MidiBuffer& into)
{
    for (int channel = 1; channel <= 16; ++channel)
    {
        auto& held = notesHeldOnOutput[(size_t) (channel - 1)];
        if (held.none())
            continue;

        for (int note = 0; note < 128; ++note)
            if (held.test ((size_t) note))
                addNoteOff (into, channel, note);
        held.reset();
    }
}

void NoctavelleAudioProcessor::playMetronome (juce::AudioBuffer<float>& buffer, const BlockPosition& block)
{
    if (! block.renderPlaying)
    {
        lastMetronomeBeat = -1;
    }
    else if (transport.metronomeEnabled.load())
    {
        // The click starts with the first block whose start has a new whole
        // beat; beats before the start bar are silent.
        const int beat = (int) std::floor (block.pos);
        if (beat != lastMetronomeBeat && beat >= 0)
        {
            lastMetronomeBeat = beat;
            if (beat % 4 == 0)
                downbeatClickPos = 0;
            else
                beatClickPos = 0;
        }
    }

    if (transport.downbeatClickRequested.exchange (false))
        downbeatClickPos = 0;
    if (transport.beatClickRequested.exchange (false))
        beatClickPos = 0;

    // A started click plays to its end, even with the metronome switched off.
    playClick (buffer, downbeatClick, downbeatClickPos);
    playClick (buffer, beatClick, beatClickPos);
}

void NoctavelleAudioProcessor::playClick (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>& click,
                                          int& position) const noexcept
{
    if (position < 0 || click.getNumSamples() == 0)
        return;

    const int count = std::min (click.getNumSamples() - position, buffer.getNumSamples());
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        buffer.addFrom (channel, 0, click, std::min (channel, click.getNumChannels() - 1), position, count, clickGain);

    position += count;
    if (position >= click.getNumSamples())
        position = -1;
}

void NoctavelleAudioProcessor::feedScope (const juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& sent) noexcept
{
    if (buffer.getNumChannels() > 0)
        rings.scope.pushSamples (buffer.getReadPointer (0), buffer.getNumSamples());

    rings.scope.followNotes (sent, (float) renderer.getMpeBendRange());
}
