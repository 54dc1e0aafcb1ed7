/*
 * Builds the chop generator's rhythm patterns in two ways: a fixed set computed from small helpers
 * and tables, and patterns read from MIDI data, either the embedded file or a user's file.
 * rhythmFromMidiFile converts tick times to beats through beatsPerTick. It then pairs note-ons
 * with note-offs in one table of open notes, sorts the steps and rounds the length up to whole
 * bars. readRhythm wraps it and rejects data that yields no step, and rhythmsFolder names where
 * user files live.
 */
#include "generators/RhythmFiles.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <BinaryData.h>

#include "platform/UserFolders.h"

namespace
{
// Bar length in beats, used by the computed patterns and for rounding a file's length.
constexpr double barBeats = 4.0;

// Makes count hits spaced evenly from beat 0, leaving out the indices in skip; the length stays at
// the 4-beat default. Example: evenHits (7, 0.5, 0.425, {2, 5}) gives hits at 0, 0.5, 1.5, 2 and
// 3.
RhythmPattern evenHits (int count, double spacing, double hitLength, const std::vector<int>& skip = {})
{
    RhythmPattern pattern;
    for (int i = 0; i < count; ++i)
        if (std::find (skip.begin(), skip.end(), i) == skip.end())
            pattern.steps.push_back ({ spacing * i, spacing * i + hitLength });
    return pattern;
}

RhythmPattern listedHits (double length, std::vector<RhythmStep> steps)
{
    RhythmPattern pattern;
    pattern.length = length;
    pattern.steps = std::move (steps);
    return pattern;
}

// Long and short steps in turn, each sounding for 85 % of its step.
RhythmPattern dottedEighths()
{
    RhythmPattern pattern;
    double position = 0.0;
    bool longStep = true;
    // Each long and short pair adds up to one beat, so 16 steps fill the bar exactly; the min only
    // keeps a hit from passing the bar's end.
    while (position < barBeats)
    {
        const double step = longStep ? 0.75 : 0.25;
        pattern.steps.push_back ({ position, std::min (barBeats, position + 0.85 * step) });
        position += step;
        longStep = ! longStep;
    }
    return pattern;
}

RhythmPattern swing()
{
    RhythmPattern pattern;
    for (int i = 0; i < 4; ++i)
    {
        // Each beat has a long hit on the beat and a short one about two thirds of the way through
        // it.
        pattern.steps.push_back ({ (double) i, i + 0.58 });
        pattern.steps.push_back ({ i + 0.667, i + 0.9 });
    }
    return pattern;
}

RhythmPattern offBeats()
{
    RhythmPattern pattern;
    for (int i = 0; i < 4; ++i)
        pattern.steps.push_back ({ i + 0.5, i + 0.9 });
    return pattern;
}

// Beats per tick for files whose division counts frames per second instead
// of ticks per quarter note: their seconds are read at the first tempo of
// the last track that has one, 120 beats per minute when none has.
double beatsPerSmpteTick (const juce::MidiFile& file)
{
    const short format = file.getTimeFormat();
    // A negative division holds the negated frame rate in its high byte and the ticks per frame in
    // its low byte; the shift keeps the sign, so negating it gives the rate.
    const double framesPerSecond = -(format >> 8);
    const double ticksPerFrame = format & 0xff;
    // A zero rate or zero ticks per frame would divide by zero below; returning 0.0 makes the
    // caller read nothing.
    if (framesPerSecond <= 0.0 || ticksPerFrame <= 0.0)
        return 0.0;

    double bpm = 120.0;
    for (int t = 0; t < file.getNumTracks(); ++t)
    {
        const auto& track = *file.getTrack (t);
        for (const auto* holder : track)
            if (holder->message.isTempoMetaEvent())
            {
                const double secondsPerQuarter = holder->message.getTempoSecondsPerQuarterNote();
                if (secondsPerQuarter > 0.0)
                    bpm = 60.0 / secondsPerQuarter;
                break;
            }
    }

    // Ticks per second is the rate times the ticks per frame, and beats per second is bpm / 60.
    // Example: 25 frames, 40 ticks per frame and 120 bpm give 2 / 1000 = 0.002 beats per tick.
    return bpm / 60.0 / (framesPerSecond * ticksPerFrame);
}

double beatsPerTick (const juce::MidiFile& file)
{
    const short format = file.getTimeFormat();
    // A positive division counts ticks per quarter note; zero and negative divisions go to the
    // frame-based reading, which returns 0 for a division of 0.
    if (format > 0)
        return 1.0 / format;
    return beatsPerSmpteTick (file);
}
} // namespace

std::vector<std::pair<juce::String, RhythmPattern>> computedBuiltInRhythms()
{
    // The waltz and the stutter set their own lengths: 3 beats, and 1 beat holding eight short
    // hits.
    auto waltz = listedHits (3.0, { { 0, 0.85 }, { 1, 1.6 }, { 2, 2.6 } });
    auto stutter = evenHits (8, 0.125, 0.1);
    stutter.length = 1.0;

    return {
        { "8ths", evenHits (8, 0.5, 0.4) },
        { "16ths", evenHits (16, 0.25, 0.2) },
        { "Quarter", evenHits (4, 1.0, 0.85) },
        { "Dotted 8th", dottedEighths() },
        { "Swing", swing() },
        { "Off-Beat", offBeats() },
        { "Tresillo", listedHits (4.0, { { 0, 0.7 }, { 0.75, 1.45 }, { 1.5, 2 },
                                         { 2, 2.7 }, { 2.75, 3.45 }, { 3.5, 4 } }) },
        { "Clave", listedHits (4.0, { { 0, 0.2 }, { 0.75, 0.95 }, { 1.5, 1.7 },
                                      { 2, 2.2 }, { 3, 3.2 } }) },
        { "Trap", listedHits (4.0, { { 0, 0.18 }, { 0.5, 0.56 }, { 0.625, 0.685 }, { 1, 1.18 },
                                     { 1.5, 1.68 }, { 1.75, 1.93 }, { 2, 2.18 }, { 2.5, 2.56 },
                                     { 2.625, 2.685 }, { 2.75, 2.93 }, { 3, 3.18 },
                                     { 3.5, 3.68 }, { 3.75, 3.93 } }) },
        { "Waltz", waltz },
        { "Stutter", stutter },
        { "Euclidean", evenHits (7, 0.5, 0.425, { 2, 5 }) },
    };
}

RhythmPattern rhythmFromMidiFile (const juce::MidiFile& file)
{
    RhythmPattern pattern;
    const double tickBeats = beatsPerTick (file);
    if (! (tickBeats > 0.0))
        return pattern; // a division of 0 gives no time to read

    std::map<int, double> openStarts;
    double maxEnd = 0.0;

    for (int t = 0; t < file.getNumTracks(); ++t)
    {
        for (const auto* holder : *file.getTrack (t))
        {
            const auto& message = holder->message;
            const double beat = message.getTimeStamp() * tickBeats;

            if (message.isNoteOn())
            {
                openStarts[message.getNoteNumber()] = beat;
            }
            else if (message.isNoteOff())
            {
                // JUCE's isNoteOff counts a note-on of velocity 0 by default, while isNoteOn does
                // not, so such events close notes. A note-off with no open note of its number is
                // skipped.
                const auto open = openStarts.find (message.getNoteNumber());
                if (open == openStarts.end())
                    continue;
                pattern.steps.push_back ({ open->second, beat });
                openStarts.erase (open);
                // Only completed notes set the length, so a note left open adds neither a step nor
                // length.
                maxEnd = std::max (maxEnd, beat);
            }
        }
    }

    // Steps from different tracks interleave, so they are sorted by start and then by end.
    std::sort (pattern.steps.begin(), pattern.steps.end());

    // Rounds the last end up to whole bars; a last end of 5.5 beats gives 8. With no steps, bars
    // is 0 and the default length stays.
    const double bars = std::ceil (maxEnd / barBeats) * barBeats;
    if (bars >= 1.0)
        pattern.length = bars;
    return pattern;
}

std::optional<RhythmPattern> readRhythm (juce::InputStream& input)
{
    juce::MidiFile file;
    // Note-offs are not invented: a lone note-on is no step.
    if (! file.readFrom (input, false))
        return std::nullopt;

    auto pattern = rhythmFromMidiFile (file);
    // A file with no complete note counts as nothing, so no empty rhythm reaches the list.
    if (pattern.steps.empty())
        return std::nullopt;
    return pattern;
}

std::optional<RhythmPattern> embeddedRhythm()
{
    // Reads the embedded bytes in place; false tells the stream not to keep a copy.
    juce::MemoryInputStream input (BinaryData::builtin_rhythm_mid,
                                   (size_t) BinaryData::builtin_rhythm_midSize, false);
    return readRhythm (input);
}

juce::File rhythmsFolder()
{
    const auto appData = getAppDataFolder();
    // A relative path would resolve against the working folder, so an empty File is returned
    // instead.
    if (! juce::File::isAbsolutePath (appData.getFullPathName()))
        return {};
    return appData.getChildFile ("Rhythms");
}
