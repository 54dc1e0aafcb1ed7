/*
 * Test helpers for the MIDI output renderer: a buffer is turned into comparable, printable events,
 * and expected messages are built from the MIDI status bytes. makeNote and setFlatPitch build
 * notes, and the configuration helpers list the messages a renderer sends first. RendererRig holds
 * a renderer, its note list, a version counter and an output buffer, and each call returns that
 * call's events only, because the buffer is cleared first.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/MidiOutputRenderer.h"
#include "engine/NoteData.h"
#include "support/AllocationCounter.h"

// One MIDI event as it lies in a buffer: sample position and raw bytes.
struct Ev
{
    int sample;
    std::vector<int> bytes;

    // Equality and printing let gtest compare and show whole event lists.
    bool operator== (const Ev& o) const { return sample == o.sample && bytes == o.bytes; }
};

// Prints a sample position and hex bytes, for example ccEv (0, 1, 101, 0) prints "@0: B0 65 00".
inline std::ostream& operator<< (std::ostream& os, const Ev& e)
{
    os << "@" << e.sample << ":";
    for (int b : e.bytes)
    {
        char hex[4];
        // " %02X" writes three characters plus the terminator, which fits the four bytes for any
        // value 0 to 255.
        std::snprintf (hex, sizeof (hex), " %02X", b);
        os << hex;
    }
    return os;
}

inline std::vector<Ev> eventsOf (const juce::MidiBuffer& buffer)
{
    std::vector<Ev> result;
    // Iteration yields events in sample order, with their raw bytes copied out of the buffer.
    for (const auto meta : buffer)
        result.push_back ({ meta.samplePosition, std::vector<int> (meta.data, meta.data + meta.numBytes) });
    return result;
}

// Message builders; channels count from 1.
inline Ev bendEv (int sample, int channel, int value) { return { sample, { 0xE0 + channel - 1, value & 0x7F, (value >> 7) & 0x7F } }; }
// The status byte is the message base plus channel - 1, so channel 1 with 0xD0 gives 0xD0 and
// channel 16 gives 0xDF.
inline Ev pressureEv (int sample, int channel, int value) { return { sample, { 0xD0 + channel - 1, value } }; }
inline Ev ccEv (int sample, int channel, int cc, int value) { return { sample, { 0xB0 + channel - 1, cc, value } }; }
inline Ev onEv (int sample, int channel, int pitch, int velocity) { return { sample, { 0x90 + channel - 1, pitch, velocity } }; }
inline Ev offEv (int sample, int channel, int pitch, int velocity) { return { sample, { 0x80 + channel - 1, pitch, velocity } }; }

// Velocity and note number default to 100 and 60; curves stay empty.
inline NoteData makeNote (int id, double start, double length, int noteNumber = 60, int velocity = 100)
{
    NoteData n;
    n.id = id;
    n.startBeat = start;
    n.lengthBeats = length;
    n.noteNumber = noteNumber;
    n.velocity = velocity;
    return n;
}

// A flat pitch curve: the same offset everywhere in the note.
inline void setFlatPitch (NoteData& n, double semitones)
{
    n.pitchPoints = { { 0.0, semitones }, { 1.0, semitones } };
}

// The configuration every playing block sends first after a reset.
inline std::vector<Ev> mpeConfiguration (int bendRange)
{
    // Channel 1 selects RPN 0/6 with data 14, the MPE configuration for 14 member channels, which
    // the loop then covers as channels 2 to 15. Each gets RPN 0/0, pitch-bend range, set to
    // bendRange semitones and 0 cents, and a centred bend of 8192 on channel 1 closes the list.
    std::vector<Ev> ev { ccEv (0, 1, 101, 0), ccEv (0, 1, 100, 6), ccEv (0, 1, 6, 14), ccEv (0, 1, 38, 0) };
    for (int ch = 2; ch <= 15; ++ch)
        for (const Ev& e : { ccEv (0, ch, 101, 0), ccEv (0, ch, 100, 0), ccEv (0, ch, 6, bendRange), ccEv (0, ch, 38, 0) })
            ev.push_back (e);
    ev.push_back (bendEv (0, 1, 8192));
    return ev;
}

inline std::vector<Ev> wheelConfiguration (int bendRange)
{
    // Wheel mode sets the bend range and centres the bend on channel 1 only.
    return { ccEv (0, 1, 101, 0), ccEv (0, 1, 100, 0), ccEv (0, 1, 6, bendRange), ccEv (0, 1, 38, 0), bendEv (0, 1, 8192) };
}

// a is taken by value, so the caller's vector is left unchanged.
inline std::vector<Ev> concat (std::vector<Ev> a, const std::vector<Ev>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// A renderer with its note list and output buffer; every block returns
// the events it produced.
struct RendererRig
{
    MidiOutputRenderer renderer;
    std::vector<NoteData> notes;
    // Starts at 1 and rises on each edit; the renderer compares it with the version it last
    // indexed.
    std::uint64_t version = 1;
    juce::MidiBuffer out;

    explicit RendererRig (int noteCapacity = MidiOutputRenderer::defaultNoteCapacity)
        : renderer (noteCapacity)
    {
        // Reserved up front so ordinary blocks fit without the buffer growing while rendering.
        out.ensureSize (64 * 1024);
    }

    // The list changed: the renderer must re-index it.
    void edited() { ++version; }

    // Defaults to a 512-sample playing block.
    std::vector<Ev> block (double start, double end, int numSamples = 512, bool playing = true)
    {
        out.clear();
        renderer.render (out, notes, version, start, end, numSamples, playing);
        return eventsOf (out);
    }

    std::vector<Ev> resetAll()
    {
        out.clear();
        renderer.resetAll (out);
        return eventsOf (out);
    }
};
