#include "engine/MpeChannelRecorder.h"

#include <algorithm>
#include <cmath>

#include "engine/RecordedNoteFifo.h"

namespace
{
using RawPoint = MpeChannelRecorder::RawPoint;

constexpr double neutralPitch = 0.0;
constexpr double neutralPressure = 0.0;
constexpr double neutralSlide = 0.5;
constexpr double neutralPan = 0.5;

// Converted points closer than this (as a fraction of the note) carry no
// detail the editor can show; dropping them keeps recorded notes light.
constexpr double thinningStep = 0.02;

// A pitch curve is worth keeping once it bends by more than 0.05 semitone, a
// lane once it leaves its neutral value by more than 0.01.
bool pitchCarries (double semitones)
{
    return std::abs (semitones) > 0.05;
}

bool laneCarries (Lane lane, double v)
{
    if (lane == Lane::pressure)
        return v > 0.01;

    return std::abs (v - 0.5) > 0.01;
}

// Raw points in recording order become curve points at fractions of the
// note; the first and last always stay, the others only 0.02 or more after
// the previously kept one. The bound on the slot capacity is never reached
// by that rule, the check only keeps a bad caller from allocating.
void convert (const std::vector<RawPoint>& raw, double startBeat, double length,
              std::vector<PitchPoint>& out)
{
    const size_t limit = static_cast<size_t> (RecordedNoteFifo::maxCurvePoints);
    double lastT = 0.0;

    for (size_t i = 0; i < raw.size(); ++i)
    {
        const bool isFirst = i == 0;
        const bool isLast = i + 1 == raw.size();
        const double t = std::clamp ((raw[i].beat - startBeat) / length, 0.0, 1.0);

        if (! (isFirst || isLast || t >= lastT + thinningStep))
            continue;

        if (! isLast && out.size() + 1 >= limit)
            continue;

        PitchPoint p;
        p.t = t;
        p.v = raw[i].value;
        out.push_back (p);
        lastT = t;
    }
}

void convertWhen (bool kept, const std::vector<RawPoint>& raw,
                  double startBeat, double length, std::vector<PitchPoint>& out)
{
    out.clear();

    if (kept)
        convert (raw, startBeat, length, out);
}
} // namespace

MpeChannelRecorder::MpeChannelRecorder()
{
    for (auto* list : { &pitchPoints, &pressurePoints, &slidePoints, &panPoints })
        list->reserve (rawPointsPerList);
}

void MpeChannelRecorder::start (int newChannel, int newNoteNumber, int newVelocity, double beat)
{
    channel = newChannel;
    noteNumber = newNoteNumber;
    velocity = newVelocity;
    beginAt (beat, neutralPitch, neutralPressure, neutralSlide, neutralPan);
}

void MpeChannelRecorder::reset() noexcept
{
    active = false;
    pitchPoints.clear();
    pressurePoints.clear();
    slidePoints.clear();
    panPoints.clear();

    pitchCarriesInformation = false;
    for (auto& flag : laneCarriesInformation)
        flag = false;
}

void MpeChannelRecorder::appendPitch (double beat, double semitones) noexcept
{
    appendTo (pitchPoints, beat, semitones);

    if (pitchCarries (semitones))
        pitchCarriesInformation = true;
}

void MpeChannelRecorder::append (Lane lane, double beat, double value) noexcept
{
    appendTo (listFor (lane), beat, value);

    if (laneCarries (lane, value))
        laneCarriesInformation[indexOf (lane)] = true;
}

void MpeChannelRecorder::finish (double endBeat, int releaseVelocity, NoteData& out) const
{
    const double length = std::max (endBeat - startBeat, minimumLength);

    out.noteNumber = noteNumber;
    out.startBeat = startBeat;
    out.lengthBeats = length;
    out.velocity = velocity;
    out.releaseVelocity = releaseVelocity;

    convertWhen (pitchCarriesInformation, pitchPoints, startBeat, length, out.pitchPoints);

    for (auto lane : allLanes)
        convertWhen (laneCarriesInformation[indexOf (lane)], listFor (lane), startBeat, length, laneOf (out, lane));
}

void MpeChannelRecorder::continueAt (double beat) noexcept
{
    const double pitch = lastValueOf (pitchPoints, neutralPitch);
    const double pressure = lastValueOf (pressurePoints, neutralPressure);
    const double slide = lastValueOf (slidePoints, neutralSlide);
    const double pan = lastValueOf (panPoints, neutralPan);

    beginAt (beat, pitch, pressure, slide, pan);
}

void MpeChannelRecorder::beginAt (double beat, double pitch, double pressure, double slide, double pan) noexcept
{
    reset();
    active = true;
    startBeat = beat;

    appendPitch (beat, pitch);
    append (Lane::pressure, beat, pressure);
    append (Lane::slide, beat, slide);
    append (Lane::pan, beat, pan);
}

std::vector<MpeChannelRecorder::RawPoint>& MpeChannelRecorder::listFor (Lane lane) noexcept
{
    switch (lane)
    {
        case Lane::pressure: return pressurePoints;
        case Lane::slide:    return slidePoints;
        case Lane::pan:      break;
    }

    return panPoints;
}

const std::vector<MpeChannelRecorder::RawPoint>& MpeChannelRecorder::listFor (Lane lane) const noexcept
{
    return const_cast<MpeChannelRecorder&> (*this).listFor (lane);
}

void MpeChannelRecorder::appendTo (std::vector<RawPoint>& list, double beat, double value) noexcept
{
    if (list.size() == list.capacity())
        halve (list);

    list.push_back ({ beat, value });
}

// Keeps every other point (and always the last one) so that a very long or
// very dense note goes on recording at half the resolution instead of
// allocating on the audio thread. Finishing thins far more than this anyway.
void MpeChannelRecorder::halve (std::vector<RawPoint>& list) noexcept
{
    const size_t count = list.size();

    if (count < 2)
        return;

    size_t kept = 0;

    for (size_t i = 0; i < count; i += 2)
        list[kept++] = list[i];

    if ((count - 1) % 2 != 0)
        list[kept++] = list[count - 1];

    list.resize (kept);
}

double MpeChannelRecorder::lastValueOf (const std::vector<RawPoint>& list, double neutral) noexcept
{
    return list.empty() ? neutral : list.back().value;
}
